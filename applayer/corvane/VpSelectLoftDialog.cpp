/*
 * Asks the user to pick one label, through an installed chooser or else a modal wx dialog, and
 * keeps the position in a single shared instance.
 */
#include "applayer/corvane/VpSelectLoftDialog.h"

#include <wx/arrstr.h>
#include <wx/choicdlg.h>

namespace {

// A function-local static is built on first use, so a chooser can be installed even during static
// initialisation.
VpSelectLoftDialog::Chooser& chooser() {
  static VpSelectLoftDialog::Chooser s_chooser;
  return s_chooser;
}

int showChoiceDialog(const std::vector<wxString>& labels, int& selected) {
  wxArrayString choices;
  for (const wxString& label : labels) choices.Add(label);
  wxSingleChoiceDialog dialog(nullptr, wxString(), wxString(), choices);
  if (dialog.ShowModal() != wxID_OK) return 1;
  selected = dialog.GetSelection();
  return 0;
}

}  // namespace

int VpSelectLoftDialog::displayDialog(const std::vector<wxString>& labels) {
  VpSelectLoftDialog* dialog = dialogInstance();
  // Clears the previous choice, so a cancelled default dialog leaves -1 rather than an old
  // position.
  dialog->m_selected = -1;
  return chooser() ? chooser()(labels, dialog->m_selected)
                   : showChoiceDialog(labels, dialog->m_selected);
}

VpSelectLoftDialog* VpSelectLoftDialog::dialogInstance() {
  static VpSelectLoftDialog s_instance;
  return &s_instance;
}

void VpSelectLoftDialog::setChooser(Chooser newChooser) { chooser() = std::move(newChooser); }
