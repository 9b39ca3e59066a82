#pragma once

#include "core/MultiRefObject.h"
#include "core/QsArray.h"

class FItemEvent;
class FItemListener;

// Base of the framework's buttons. Its shared part: an event that names a button as its source
// keeps the button alive through this reference count; the selected state, whose changes go to
// the item listeners (a button group makes toggle buttons behave as radio buttons through them).
class FAbstractButton : public virtual MultiRefObject {
public:
  FAbstractButton() = default;
  FAbstractButton(const FAbstractButton&) = delete;
  FAbstractButton& operator=(const FAbstractButton&) = delete;

  // A change sends one item event, state change 1 for selected and 0 for deselected; setting
  // the state held sends nothing.
  virtual void setSelected(bool selected);
  virtual bool isSelected() const { return m_selected; }

  // Registration order, duplicates allowed; null is ignored.
  void addItemListener(FItemListener* listener);
  void removeItemListener(FItemListener* listener);
  void removeAllItemListeners() { m_itemListeners.clear(); }
  int getNumberOfItemListeners() const { return m_itemListeners.size(); }
  // Null for an index out of range.
  FItemListener* getItemListener(int index) const;

protected:
  ~FAbstractButton() override = default;

  // Calls every item listener in order. The count is read when the dispatch starts; a list that
  // shrinks meanwhile ends the dispatch at its new end.
  virtual void fireItemStateChanged(FItemEvent& event);

private:
  bool m_selected = false;
  QsArray<FItemListener*> m_itemListeners;  // no references
};
