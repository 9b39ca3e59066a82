/*
 * Edits a string Param through the control that build picks from the Param's appearance bits and
 * number of strings. User input arrives in the listener methods and is written with
 * setStringValue; a change of the Param comes in through paramChangeCB, which refreshes the
 * control. Control pointers stay null unless build made that control, so the handlers test them to
 * learn which variant exists.
 */
#include "framework/widgets/FStringParamEditor.h"

#include "framework/foundation/FEvent.h"
#include "framework/foundation/FInputEvent.h"
#include "framework/foundation/Param.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/widgets/WidgetImages.h"
#include "framework/widgets/FButton.h"
#include "framework/widgets/FButtonGroup.h"
#include "framework/widgets/FComboBox.h"
#include "framework/widgets/FFlowLayout.h"
#include "framework/widgets/FTextComponent.h"
#include "framework/widgets/FToggleButton.h"

FStringParamEditor::~FStringParamEditor() {
  // Releases just the members that build referenced; the button layout is left out because the row
  // layout owns it.
  if (m_buttonGroup) m_buttonGroup->unref();
  if (m_browseButton) m_browseButton->unref();
  if (m_comboBox) m_comboBox->unref();
  if (m_textComponent) m_textComponent->unref();
}

void FStringParamEditor::fillComboBox(bool withIconEntries) {
  Param* param = getParam();
  // Bit 1 asks for translated text; without it, and without icon entries, the string itself serves
  // as the icon id.
  const bool localized = (param->getMultiStringAppearance() & 1) != 0;
  const wxString value = param->getStringValue();
  FComboBoxItem* selected = nullptr;
  for (int i = 0; i < param->getNumberOfStrings(); ++i) {
    const wxString s = param->getString(i);
    auto* item = new FComboBoxItem(m_comboBox);
    item->build();
    item->setEnabled(param->isStringEnabled(s));
    if (withIconEntries) {
      item->setIconId(s + "-n");
      item->setToolTipText(FLocalizationServer::getText(s));
    } else if (localized) {
      item->setText(FLocalizationServer::getText(s));
    } else {
      item->setIconId(s);
    }
    m_comboBox->add(item, -1);
    // With duplicate strings the last match wins; when no string equals the value, selected stays
    // null.
    if (s == value) selected = item;
  }
  m_comboBox->setSelectedItem(selected);
}

FWindow* FStringParamEditor::build(FWindow* parent) {
  FWindow* existing = nullptr;
  wxString help;
  FWindow* row = beginBuild(parent, existing, help);
  // Without a row there is nothing to fill, and the caller gets the window that beginBuild left in
  // existing.
  if (!row) return existing;
  Param* param = getParam();
  const int appearance = param->getMultiStringAppearance();
  const int n = param->getNumberOfStrings();
  // Bit 4 forces the choice form even for fewer than two strings. Bits 1 and 4 are tested before
  // bit 2, so three strings with appearance 3 give a combo box, while appearance 2 gives toggle
  // buttons.
  if (n > 1 || (appearance & 4)) {
    if (appearance & (1 | 4)) {
      m_comboBox = new FComboBox(row, (appearance & 1) != 0);
      m_comboBox->ref();
      m_comboBox->build();
      m_comboBox->addActionListener(this);
      m_comboBox->setToolTipText(help);
      fillComboBox(getGraphicRepresentation() == 3);
    } else if (appearance & 2) {
      m_buttonGroup = new FButtonGroup;
      m_buttonGroup->ref();
      m_buttonLayout = new FFlowLayout(HORIZONTAL, ALIGN_CENTER, 0);
      const wxString value = param->getStringValue();
      for (int i = 0; i < n; ++i) {
        const wxString s = param->getString(i);
        // The selected icon is named only when its image can be found; otherwise the button gets
        // an empty id.
        const wxString selectedIcon = WidgetImageSource::get().getImage(s + "-h") ? s + "-h" : wxString();
        auto* button = new FToggleButton(row, FLocalizationServer::getText(s), s + "-n", selectedIcon, s == value);
        button->build();
        button->setEnabled(param->isStringEnabled(s));
        button->setTextPainted(false);
        button->setToolTipText(FLocalizationServer::getText(s));
        button->addActionListener(this);
        m_buttonGroup->add(button);
        m_buttonLayout->addContainer(button, ALIGN_CENTER);
      }
    }
  } else {
    const wxString value = param->getStringValue();
    if (m_multiLine) {
      m_textComponent = new FTextArea(row, value);
    } else {
      m_textComponent = new FTextField(row, value);
    }
    m_textComponent->ref();
    m_textComponent->build();
    m_textComponent->addKeyListener(this);
    m_textComponent->addInputTextListener(this);
    m_textComponent->addWindowFocusListener(this);
    if (param->getNumberOfCommands() == 1) {
      m_browseButton = new FButton(row, wxString(), wxString("bt-browse"));
      m_browseButton->ref();
      m_browseButton->build();
      m_browseButton->addActionListener(this);
      m_textComponent->setPreferredSize(109, 14);
    } else if (!m_multiLine) {
      m_textComponent->setPreferredSize(154, 14);
    }
  }
  row->setEnabled(param->getEditableByPE());
  layoutRowStart(ALIGN_CENTER, ALIGN_CENTER);
  if (m_textComponent) {
    // An area grows in both directions with weight 1, whereas a field keeps its preferred size.
    addToRow(putInFieldFrame(row, m_textComponent), ALIGN_CENTER, m_multiLine ? FILL_BOTH : FILL_NONE,
             m_multiLine ? 1 : 0);
  }
  if (m_comboBox && isDisplaySeparator()) m_comboBox->setPreferredSize(145, 16);
  addToRow(m_comboBox, ALIGN_CENTER, FILL_NONE, 0);
  addToRow(m_buttonLayout, ALIGN_CENTER, FILL_NONE, 0);
  addToRow(m_browseButton, ALIGN_CENTER, FILL_NONE, 0);
  return row;
}

