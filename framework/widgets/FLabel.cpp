/*
 * Sizes and paints a text with an image. computePreferredSize and paint both take their numbers
 * from measure, so the room asked for matches what is drawn. paint places image and text on each
 * axis separately, then draws the image and, over it, the text.
 */
#include "framework/widgets/FLabel.h"

#include "framework/widgets/FGraphics.h"
#include "framework/widgets/ImageTextPlacement.h"
#include "framework/widgets/WidgetImages.h"

#include <wx/image.h>

#include <algorithm>

FLabel::FLabel(FWindow* parent, const wxString& text, const wxString& imageId) : FWindow(parent), m_text(text) {
  setImageId(imageId);
}

void FLabel::setText(const wxString& text) {
  m_text = text;
  repaint();
}

void FLabel::setImageId(const wxString& id) {
  m_imageId = id;
  m_image = id.empty() ? nullptr : WidgetImageSource::get().getImage(id);
  m_imageRecord = id.empty() ? nullptr : WidgetImageSource::get().getBitmapInfo(id);
}

void FLabel::measure(int& tw, int& th, int& iw, int& ih, int& gap) {
  tw = th = 0;
  if (!m_text.empty()) getStringSize(m_text, tw, th);
  // One missing dimension replaces both: a request of 50 x 0 for a 16 x 16 image gives 16 x 16.
  // The result is stored in the fields, so getImageSize reports it from then on.
  if (m_image && (m_imageWidth == 0 || m_imageHeight == 0)) {
    m_imageWidth = m_image->GetWidth();
    m_imageHeight = m_image->GetHeight();
  }
  // Without an image a requested size still counts: it keeps the image's room.
  iw = m_imageWidth;
  ih = m_imageHeight;
  gap = !m_text.empty() && m_image ? m_imageTextGap : 0;
}

bool FLabel::computePreferredSize(int& w, int& h) {
  if (!isUserPreferredSize()) {
    int tw, th, iw, ih, gap;
    measure(tw, th, iw, ih, gap);
    // Centred text shares the image's room; otherwise the two sit side by side. With an image 16
    // wide, text 40 wide and gap 4, the width is 40 or 60, plus 4 for the margins.
    int pw = m_horizontalTextPosition == POSITION_CENTER ? std::max(iw, tw) : iw + tw + gap;
    int ph = m_verticalTextPosition == POSITION_CENTER ? std::max(ih, th) : ih + th + gap;
    pw += 2 * MARGIN;
    ph += 2 * MARGIN;
    storePreferredSize(pw, ph);
  }
  getPreferredSize(w, h);
  return true;
}

void FLabel::paint(FGraphics& g) {
  if (!g.getDC()) return;
  g.setFont(getFont());
  int tw, th, iw, ih, gap;
  measure(tw, th, iw, ih, gap);
  using namespace ImageTextPlacement;
  int imageX, textX, imageY, textY;
  placeOnAxis(horizontalAlignment(m_horizontalAlignment), horizontalPosition(m_horizontalTextPosition), getWidth(),
              MARGIN, MARGIN, iw, tw, gap, imageX, textX);
  placeOnAxis(verticalAlignment(m_verticalAlignment), verticalPosition(m_verticalTextPosition), getHeight(), MARGIN,
              MARGIN, ih, th, gap, imageY, textY);
  g.setColor(getBackgroundColor());
  g.clear();
  if (m_imageRecord) {
    const int naturalW = m_image ? m_image->GetWidth() : 0;
    const int naturalH = m_image ? m_image->GetHeight() : 0;
    const bool scaled = naturalW != 0 && naturalH != 0;
    // An image 16 wide with a requested width of 32 is drawn at factor 2. The test for a natural
    // size of 0 prevents a division by zero.
    if (scaled) g.scale(static_cast<double>(iw) / naturalW, static_cast<double>(ih) / naturalH);
    // The place is given in the scaled coordinates.
    PaintImageOverBackground(g.getDC(), m_imageRecord, naturalW, naturalH, getBackgroundColor(), imageX, imageY);
    // The scale is reset so that the text is drawn at its normal size and place.
    if (scaled) g.scale(1, 1);
  }
  if (!m_text.empty()) {
    g.setColor(getForegroundColor());
    g.drawString(m_text, textX, textY - 1);
  }
}
