#pragma once

#include "framework/widgets/FParamEditor.h"

class FButtonGroup;
class FComboBox;
class FFlowLayout;
class FTextComponent;

// A string Param as free text (a field or an area, with a browse button for a Param with one
// command) or, when it lists its choices, as a combo box or a row of toggle buttons.
class FStringParamEditor : public FInputTextListener,
                           public FKeyListener,
                           public FParamEditor,
                           public FWindowFocusListener {
public:
  explicit FStringParamEditor(Param* param) : FParamEditor(param) {}

  // With real-time update, every change of the text is written (this editor not told).
  void onInputTextChanged(FInputTextEvent& e) override;
  virtual void setMultiLine(bool multiLine) { m_multiLine = multiLine; }
  virtual bool isMultiLine() const { return m_multiLine; }
  virtual void setRealTimeUpdate(bool realTime) { m_realTimeUpdate = realTime; }
  virtual bool isRealTimeUpdate() const { return m_realTimeUpdate; }

  void onKeyPressed(FKeyEvent& e) override;
  void onWindowLostFocus(FWindowEvent& e) override;
  void onActionPerformed(FActionEvent& e) override;
  void paramChangeCB(Param* param) override;
  void paramUpdateCB(Param* param) override;
  FWindow* build(FWindow* parent) override;
  void setEnabled(bool enabled) override;

  FComboBox* getComboBox() const { return m_comboBox; }
  FTextComponent* getTextComponent() const { return m_textComponent; }
  FButtonGroup* getButtons() const { return m_buttonGroup; }
  FButton* getBrowseButton() const { return m_browseButton; }

protected:
  ~FStringParamEditor() override;

private:
  void fillComboBox(bool withIconEntries);

  bool m_multiLine = false;
  bool m_realTimeUpdate = false;
  FButtonGroup* m_buttonGroup = nullptr;    // one reference held
  FFlowLayout* m_buttonLayout = nullptr;    // the row layout owns it
  FButton* m_browseButton = nullptr;        // one reference held
  FComboBox* m_comboBox = nullptr;          // one reference held
  FTextComponent* m_textComponent = nullptr;  // one reference held
};