void FStringParamEditor::setEnabled(bool enabled) {
  FParamEditor::setEnabled(enabled);
  if (m_textComponent) m_textComponent->setEnabled(enabled);
  if (m_browseButton) m_browseButton->setEnabled(enabled);
}

void FStringParamEditor::paramChangeCB(Param* param) {
  if (!param) return;
  const wxString value = param->getStringValue();
  if (m_textComponent) {
    m_textComponent->setText(value);
    m_textComponent->paintImmediately();
  }
  const int index = param->findString(value, false);
  // The combo box takes the index as it is, even a negative one; the button group keeps its
  // selection when the index matches no button.
  if (m_comboBox) {
    m_comboBox->setSelectedIndex(index);
  } else if (m_buttonGroup && index >= 0 && index < static_cast<int>(m_buttonGroup->getButtons().size())) {
    m_buttonGroup->setSelectedIndex(index);
  }
}

void FStringParamEditor::paramUpdateCB(Param* param) {
  if (!param || !m_comboBox) return;
  // The old items must go first, because fillComboBox only appends.
  m_comboBox->removeAll();
  fillComboBox(false);
}

void FStringParamEditor::onActionPerformed(FActionEvent& e) {
  Param* param = getParam();
  // Handled ahead of the null test, so the base class gets the reset action even without a Param.
  if (comesFrom(e, getResetButton())) {
    FParamEditor::onActionPerformed(e);
    return;
  }
  if (!param) return;
  if (comesFrom(e, m_browseButton)) {
    param->callCommand(param->getCommandId(0), this);
    return;
  }
  // An index of -1 (nothing chosen) writes nothing.
  int index = -1;
  if (m_comboBox) {
    index = m_comboBox->getSelectedIndex();
  } else if (m_buttonGroup) {
    // The cast relies on build: in group mode it registers this editor with the toggle buttons
    // alone, and the reset button has already been dealt with.
    index = m_buttonGroup->getButtonIndex(static_cast<FAbstractButton*>(e.getSource()));
  } else {
    return;
  }
  // Passes null rather than this, which would keep this editor from being told of the change.
  if (index >= 0 && index < param->getNumberOfStrings()) param->setStringValue(param->getString(index), nullptr);
}

void FStringParamEditor::onKeyPressed(FKeyEvent& e) {
  Param* param = getParam();
  if (!param || e.getKeyCode() != 13 || m_multiLine || !m_textComponent) return;
  const wxString text = m_textComponent->getText();
  // Unchanged text ends here, so the text is selected only after a real write.
  if (text == param->getStringValue()) return;
  param->setStringValue(text, this);
  m_textComponent->selectAll();
}

void FStringParamEditor::onInputTextChanged(FInputTextEvent&) {
  Param* param = getParam();
  if (!param || !m_realTimeUpdate || !m_textComponent) return;
  const wxString text = m_textComponent->getText();
  // The comparison also stops an echo: if the setText in paramChangeCB is reported as input, the
  // text already equals the value and is not written back.
  if (text != param->getStringValue()) param->setStringValue(text, this);
}

void FStringParamEditor::onWindowLostFocus(FWindowEvent&) {
  Param* param = getParam();
  if (!param || !m_textComponent) return;
  const wxString text = m_textComponent->getText();
  // Catches text not yet written by the key handler or real-time update, including that of a
  // multi-line area.
  if (text != param->getStringValue()) param->setStringValue(text, nullptr);
}
