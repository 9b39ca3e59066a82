// Starts the whole toolkit (it needs a display: the program runs under Xvfb) for the test
// programs labelled gui.
#include "framework/testing/TemporaryHome.h"
#include "framework/widgets/FThreadWx.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

namespace {

class PanelryGuiEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    static char name[] = "PanelryGuiTests";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    // A GUI application object, so that the toolkit opens its display.
    wxApp::SetInstance(new wxApp);
    // A failed environment makes GoogleTest report every test as skipped, which CTest counts
    // as no failure: without the toolkit the program ends as failed instead.
    if (!wxEntryStart(argc, argv) || !wxTheApp || !wxTheApp->CallOnInit()) {
      std::fprintf(stderr, "The toolkit does not start: no usable X display.\n");
      std::fflush(stdout);
      std::_Exit(1);
    }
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
