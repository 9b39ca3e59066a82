/*
 * Extends FMenuItem with entries that toggle, entries that only switch on, rows of buttons and
 * rows that embed a window. The first two change their state on a release and then hand the event
 * to the base class, while the other two route the mouse to the windows they hold. For that
 * routing the pointer position is first converted to screen coordinates, which the hit tests and
 * the MenuRouting helpers take. Both kinds of row need build before their contents are added,
 * because build provides the layout that places them.
 */
#include "framework/widgets/FMenuItemKinds.h"

#include "framework/foundation/FCommand.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/Param.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FFlowLayout.h"

namespace {

constexpr int kKindEntered = 4;
constexpr int kKindExited = 5;
constexpr int kKindReleased = 7;

bool commandWithoutButtonData(FCommand* command) { return command && !command->getMediumButtonData(); }

}  // namespace

// ---- Check item ------------------------------------------------------------------------------

FCheckBoxMenuItem::FCheckBoxMenuItem(FWindow* parent) : FMenuItem(parent), ParamListener(wxString()) {
  setIconId("bt-check-menu-off");
  setSelectedIconId("bt-check-menu-on");
}

FCheckBoxMenuItem::FCheckBoxMenuItem(FWindow* parent, FCommand* command, Param* param)
    : FMenuItem(parent, command), ParamListener(wxString()) {
  // These icons last only when param is null, since setParam chooses both icons again for a
  // parameter.
  if (commandWithoutButtonData(command)) {
    setIconId("bt-check-menu-off");
    setSelectedIconId("bt-check-menu-on");
  }
  setParam(param);
}

void FCheckBoxMenuItem::setParam(Param* param) {
  m_param = param;
  if (!param) return;
  // Only the starting state is read here; later changes arrive through paramChangeCB.
  storeSelected(param->getBoolValue());
  startListening(param);
  if (param->getNumberOfStrings() > 0) {
    setIconId(param->getString(0));
    setSelectedIconId(param->getString(1));
  } else {
    setIconId("bt-check-menu-off");
    setSelectedIconId("bt-check-menu-on");
  }
  setText(FLocalizationServer::getText(param->getName()));
}

void FCheckBoxMenuItem::paramChangeCB(Param* param) {
  if (param) setSelected(param->getBoolValue());
}

void FCheckBoxMenuItem::processMouseEvent(FMouseEvent& e) {
  if (!isEnabled()) return;
  if (e.getMouseEvent() == kKindReleased) {
    // With a parameter and no command the entry does not select itself: it writes the opposite
    // value, and the new state comes back through paramChangeCB. An entry that is off sets the
    // parameter to true and is then switched on by the callback.
    if (!m_param)
      setSelected(!isSelected());
    else if (!getCommand())
      m_param->setBoolValue(!isSelected(), nullptr);
  }
  FMenuItem::processMouseEvent(e);
}

// ---- Radio item ------------------------------------------------------------------------------

FRadioButtonMenuItem::FRadioButtonMenuItem(FWindow* parent, FCommand* command) : FMenuItem(parent, command) {
  if (commandWithoutButtonData(command)) setSelectedIconId("bt-radio-menu-on");
}

void FRadioButtonMenuItem::processMouseEvent(FMouseEvent& e) {
  if (!isEnabled()) return;
  // A release on an entry that is already on leaves its state alone but still reaches the base
  // class.
  if (e.getMouseEvent() == kKindReleased && e.getMouseButton() == 1 && !isSelected()) setSelected(true);
  FMenuItem::processMouseEvent(e);
}

// ---- Button group ----------------------------------------------------------------------------

