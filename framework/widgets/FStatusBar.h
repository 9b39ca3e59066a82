#pragma once

#include "framework/widgets/FWindow.h"

class FLabel;

// One line of text in a left-aligned label that fills the bar. Before build there is no label:
// texts are ignored and the text is empty. Errors and warnings show like information.
class FStatusBar : public FWindow {
public:
  explicit FStatusBar(FWindow* parent) : FWindow(parent) {}

  void build() override;
  virtual void displayInformation(const wxString& text);
  virtual void displayError(const wxString& text) { displayInformation(text); }
  virtual void displayWarning(const wxString& text) { displayInformation(text); }
  virtual wxString getText() const;
  FLabel* getLabel() const { return m_label; }

protected:
  ~FStatusBar() override;

private:
  FLabel* m_label = nullptr;  // one reference held
};
