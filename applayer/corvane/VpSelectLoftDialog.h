#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

// The choice among several installations of the companion application: a list of their labels
// and OK or Cancel. displayDialog answers 0 when the user confirmed; the position chosen is then
// dialogInstance()->getSelectedNumber().
class VpSelectLoftDialog {
public:
  // What asks the user: given the labels, sets the position chosen and answers 0 for OK. Tests
  // and scripts install their own; the default shows a modal choice dialog.
  using Chooser = std::function<int(const std::vector<wxString>& labels, int& selected)>;

  static int displayDialog(const std::vector<wxString>& labels);
  static VpSelectLoftDialog* dialogInstance();
  // Null restores the dialog.
  static void setChooser(Chooser chooser);

  int getSelectedNumber() const { return m_selected; }

private:
  int m_selected = -1;
};
