#include "framework/foundation/Framework.h"
#include "framework/services/FToolTipServer.h"
#include "framework/views/ToolDatabase.h"

#include <gtest/gtest.h>

namespace {

int s_deleted = 0;

class CountedDatabase : public ToolDatabase {
public:
  ~CountedDatabase() override { ++s_deleted; }
};

class CountedToolTips : public FToolTipManager {
protected:
  ~CountedToolTips() override { ++s_deleted; }
};

// Opens the slots and hooks that a derived framework uses.
class DerivedFramework : public Framework {
public:
  using Framework::destroyBeforeMainFrame;
  using Framework::m_toolDatabase;
  using Framework::m_toolTipManager;
};

}  // namespace

// What the slots hold goes with destroyBeforeMainFrame (the tooltip manager through its one
// reference), and the slots are cleared, so a second call deletes nothing twice.
TEST(FrameworkSlotsTest, DestroyBeforeMainFrameDeletesWhatTheSlotsHold) {
  s_deleted = 0;
  DerivedFramework::m_toolDatabase = new CountedDatabase;
  auto* toolTips = new CountedToolTips;
  toolTips->ref();
  DerivedFramework::m_toolTipManager = toolTips;
  DerivedFramework::destroyBeforeMainFrame();
  EXPECT_EQ(s_deleted, 2);
  EXPECT_EQ(DerivedFramework::m_toolDatabase, nullptr);
  EXPECT_EQ(DerivedFramework::m_toolTipManager, nullptr);
  DerivedFramework::destroyBeforeMainFrame();
  EXPECT_EQ(s_deleted, 2);
  EXPECT_EQ(Framework::getDiskServer(), nullptr);
  EXPECT_EQ(Framework::getTimerServer(), nullptr);
}
