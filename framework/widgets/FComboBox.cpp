/*
 * Implements a drop-down box that keeps its entries in a popup menu and shows the selected entry's
 * text and icon on itself. A press opens the popup; the chosen entry then fires an action that the
 * box hears, selects by, and passes on as an action of its own. The popup is made in build, so
 * entries are to be added after it. Painting uses either plain drawing or a skin of images shared
 * by all boxes.
 */
#include "framework/widgets/FComboBox.h"

#include "core/QsArray.h"
#include "core/Vector2i.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/widgets/FPopupMenu.h"
#include "framework/widgets/WidgetImages.h"

#include <wx/image.h>

#include <algorithm>

namespace {

// The skin of the combo boxes, shared by all of them: the whole "combo-bt" image and its three
// slices, each plain and rolled over. Loaded by the first box that finds them.
struct ComboSkin {
  struct Look {
    wxImage* image = nullptr;
    BitmapInfo* info = nullptr;
  };
  Look whole[2], left[2], middle[2], right[2];  // [0] plain, [1] rolled over
  int imageWidth = 0, imageHeight = 0, leftWidth = 0, rightWidth = 0;

  // Fetches only what is still null, so an image that was unavailable to one box is asked for
  // again when the next is constructed.
  static void load(Look& look, const char* id) {
    const WidgetImageSource& images = WidgetImageSource::get();
    if (!look.image) look.image = images.getImage(id);
    if (!look.info) look.info = images.getBitmapInfo(id);
  }
  void loadAll() {
    load(whole[0], "combo-bt");
    load(whole[1], "combo-bt-rol");
    load(left[0], "combo-bt-left");
    load(left[1], "combo-bt-left-rol");
    load(middle[0], "combo-bt-mid");
    load(middle[1], "combo-bt-mid-rol");
    load(right[0], "combo-bt-right");
    load(right[1], "combo-bt-right-rol");
    // Sizes come from the plain images alone and are used for the rolled-over ones too, so both
    // looks need the same dimensions.
    if (whole[0].image) imageWidth = whole[0].image->GetWidth(), imageHeight = whole[0].image->GetHeight();
    if (left[0].image) leftWidth = left[0].image->GetWidth();
    if (right[0].image) rightWidth = right[0].image->GetWidth();
  }
};

ComboSkin& comboSkin() {
  static ComboSkin skin;
  return skin;
}

void drawSkinLook(FGraphics& g, const ComboSkin::Look& look, int x, int y) {
  if (look.info) g.drawImage(WidgetImageSource::get().getRecordImage(look.info), IMAGE_PLAIN, x, y);
}

constexpr int kComboMousePressed = 6;

}  // namespace

// ---- Entries ---------------------------------------------------------------------------------

bool FComboBoxItem::computePreferredSize(int& w, int& h) {
  int top = 0, left = 0, bottom = 0, right = 0;
  getMargin(top, left, bottom, right);
  // Text takes precedence: an icon sets the size only when no text is painted. With neither, the
  // result is false and w and h stay as passed in.
  if (!getText().empty() && isTextPainted()) {
    int tw = 0, th = 0;
    getStringSize(getText(), tw, th);
    w = left + right + tw;
    h = top + bottom + th;
  } else if (wxImage* icon = getIcon()) {
    w = left + right + icon->GetWidth();
    h = top + bottom + icon->GetHeight();
  } else {
    return false;
  }
  setPreferredSize(w, h);
  return true;
}

void FComboBoxItem::paint(FGraphics& g) {
  if (!g.getDC()) return;
  const Color ink = clearForPaint(g, isRollover() || isSelected());
  g.setFont(getFont());
  int top = 0, left = 0, bottom = 0, right = 0;
  getMargin(top, left, bottom, right);
  if (!getText().empty() && isTextPainted()) {
    int tw = 0, th = 0;
    getStringSize(getText(), tw, th);
    g.setColor(ink);
    // The text starts at the left margin and is centred vertically: in a height of 20, text 14
    // high is drawn at y 3.
    g.drawString(getText(), left, (getHeight() - th) / 2);
  }
  if (wxImage* icon = getIcon()) {
    const WidgetImageSource& images = WidgetImageSource::get();
    if (BitmapInfo* record = images.getBitmapInfo(getIconId()))
      g.drawImage(images.getRecordImage(record), IMAGE_PLAIN, (getWidth() - icon->GetWidth()) / 2,
                  (getHeight() - icon->GetHeight()) / 2);
  }
}

// ---- Box -------------------------------------------------------------------------------------

FComboBox::FComboBox(FWindow* parent, bool drawnWithImages) : FAbstractButton(parent), m_drawnWithImages(drawnWithImages) {
  comboSkin().loadAll();
  setForegroundColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
}

FComboBox::~FComboBox() {
  if (m_popup) {
    // A box dropped with its list open takes the open path down first.
    if (FMenuSelectionServer::isSelected(m_popup)) FMenuSelectionServer::clearSelection();
    // The menu server's record of the last popup must not outlive the popup, which may go with the
    // unref below.
    if (FMenuSelectionServer::getLastPopup() == m_popup) FMenuSelectionServer::setLastPopup(nullptr);
  }
  // Entries may live on elsewhere, so the box stops listening to them while the popup can still
  // list them; releasing the popup has to come after.
  removeAll();
  if (m_popup) m_popup->unref();
}

void FComboBox::build() {
  FAbstractButton::build();
  // A second build keeps the popup together with its entries.
  if (m_popup) return;
  m_popup = new FPopupMenu(this);
  m_popup->ref();
  m_popup->build();
}

void FComboBox::add(FComboBoxItem* item, int index) {
  if (m_popup) m_popup->add(item, index);
  if (item) item->addActionListener(this);
}

