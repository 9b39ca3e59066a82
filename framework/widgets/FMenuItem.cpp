/*
 * Gives menu entries their size, look and reaction to the pointer, and makes the event copies that
 * a menu bar sends on. An entry passes a mouse event through the button's handling and then its
 * own; a release ends in releaseItem, which closes the menus before it runs the command and fires
 * the action. Two independent states shape the drawing: rollover or menu-selected lights the
 * background, while the button's selected flag chooses the icon.
 */
#include "framework/widgets/FMenuItem.h"

#include "framework/foundation/FCommand.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FShortCut.h"
#include "framework/foundation/FTimer.h"
#include "framework/services/FCommandManager.h"
#include "framework/widgets/WidgetImages.h"

#include <wx/image.h>

#include <algorithm>

namespace {

constexpr int kMenuMouseEntered = 4;
constexpr int kMenuMouseExited = 5;
constexpr int kMenuMouseReleased = 7;

}  // namespace

FMouseEvent MenuRouting::eventFor(FWindow* target, const FMouseEvent& e, int sx, int sy) {
  FMouseEvent copy(e);
  copy.setSource(target);
  // The point arrives by value and is converted in place. For a target at screen (100, 50), the
  // point (110, 55) becomes (10, 5). The caller's event keeps its own source and position.
  target->screenToWindow(sx, sy);
  copy.setMousePosition(Vector2s(static_cast<int16_t>(sx), static_cast<int16_t>(sy)));
  return copy;
}

FMouseEvent MenuRouting::eventAs(FWindow* target, const FMouseEvent& e, int kind) {
  FMouseEvent copy(e);
  copy.setSource(target);
  copy.setMouseEvent(kind);
  return copy;
}

void FMenuElementLink::leaveSelectionPath() {
  // The test matters: destroying an entry that is not on the path must not close menus open
  // elsewhere.
  if (FMenuSelectionServer::isSelected(this)) FMenuSelectionServer::clearSelection();
}

FMenuItem::FMenuItem(FWindow* parent) : FAbstractButton(parent), FMenuElementLink(e_menuItem, this) { initialise(); }

FMenuItem::FMenuItem(FWindow* parent, const wxString& text, const wxString& iconId, FShortCut* shortCut)
    : FAbstractButton(parent), FMenuElementLink(e_menuItem, this) {
  initialise();
  setText(text);
  setIconId(iconId);
  m_shortCut = shortCut;
  if (m_shortCut) m_shortCut->ref();
}

FMenuItem::FMenuItem(FWindow* parent, FCommand* command)
    : FAbstractButton(parent, command), FMenuElementLink(e_menuItem, this) {
  initialise();
}

void FMenuItem::initialise() {
  m_selectionBackground = Color(0.3372549f, 0.59607846f, 0.9137255f, 1.0f);
  m_selectionForeground = Color(1.0f, 1.0f, 1.0f, 1.0f);
  m_disabledForeground = Color(0.5f, 0.5f, 0.5f, 1.0f);
  m_delayTimer = new FTimer(300, this);
  m_delayTimer->ref();
  // The timer fires once per start and calls back into this item as its listener.
  m_delayTimer->setRepeats(false);
  m_delayTimer->build();
}

FMenuItem::~FMenuItem() {
  leaveSelectionPath();
  removeAllMenuListeners();
  if (m_shortCut) m_shortCut->unref();
  // Another holder could keep the timer alive, so it is stopped and stripped of its listeners
  // before the reference goes; otherwise it could call a destroyed item.
  m_delayTimer->stop();
  m_delayTimer->removeAllTimerListeners();
  m_delayTimer->unref();
}

void FMenuItem::setMenuSelected(bool selected) {
  // The flag changes before the listeners are called, so one that asks isMenuSelected gets the new
  // value.
  m_menuSelected = selected;
  if (selected) {
    fireMenuSelected();
  } else {
    setRollover(false);
    fireMenuDeselected();
  }
}

void FMenuItem::menuSelectionChanged(bool selected) {
  if (selected == isSelected()) return;
  m_menuSelected = selected;
  repaint();
}

void FMenuItem::onDelayElapsed(FTimerEvent&) { FMenuSelectionServer::setSelection(getMenuElementParent()); }

FShortCut* FMenuItem::getShownShortCut() const {
  if (m_shortCut) return m_shortCut;
  return getCommand() ? getCommand()->getShortCut() : nullptr;
}

void FMenuItem::fireMenuSelected() {
  FMenuEvent* event = new FMenuEvent(this);
  // The event is held for the whole dispatch, so a listener that takes and drops a reference
  // cannot end it before the next listener is called.
  event->ref();
  m_menuListeners.dispatch(false, [&](FMenuListener* l) { l->onMenuSelected(*event); });
  event->unref();
}

void FMenuItem::fireMenuDeselected() {
  FMenuEvent* event = new FMenuEvent(this);
  event->ref();
  m_menuListeners.dispatch(false, [&](FMenuListener* l) { l->onMenuDeselected(*event); });
  event->unref();
}

void FMenuItem::fireMenuCanceled() {
  FMenuEvent* event = new FMenuEvent(this);
  event->ref();
  m_menuListeners.dispatch(false, [&](FMenuListener* l) { l->onMenuCanceled(*event); });
  event->unref();
}

