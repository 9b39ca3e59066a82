/*
 * Opens, places and draws menus, and routes a menu bar's pointer events to them. The bar finds the
 * menu under the pointer by screen position and sends it a copy of the event; the menu updates its
 * flags and calls showPopupMenu, which positions the popup, makes it the current selection and
 * gives it the mouse. Notifications run the other way: a menu listens to its entries and opens
 * when one is selected, and a bar listens to its menus to track the current one. A menu must be
 * built before it is filled, because its entries live in the popup that build creates.
 */
#include "framework/widgets/FMenu.h"

#include "framework/foundation/FCommand.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/FTimer.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FScreenDeviceServer.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FBoxLayout.h"
#include "framework/widgets/FPopupMenu.h"
#include "framework/widgets/WidgetImages.h"

#include <wx/image.h>

namespace {

constexpr int kMenuEntered = 4;
constexpr int kMenuExited = 5;
constexpr int kMenuPressed = 6;
constexpr int kMenuReleased = 7;

}  // namespace

wxImage* FMenu::s_subMenuIcon = nullptr;
int FMenu::s_subMenuIconWidth = 0;
int FMenu::s_subMenuIconHeight = 0;
BitmapInfo* FMenu::s_subMenuIconInfo = nullptr;

FMenu::FMenu(FWindow* parent) : FMenuItem(parent) {
  setMenuElementType(e_menu);
  const WidgetImageSource& images = WidgetImageSource::get();
  // The arrow is shared by every menu. While the lookup has found nothing, the next menu
  // constructed tries again.
  if (!s_subMenuIcon) {
    s_subMenuIcon = images.getImage("arrow-right");
    if (s_subMenuIcon) {
      s_subMenuIconWidth = s_subMenuIcon->GetWidth();
      s_subMenuIconHeight = s_subMenuIcon->GetHeight();
    }
  }
  if (!s_subMenuIconInfo) s_subMenuIconInfo = images.getBitmapInfo("arrow-right");
}

FMenu::~FMenu() {
  // The selection path is left and the entries are unhooked while the popup still exists, since
  // both may lead through it.
  leaveSelectionPath();
  removeAll();
  if (m_popup) {
    // Another holder may keep the popup alive after this menu, so its plain parent pointer must
    // not go on naming a destroyed menu. A popup already given to another parent is left alone.
    if (m_popup->getMenuElementParent() == this) m_popup->setMenuElementParent(nullptr);
    m_popup->unref();
  }
}

void FMenu::build() {
  FMenuItem::build();
  // A second build keeps the existing popup together with its entries.
  if (m_popup) return;
  m_popup = new FPopupMenu(this);
  m_popup->ref();
  m_popup->build();
  m_popup->setMenuElementParent(this);
}

void FMenu::add(FMenuItem* item, int index) {
  if (m_popup) m_popup->add(item, index);
  // Listening to the entry is what lets a selected entry open this menu through onMenuSelected.
  // Each removal path takes the listener off again, because the entry holds a plain pointer to
  // this menu.
  if (item) item->addMenuListener(this);
  m_popupNeedsFit = true;
}

void FMenu::addSeparator(int index) {
  if (m_popup) m_popup->addSeparator(index);
  m_popupNeedsFit = true;
}

void FMenu::remove(FMenuItem* item) {
  if (m_popup) m_popup->remove(item);
  if (item) item->removeMenuListener(this);
  m_popupNeedsFit = true;
}

void FMenu::remove(int index) {
  if (m_popup) {
    // The entry is looked up before the removal, as afterwards the index would name its neighbour
    // or nothing.
    if (FMenuItem* item = m_popup->getMenuItem(index)) item->removeMenuListener(this);
    m_popup->remove(index);
  }
  m_popupNeedsFit = true;
}

void FMenu::removeAll() {
  if (m_popup) {
    // All listeners come off first, because removal from the popup may free the entries.
    for (int i = 0; i < m_popup->getNumberOfMenuItems(); ++i) m_popup->getMenuItem(i)->removeMenuListener(this);
    m_popup->removeAll();
  }
  m_popupNeedsFit = true;
}

FMenuItem* FMenu::getMenuItem(int index) const { return m_popup ? m_popup->getMenuItem(index) : nullptr; }

int FMenu::getNumberOfMenuItems() const { return m_popup ? m_popup->getNumberOfMenuItems() : 0; }

