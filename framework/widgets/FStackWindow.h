#pragma once

#include "framework/widgets/FWindow.h"

#include <vector>

// A window and its title in a stack window (one reference held on the window).
class FStackWindowItem : public virtual MultiRefObject {
public:
  FStackWindowItem(FWindow* window, const wxString& title);
  FStackWindowItem(const FStackWindowItem&) = delete;
  FStackWindowItem& operator=(const FStackWindowItem&) = delete;

  // References the new window, then releases the old.
  void setWindow(FWindow* window);
  FWindow* getWindow() const { return m_window; }
  void setTitle(const wxString& title) { m_title = title; }
  const wxString& getTitle() const { return m_title; }

protected:
  ~FStackWindowItem() override;

private:
  FWindow* m_window = nullptr;
  wxString m_title;
};

// An ordered list of child windows with titles, which it does not arrange itself.
class FStackWindow : public FWindow {
public:
  explicit FStackWindow(FWindow* parent) : FWindow(parent) {}

  // Null is ignored. Index below -1 puts it first, -1 or past the end last, else before index.
  virtual void addWindow(FWindow* window, const wxString& title, int index);
  // Nothing for an index out of range.
  virtual void removeWindow(int index);
  // The first item holding the window; nothing when there is none.
  virtual void removeWindow(FWindow* window);
  virtual void removeAllWindows();
  virtual int getNumberOfWindows() const { return getNumberOfItems(); }
  // Null out of range.
  virtual FWindow* getWindow(int index) const;
  // -1 when absent.
  virtual int getWindowIndex(FWindow* window) const;

protected:
  ~FStackWindow() override;

  // Takes a reference on item.
  void addItem(FStackWindowItem* item, int index);
  // Erases and releases item.
  void removeItem(FStackWindowItem* item);
  FStackWindowItem* getItem(int index) const;
  int getNumberOfItems() const { return static_cast<int>(m_items.size()); }

private:
  std::vector<FStackWindowItem*> m_items;  // one reference held on each
};
