#pragma once

#include "framework/widgets/FWindow.h"

#include <memory>

// The colour editor's hue-by-saturation field with a cross-hair: dragging in it chooses hue
// (0 to 360 degrees, growing to the right) and saturation (0 to 100 percent, growing upwards).
// It reports only through the window's mouse listeners, after it has taken the new position,
// so a listener reads the new values back. The picture is the resource image "color-editor";
// while the resource server has none, the field is drawn from the same mapping at lightness 50.
class FHueSaturationWindow : public FWindow {
public:
  explicit FHueSaturationWindow(FWindow* parent);

  // The picture's size with the margins; without the picture a field of 180 x 100 pixels
  // (2 degrees and 1 percent a pixel) inside them.
  bool computePreferredSize(int& w, int& h) override;
  void paint(FGraphics& g) override;
  void processMouseEvent(FMouseEvent& e) override;
  void processMouseMotionEvent(FMouseEvent& e) override;

  // Clamped to 0..360; the cursor stays.
  void setHue(float hue);
  // Clamped to 0..100; the cursor stays.
  void setSaturation(float saturation);
  // Stored as given; the cursor follows. No repaint.
  void setHSL(float h, float s, float l);
  float getHue() const { return m_hue; }
  float getSaturation() const { return m_saturation; }
  void getHSL(float& h, float& s, float& l) const;
  int getCursorX() const { return m_cursorX; }
  int getCursorY() const { return m_cursorY; }

protected:
  ~FHueSaturationWindow() override;
  void computeCursorPosition();
  void computeHueSaturation();
  // The cursor to the event's position kept inside the field, the values from it, repaint.
  void update(FMouseEvent& e);

private:
  float m_hue = 0;
  float m_saturation = 0;
  float m_lightness = 0;
  int m_cursorX = 20;
  int m_cursorY = 20;
  std::unique_ptr<wxImage> m_drawnField;  // the field drawn for want of the resource picture
};
