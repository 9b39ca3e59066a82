/*
 * Tracks the selected menu element and takes the selected look off elements that leave the
 * selection. The selection is a path: the stored element plus its chain of menu parents, which
 * isSelected walks.
 */
#include "framework/services/FMenuSelectionServer.h"

#include "framework/widgets/FWindow.h"

FMenuElement* FMenuSelectionServer::m_selection = nullptr;
FPopupMenu* FMenuSelectionServer::m_lastPopupMenu = nullptr;

void FMenuSelectionServer::setSelection(FMenuElement* element) {
  if (!element) {
    clearSelection();
    return;
  }
  FMenuElement* previous = m_selection;
  // Stored before the loop because isSelected walks from m_selection. Moving between two items of
  // one popup unmarks only the old item; the popup and its parents are on the new path too and
  // stay as they are.
  m_selection = element;
  for (FMenuElement* e = previous; e; e = e->getMenuElementParent())
    if (!isSelected(e)) setSelected(e, false);
}

void FMenuSelectionServer::clearSelection() {
  for (FMenuElement* e = m_selection; e; e = e->getMenuElementParent()) setSelected(e, false);
  m_selection = nullptr;
}

bool FMenuSelectionServer::isSelected(FMenuElement* element) {
  if (!element) return false;
  for (FMenuElement* e = m_selection; e; e = e->getMenuElementParent())
    if (e == element) return true;
  return false;
}

void FMenuSelectionServer::setSelected(FMenuElement* element, bool selected) {
  if (!element) return;
  FWindow* window = element->getWindow();
  if (!window) return;
  switch (element->getMenuElementType()) {
    case FMenuElement::e_menu:
    case FMenuElement::e_menuItem:
    case FMenuElement::e_menuInBar: {
      auto* looks = dynamic_cast<FMenuSelectable*>(window);
      if (!looks) return;
      bool changed = false;
      if (looks->isMenuSelected() != selected) {
        looks->setMenuSelected(selected);
        changed = true;
      }
      if (looks->isSelected() != selected) {
        looks->setSelected(selected);
        changed = true;
      }
      // Both flags are settled first, so a change to either or both costs one repaint.
      if (changed) window->paintImmediately();
      break;
    }
    case FMenuElement::e_popupMenu:
      // The capture is given up before hiding, so a hidden popup does not hold on to the mouse.
      if (window->isMouseCaptured()) window->releaseMouse();
      window->setVisible(selected);
      break;
    default:
      break;
  }
}

FMenuElement* FMenuSelectionServer::getMenuElement(int x, int y) {
  if (!m_selection) return nullptr;
  // The search begins at the parent, so the selected element itself is never the answer.
  for (FMenuElement* e = m_selection->getMenuElementParent(); e; e = e->getMenuElementParent()) {
    FWindow* window = e->getWindow();
    if (window && window->contains(x, y) && e->getMenuElementType() != FMenuElement::e_menu)
      return e;
  }
  return nullptr;
}
