/*
 * Keeps a button's label, images, selected and rollover state, draws them, and passes actions and
 * selection changes to listeners and a bound command. Each image slot has an id, a record and an
 * image; m_resourcesEnabled decides at paint time whether the record or the image is drawn. The
 * image setters fill slots without repainting. Painting then loads what is missing, places image
 * and text by the size of the main icon, and asks one of the two look choosers what to show. A
 * bound command is both referenced and listened to, so setCommand and the destructor undo both
 * together.
 */
#include "framework/widgets/FAbstractButton.h"

#include "framework/foundation/FCommand.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FShortCut.h"
#include "framework/services/FCommandManager.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/widgets/ImageTextPlacement.h"
#include "framework/widgets/WidgetImages.h"

#include <wx/dcclient.h>
#include <wx/image.h>

#include <algorithm>

namespace {

// Takes out the first match only, so a listener added twice is still told once after one removal.
template <class L>
void removeFirstListener(QsArray<L*>& list, L* listener) {
  if (!listener) return;
  for (int i = 0; i < list.size(); ++i)
    if (list[i] == listener) {
      list.erase(i);
      return;
    }
}

template <class L>
L* listenerAt(const QsArray<L*>& list, int index) {
  return index >= 0 && index < list.size() ? list[index] : nullptr;
}

template <class L, class Call>
void dispatchToListeners(QsArray<L*>& list, Call call) {
  const int count = list.size();
  // With 3 listeners at the start, a fourth appended by a call is not reached in this round; if a
  // call clears the list, the second test stops the loop before list[i] is read.
  for (int i = 0; i < count && i < list.size(); ++i)
    if (L* listener = list[i]) call(listener);
}

}  // namespace

FAbstractButton::FAbstractButton(FWindow* parent) : FWindow(parent) {}

// During construction the virtual setters that setCommand calls resolve to this class's versions,
// so a subclass override does not see this first data.
FAbstractButton::FAbstractButton(FWindow* parent, FCommand* command) : FWindow(parent) { setCommand(command, true); }

FAbstractButton::~FAbstractButton() {
  if (m_command) {
    // Stop listening before giving up the reference, since the command may go with it.
    m_command->removeCommandListener(this);
    m_command->unref();
    m_command = nullptr;
  }
  // Slots are only emptied: two may share one image, and images found by id belong to the resource
  // server. The owned list holds each image once, so the deletes below cannot hit one twice.
  for (wxImage*& image : m_images) image = nullptr;
  for (int i = 0; i < m_ownedImages.size(); ++i) delete m_ownedImages[i];
  m_ownedImages.clear();
  m_actionListeners.clear();
  m_itemListeners.clear();
}

// Text and images.

void FAbstractButton::setText(const wxString& text) {
  m_text = text;
  repaint();
}

void FAbstractButton::setRecordId(ImageSlot slot, const wxString& id, bool loadNow) {
  const WidgetImageSource& images = WidgetImageSource::get();
  m_ids[slot] = id;
  m_records[slot] = id.empty() ? nullptr : images.getBitmapInfo(id);
  // The image of the id is loaded now or when first needed; an owned image that no slot holds
  // any more goes.
  wxImage* old = m_images[slot];
  m_images[slot] = loadNow && !id.empty() ? images.getImage(id) : nullptr;
  // Must follow the assignment above, because dropIfUnused looks through the slots and would still
  // find the old image there.
  dropIfUnused(old);
}

// Does nothing for a filled slot, so an image that is already held wins over the id. The id stays
// stored, which lets an emptied slot be filled again later.
void FAbstractButton::loadImage(ImageSlot slot) {
  if (!m_images[slot] && !m_ids[slot].empty()) m_images[slot] = WidgetImageSource::get().getImage(m_ids[slot]);
}

void FAbstractButton::setDisabledIconId(const wxString& id) {
  setRecordId(DISABLED_ICON, id, true);
  m_resourcesEnabled = true;
}

// The main icon switches the mode both ways: a non-empty id turns resource mode on, an empty one
// turns it off. The image itself waits until it is needed.
void FAbstractButton::setIconId(const wxString& id) {
  setRecordId(ICON, id, false);
  m_resourcesEnabled = !id.empty();
}

void FAbstractButton::setPressedIconId(const wxString& id) { setRecordId(PRESSED_ICON, id, true); }

void FAbstractButton::setSelectedIconId(const wxString& id) {
  setRecordId(SELECTED_ICON, id, false);
  if (!id.empty()) m_resourcesEnabled = true;
}

void FAbstractButton::setRolloverIconId(const wxString& id) { setRecordId(ROLLOVER_ICON, id, false); }

