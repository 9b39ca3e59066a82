/*
 * Shows a boolean parameter as a button and keeps the two in step. A user action enters through
 * onActionPerformed and is written to the parameter; a change of the parameter comes back through
 * paramChangeCB and is set on the button.
 */
#include "framework/widgets/FBoolParamEditor.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/Param.h"
#include "framework/widgets/FToggleButton.h"

FBoolParamEditor::~FBoolParamEditor() {
  if (m_button) m_button->unref();
}

FWindow* FBoolParamEditor::build(FWindow* parent) {
  FWindow* existing = nullptr;
  wxString help;
  FWindow* row = beginBuild(parent, existing, help);
  // A null row means there is nothing to fill here, and the caller gets what beginBuild left in
  // existing.
  if (!row) return existing;
  Param* param = getParam();
  if (param->getNumberOfStrings() != 0) {
    m_button = new FToggleButton(row, wxString(), param->getString(0), param->getString(1), param->getBoolValue());
  } else {
    m_button = new FCheckBox(row, wxString(), param->getBoolValue());
  }
  // This is the reference the destructor gives back; paramChangeCB does nothing until build has
  // set m_button.
  m_button->ref();
  m_button->build();
  m_button->addActionListener(this);
  m_button->setToolTipText(help);
  if (m_verbose) {
    m_button->setText(param->valueToString());
    m_button->setHorizontalTextPosition(POSITION_RIGHT);
  }
  layoutRowStart(ALIGN_CENTER, ALIGN_CENTER);
  addToRow(m_button, ALIGN_CENTER, FILL_NONE, 0);
  return row;
}

void FBoolParamEditor::paramChangeCB(Param* param) {
  if (!m_button || !param) return;
  m_button->setSelected(param->getBoolValue());
  m_button->repaint();
}

void FBoolParamEditor::onActionPerformed(FActionEvent& e) {
  if (comesFrom(e, m_button) && getParam()) {
    getParam()->setBoolValue(m_button->isSelected(), this);
    return;
  }
  FParamEditor::onActionPerformed(e);
}
