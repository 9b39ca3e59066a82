/*
 * Draws a push button from skin images kept in static tables that all instances share.
 * Construction fills the gaps in the tables, chooseRecord picks the variant that fits the button's
 * state, and paint puts the pieces together. The preferred size and the painting both compare the
 * text plus two ends with the skin width, so the two calculations have to change together.
 */
#include "framework/widgets/FButton2.h"

#include "framework/widgets/WidgetImages.h"

#include <wx/image.h>

#include <algorithm>

namespace {

// The order must match SkinPiece: groups of three, plain, focused and rollover, because
// chooseRecord adds 1 or 2 to the group's start. SKIN_LEFT is 6, so its rollover image is entry 8,
// "dlg-bt-left-rol".
const char* const kSkinIds[FButton2::SKIN_PIECES] = {
    "dlg-bt",      "dlg-bt-focus",      "dlg-bt-rol",      "bt-sm",        "bt-sm-focus",
    "bt-sm-rol",   "dlg-bt-left",       "dlg-bt-left-focus", "dlg-bt-left-rol", "dlg-bt-mid",
    "dlg-bt-mid-focus", "dlg-bt-mid-rol", "dlg-bt-right", "dlg-bt-right-focus", "dlg-bt-right-rol"};

}  // namespace

wxImage* FButton2::m_skinImages[SKIN_PIECES] = {};
BitmapInfo* FButton2::m_skinRecords[SKIN_PIECES] = {};
int FButton2::m_imageWidth = 0;
int FButton2::m_smallImageWidth = 0;
int FButton2::m_leftImageWidth = 0;
int FButton2::m_leftImageHeight = 0;

FButton2::FButton2(FWindow* parent, const wxString& text, bool small) : FButton(parent), m_small(small) {
  setText(text);
  loadSkin();
}

void FButton2::loadSkin() {
  const WidgetImageSource& images = WidgetImageSource::get();
  for (int i = 0; i < SKIN_PIECES; ++i) {
    // Only pieces still missing are asked for again. The widths are read in the same step as the
    // image is found, so they stay 0 until then.
    if (!m_skinImages[i] && (m_skinImages[i] = images.getImage(kSkinIds[i]))) {
      if (i == SKIN_NORMAL) m_imageWidth = m_skinImages[i]->GetWidth();
      if (i == SKIN_SMALL) m_smallImageWidth = m_skinImages[i]->GetWidth();
      if (i == SKIN_LEFT) {
        m_leftImageWidth = m_skinImages[i]->GetWidth();
        m_leftImageHeight = m_skinImages[i]->GetHeight();
      }
    }
    if (!m_skinRecords[i]) m_skinRecords[i] = images.getBitmapInfo(kSkinIds[i]);
  }
}

void FButton2::forgetSkin() {
  // The pointers are dropped without deleting, since the images belong to the resource server.
  // Buttons that already exist find no records and draw only their text until a new construction
  // fills the tables.
  std::fill(std::begin(m_skinImages), std::end(m_skinImages), nullptr);
  std::fill(std::begin(m_skinRecords), std::end(m_skinRecords), nullptr);
  m_imageWidth = m_smallImageWidth = m_leftImageWidth = m_leftImageHeight = 0;
}

bool FButton2::computePreferredSize(int& w, int& h) {
  int tw = 0;
  int th = 0;
  getStringSize(getText(), tw, th);
  // With ends of 12 and a skin width of 80, a text of 50 needs 74 and gets 80, while a text of 70
  // gets 94.
  w = std::max(tw + 2 * m_leftImageWidth, m_small ? m_smallImageWidth : m_imageWidth);
  h = m_leftImageHeight;
  storePreferredSize(w, h);
  return true;
}

BitmapInfo* FButton2::chooseRecord(int piece) const {
  // Disabled wins over rollover, and rollover over focus. A disabled button uses the plain record;
  // its different look comes from the image state that paint passes along.
  if (!isEnabled()) return m_skinRecords[piece];
  if (isRollover() && isRolloverEnabled()) return m_skinRecords[piece + 2];
  if (isFocused()) return m_skinRecords[piece + 1];
  return m_skinRecords[piece];
}

void FButton2::paint(FGraphics& g) {
  if (!g.getDC()) return;
  g.setFont(getFont());
  int tw = 0;
  int th = 0;
  if (!getText().empty()) getStringSize(getText(), tw, th);
  const WidgetImageSource& images = WidgetImageSource::get();
  const eImageState state = isEnabled() ? IMAGE_PLAIN : IMAGE_DISABLED;
  // The disabled look is mixed with the background colour.
  g.setColor(getBackgroundColor());
  const auto draw = [&](int piece, int x) {
    if (BitmapInfo* record = chooseRecord(piece)) g.drawImage(images.getRecordImage(record), state, x, 0);
  };
  // The test is strict: with ends of 12 and a skin of 80, a text of 55 needs 79 and uses the
  // single image, while 56 needs exactly 80 and is drawn in three pieces.
  if (tw + 2 * m_leftImageWidth < (m_small ? m_smallImageWidth : m_imageWidth)) {
    draw(m_small ? SKIN_SMALL : SKIN_NORMAL, 0);
  } else {
    draw(SKIN_LEFT, 0);
    if (BitmapInfo* middle = chooseRecord(SKIN_MIDDLE))
      g.drawTileImage(images.getRecordImage(middle), state, m_leftImageWidth, 0, getWidth() - 2 * m_leftImageWidth,
                      getHeight());
    // The right end is taken as wide as the left one.
    draw(SKIN_RIGHT, getWidth() - m_leftImageWidth);
  }
  if (isTextPainted() && !getText().empty()) {
    g.setColor(getForegroundColor());
    g.drawString(getText(), getWidth() / 2 - tw / 2, getHeight() / 2 - th / 2);
  }
}