void FMenuItemButtonGroup::build() {
  FMenuItem::build();
  // A repeated build keeps the first top window and layouts, so buttons already in the row stay
  // placed.
  if (m_topWindow) return;
  m_borderLayout = new FBorderLayout(0, 0);
  setLayout2(m_borderLayout);
  m_topWindow = new FWindow(this);
  m_topWindow->build();
  m_topWindow->setVisible(true);
  m_flowLayout = new FFlowLayout(HORIZONTAL, ALIGN_CENTER, 0);
  m_topWindow->setLayout2(m_flowLayout);
  m_borderLayout->addContainer(m_topWindow, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
}

// Needs build first: without the flow layout a button is recorded for mouse routing but gets no
// place in the row.
void FMenuItemButtonGroup::addButton(FWindow* button) {
  if (!button) return;
  m_buttons.push_back(button);
  if (m_flowLayout) m_flowLayout->addContainer(button, ALIGN_LEFT);
}

bool FMenuItemButtonGroup::computePreferredSize(int& w, int& h) {
  w = h = 0;
  if (m_topWindow) m_topWindow->computePreferredSize(w, h);
  setPreferredSize(w, h);
  return true;
}

void FMenuItemButtonGroup::paint(FGraphics& g) {
  if (m_topWindow) m_topWindow->paint(g);
}

void FMenuItemButtonGroup::processMouseEvent(FMouseEvent& e) {
  if (!isEnabled()) return;
  int sx = e.getMousePosition().x(), sy = e.getMousePosition().y();
  windowToScreen(sx, sy);
  switch (e.getMouseEvent()) {
    case kKindEntered:
      setRollover(true);
      storeMenuSelected(true);
      paintImmediately();
      break;
    case kKindExited:
      setRollover(false);
      storeMenuSelected(false);
      paintImmediately();
      break;
    case kKindReleased: {
      // The extra reference keeps this item alive while the menus close and the button handlers
      // run; nothing may touch members after the matching unref.
      ref();
      FMenuSelectionServer::clearSelection();
      // The loop runs over a copy, so a handler that changes m_buttons cannot invalidate the
      // iteration.
      const std::vector<FWindow*> buttons = m_buttons;
      for (FWindow* button : buttons)
        if (button->contains(sx, sy)) button->processMouseEvent(e);
      unref();
      break;
    }
    default:
      break;
  }
}

void FMenuItemButtonGroup::processMouseMotionEvent(FMouseEvent& e) {
  int sx = e.getMousePosition().x(), sy = e.getMousePosition().y();
  windowToScreen(sx, sy);
  const std::vector<FWindow*> buttons = m_buttons;
  for (FWindow* button : buttons) {
    if (!button->contains(sx, sy)) continue;
    // Motion within the current button is passed on as motion. Moving from button A to button B
    // instead sends A an exit, then B an enter, and records B; B gets motion events from the next
    // move on.
    if (button == m_rolloverButton) {
      FMouseEvent copy = MenuRouting::eventFor(button, e, sx, sy);
      button->processMouseMotionEvent(copy);
      continue;
    }
    if (m_rolloverButton) {
      FMouseEvent exited = MenuRouting::eventAs(m_rolloverButton, e, kKindExited);
      m_rolloverButton->processMouseEvent(exited);
    }
    FMouseEvent entered = MenuRouting::eventAs(button, e, kKindEntered);
    button->processMouseEvent(entered);
    m_rolloverButton = button;
  }
}

// ---- Universal item --------------------------------------------------------------------------

void FUniversalMenuItem::build() {
  FMenuItem::build();
  if (!getLayout2()) setLayout2(new FBorderLayout(0, 0));
}

// Call after build: the window is placed only if the layout is an FBorderLayout, though it is
// remembered for mouse routing either way.
void FUniversalMenuItem::setWindow(FWindow* window) {
  m_window = window;
  if (!window) return;
  if (auto* border = dynamic_cast<FBorderLayout*>(getLayout2()))
    border->addContainer(window, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
}

bool FUniversalMenuItem::computePreferredSize(int& w, int& h) {
  w = h = 0;
  bool known = false;
  if (FLayout* layout = getLayout2()) known = layout->computePreferredSize(w, h);
  // The window is asked directly only when there is no layout or the layout reports no size.
  if (!known && m_window) m_window->computePreferredSize(w, h);
  setPreferredSize(w, h);
  return true;
}

void FUniversalMenuItem::processMouseEvent(FMouseEvent& e) {
  int sx = e.getMousePosition().x(), sy = e.getMousePosition().y();
  windowToScreen(sx, sy);
  // The embedded window gets the event even when the item is disabled; only releaseItem below
  // depends on the enabled state.
  if (m_window) {
    auto* copy = new FMouseEvent(MenuRouting::eventFor(m_window, e, sx, sy));
    // The reference held across the call keeps the copy alive even if a handler takes and drops
    // one of its own.
    copy->ref();
    m_window->processMouseEventSimulated(*copy);
    copy->unref();
  }
  // Comes last, so the embedded window has handled the release before the item acts on it.
  if (e.getMouseEvent() == kKindReleased && isEnabled()) releaseItem(e);
}

void FUniversalMenuItem::processMouseMotionEvent(FMouseEvent& e) {
  if (!m_window) return;
  int sx = e.getMousePosition().x(), sy = e.getMousePosition().y();
  windowToScreen(sx, sy);
  auto* copy = new FMouseEvent(MenuRouting::eventFor(m_window, e, sx, sy));
  copy->ref();
  m_window->processMouseMotionEventSimulated(*copy);
  copy->unref();
}
