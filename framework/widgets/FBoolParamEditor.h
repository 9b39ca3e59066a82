#pragma once

#include "framework/widgets/FParamEditor.h"

class FToggleButton;

// A boolean Param as a check box, or as a toggle button whose icons are the Param's two strings.
class FBoolParamEditor : public FParamEditor {
public:
  explicit FBoolParamEditor(Param* param) : FParamEditor(param) {}

  void paramChangeCB(Param* param) override;
  FWindow* build(FWindow* parent) override;
  // The button writes its state without telling this editor.
  void onActionPerformed(FActionEvent& e) override;

  void setVerbose(bool verbose) { m_verbose = verbose; }
  bool isVerbose() const { return m_verbose; }
  FToggleButton* getButton() const { return m_button; }

protected:
  ~FBoolParamEditor() override;

private:
  bool m_verbose = false;
  FToggleButton* m_button = nullptr;  // one reference held
};
