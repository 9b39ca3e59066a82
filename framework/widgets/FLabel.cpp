#include "framework/widgets/FLabel.h"

#include "framework/widgets/FGraphics.h"
#include "framework/widgets/FWidgetImages.h"

#include <wx/image.h>

#include <algorithm>

FLabel::FLabel(FWindow* parent, const wxString& text, const wxString& imageId) : FWindow(parent), m_text(text) {
  setImageId(imageId);
}

FLabel::Side FLabel::horizontalSide(Alignment a) {
  return a == ALIGN_LEFT ? SIDE_START : a == ALIGN_CENTER ? SIDE_CENTER : a == ALIGN_RIGHT ? SIDE_END : SIDE_NONE;
}

FLabel::Side FLabel::verticalSide(Alignment a) {
  return a == ALIGN_TOP ? SIDE_START : a == ALIGN_CENTER ? SIDE_CENTER : a == ALIGN_BOTTOM ? SIDE_END : SIDE_NONE;
}

FLabel::Order FLabel::horizontalOrder(Position p) {
  return p == POSITION_CENTER  ? ORDER_OVER
         : p == POSITION_LEFT  ? ORDER_TEXT_FIRST
         : p == POSITION_RIGHT ? ORDER_IMAGE_FIRST
                               : ORDER_NONE;
}

FLabel::Order FLabel::verticalOrder(Position p) {
  return p == POSITION_CENTER   ? ORDER_OVER
         : p == POSITION_TOP    ? ORDER_TEXT_FIRST
         : p == POSITION_BOTTOM ? ORDER_IMAGE_FIRST
                                : ORDER_NONE;
}

FLabel::Places FLabel::place(Side side, Order order, int size, int before, int after, int i, int t, int g) {
  Places p;
  if (side == SIDE_NONE || order == ORDER_NONE) return p;
  // Every half truncates toward zero and applies to its own term.
  if (order == ORDER_OVER) {
    const int m = std::max(i, t);
    if (side == SIDE_START) {
      p.image = before + m / 2 - i / 2;
      p.text = before + m / 2 - t / 2;
    } else if (side == SIDE_CENTER) {
      p.image = size / 2 - i / 2;
      p.text = size / 2 - t / 2;
    } else {
      p.image = size - after - m / 2 - i / 2;
      p.text = size - after - m / 2 - t / 2;
    }
    return p;
  }
  // The pair as one run: its start, then the first and the second part.
  const bool textFirst = order == ORDER_TEXT_FIRST;
  const int first = textFirst ? t : i;
  const int second = textFirst ? i : t;
  int firstAt, secondAt;
  if (side == SIDE_START) {
    firstAt = before;
    secondAt = firstAt + first + g;
  } else if (side == SIDE_CENTER) {
    firstAt = size / 2 - (i + g + t) / 2;
    secondAt = firstAt + first + g;
  } else {
    secondAt = size - after - second;
    firstAt = secondAt - g - first;
  }
  p.text = textFirst ? firstAt : secondAt;
  p.image = textFirst ? secondAt : firstAt;
  return p;
}

void FLabel::setText(const wxString& text) {
  m_text = text;
  repaint();
}

void FLabel::setImageId(const wxString& id) {
  m_imageId = id;
  m_imageRecord = id.empty() ? nullptr : FWidgetImages::getImage(id);
  m_image = m_imageRecord;
}

void FLabel::measure(int& tw, int& th, int& iw, int& ih, int& gap) {
  tw = th = 0;
  if (!m_text.empty()) getStringSize(m_text, tw, th);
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
  const Places x = place(horizontalSide(m_horizontalAlignment), horizontalOrder(m_horizontalTextPosition),
                         getWidth(), MARGIN, MARGIN, iw, tw, gap);
  const Places y = place(verticalSide(m_verticalAlignment), verticalOrder(m_verticalTextPosition), getHeight(),
                         MARGIN, MARGIN, ih, th, gap);
  g.setColor(getBackgroundColor());
  g.clear();
  if (m_imageRecord) {
    const int naturalW = m_image ? m_image->GetWidth() : 0;
    const int naturalH = m_image ? m_image->GetHeight() : 0;
    const bool scaled = naturalW != 0 && naturalH != 0;
    if (scaled) g.scale(static_cast<double>(iw) / naturalW, static_cast<double>(ih) / naturalH);
    // The place is given in the scaled coordinates.
    PaintImageOverBackground(g.getDC(), m_imageRecord, naturalW, naturalH, getBackgroundColor(), x.image, y.image);
    if (scaled) g.scale(1, 1);
  }
  if (!m_text.empty()) {
    g.setColor(getForegroundColor());
    g.drawString(m_text, x.text, y.text - 1);
  }
}
