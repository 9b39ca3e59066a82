#pragma once

#include "framework/widgets/FWindow.h"

// A text and an image placed by alignment and text position, with margins 2 and a gap of 4
// between image and text when it has both. The text is drawn verbatim one pixel above its
// place. The image is the resource image of the image id; an image handed to setImage only
// sizes the label. A requested image size scales the image when drawn.
class FLabel : public FWindow {
public:
  explicit FLabel(FWindow* parent) : FWindow(parent) {}
  FLabel(FWindow* parent, const wxString& text, const wxString& imageId);

  // Stores and repaints.
  virtual void setText(const wxString& text);
  virtual const wxString& getText() const { return m_text; }
  // Takes the resource image of a non-empty id; an empty id clears it. No repaint.
  virtual void setImageId(const wxString& id);
  virtual const wxString& getImageId() const { return m_imageId; }
  virtual void setImage(wxImage* image) { m_image = image; }
  virtual wxImage* getImage() const { return m_image; }
  // 0 stands for the image's natural size.
  virtual void setImageSize(int w, int h) { m_imageWidth = w, m_imageHeight = h; }
  virtual void getImageSize(int& w, int& h) const { w = m_imageWidth, h = m_imageHeight; }
  virtual void setHorizontalAlignment(Alignment a) { m_horizontalAlignment = a; }
  virtual Alignment getHorizontalAlignment() const { return m_horizontalAlignment; }
  virtual void setVerticalAlignment(Alignment a) { m_verticalAlignment = a; }
  virtual Alignment getVerticalAlignment() const { return m_verticalAlignment; }
  virtual void setHorizontalTextPosition(Position p) { m_horizontalTextPosition = p; }
  virtual Position getHorizontalTextPosition() const { return m_horizontalTextPosition; }
  virtual void setVerticalTextPosition(Position p) { m_verticalTextPosition = p; }
  virtual Position getVerticalTextPosition() const { return m_verticalTextPosition; }
  virtual void setImageTextGap(int gap) { m_imageTextGap = gap; }
  virtual int getImageTextGap() const { return m_imageTextGap; }

  bool computePreferredSize(int& w, int& h) override;
  void paint(FGraphics& g) override;

  // The label's own margins (the container margins are not used).
  static constexpr int MARGIN = 2;

protected:
  ~FLabel() override = default;

  // Text size (0, 0 for no text), image size (filling in a natural size) and the gap.
  void measure(int& tw, int& th, int& iw, int& ih, int& gap);

private:
  wxString m_text;
  wxString m_imageId;
  BitmapInfo* m_imageRecord = nullptr;  // not owned
  wxImage* m_image = nullptr;           // not owned
  int m_imageWidth = 0;
  int m_imageHeight = 0;
  Alignment m_horizontalAlignment = ALIGN_CENTER;
  Alignment m_verticalAlignment = ALIGN_CENTER;
  Position m_horizontalTextPosition = POSITION_CENTER;
  Position m_verticalTextPosition = POSITION_CENTER;
  int m_imageTextGap = 4;
};