void FAbstractButton::setRolloverPressedIconId(const wxString& id) { setRecordId(ROLLOVER_PRESSED_ICON, id, false); }

void FAbstractButton::setRolloverSeletedIconId(const wxString& id) { setRecordId(ROLLOVER_SELECTED_ICON, id, false); }

void FAbstractButton::setImage(ImageSlot slot, wxImage* image) {
  wxImage* old = m_images[slot];
  // An image may sit in several slots but is listed as owned once. With one image in ICON and
  // SELECTED_ICON, replacing the first keeps it alive and replacing the second deletes it.
  if (image && std::find(m_ownedImages.begin(), m_ownedImages.end(), image) == m_ownedImages.end())
    m_ownedImages.push_back(image);
  m_images[slot] = image;
  if (old != image) dropIfUnused(old);
}

// An image from the resource server is not in the owned list, so the loop finds no match and
// leaves it alone.
void FAbstractButton::dropIfUnused(wxImage* image) {
  if (!image || std::find(std::begin(m_images), std::end(m_images), image) != std::end(m_images)) return;
  for (int i = 0; i < m_ownedImages.size(); ++i)
    if (m_ownedImages[i] == image) {
      m_ownedImages.erase(i);
      delete image;
      return;
    }
}

void FAbstractButton::setIcon(wxImage* image) {
  setImage(ICON, image);
  m_resourcesEnabled = false;
}

wxImage* FAbstractButton::getIcon() {
  loadImage(ICON);
  return m_images[ICON];
}

wxImage* FAbstractButton::getSelectedIcon() {
  loadImage(SELECTED_ICON);
  return m_images[SELECTED_ICON];
}

// Margins of the button itself, which painting and the preferred size use.

void FAbstractButton::setMargin(int top, int left, int bottom, int right) {
  m_margins[0] = top;
  m_margins[1] = left;
  m_margins[2] = bottom;
  m_margins[3] = right;
}

void FAbstractButton::getMargin(int& top, int& left, int& bottom, int& right) const {
  top = m_margins[0];
  left = m_margins[1];
  bottom = m_margins[2];
  right = m_margins[3];
}

// Selection and listeners.

void FAbstractButton::setSelected(bool selected) {
  const bool changed = m_selected != selected;
  m_selected = selected;
  if (!selected) m_rollover = false;
  if (!changed) return;
  repaint();
  // The new state is already stored here, so a listener that asks isSelected gets the same answer
  // as the event.
  FItemEvent event(this, selected ? 1 : 0);
  fireItemStateChanged(event);
}

void FAbstractButton::addActionListener(FActionListener* listener) {
  if (listener) m_actionListeners.push_back(listener);
}

void FAbstractButton::removeActionListener(FActionListener* listener) { removeFirstListener(m_actionListeners, listener); }

FActionListener* FAbstractButton::getActionListener(int index) const { return listenerAt(m_actionListeners, index); }

void FAbstractButton::addItemListener(FItemListener* listener) {
  if (listener) m_itemListeners.push_back(listener);
}

void FAbstractButton::removeItemListener(FItemListener* listener) { removeFirstListener(m_itemListeners, listener); }

FItemListener* FAbstractButton::getItemListener(int index) const { return listenerAt(m_itemListeners, index); }

void FAbstractButton::fireActionPerformed(FActionEvent& event) {
  dispatchToListeners(m_actionListeners, [&](FActionListener* l) { l->onActionPerformed(event); });
}

void FAbstractButton::fireItemStateChanged(FItemEvent& event) {
  dispatchToListeners(m_itemListeners, [&](FItemListener* l) { l->onItemStateChanged(event); });
}

// Command.

void FAbstractButton::setCommand(FCommand* command, bool useButtonData) {
  // The new reference is taken before the old one is released; otherwise rebinding the same
  // command could destroy it when this button holds the last reference.
  if (command) command->ref();
  if (m_command) {
    m_command->removeCommandListener(this);
    m_command->unref();
  }
  m_command = command;
  if (!command) return;
  command->addCommandListener(this);
  if (useButtonData) {
    // The data's pressed image fills the selected slot, and its rollover-pressed image the
    // selected rollover slot; the button's own pressed slots are left as they are.
    if (FButtonData* data = command->getMediumButtonData()) {
      setIconId(data->getNormalId());
      setSelectedIconId(data->getPressedId());
      setRolloverIconId(data->getRolloverId());
      setRolloverSeletedIconId(data->getRolloverPressedId());
    }
    setText(FLocalizationServer::getText(command->getId()));
  }
  setEnabled(command->isEnabled());
  updateToolTipText();
}

