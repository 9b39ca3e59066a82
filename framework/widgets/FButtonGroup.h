#pragma once

#include "core/QsArray.h"
#include "framework/foundation/FEventListener.h"
#include "framework/foundation/ParamListener.h"

class FAbstractButton;

// Makes a set of toggle buttons behave as radio buttons: when one becomes selected, the others
// are deselected. The selection can mirror a string parameter (the selected index picks its
// choice) or a boolean one (index 0 false, any other true), both ways. The group holds one
// reference on each button per entry and listens to its item events; the parameter is borrowed.
class FButtonGroup : public FItemListener, public ParamListener {
public:
  FButtonGroup();
  explicit FButtonGroup(Param* param);
  ~FButtonGroup() override;

  // Null is ignored; a button may be added twice.
  void add(FAbstractButton* button);
  // Takes out every entry of the button.
  void remove(FAbstractButton* button);
  void removeAll();
  const QsArray<FAbstractButton*>& getButtons() const { return m_buttons; }
  int getButtonIndex(FAbstractButton* button) const;
  // The first button that reports itself selected, or -1 / null.
  int getSelectedIndex() const;
  FAbstractButton* getSelectedButton() const;
  // Selects button index and deselects the others, in index order; an index out of range
  // changes nothing.
  void setSelectedIndex(int index);

  Param* getParam() const { return m_param; }
  // Listens to the parameter (and no longer to the previous one) and selects from its value.
  void setParam(Param* param);

  void onItemStateChanged(FItemEvent& event) override;
  void paramChangeCB(Param* param) override;

private:
  void selectFromParam(Param* param);

  QsArray<FAbstractButton*> m_buttons;
  Param* m_param = nullptr;
};
