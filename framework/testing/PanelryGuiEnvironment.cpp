// Starts the whole toolkit (it needs a display: the program runs under Xvfb) for the test
// programs labelled gui.
#include "framework/testing/TemporaryHome.h"
#include "framework/widgets/FThreadWx.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

// The toolkit's libraries (and the session bus they open) keep caches until the process ends;
// the suppressions of tools/lsan.supp do not name all of them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk\nleak:libgdk\nleak:libglib\nleak:libgobject\nleak:libpango\nleak:libcairo\n"
         "leak:libfontconfig\nleak:libX11\nleak:libatk\nleak:libdbus\nleak:libgio\n";
}

namespace {

class PanelryGuiEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    static char name[] = "PanelryGuiTests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    // A GUI application object, so that the toolkit opens its display.
    wxApp::SetInstance(new wxApp);
    ASSERT_TRUE(wxEntryStart(argc, argv));
    ASSERT_TRUE(wxTheApp && wxTheApp->CallOnInit());
  }
  void TearDown() override {
    // Threads that are still ending would reach the toolkit's freed bookkeeping.
    FThreadWx::waitForRunningPeers(10000);
    if (wxTheApp) wxTheApp->OnExit();
    wxEntryCleanup();
  }
};

// Before the toolkit starts, so that it reads the temporary folders.
TemporaryHome s_home;

const ::testing::Environment* const s_environment =
    ::testing::AddGlobalTestEnvironment(new PanelryGuiEnvironment);

}  // namespace