void FAbstractButton::actAndRunCommand() {
  FCommand* command = getCommand();
  // A listener may bind another command or none during the action. The local pointer and this
  // reference make sure the command bound at the start is the one that runs, and that it lives
  // until then.
  if (command) command->ref();
  FActionEvent action(this);
  fireActionPerformed(action);
  if (command) {
    FCommandServer::execute(command);
    command->unref();
  }
}

void FAbstractButton::onCommandEnabled(FCommandEvent&) {
  if (m_command && isEnabled() != m_command->isEnabled()) setEnabled(m_command->isEnabled());
}

void FAbstractButton::onCommandShortCutChanged(FCommandEvent&) { updateToolTipText(); }

void FAbstractButton::updateToolTipText() {
  if (!m_command) return;
  wxString text = FLocalizationServer::getText(m_command->getId());
  // A text "Open" with the shortcut text "Ctrl+O" gives "Open (Ctrl+O)".
  if (FShortCut* shortCut = m_command->getShortCut()) text += " (" + shortCut->getText() + ")";
  setToolTipText(text);
}

// Pointer and focus.

void FAbstractButton::processMouseEvent(FMouseEvent& e) {
  // Tracked even while rollover is disabled, as isOver checks the enabled flag separately.
  m_rollover = e.getMouseEvent() != 5;
  repaint();
  FWindow::processMouseEvent(e);
}

void FAbstractButton::processWindowFocusEvent(FWindowEvent& e) {
  repaint();
  FWindow::processWindowFocusEvent(e);
}

// Size and painting.

bool FAbstractButton::computePreferredSize(int& w, int& h) {
  // setIconId does not load the image, so without this the size would leave the icon out until the
  // first paint.
  if (m_resourcesEnabled) loadImage(ICON);
  int tw = 0;
  int th = 0;
  if (m_textPainted) getStringSize(m_text, tw, th);
  int iw = 0;
  int ih = 0;
  const wxImage* icon = m_images[ICON];
  if (m_iconPainted && icon) {
    iw = icon->GetWidth();
    ih = icon->GetHeight();
  }
  // Side by side the widths add up, centred they overlap and the larger counts. A 16x16 icon with
  // 40x12 text beside it, vertically centred, gives 16 + 40 + 2 gap = 58 by 16; margins of 4 all
  // round make it 66 by 24.
  w = m_horizontalTextPosition != POSITION_CENTER ? iw + tw : std::max(iw, tw);
  h = m_verticalTextPosition != POSITION_CENTER ? ih + th : std::max(ih, th);
  if (m_textPainted && m_iconPainted && !m_text.empty() && icon) {
    if (m_horizontalTextPosition != POSITION_CENTER) w += m_imageTextGap;
    if (m_verticalTextPosition != POSITION_CENTER) h += m_imageTextGap;
  }
  w += m_margins[1] + m_margins[3];
  h += m_margins[0] + m_margins[2];
  storePreferredSize(w, h);
  return true;
}

// The two axes are solved separately: the width with the left and right margins, the height with
// the top and bottom ones. Without a text or a main icon the gap is 0.
void FAbstractButton::placeImageAndText(int w, int h, int iw, int ih, int tw, int th, int& ix, int& iy, int& tx,
                                        int& ty) const {
  // A label places its image and text by the same rules.
  const int gap = !m_text.empty() && m_images[ICON] ? m_imageTextGap : 0;
  using namespace ImageTextPlacement;
  placeOnAxis(horizontalAlignment(m_horizontalAlignment), horizontalPosition(m_horizontalTextPosition), w, m_margins[1],
              m_margins[3], iw, tw, gap, ix, tx);
  placeOnAxis(verticalAlignment(m_verticalAlignment), verticalPosition(m_verticalTextPosition), h, m_margins[0],
              m_margins[2], ih, th, gap, iy, ty);
}

// Disabled comes before rollover, and rollover before selected. A state without its own record
// borrows another one and marks the difference by highlighting or by the selected background.
FAbstractButton::ResourceLook FAbstractButton::chooseResourceLook() const {
  ResourceLook look;
  BitmapInfo* const* r = m_records;
  if (!isEnabled()) {
    look.state = IMAGE_DISABLED;
    look.record = r[DISABLED_ICON] ? r[DISABLED_ICON] : m_selected ? r[SELECTED_ICON] : r[ICON];
  } else if (isOver() && m_selected) {
    if (r[ROLLOVER_SELECTED_ICON]) {
      look.record = r[ROLLOVER_SELECTED_ICON];
    } else if (r[SELECTED_ICON]) {
      look.record = r[SELECTED_ICON];
      look.state = IMAGE_HIGHLIGHTED;
    } else {
      // Only the main icon is left to show both states, so the highlight stands for the pointer
      // and the background for the selection.
      look.record = r[ICON];
      look.state = IMAGE_HIGHLIGHTED;
      look.selectedBackground = true;
    }
  } else if (isOver()) {
    look.record = r[ROLLOVER_ICON] ? r[ROLLOVER_ICON] : r[ICON];
    if (!r[ROLLOVER_ICON]) look.state = IMAGE_HIGHLIGHTED;
  } else if (m_selected) {
    look.record = r[SELECTED_ICON] ? r[SELECTED_ICON] : r[ICON];
    look.selectedBackground = !r[SELECTED_ICON];
  } else {
    look.record = r[ICON];
  }
  return look;
}