void FMenu::setSelected(bool selected) {
  // The flag is stored before anything is shown or fired. A notification that comes back through
  // onMenuSelected then finds the menu open and stops there instead of recursing.
  m_open = selected;
  if (selected && m_popup && !m_popup->isVisible()) showPopupMenu();
  if (selected)
    fireMenuSelected();
  else
    fireMenuDeselected();
}

void FMenu::menuSelectionChanged(bool selected) {
  // The open flag is cleared for either argument. The argument matters only below, where a popup
  // that is already hidden but still holds the mouse gives it up.
  setSelected(false);
  repaint();
  if (!selected && m_popup && !m_popup->isVisible() && m_popup->isMouseCaptured()) m_popup->releaseMouse();
}

void FMenu::onDelayElapsed(FTimerEvent&) {
  // Unlike a plain entry, whose timer moves the selection to its parent, a menu answers the delay
  // by opening its popup.
  if (m_popup && !m_popup->isVisible()) showPopupMenu();
}

void FMenu::onMenuSelected(FMenuEvent&) {
  // Opening fires menu-selected in turn, so in nested menus the notification climbs from the entry
  // through each closed menu above it.
  if (!m_open) setSelected(true);
}

void FMenu::showPopupMenu() {
  if (!m_popup || m_popup->isVisible()) return;
  // Held: the listeners and the selection change may drop the menu's last holder.
  ref();
  // Listeners hear of the opening before the popup is measured. Entries they add or remove through
  // this menu set the needs-fit flag and are counted in the fit below.
  FPopupMenuEvent willShow(m_popup, 2);
  m_popup->processPopupMenuEvent(willShow);
  // A pending delay has nothing left to do once the popup is opening.
  getDelayTimer()->stop();
  int X = 0, Y = 0, W = 0, H = 0;
  FScreenDeviceServer::hackGetTotalScreensSize(X, Y, W, H);
  int frameRight = 0, frameBottom = 0;
  if (FFrame* main = FWorkspaceServer::getMainFrame()) {
    int fx = 0, fy = 0, fw = 0, fh = 0;
    main->getPosition(fx, fy);
    main->getSize(fw, fh);
    frameRight = fx + fw;
    frameBottom = fy + fh;
  }
  int pw = 0, ph = 0;
  m_popup->getSize(pw, ph);
  // A popup of size 0 x 0 has not been laid out yet. The cached preferred size is dropped first,
  // so that fit measures the present entries.
  if ((pw == 0 && ph == 0) || m_popupNeedsFit) {
    m_popup->invalidatePreferredSize();
    m_popup->fit();
    m_popupNeedsFit = false;
    m_popup->getSize(pw, ph);
  }
  int x = 0, y = 0;
  if (m_topLevel) {
    y = getHeight();
    windowToScreen(x, y);
    if (x + pw > X + W)
      x = X + W - pw;
    else if (x < X)
      x = X;
    // The popup flips above the title when it would pass the bottom of the screens. With a title
    // 20 high at y 1000, y is 1020; a popup 200 high on a screen ending at 1080 moves to 1020 -
    // 200 - 20 = 800 and ends at the title's top edge.
    if (y + ph > Y + H) y = y - ph - getHeight();
  } else {
    x = getWidth();
    windowToScreen(x, y);
    // A sub-menu is pushed back inside the frame with 10 to spare. For a right edge of 1000, a
    // popup 150 wide starting at 900 moves to 840.
    if (x + pw >= frameRight) x = frameRight - pw - 10;
    if (y + ph > frameBottom) y = frameBottom - ph;
  }
  m_popup->setPosition(x, y);
  if (!m_popup->isVisible()) m_popup->setVisible(true);
  FMenuSelectionServer::setSelection(m_popup);
  // The previous popup is read before it is replaced, and it gives up the mouse before the new one
  // captures it. The popup recorded here is the one a sub-menu entry hides when the pointer leaves
  // it.
  FPopupMenu* last = FMenuSelectionServer::getLastPopup();
  if (last && last != m_popup && last->isMouseCaptured()) last->releaseMouse();
  FMenuSelectionServer::setLastPopup(m_popup);
  m_popup->captureMouse();
  unref();
}

