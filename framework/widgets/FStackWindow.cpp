/*
 * Keeps an ordered list of windows with their titles. Ownership runs in two steps: the list holds
 * a reference on each item and the item holds one on its window, so an item that dies lets go of
 * its window too. Both removeWindow overloads end in removeItem, and index lookups go through
 * getItem, which answers null out of range.
 */
#include "framework/widgets/FStackWindow.h"

#include <algorithm>

FStackWindowItem::FStackWindowItem(FWindow* window, const wxString& title) : m_title(title) { setWindow(window); }

FStackWindowItem::~FStackWindowItem() { setWindow(nullptr); }

void FStackWindowItem::setWindow(FWindow* window) {
  // Taking the new reference first keeps the window alive when it is set to itself.
  if (window) window->ref();
  FWindow* old = m_window;
  m_window = window;
  if (old) old->unref();
}

FStackWindow::~FStackWindow() { FStackWindow::removeAllWindows(); }

void FStackWindow::addWindow(FWindow* window, const wxString& title, int index) {
  if (window) addItem(new FStackWindowItem(window, title), index);
}

void FStackWindow::removeWindow(int index) {
  if (FStackWindowItem* item = getItem(index)) removeItem(item);
}

void FStackWindow::removeWindow(FWindow* window) {
  const int index = getWindowIndex(window);
  if (index >= 0) removeWindow(index);
}

void FStackWindow::removeAllWindows() {
  // The list is emptied before the releases, so code run by an unref finds no half-released items
  // in it.
  const std::vector<FStackWindowItem*> items = std::move(m_items);
  m_items.clear();
  for (FStackWindowItem* item : items) item->unref();
}

FWindow* FStackWindow::getWindow(int index) const {
  FStackWindowItem* item = getItem(index);
  return item ? item->getWindow() : nullptr;
}

int FStackWindow::getWindowIndex(FWindow* window) const {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i]->getWindow() == window) return static_cast<int>(i);
  return -1;
}

void FStackWindow::addItem(FStackWindowItem* item, int index) {
  if (!item) return;
  item->ref();
  // With three items, index 1 inserts before the second, 3 appends and -2 goes to the front.
  if (index < -1)
    m_items.insert(m_items.begin(), item);
  else if (index == -1 || index >= getNumberOfItems())
    m_items.push_back(item);
  else
    m_items.insert(m_items.begin() + index, item);
}

void FStackWindow::removeItem(FStackWindowItem* item) {
  const auto found = std::find(m_items.begin(), m_items.end(), item);
  if (found == m_items.end()) return;
  m_items.erase(found);
  item->unref();
}

FStackWindowItem* FStackWindow::getItem(int index) const {
  return index >= 0 && index < getNumberOfItems() ? m_items[static_cast<size_t>(index)] : nullptr;
}