// Follows the same order as chooseResourceLook but tests images, not records, and has no
// background to request: a selected button without a selected image shows its main icon unchanged.
FAbstractButton::PlainLook FAbstractButton::choosePlainLook() const {
  wxImage* const* im = m_images;
  PlainLook look;
  if (!isEnabled()) {
    look.look = IMAGE_DISABLED;
    look.image = im[DISABLED_ICON] ? im[DISABLED_ICON] : (m_selected && im[SELECTED_ICON]) ? im[SELECTED_ICON] : im[ICON];
  } else if (isOver() && m_selected) {
    if (im[ROLLOVER_SELECTED_ICON]) {
      look.image = im[ROLLOVER_SELECTED_ICON];
    } else {
      look.image = im[SELECTED_ICON] ? im[SELECTED_ICON] : im[ICON];
      look.look = IMAGE_HIGHLIGHTED;
    }
  } else if (isOver()) {
    look.image = im[ROLLOVER_ICON] ? im[ROLLOVER_ICON] : im[ICON];
    if (!im[ROLLOVER_ICON]) look.look = IMAGE_HIGHLIGHTED;
  } else {
    look.image = m_selected && im[SELECTED_ICON] ? im[SELECTED_ICON] : im[ICON];
  }
  return look;
}

void FAbstractButton::clearBackground(FGraphics& g) {
  if (!g.getDC()) return;
  g.setColor(getBackgroundColor());
  g.clear();
}

void FAbstractButton::paint(FGraphics& g) {
  // The disabled slot is not in this list because its id setter loads at once. Loading comes
  // before the layout, which needs the main icon's size.
  if (m_resourcesEnabled)
    for (ImageSlot slot : {ICON, PRESSED_ICON, SELECTED_ICON, ROLLOVER_ICON, ROLLOVER_PRESSED_ICON, ROLLOVER_SELECTED_ICON})
      loadImage(slot);
  if (!g.getDC()) return;
  if (isBackgroundSet()) FWindow::paint(g);
  g.setFont(getFont());
  int tw = 0;
  int th = 0;
  if (!m_text.empty()) getStringSize(m_text, tw, th);
  wxImage* icon = m_images[ICON];
  // The main icon's size sets the layout whichever image is drawn, so the images of all states
  // start at the same point.
  const int iw = icon ? icon->GetWidth() : 0;
  const int ih = icon ? icon->GetHeight() : 0;
  int ix = 0, iy = 0, tx = 0, ty = 0;
  placeImageAndText(getWidth(), getHeight(), iw, ih, tw, th, ix, iy, tx, ty);

  if (m_iconPainted && icon) {
    const WidgetImageSource& images = WidgetImageSource::get();
    if (m_resourcesEnabled) {
      const ResourceLook look = chooseResourceLook();
      if (look.record) {
        g.setColor(getBackgroundColor());
        // Backgrounds are used for square icons of 22 or 32 pixels only; a 24x24 icon gets none.
        // It is drawn first so that the icon lies on top.
        if (look.selectedBackground && iw == ih && (iw == 22 || iw == 32))
          g.drawImage(images.getImage(iw == 22 ? "selected-bt-bg-22" : "selected-bt-bg-32"), look.state, ix, iy);
        g.drawImage(images.getRecordImage(look.record), look.state, ix, iy);
      }
    } else {
      const PlainLook look = choosePlainLook();
      if (look.image) images.blit(g, look.image, look.look, ix, iy);
    }
  }
  // Text comes after the image, so it stays readable when both are centred on each other.
  if (m_textPainted && !m_text.empty()) {
    g.setColor(getForegroundColor());
    g.drawString(m_text, tx, ty);
  }
}

void FAbstractButton::paintImmediately() {
  wxWindow* peer = getWxWindow();
  if (!peer) return;
  wxClientDC dc(peer);
  FGraphics g(&dc);
  paint(g);
}