bool FMenu::computePreferredSize(int& w, int& h) {
  if (!m_topLevel) return FMenuItem::computePreferredSize(w, h);
  int tw = 0, th = 0;
  getStringSize(getText(), tw, th);
  int top = 0, left = 0, bottom = 0, right = 0;
  getMargin(top, left, bottom, right);
  // A bar title has no icon, short cut or arrow, so text and margins suffice: text 40 wide with
  // side margins of 4 gives 48.
  w = tw + left + right;
  h = th + top + bottom;
  setPreferredSize(w, h);
  return true;
}

void FMenu::paint(FGraphics& g) {
  if (!m_topLevel) {
    FMenuItem::paint(g);
    // The arrow goes on after the base class has drawn, because that drawing clears the whole
    // entry first.
    if (g.getDC() && s_subMenuIconInfo) {
      int top = 0, left = 0, bottom = 0, right = 0;
      getMargin(top, left, bottom, right);
      g.drawImage(WidgetImageSource::get().getRecordImage(s_subMenuIconInfo), IMAGE_PLAIN,
                  getWidth() - right - s_subMenuIconWidth, getHeight() / 2 - s_subMenuIconHeight / 2);
    }
    return;
  }
  if (!g.getDC()) return;
  g.setFont(getFont());
  int tw = 0, th = 0;
  getStringSize(getText(), tw, th);
  Color ink;
  // An open menu stays highlighted after the pointer has moved from its title into the popup.
  if (isRollover() || m_open) {
    g.setColor(getSelectionBackgroundColor());
    ink = getSelectionForegroundColor();
  } else {
    g.setColor(getBackgroundColor());
    ink = getForegroundColor();
  }
  g.clear();
  g.setColor(ink);
  if (!getText().empty()) g.drawString(getText(), getWidth() / 2 - tw / 2, getHeight() / 2 - th / 2);
}

void FMenu::processMouseEvent(FMouseEvent& e) {
  if (!isEnabled()) return;
  // Listeners called below may drop the last reference to this menu, so one is held until the
  // event has been fired.
  ref();
  switch (e.getMouseEvent()) {
    case kMenuEntered:
      setRollover(true);
      if (!isMenuSelected()) setMenuSelected(true);
      paintImmediately();
      // Hovering opens a popup only while some menu selection exists; otherwise a press is needed
      // first.
      if (!m_open && FMenuSelectionServer::getSelection()) showPopupMenu();
      break;
    case kMenuExited:
      setRollover(false);
      if (isMenuSelected()) {
        // Leaving a sub-menu entry hides the popup opened last. A bar title leaves its popup
        // showing, so the pointer can travel down into it.
        if (!m_topLevel)
          if (FPopupMenu* last = FMenuSelectionServer::getLastPopup()) last->setVisible(false);
        setMenuSelected(false);
      }
      paintImmediately();
      break;
    case kMenuPressed:
      setSelected(true);
      // setSelected has normally shown the popup already, and this call then returns at once.
      showPopupMenu();
      break;
    default:
      break;
  }
  fireMouseEvent(e);
  unref();
}

// ---- Menu bar --------------------------------------------------------------------------------

