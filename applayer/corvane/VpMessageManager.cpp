/*
 * Routes the display calls to one modal dialog or to a kept status text. The dialog variants
 * differ just in the kind and in whether they pass a key. They meet in dialog, which looks for a
 * remembered answer, otherwise calls show, and remembers the new answer if the user ticked the
 * box. The toolkit's result goes through answerFor, so callers don't see wx ids.
 */
#include "applayer/corvane/VpMessageManager.h"

#include "framework/services/FLocalizationServer.h"
#include "applayer/corvane/VpMainFrame.h"

#include <wx/defs.h>
#include <wx/richmsgdlg.h>

namespace {

long styleFor(VpMessageManager::Kind kind) {
  switch (kind) {
    case VpMessageManager::e_error:
      return wxOK | wxICON_ERROR;
    case VpMessageManager::e_warning:
      return wxOK | wxICON_WARNING;
    case VpMessageManager::e_question:
      return wxYES_NO | wxCANCEL | wxICON_QUESTION;
    case VpMessageManager::e_information:
      break;
  }
  return wxOK | wxICON_INFORMATION;
}

}  // namespace

// The kind decides first: a non-question gives 1 whatever closed it. For a question, a result
// other than yes or no, such as wxID_CANCEL, falls through to 0.
int VpMessageManager::answerFor(Kind kind, int toolkitResult) {
  if (kind != e_question) return 1;
  if (toolkitResult == wxID_YES) return 4;
  if (toolkitResult == wxID_NO) return 2;
  return 0;
}

int VpMessageManager::show(Kind kind, const wchar_t* key, const wchar_t* text, bool& removed) {
  // The main frame may not exist yet; the dialog then has no parent.
  wxWindow* parent = VpMainFrame::getMainFrame() ? VpMainFrame::getMainFrame()->getWxWindow()
                                                 : nullptr;
  wxRichMessageDialog dialog(parent, wxString(text), FLocalizationServer::getText("message"),
                             styleFor(kind));
  if (key) dialog.ShowCheckBox(FLocalizationServer::getText("do-not-show-again"));
  const int answer = answerFor(kind, dialog.ShowModal());
  // The check box is added for a keyed dialog only, so without a key it isn't asked for its state.
  removed = key && dialog.IsCheckBoxChecked();
  return answer;
}

void VpMessageManager::status(Kind, const wchar_t* text) { m_statusText = text ? text : L""; }

int VpMessageManager::dialog(Kind kind, const wchar_t* key, const wchar_t* text) {
  if (key) {
    // Removed compares by key alone, so the 0 is just a filler for the search and doesn't affect
    // the match.
    const auto found = m_removed.find(Removed{key, 0});
    if (found != m_removed.end()) return found->answer;
  }
  bool removed = false;
  const int answer = show(kind, key, text ? text : L"", removed);
  // Cancel is remembered too: a question ticked and cancelled stores 0, and later calls with that
  // key return 0 without asking.
  if (key && removed) m_removed.insert(Removed{key, answer});
  return answer;
}

int VpMessageManager::displayErrorDialog(const wchar_t* text) {
  return dialog(e_error, nullptr, text);
}
int VpMessageManager::displayRemovableErrorDialog(const wchar_t* key, const wchar_t* text) {
  return dialog(e_error, key, text);
}
void VpMessageManager::displayErrorStatus(const wchar_t* text) { status(e_error, text); }
int VpMessageManager::displayInformationDialog(const wchar_t* text) {
  return dialog(e_information, nullptr, text);
}
int VpMessageManager::displayRemovableInformationDialog(const wchar_t* key, const wchar_t* text) {
  return dialog(e_information, key, text);
}
void VpMessageManager::displayInformationStatus(const wchar_t* text) {
  status(e_information, text);
}
void VpMessageManager::displayLog(const wchar_t*) {}
int VpMessageManager::displayQuestionDialog(const wchar_t* text) {
  return dialog(e_question, nullptr, text);
}
int VpMessageManager::displayReservedDialog(const wchar_t*) { return 0; }
int VpMessageManager::displayRemovableQuestionDialog(const wchar_t* key, const wchar_t* text) {
  return dialog(e_question, key, text);
}
int VpMessageManager::displayWarningDialog(const wchar_t* text) {
  return dialog(e_warning, nullptr, text);
}
int VpMessageManager::displayRemovableWarningDialog(const wchar_t* key, const wchar_t* text) {
  return dialog(e_warning, key, text);
}
void VpMessageManager::displayWarningStatus(const wchar_t* text) { status(e_warning, text); }