bool FMenuItem::computePreferredSize(int& w, int& h) {
  int tw = 0, th = 0;
  getStringSize(getText(), tw, th);
  int sw = 0, sh = 0;
  if (FShortCut* shortCut = getShownShortCut()) getStringSize(shortCut->getText(), sw, sh);
  int top = 0, left = 0, bottom = 0, right = 0;
  getMargin(top, left, bottom, right);
  // The 52 matches the layout in paint: 21 before the text, 21 after the short cut and 10 between
  // them. Without margins, text 60 wide and a short cut 40 wide give 152; the text covers 21 to 81
  // and the short cut starts at 152 - 40 - 21 = 91.
  w = left + right + tw + sw + 52;
  h = top + bottom + std::max({16, th, sh});
  setPreferredSize(w, h);
  return true;
}

Color FMenuItem::clearForPaint(FGraphics& g, bool lit) {
  if (lit) {
    g.setColor(m_selectionBackground);
    g.clear();
    return m_selectionForeground;
  }
  g.setColor(getBackgroundColor());
  g.clear();
  return isEnabled() ? getForegroundColor() : m_disabledForeground;
}

void FMenuItem::paint(FGraphics& g) {
  if (!g.getDC()) return;
  g.setFont(getFont());
  int tw = 0, th = 0;
  getStringSize(getText(), tw, th);
  // This clears the whole entry, so it has to come before anything is drawn.
  const Color ink = clearForPaint(g, isRollover() || m_menuSelected);
  int top = 0, left = 0, bottom = 0, right = 0;
  getMargin(top, left, bottom, right);
  g.setColor(ink);
  if (!getText().empty()) g.drawString(getText(), left + 21, getHeight() / 2 - th / 2);

  const IconLook look = chooseIconLook();
  if (look.icon && look.record) {
    const WidgetImageSource& images = WidgetImageSource::get();
    if (look.backing) g.drawImage(images.getImage("selected-bt-bg-16"), IMAGE_PLAIN, left, top);
    if (look.scaleX != 1.0 || look.scaleY != 1.0) g.scale(look.scaleX, look.scaleY);
    g.drawImage(images.getRecordImage(look.record), IMAGE_PLAIN, left, top);
    // The scale goes back to 1 so that the short cut text below is not resized with the icon.
    g.scale(1.0, 1.0);
  }

  if (FShortCut* shortCut = getShownShortCut()) {
    int sw = 0, sh = 0;
    getStringSize(shortCut->getText(), sw, sh);
    g.setColor(ink);
    g.drawString(shortCut->getText(), getWidth() - right - sw - 21, getHeight() / 2 - sh / 2);
  }
}

FMenuItem::IconLook FMenuItem::chooseIconLook() {
  const WidgetImageSource& images = WidgetImageSource::get();
  IconLook look;
  // The call is virtual: for a sub-menu entry it answers whether the menu is open, so its icon
  // gets the selected look while its popup shows.
  if (isSelected()) {
    look.icon = getSelectedIcon();
    if (!look.icon) {
      look.icon = getIcon();
      look.record = images.getBitmapInfo(getIconId());
      look.backing = true;
    } else {
      look.record = images.getBitmapInfo(getSelectedIconId());
      look.backing = getSelectedIconId() != "bt-check-menu-on" && getSelectedIconId() != "bt-radio-menu-on";
    }
  } else {
    look.icon = getIcon();
    look.record = images.getBitmapInfo(getIconId());
  }
  // An image with a zero side keeps scale 1 instead of dividing by zero. A 32 x 64 icon gets the
  // scales 0.5 and 0.25.
  if (look.icon && look.icon->GetWidth() != 0 && look.icon->GetHeight() != 0) {
    look.scaleX = 16.0 / look.icon->GetWidth();
    look.scaleY = 16.0 / look.icon->GetHeight();
  }
  return look;
}

void FMenuItem::processMouseEvent(FMouseEvent& e) {
  // A disabled entry ignores the release too, so clicking it neither closes the menus nor fires an
  // action.
  if (!isEnabled()) return;
  FAbstractButton::processMouseEvent(e);
  handleItemMouseEvent(e);
}

void FMenuItem::handleItemMouseEvent(FMouseEvent& e) {
  switch (e.getMouseEvent()) {
    case kMenuMouseEntered:
      setRollover(true);
      // The flag is set directly, not through setMenuSelected, so passing over a plain entry sends
      // nothing to the menu listeners.
      m_menuSelected = true;
      paintImmediately();
      break;
    case kMenuMouseExited:
      setRollover(false);
      m_menuSelected = false;
      paintImmediately();
      break;
    case kMenuMouseReleased:
      releaseItem(e);
      break;
    default:
      break;
  }
}

void FMenuItem::releaseItem(FMouseEvent& e) {
  // The item may lose its last holder while the menus close or the command runs.
  ref();
  setRollover(false);
  // The menus close before the command runs, so the command does not start with this selection
  // still active.
  FMenuSelectionServer::clearSelection();
  const int button = e.getMouseButton();
  if ((button == 1 || button == 3) && getCommand()) FCommandServer::execute(getCommand());
  FActionEvent* action = new FActionEvent(this);
  action->ref();
  fireActionPerformed(*action);
  action->unref();
  unref();
}

bool FMenuSeparator::computePreferredSize(int& w, int& h) {
  w = 4;
  h = 10;
  setPreferredSize(w, h);
  return true;
}

void FMenuSeparator::paint(FGraphics& g) {
  g.setColor(getBackgroundColor());
  g.clear();
  g.setColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
  // The two lines fill the middle rows of the preferred height of 10, leaving four rows free above
  // and four below.
  g.drawLine(0, 4, getWidth(), 4);
  g.setColor(Color(0.38039216f, 0.40784314f, 0.4745098f, 1.0f));
  g.drawLine(0, 5, getWidth(), 5);
}
