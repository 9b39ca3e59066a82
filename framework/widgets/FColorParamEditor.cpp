/*
 * Shows a vector Param as a coloured button and edits it through the one shared colour dialog. A
 * click loads the button's colour into the dialog and runs it modally; its change events copy the
 * colour live to the button and the Param. paramChangeCB carries changes the other way, from Param
 * to button.
 */
#include "framework/widgets/FColorParamEditor.h"

#include "core/Color.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/Param.h"
#include "framework/services/FWorkspaceServer.h"
#include "framework/widgets/FColorEditorDialog.h"
#include "framework/widgets/FColoredButton.h"
#include "kernel/KColor.h"

FColorParamEditor::~FColorParamEditor() {
  if (m_colorButton) m_colorButton->unref();
}

FWindow* FColorParamEditor::build(FWindow* parent) {
  FWindow* existing = nullptr;
  wxString help;
  FWindow* row = beginBuild(parent, existing, help);
  // Without a new row there is nothing to fill, and the window reported by beginBuild is returned.
  if (!row) return existing;
  m_colorButton = new FColoredButton(row, getParam()->value2Color());
  m_colorButton->ref();
  m_colorButton->build();
  m_colorButton->addActionListener(this);
  m_colorButton->setToolTipText(help);
  layoutRowStart(ALIGN_CENTER, ALIGN_CENTER);
  addToRow(m_colorButton, ALIGN_CENTER, FILL_NONE, 0);
  return row;
}

void FColorParamEditor::paramChangeCB(Param* param) {
  if (!m_colorButton || !param) return;
  m_colorButton->setColor(param->value2Color());
  m_colorButton->repaint();
}

void FColorParamEditor::takeDialogColor() {
  FColorEditorDialog* dialog = FColorEditorDialog::getColorEditorDialog();
  if (!dialog || !m_colorButton) return;
  const Color color = dialog->getRGB().getColor();
  m_colorButton->setColor(color);
  if (getParam()) getParam()->setV3fValue(color.getColor3f(), nullptr);
}

void FColorParamEditor::onActionPerformed(FActionEvent& e) {
  if (!comesFrom(e, m_colorButton)) {
    FParamEditor::onActionPerformed(e);
    return;
  }
  FColorEditorDialog* dialog = FColorEditorDialog::getColorEditorDialog();
  if (!dialog) {
    dialog = new FColorEditorDialog(FWorkspaceServer::getMainFrame());
    dialog->build();
  }
  KColor start;
  start.setColor(m_colorButton->getColor());
  dialog->setRGB(start);
  int x = 0, y = 0;
  m_colorButton->windowToScreen(x, y);
  dialog->setPosition(x, y);
  dialog->checkPosition(m_colorButton);
  dialog->setMode(COLOR_EDITOR_ALL);
  // Listening lasts only for this modal run: the dialog is shared, and an editor left attached
  // would take over colours chosen for another Param.
  dialog->addChangeListener(this);
  dialog->showModal();
  dialog->removeChangeListener(this);
  // Typed values and the toolkit's dialog send no change event, so the final colour is fetched
  // once more.
  takeDialogColor();
}

void FColorParamEditor::onStateChanged(FChangeEvent&) {
  takeDialogColor();
}
