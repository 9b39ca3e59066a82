/*
 * Keeps a bar of tab buttons in step with a stack of windows and shows the selected window in the
 * content layout. Adding a window makes a button that names it; a click on that button comes back
 * as an action, which leads from button to window to index and ends in setSelectedIndex. The bar
 * and the content layout exist from construction but join the window's own layout only in build.
 * The selection is kept as an index, so removing a window before it has to shift it.
 */
#include "framework/widgets/FTabbedWindow.h"

#include "framework/foundation/FEvent.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FBoxLayout.h"
#include "framework/widgets/FTabButton.h"

FTabbedWindowItem::FTabbedWindowItem(FWindow* window, FTabButton* button, const wxString& title)
    : FStackWindowItem(window, title) {
  setButton(button);
}

FTabbedWindowItem::~FTabbedWindowItem() { setButton(nullptr); }

void FTabbedWindowItem::setButton(FTabButton* button) {
  // The new reference is taken before the old one is released, so setting the same button again
  // cannot free it.
  if (button) button->ref();
  FTabButton* old = m_button;
  m_button = button;
  if (old) old->unref();
}

FTabbedWindow::FTabbedWindow(FWindow* parent, Position tabPosition)
    : FStackWindow(parent),
      m_tabPosition(tabPosition),
      m_tabBar(new FBoxLayout(tabPosition == POSITION_LEFT || tabPosition == POSITION_RIGHT ? VERTICAL : HORIZONTAL, 0)),
      m_contentLayout(new FBorderLayout(0, 0)) {
  // These references keep both layouts usable before build has placed them, and until the
  // destructor has emptied them.
  m_tabBar->ref();
  m_contentLayout->ref();
  setLayout2(new FBorderLayout(0, 0));
}

FTabbedWindow::~FTabbedWindow() {
  // Removal works on the bar and the content layout, so it has to finish before their references
  // are released.
  FTabbedWindow::removeAllWindows();
  m_tabBar->unref();
  m_contentLayout->unref();
}

void FTabbedWindow::build() {
  FWindow::build();
  auto* border = dynamic_cast<FBorderLayout*>(getLayout2());
  // A repeated build finds the bar already in the north and adds nothing twice.
  if (!border || border->getContainer(FBorderLayout::BORDER_NORTH) == m_tabBar) return;
  border->addContainer(m_tabBar, FBorderLayout::BORDER_NORTH, ALIGN_CENTER, FILL_BOTH);
  border->addContainer(m_contentLayout, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
}

void FTabbedWindow::addWindow(FWindow* window, const wxString& title, int index) {
  if (!window) return;
  FTabButton* button = createTabButton(title);
  if (!button) return;
  // onActionPerformed finds the window to select through this link, so it is set before the button
  // can be clicked.
  button->setWindow(window);
  button->addActionListener(this);
  m_tabBar->addContainer(button, ALIGN_CENTER, FILL_NONE, 0, index);
  addItem(new FTabbedWindowItem(window, button, title), index);
}

FTabButton* FTabbedWindow::getTabButton(int index) const {
  auto* item = dynamic_cast<FTabbedWindowItem*>(getItem(index));
  return item ? item->getButton() : nullptr;
}

void FTabbedWindow::removeWindow(int index) {
  FWindow* window = getWindow(index);
  if (!window) return;
  // The button leaves the bar with its window, and the selection keeps to the window it named.
  if (FTabButton* button = getTabButton(index)) {
    button->removeActionListener(this);
    // The item still holds a reference to the button, so the button can be hidden after it has
    // left the bar.
    m_tabBar->remove(button);
    button->setVisible(false);
  }
  const bool selectedWent = index == m_selectedIndex;
  if (selectedWent) {
    window->setVisible(false);
    if (m_contentLayout->getContainer(FBorderLayout::BORDER_CENTER) == window)
      m_contentLayout->removeContainer(FBorderLayout::BORDER_CENTER);
    m_selectedIndex = -1;
  } else if (index < m_selectedIndex) {
    // With index 2 selected, removing index 0 moves the same window to index 1, so the selection
    // becomes 1 and no event is fired.
    --m_selectedIndex;
  }
  FStackWindow::removeWindow(index);
  // Fired last, so listeners already find the window gone and the selected index at -1.
  if (selectedWent) {
    auto* event = new FChangeEvent(this);
    MultiRefObject::AutoRefUnref hold(event, RefGuardBase::e_delete);
    fireStateChanged(*event);
  }
}

// Going from the last window to the first leaves the remaining indexes unchanged. With three
// windows and index 1 selected, only the second step clears the selection and fires an event.
void FTabbedWindow::removeAllWindows() {
  while (getNumberOfWindows() > 0) removeWindow(getNumberOfWindows() - 1);
}

void FTabbedWindow::setSelectedIndex(int index) {
  if (index < 0 || index >= getNumberOfWindows()) return;
  // Relies on getWindow giving null for -1, the index while nothing is selected.
  if (FWindow* previous = getWindow(m_selectedIndex)) {
    previous->setVisible(false);
    FTabButton* button = getTabButton(m_selectedIndex);
    if (button && button->isSelected()) button->setSelected(false);
  }
  // Compared before the index is overwritten; selecting the current tab again lays it out anew but
  // fires nothing.
  const bool changed = index != m_selectedIndex;
  m_selectedIndex = index;
  FTabButton* button = getTabButton(index);
  if (button && !button->isSelected()) button->setSelected(true);
  FWindow* window = getWindow(index);
  window->setVisible(true);
  m_contentLayout->addContainer(window, FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
  m_contentLayout->invalidateLayout();
  m_contentLayout->layout();
  if (changed) {
    auto* event = new FChangeEvent(this);
    MultiRefObject::AutoRefUnref hold(event, RefGuardBase::e_delete);
    fireStateChanged(*event);
  }
}

void FTabbedWindow::setSelectedWindow(FWindow* window) {
  const int index = getWindowIndex(window);
  if (index >= 0) setSelectedIndex(index);
}

void FTabbedWindow::fireStateChanged(FChangeEvent& e) {
  m_changeListeners.dispatch(false, [&](FChangeListener* l) { l->onStateChanged(e); });
}

void FTabbedWindow::onActionPerformed(FActionEvent& e) {
  // The static cast is unchecked, so this listener may only be added to sources that are abstract
  // buttons; the dynamic cast then ignores those that are not tab buttons.
  auto* button = dynamic_cast<FTabButton*>(static_cast<FAbstractButton*>(e.getSource()));
  if (button) setSelectedWindow(button->getWindow());
}
