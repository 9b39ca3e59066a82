/*
 * Keeps a set of buttons exclusive and mirrors the choice in an optional parameter. A selected
 * button reports to onItemStateChanged, which deselects the others and writes the new index to the
 * parameter. In the other direction paramChangeCB turns the parameter's value into an index for
 * setSelectedIndex. Each entry in the list stands for one reference and one listener registration,
 * and both are given back when the entry goes.
 */
#include "framework/widgets/FButtonGroup.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/Param.h"
#include "framework/widgets/FAbstractButton.h"

FButtonGroup::FButtonGroup() : ParamListener("FButtonGroup") {}

FButtonGroup::FButtonGroup(Param* param) : ParamListener("FButtonGroup") { setParam(param); }

FButtonGroup::~FButtonGroup() { removeAll(); }

void FButtonGroup::add(FAbstractButton* button) {
  if (!button) return;
  button->ref();
  button->addItemListener(this);
  m_buttons.push_back(button);
}

void FButtonGroup::remove(FAbstractButton* button) {
  if (!button) return;
  // Runs backwards because erasing shifts the later entries down; going forwards would skip the
  // entry after each match. A button added twice gives back both references.
  for (int i = m_buttons.size() - 1; i >= 0; --i) {
    if (m_buttons[i] != button) continue;
    m_buttons.erase(i);
    button->removeItemListener(this);
    button->unref();
  }
}

void FButtonGroup::removeAll() {
  QsArray<FAbstractButton*> buttons;
  // The list is emptied before any button is called, so code reached from those calls sees an
  // empty group and not entries half taken down.
  buttons.swap(m_buttons);
  for (FAbstractButton* button : buttons) {
    button->removeItemListener(this);
    button->unref();
  }
}

int FButtonGroup::getButtonIndex(FAbstractButton* button) const {
  for (int i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i] == button) return i;
  return -1;
}

int FButtonGroup::getSelectedIndex() const {
  for (int i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i]->isSelected()) return i;
  return -1;
}

FAbstractButton* FButtonGroup::getSelectedButton() const {
  const int index = getSelectedIndex();
  return index < 0 ? nullptr : m_buttons[index];
}

void FButtonGroup::setSelectedIndex(int index) {
  if (index < 0 || index >= m_buttons.size()) return;
  // A listener may change the group while a button is told; the size is read again each step.
  for (int i = 0; i < m_buttons.size(); ++i) m_buttons[i]->setSelected(i == index);
}

void FButtonGroup::setParam(Param* param) {
  if (m_param && m_param != param) stopListening(m_param);
  // Setting the same parameter again must not register a second time, yet it still refreshes the
  // selection from the current value.
  const bool listening = m_param == param && param;
  m_param = param;
  if (!param) return;
  if (!listening) startListening(param);
  selectFromParam(param);
}

void FButtonGroup::onItemStateChanged(FItemEvent& event) {
  // Only selections matter. The deselections made below can raise events of their own, and those
  // end here instead of writing to the parameter again.
  if (event.getStateChange() != 1) return;
  FAbstractButton* chosen = event.getItemSource();
  for (int i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i] != chosen && m_buttons[i]->isSelected()) m_buttons[i]->setSelected(false);
  if (!m_param) return;
  // Read after the others are deselected, as getSelectedIndex returns the first selected button,
  // which before that could be the old one.
  const int index = getSelectedIndex();
  if (m_param->getType() == Param::e_string)
    m_param->setStringValue(m_param->getString(index), this);
  else if (m_param->getType() == Param::e_bool)
    m_param->setBoolValue(index != 0, nullptr);
}

void FButtonGroup::paramChangeCB(Param* param) {
  if (param) selectFromParam(param);
}

void FButtonGroup::selectFromParam(Param* param) {
  // The position of the value among the parameter's strings is the button index: a value equal to
  // the third string selects button 2. Parameters of other types leave the selection alone.
  if (param->getType() == Param::e_string)
    setSelectedIndex(param->findString(param->getStringValue(), false));
  else if (param->getType() == Param::e_bool)
    setSelectedIndex(param->getBoolValue() ? 1 : 0);
}