FMenuBar::FMenuBar(FWindow* parent) : FWindow(parent), FMenuElementLink(e_menuBar, this) {
  auto* border = new FBorderLayout(0, 0);
  m_menuBox = new FBoxLayout(HORIZONTAL, 0);
  border->addContainer(m_menuBox, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
  setLayout2(border);
}

FMenuBar::~FMenuBar() {
  leaveSelectionPath();
  removeAllMenus();
}

void FMenuBar::addMenu(FMenu* menu, int index) {
  if (!menu) return;
  menu->ref();
  MenuRouting::insertAt(m_menus, menu, index);
  m_menuBox->addContainer(menu, ALIGN_CENTER, FILL_VERTICAL, 0, index);
  menu->setTopLevelMenu(true);
  menu->setMenuElementType(e_menuInBar);
  menu->setMenuElementParent(this);
  menu->addMenuListener(this);
}

FMenu* FMenuBar::getMenu(int index) const {
  if (index < 0 || index >= getNumberOfMenus()) return nullptr;
  return m_menus[static_cast<size_t>(index)];
}

void FMenuBar::removeAllMenus() {
  // The members are emptied before any menu is touched, so code called during the removal sees an
  // empty bar. The unref comes last because it may free the menu.
  const std::vector<FMenu*> menus = m_menus;
  m_menus.clear();
  m_currentMenu = nullptr;
  for (FMenu* menu : menus) {
    menu->removeMenuListener(this);
    if (menu->getMenuElementParent() == this) menu->setMenuElementParent(nullptr);
    m_menuBox->remove(menu);
    menu->unref();
  }
}

void FMenuBar::onMenuSelected(FMenuEvent& e) {
  if (auto* menu = dynamic_cast<FMenu*>(e.getMenuItem())) m_currentMenu = menu;
}

void FMenuBar::onMenuDeselected(FMenuEvent& e) {
  // A late notice from a menu left earlier must not clear the one that has become current since.
  if (e.getMenuItem() == m_currentMenu) m_currentMenu = nullptr;
}

FMenu* FMenuBar::menuAt(int sx, int sy) const {
  for (FMenu* menu : m_menus)
    if (menu->contains(sx, sy)) return menu;
  return nullptr;
}

void FMenuBar::processMouseEvent(FMouseEvent& e) {
  const int kind = e.getMouseEvent();
  // Other kinds are dropped here; menus get their entered and exited events from the motion
  // handler instead.
  if (kind != kMenuPressed && kind != kMenuReleased) return;
  int sx = e.getMousePosition().x(), sy = e.getMousePosition().y();
  windowToScreen(sx, sy);
  FMenu* menu = menuAt(sx, sy);
  if (!menu) {
    FMenuSelectionServer::clearSelection();
    return;
  }
  FMouseEvent copy = MenuRouting::eventFor(menu, e, sx, sy);
  menu->processMouseEvent(copy);
}

void FMenuBar::processMouseMotionEvent(FMouseEvent& e) {
  int sx = e.getMousePosition().x(), sy = e.getMousePosition().y();
  windowToScreen(sx, sy);
  FMenu* menu = menuAt(sx, sy);
  // Over a gap between titles the current menu is kept, so no exit is sent until another title is
  // reached.
  if (!menu) return;
  ref();
  if (menu == m_currentMenu) {
    FMouseEvent copy = MenuRouting::eventFor(menu, e, sx, sy);
    menu->processMouseMotionEvent(copy);
  } else {
    // The exit goes out before the entry: deselecting the old menu clears m_currentMenu through
    // the listener, and selecting the new one sets it.
    if (FMenu* previous = m_currentMenu) {
      FMouseEvent exited = MenuRouting::eventAs(previous, e, kMenuExited);
      previous->processMouseEvent(exited);
    }
    FMouseEvent entered = MenuRouting::eventAs(menu, e, kMenuEntered);
    menu->processMouseEvent(entered);
    // Set here as well, because a disabled menu returns without notifying anyone. Without this
    // line each further motion over it would send another entered event.
    m_currentMenu = menu;
  }
  unref();
}

bool FMenuBar::buildMenuBarEntryFromCommandGroup(FObjectGroup* group) {
  if (!group) return false;
  auto* menu = new FMenu(this);
  menu->ref();
  // The popup must exist before the group is read, or the entries would have nowhere to go.
  menu->build();
  menu->setText(FLocalizationServer::getText(group->getId()));
  menu->setMargin(0, 4, 0, 4);
  addMenu(menu, -1);
  buildMenuFromCommandGroup(menu, group);
  menu->unref();
  return true;
}

// Fills the menu in group order and calls itself for sub-menu groups. A command, a separator and a
// sub-menu group of two commands give two entries, the second opening a popup with two entries of
// its own.
bool FMenuBar::buildMenuFromCommandGroup(FMenu* menu, FObjectGroup* group) {
  if (!group) return false;
  if (!menu) return true;
  for (int i = 0; i < group->getNumberOfObjects(); ++i) {
    FObject* object = group->get(i);
    if (!object || object->getId().StartsWith("menu-separator")) continue;
    if (!object->isGroup()) {
      auto* command = dynamic_cast<FCommand*>(object);
      if (!command) continue;
      auto* item = new FMenuItem(menu, command);
      item->ref();
      item->build();
      item->setTooTipEnabled(false);
      menu->add(item, -1);
      item->unref();
    } else if (object->getId().StartsWith("sub-menu")) {
      auto* sub = new FMenu(menu);
      sub->ref();
      sub->build();
      sub->setText(FLocalizationServer::getText(object->getId()));
      menu->add(sub, -1);
      // The cast relies on the isGroup test above.
      buildMenuFromCommandGroup(sub, static_cast<FObjectGroup*>(object));
      sub->unref();
    }
  }
  return true;
}
