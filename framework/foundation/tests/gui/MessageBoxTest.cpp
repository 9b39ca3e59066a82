/*
 * Checks the text, caption, result and style flags of the message box without showing one. A modal
 * hook answers in place of the user and keeps what the box would have shown, so a test calls
 * messageBox and then looks at the hook's record.
 */
#include "framework/foundation/MessageFunctions.h"
#include "framework/services/FLocalizationManager.h"
#include "framework/services/FLocalizationServer.h"

#include <gtest/gtest.h>

#include <wx/defs.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <string>
#include <vector>

namespace {

// Answers every modal dialog at once, recording the message boxes, so that no dialog waits for
// a click.
class RecordingDialogHook : public wxModalDialogHook {
public:
  struct Shown {
    wxString message;
    wxString caption;
  };

  RecordingDialogHook() { Register(); }
  ~RecordingDialogHook() override { Unregister(); }

  std::vector<Shown> shown;
  int answer = wxID_CANCEL;

protected:
  // Any result other than wxID_NONE makes the toolkit skip showing the dialog and return that
  // value from ShowModal.
  int Enter(wxDialog* dialog) override {
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
      shown.push_back({box->GetMessage(), dialog->GetTitle()});
    return answer;
  }
  void Exit(wxDialog*) override {}
};

}  // namespace

TEST(MessageBoxTest, ShowsTheFormattedTextUnderTheLocalizedCaption) {
  FLocalizationServer::build(nullptr);
  FLocalizationServer::getLocalizationManager()->addText("message", "Message");
  RecordingDialogHook hook;
  // The hook answers wxID_CANCEL here, so 5100, the value of wxID_OK, comes from messageBox
  // itself.
  EXPECT_EQ(messageBox(2, L"%ls: %d%%", L"done", 100), 5100);
  ASSERT_EQ(hook.shown.size(), 1u);
  EXPECT_EQ(hook.shown[0].message, "done: 100%");
  EXPECT_EQ(hook.shown[0].caption, "Message");
  // Destroyed again so that the next test finds no localization manager.
  FLocalizationServer::destroy();
}

TEST(MessageBoxTest, AnswersOkHoweverTheBoxWasClosed) {
  RecordingDialogHook hook;
  for (int answer : {wxID_CANCEL, wxID_NO, wxID_OK}) {
    hook.answer = answer;
    EXPECT_EQ(messageBox(0, L"closed"), wxID_OK);
  }
  EXPECT_EQ(hook.shown.size(), 3u);
  EXPECT_EQ(hook.shown[0].caption, "message");  // no localization manager: the key itself
}

TEST(MessageBoxTest, NullFormatShowsNothing) {
  RecordingDialogHook hook;
  EXPECT_EQ(messageBox(2, nullptr), 5100);
  EXPECT_TRUE(hook.shown.empty());
}

TEST(MessageBoxTest, OnlyFlagTwoAsksForTheOkButton) {
  const long base = wxICON_INFORMATION | wxCENTRE;
  EXPECT_EQ(base, 0x801);
  EXPECT_EQ(messageBoxStyle(0), base);
  EXPECT_EQ(messageBoxStyle(1), base);
  EXPECT_EQ(messageBoxStyle(2), base | wxOK);
  // The flag is tested as a bit, not as a value: ~2 has the other bits set and adds nothing, while
  // -1 contains bit 2.
  EXPECT_EQ(messageBoxStyle(~2), base);
  EXPECT_EQ(messageBoxStyle(-1), base | wxOK);
}
