#pragma once

#include "framework/widgets/FParamEditor.h"

class FColoredButton;

// A red-green-blue vector Param as a colour swatch that opens the colour editor dialog.
class FColorParamEditor : public FParamEditor, public FChangeListener {
public:
  explicit FColorParamEditor(Param* param) : FParamEditor(param) {}

  void paramChangeCB(Param* param) override;
  FWindow* build(FWindow* parent) override;
  void onActionPerformed(FActionEvent& e) override;
  // The open dialog's colour, live: the swatch and the Param follow, every listener told.
  void onStateChanged(FChangeEvent& e) override;

  FColoredButton* getColorButton() const { return m_colorButton; }

protected:
  ~FColorParamEditor() override;

private:
  void takeDialogColor();

  FColoredButton* m_colorButton = nullptr;  // one reference held
};
