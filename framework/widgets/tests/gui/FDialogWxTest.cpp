#include "framework/foundation/Param.h"
#include "framework/foundation/Preferences.h"
#include "framework/testing/EventPump.h"
#include "framework/widgets/FDialog.h"
#include "framework/widgets/FDialogWx.h"
#include "framework/widgets/tests/WidgetTestSupport.h"
#include "framework/widgets/tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/timer.h>

namespace {

class NamedDialog : public FDialog {
public:
  explicit NamedDialog(FWindow* parent) : FDialog(parent, "gui-dialog") {}
};

class PlainDialog : public FDialog {
public:
  explicit PlainDialog(FWindow* parent) : FDialog(parent, wxString()) {}
};

// Ends the dialog's loop from the event loop, the way a dialog's own handlers do.
class EndingTimer : public wxTimer {
public:
  EndingTimer(FDialog* dialog, int result, int calls) : m_dialog(dialog), m_result(result), m_calls(calls) {}
  void Notify() override {
    for (int i = 0; i < m_calls; ++i) m_dialog->endModal(m_result);
  }

private:
  FDialog* m_dialog;
  int m_result;
  int m_calls;
};

class FDialogWxTest : public ::testing::Test {
protected:
  void TearDown() override {
    for (const char* key : {"gui-dialog-position", "gui-dialog-size", "gui-dialog-visible"})
      if (Param* p = Preferences::find(key)) {
        Preferences::remove(key);
        delete p;
      }
  }
};

}  // namespace

TEST_F(FDialogWxTest, ThePeerIsAHiddenBorderlessDialogOnTop) {
  HeldWindow<NamedDialog> dialog;
  dialog->build();
  auto* peer = dynamic_cast<FDialogWx*>(dialog->getWxWindow());
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(peer->getFrameworkDialog(), dialog.get());
  EXPECT_EQ(peer->GetName(), "FDialogWx");
  EXPECT_FALSE(peer->IsShown());
  EXPECT_EQ(peer->GetTitle(), "");
  // The toolkit adds tab traversal to a dialog by itself.
  EXPECT_EQ(peer->GetWindowStyleFlag() & ~long(wxTAB_TRAVERSAL), (1L << 21) | (1L << 18) | (1L << 15));
  for (Param* p : {dialog->getPositionPreference(), dialog->getSizePreference(), dialog->getVisiblePreference()}) {
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->getSerializationState());
  }
}

TEST_F(FDialogWxTest, AnUnbuiltDialogAnswersItsStoredResultAtOnce) {
  HeldWindow<PlainDialog> dialog;
  AssertCounter asserts;
  EXPECT_EQ(dialog->showModal(), -1);
  dialog->endModal(4);  // no loop runs: stored only
  EXPECT_EQ(dialog->showModal(), 4);
}

TEST_F(FDialogWxTest, EndModalFromTheLoopGivesTheResultWithoutAssertion) {
  HeldWindow<PlainDialog> dialog;
  dialog->setSize(80, 60);
  dialog->build();
  AssertCounter asserts;
  dialog->endModal(2);  // outside the loop: stored, the toolkit is not asked
  {
    // Two ends within one loop: the second is not passed on either.
    EndingTimer timer(dialog.get(), 7, 2);
    timer.StartOnce(100);
    EXPECT_EQ(dialog->showModal(), 7);
  }
  EXPECT_FALSE(dialog->getWxWindow()->IsShown());
  {
    // Run again: the result is not reset before the loop.
    EndingTimer timer(dialog.get(), 9, 1);
    timer.StartOnce(100);
    EXPECT_EQ(dialog->showModal(), 9);
  }
  EXPECT_EQ(asserts.count(), 0);
}