void FComboBox::remove(FComboBoxItem* item) {
  if (!item) return;
  // Done before the popup lets go of the entry, while it is certain to exist.
  item->removeActionListener(this);
  if (m_popup) m_popup->remove(item);
}

void FComboBox::remove(int index) { remove(getComboBoxItem(index)); }

void FComboBox::removeAll() {
  if (!m_popup) return;
  for (int i = 0; i < m_popup->getNumberOfMenuItems(); ++i) m_popup->getMenuItem(i)->removeActionListener(this);
  m_popup->removeAll();
}

FComboBoxItem* FComboBox::getComboBoxItem(int index) const {
  return m_popup ? dynamic_cast<FComboBoxItem*>(m_popup->getMenuItem(index)) : nullptr;
}

int FComboBox::getNumberOfComboBoxItems() const { return m_popup ? m_popup->getNumberOfMenuItems() : 0; }

// Selects without firing an action. An index out of range sets -1 but leaves the text and icon
// last shown.
void FComboBox::setSelectedIndex(int index) {
  if (index < 0 || index >= getNumberOfComboBoxItems()) {
    m_selectedIndex = -1;
    return;
  }
  m_selectedIndex = index;
  if (FComboBoxItem* item = getComboBoxItem(index)) {
    setIconId(item->getIconId());
    setText(item->getText());
    repaint();
  }
}

void FComboBox::setSelectedItem(FComboBoxItem* item) {
  if (!item) return;
  for (int i = 0; i < getNumberOfComboBoxItems(); ++i)
    if (getComboBoxItem(i) == item) setSelectedIndex(i);
}

void FComboBox::onActionPerformed(FActionEvent& e) {
  auto* item = dynamic_cast<FComboBoxItem*>(static_cast<FWindow*>(e.getSource()));
  if (!item) return;
  // The selection changes before the action is fired, so listeners already see the new entry.
  // Choosing the current entry again fires as well.
  setSelectedItem(item);
  FActionEvent* action = new FActionEvent(this);
  // This reference keeps the event alive until all listeners have run, and the unref gives it up.
  action->ref();
  fireActionPerformed(*action);
  action->unref();
}

void FComboBox::processMouseEvent(FMouseEvent& e) {
  const int button = e.getMouseButton();
  if (e.getMouseEvent() == kComboMousePressed && (button == 1 || button == 3)) showPopupMenu();
  FAbstractButton::processMouseEvent(e);
}

void FComboBox::showPopupMenu() {
  if (m_popup) m_popup->open();
}

bool FComboBox::computePreferredSize(int& w, int& h) {
  getPreferredSize(w, h);
  // A stored size with both parts nonzero is final, so entries added later do not widen the box.
  // In the loop below, a single stored part acts as a minimum: 100 x 0 with a largest entry of 60
  // x 14 gives 100 x 14.
  if (w != 0 && h != 0) return true;
  if (m_drawnWithImages) {
    w = comboSkin().imageWidth;
    h = comboSkin().imageHeight;
  } else {
    for (int i = 0; i < getNumberOfComboBoxItems(); ++i) {
      int iw = 0, ih = 0;
      getComboBoxItem(i)->computePreferredSize(iw, ih);
      w = std::max(w, iw);
      h = std::max(h, ih);
    }
  }
  setPreferredSize(w, h);
  return true;
}

void FComboBox::paint(FGraphics& g) {
  if (m_drawnWithImages) {
    paintWithImages(g);
    return;
  }
  g.setColor(getBackgroundColor());
  g.clear();
  FAbstractButton::paint(g);
  // The arrow scales with the box. At 200 x 30, a is 20 and c is 2, giving the points (160, 28),
  // (160, 24) and (180, 26): a small triangle pointing right near the lower right corner.
  const int a = getWidth() / 10;
  const int c = getHeight() / 10 - 1;
  QsArray<Vector2i> arrow;
  arrow.push_back(Vector2i(getWidth() - 2 * a, getHeight() - c));
  arrow.push_back(Vector2i(getWidth() - 2 * a, getHeight() - 3 * c));
  arrow.push_back(Vector2i(getWidth() - a, getHeight() - 2 * c));
  g.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
  g.fillPolygon(arrow);
}

void FComboBox::paintWithImages(FGraphics& g) {
  if (!g.getDC()) return;
  const ComboSkin& skin = comboSkin();
  g.setFont(getFont());
  const int look = isRollover() && isRolloverEnabled() ? 1 : 0;
  // The whole image is used only at exactly its own width. Otherwise the end slices keep their
  // size and the middle is tiled between them: with ends of 4 and 20 in a width of 120, it starts
  // at x 4 and covers 96.
  if (skin.imageWidth == getWidth()) {
    drawSkinLook(g, skin.whole[look], 0, 0);
  } else {
    drawSkinLook(g, skin.left[look], 0, 0);
    if (skin.middle[look].info)
      g.drawTileImage(WidgetImageSource::get().getRecordImage(skin.middle[look].info), IMAGE_PLAIN, skin.leftWidth, 0,
                      getWidth() - skin.leftWidth - skin.rightWidth, getHeight());
    drawSkinLook(g, skin.right[look], getWidth() - skin.rightWidth, 0);
  }
  if (getText().empty()) return;
  int th = 0;
  // The callback returns the width that shortenText fits into the space between the ends, and also
  // leaves the text height in th, which the drawing below needs for centring.
  const wxString shown = shortenText(getText(), getWidth() - skin.rightWidth - skin.leftWidth, [&](const wxString& t) {
    int tw = 0;
    getStringSize(t, tw, th);
    return tw;
  });
  g.setColor(getForegroundColor());
  g.drawString(shown, skin.leftWidth, getHeight() / 2 - th / 2);
}
