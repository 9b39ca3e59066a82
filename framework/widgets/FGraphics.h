#pragma once

#include "core/Color.h"
#include "core/QsArray.h"
#include "core/Vector2i.h"
#include "framework/foundation/FDelegationObject.h"
#include "framework/foundation/FFont.h"
#include "kernel/KColor.h"

#include <wx/string.h>

class FImage;
class wxDC;
class wxImage;

// The look in which an image is drawn.
enum eImageState { IMAGE_DISABLED = 0, IMAGE_HIGHLIGHTED = 1, IMAGE_PLAIN = 2 };

// The drawing context of self-drawn windows: a thin layer over a toolkit device context (its
// toolkit object) with a current colour. Without a device context every operation does nothing.
// Drawing is not anti-aliased, so lines and corners land on whole pixels.
class FGraphics : public FDelegationObject {
public:
  FGraphics() = default;
  explicit FGraphics(wxDC* dc);
  FGraphics(const FGraphics&) = delete;
  FGraphics& operator=(const FGraphics&) = delete;
  ~FGraphics() override = default;

  void build() override {}
  // Not owned.
  void setDC(wxDC* dc);
  wxDC* getDC() const;

  void setColor(const Color& color) { m_color = color; }
  const Color& getColor() const { return m_color; }
  void setFont(const FFont& font);
  FFont getFont() const;

  void clear();
  void drawLine(int x1, int y1, int x2, int y2);
  // Outline from (x, y) to (x + w - 1, y + h - 1).
  void drawRectangle(int x, int y, int w, int h);
  void fillRectangle(int x, int y, int w, int h);
  void drawOval(int x, int y, int w, int h);
  void fillOval(int x, int y, int w, int h);
  void drawRoundedRectangle(int, int, int, int, int) {}
  void fillRoundedRectangle(int x, int y, int w, int h, int r);
  void fillPolygon(QsArray<Vector2i>& points);
  void drawString(const wxString& text, int x, int y);
  void getStringSize(const wxString& text, int& w, int& h);
  void getClip(int& x, int& y, int& w, int& h);
  // The whole device context removes the clipping.
  void setClip(int x, int y, int w, int h);
  void scale(double sx, double sy);
  void drawImage(FImage* image, int x, int y);
  void drawImage(wxImage* image, eImageState state, int x, int y);
  // -1 for w or h stands for the device context's width or height; tiles may reach past.
  void drawTileImage(wxImage* image, eImageState state, int x, int y, int w, int h);

  // Red, green and blue raised by 40, values above 214 becoming 255.
  static KColor getHighlightedColor(const KColor& color);
  // The image in highlighted and disabled looks (the latter mixed half and half with the
  // current colour); false when either image lacks pixel data.
  static bool makeHighlighted(const wxImage& source, wxImage& result);
  bool makeDisabled(const wxImage& source, wxImage& result) const;

private:
  Color m_color{0.0f, 0.0f, 0.0f, 1.0f};
};
