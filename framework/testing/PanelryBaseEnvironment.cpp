// Starts the toolkit's base (no display) for the whole test program: strings, locale look-ups
// and files work, windows do not.
#include "framework/testing/TemporaryHome.h"
#include "framework/widgets/FThreadWx.h"

#include <gtest/gtest.h>

#include <wx/init.h>

namespace {

class PanelryBaseEnvironment : public ::testing::Environment {
public:
  void SetUp() override { ASSERT_TRUE(wxInitialize()); }
  void TearDown() override {
    // Threads that are still ending would reach the toolkit's freed bookkeeping.
    FThreadWx::waitForRunningPeers(10000);
    wxUninitialize();
  }
};

// Before the toolkit starts, so that it reads the temporary folders.
TemporaryHome s_home;

const ::testing::Environment* const s_environment =
    ::testing::AddGlobalTestEnvironment(new PanelryBaseEnvironment);

}  // namespace
