/*
 * Checks how DriverOpenGL hands out and takes back the numbered slots of its fixed context table,
 * and how GraphicDriver's list of drivers follows their lives. The fixture installs a manager that
 * records error dialogs, and expects an empty table before and after each test body, so a test
 * that leaves a driver alive also spoils the next one. The drivers here never get a working
 * display: the initDisplay calls are ones that must be refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gldriver/DriverOpenGL.h"
#include "kernel/KMessageManager.h"
#include "kernel/KMessageServer.h"

// The context table needs no display: drivers that never open one take and give back slots.
namespace {

class RecordingManager : public KMessageManager {
public:
  std::vector<std::wstring> errors;

  int displayErrorDialog(const wchar_t* text) override {
    // The text is copied, so a test can read it after the caller's buffer is gone.
    errors.emplace_back(text);
    return 0;
  }
  int displayRemovableErrorDialog(const wchar_t*, const wchar_t*) override { return 0; }
  void displayErrorStatus(const wchar_t*) override {}
  int displayInformationDialog(const wchar_t*) override { return 0; }
  int displayRemovableInformationDialog(const wchar_t*, const wchar_t*) override { return 0; }
  void displayInformationStatus(const wchar_t*) override {}
  void displayLog(const wchar_t*) override {}
  int displayQuestionDialog(const wchar_t*) override { return 0; }
  int displayReservedDialog(const wchar_t*) override { return 0; }
  int displayRemovableQuestionDialog(const wchar_t*, const wchar_t*) override { return 0; }
  int displayWarningDialog(const wchar_t*) override { return 0; }
  int displayRemovableWarningDialog(const wchar_t*, const wchar_t*) override { return 0; }
  void displayWarningStatus(const wchar_t*) override {}
};

class DriverContextTableTest : public ::testing::Test {
protected:
  void SetUp() override {
    manager = new RecordingManager;
    KMessageServer::setMessageManager(manager);
    // A fatal failure here skips the test body, so slot numbers are only judged from an empty
    // table.
    ASSERT_EQ(DriverOpenGL::getNumberOfContexts(), 0);
  }
  void TearDown() override {
    KMessageServer::destroy();
    // The locals of the test body are destroyed by now, so a count above 0 means a driver did not
    // give its slot back.
    EXPECT_EQ(DriverOpenGL::getNumberOfContexts(), 0);
  }
  RecordingManager* manager = nullptr;
};

// Compares addresses only and reads nothing through them, so it can be asked about a driver that
// is already destroyed.
bool listed(const GraphicDriver* driver) {
  const auto& list = GraphicDriver::getGraphicDriverList();
  for (int i = 0; i < list.size(); ++i)
    if (list.getData(i) == driver) return true;
  return false;
}

TEST_F(DriverContextTableTest, DriversMadeAndDestroyedInTurnTakeSlotZero) {
  for (int i = 0; i < 3; ++i) {
    auto driver = std::make_unique<DriverOpenGL>(nullptr, true);
    EXPECT_EQ(driver->getContextSlot(), 0);
    EXPECT_EQ(DriverOpenGL::getNumberOfContexts(), 1);
    EXPECT_TRUE(driver->ownsContext());
  }
  EXPECT_EQ(DriverOpenGL::getNumberOfContexts(), 0);
}

TEST_F(DriverContextTableTest, FreedMiddleSlotIsTakenFirst) {
  auto first = std::make_unique<DriverOpenGL>(nullptr, true);
  auto second = std::make_unique<DriverOpenGL>(nullptr, true);
  auto third = std::make_unique<DriverOpenGL>(nullptr, true);
  EXPECT_EQ(third->getContextSlot(), 2);
  second.reset();
  EXPECT_EQ(DriverOpenGL::getNumberOfContexts(), 2);
  // Slots 0, 1 and 2 were taken and 1 was freed, so the new driver fills the gap at 1 instead of
  // moving on to 3.
  auto fourth = std::make_unique<DriverOpenGL>(nullptr, true);
  EXPECT_EQ(fourth->getContextSlot(), 1);
  EXPECT_EQ(DriverOpenGL::getNumberOfContexts(), 3);
}

TEST_F(DriverContextTableTest, ShutDownGivesTheSlotBackOnce) {
  auto first = std::make_unique<DriverOpenGL>(nullptr, true);
  first->shutDown();
  EXPECT_EQ(DriverOpenGL::getNumberOfContexts(), 0);
  // The slot now belongs to another driver: a second shut-down must leave it alone.
  auto second = std::make_unique<DriverOpenGL>(nullptr, true);
  EXPECT_EQ(second->getContextSlot(), 0);
  // Neither this call nor the destructor may release slot 0 by its old number, or the count would
  // fall from 1 to 0 while second still uses it.
  first->shutDown();
  first.reset();
  EXPECT_EQ(DriverOpenGL::getNumberOfContexts(), 1);
  EXPECT_EQ(second->getContextSlot(), 0);
}

TEST_F(DriverContextTableTest, RegistryFollowsTheDrivers) {
  const int before = GraphicDriver::getGraphicDriverList().size();
  auto driver = std::make_unique<DriverOpenGL>(nullptr, true);
  GraphicDriver* raw = driver.get();
  EXPECT_TRUE(listed(raw));
  EXPECT_EQ(GraphicDriver::getGraphicDriverList().size(), before + 1);
  driver->shutDown();
  driver.reset();
  EXPECT_FALSE(listed(raw));
  EXPECT_EQ(GraphicDriver::getGraphicDriverList().size(), before);
}

// With all slots taken the next driver tells the user through the message server, holds no
// slot and cannot open a display; the program goes on.
TEST_F(DriverContextTableTest, DriverBeyondTheTableHoldsNoSlotAndCannotOpen) {
  std::vector<std::unique_ptr<DriverOpenGL>> drivers;
  for (int i = 0; i < DriverOpenGL::kMaxContexts; ++i)
    drivers.push_back(std::make_unique<DriverOpenGL>(nullptr, true));
  EXPECT_EQ(drivers.back()->getContextSlot(), DriverOpenGL::kMaxContexts - 1);
  EXPECT_EQ(DriverOpenGL::getNumberOfContexts(), DriverOpenGL::kMaxContexts);
  EXPECT_TRUE(manager->errors.empty());

  auto extra = std::make_unique<DriverOpenGL>(nullptr, true);
  EXPECT_EQ(extra->getContextSlot(), -1);
  EXPECT_EQ(DriverOpenGL::getNumberOfContexts(), DriverOpenGL::kMaxContexts);
  ASSERT_EQ(manager->errors.size(), 1u);
  EXPECT_EQ(manager->errors[0], L"GraphicDriver : Too many GL contexts opened!");
  // Only a non-null address: the refusal must come before it is used as a window.
  int dummyWindow = 0;
  EXPECT_FALSE(extra->initDisplay(&dummyWindow, nullptr, 64, 64, 0, 24, 24, 0, 0, 0, 0));

  // Destroying the extra driver frees nobody's slot.
  extra.reset();
  EXPECT_EQ(DriverOpenGL::getNumberOfContexts(), DriverOpenGL::kMaxContexts);
  // Frees one slot inside a full table; this needs kMaxContexts to be above 5.
  drivers[5].reset();
  auto again = std::make_unique<DriverOpenGL>(nullptr, true);
  EXPECT_EQ(again->getContextSlot(), 5);
  again.reset();
  drivers.clear();
}

TEST_F(DriverContextTableTest, InitDisplayRefusesEmptySizesAndColour) {
  DriverOpenGL driver(nullptr, true);
  int dummyWindow = 0;
  // Each call has one zero, in turn the width, the height and the colour bits, with the rest left
  // usable.
  EXPECT_FALSE(driver.initDisplay(&dummyWindow, nullptr, 0, 64, 0, 24, 24, 0, 0, 0, 0));
  EXPECT_FALSE(driver.initDisplay(&dummyWindow, nullptr, 64, 0, 0, 24, 24, 0, 0, 0, 0));
  EXPECT_FALSE(driver.initDisplay(&dummyWindow, nullptr, 64, 64, 0, 0, 24, 0, 0, 0, 0));
  // Starting from 7 shows that the zeros are written by the call and were not there before.
  uint32_t width = 7;
  uint32_t height = 7;
  driver.getRenderingDimensions(&width, &height);
  EXPECT_EQ(width, 0u);
  EXPECT_EQ(height, 0u);
}

TEST_F(DriverContextTableTest, RenderingDimensionsWriteOnlyGivenPointers) {
  DriverOpenGL driver(nullptr, true);
  uint32_t height = 9;
  driver.getRenderingDimensions(nullptr, &height);
  EXPECT_EQ(height, 0u);
}

}  // namespace
