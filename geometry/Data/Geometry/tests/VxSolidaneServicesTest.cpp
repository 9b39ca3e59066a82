/*
 * Checks the support services around the geometry code: log, progress reporting, signals, shared
 * globals, debug settings and timers. Much of their state is static and outlives a test, so tests
 * install a hook or object, use it, and take it out again before whatever it points to is
 * destroyed. Collector functions record what the services send, and the tests compare those
 * records in order.
 */
#include "core/QsString.h"
#include "core/QsTimer.h"
#include "geometry/Data/Geometry/VxDrawnDebugInfo.h"
#include "geometry/Data/Geometry/VxFromIwSignalMgr.h"
#include "geometry/Data/Geometry/VxProgressBarMgr.h"
#include "geometry/Data/Geometry/VxSolidaneDebugTimers.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxSolidaneLog.h"
#include "geometry/Data/Geometry/VxSolidaneSignalManager.h"
#include "geometry/Operation/Text/VxFontManager.h"
#include "platform/kit/IwContext.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// The log takes a plain function pointer with no user data, so the collector needs a variable it
// can reach by itself. Lines are stored as copies.
std::vector<std::string> g_lines;
void collectLine(const char* line) { g_lines.push_back(line); }

class VxSolidaneLogTest : public ::testing::Test {
protected:
  void SetUp() override { g_lines.clear(); }
  // The function pointer is static; left installed, it would break the next test that expects a
  // silent log.
  void TearDown() override { VxSolidaneLog::m_outFunction = nullptr; }
};

}  // namespace

TEST_F(VxSolidaneLogTest, WritesNothingWithoutAnOutputFunction) {
  EXPECT_FALSE(VxSolidaneLog::out("%d points", 3));
  VxSolidaneLog::m_outFunction = collectLine;
  EXPECT_FALSE(VxSolidaneLog::out(nullptr));
  EXPECT_TRUE(g_lines.empty());
}

TEST_F(VxSolidaneLogTest, FormatsOneLineAsGiven) {
  VxSolidaneLog::m_outFunction = collectLine;
  EXPECT_TRUE(VxSolidaneLog::out("%d points", 3));
  // An empty text still counts as a written line; only a null format or a missing function gives
  // false.
  EXPECT_TRUE(VxSolidaneLog::out("%s", ""));
  EXPECT_EQ(g_lines, (std::vector<std::string>{"3 points", ""}));
}

// Used as the format itself, this name would make %s and %n go through arguments that were never
// passed.
TEST_F(VxSolidaneLogTest, OutsideTextGoesThroughAsAnArgument) {
  VxSolidaneLog::m_outFunction = collectLine;
  // A name from a file may hold conversion specifiers; as an argument they are plain text.
  const std::string name = "face %s %n 100%";
  EXPECT_TRUE(VxSolidaneLog::out("%s", name.c_str()));
  EXPECT_EQ(g_lines, std::vector<std::string>{name});
}

TEST_F(VxSolidaneLogTest, CutsLongTextsTo1023Characters) {
  VxSolidaneLog::m_outFunction = collectLine;
  // 1500 characters are cut to 1023 and still report success; a text of exactly 1023 must pass
  // whole, which pins the limit from both sides.
  const std::string text(1500, 'x');
  EXPECT_TRUE(VxSolidaneLog::out("%s", text.c_str()));
  EXPECT_TRUE(VxSolidaneLog::out("%s", std::string(1023, 'y').c_str()));
  ASSERT_EQ(g_lines.size(), 2u);
  EXPECT_EQ(g_lines[0], std::string(1023, 'x'));
  EXPECT_EQ(g_lines[1], std::string(1023, 'y'));
}

namespace {

// One recorded call-back. In the tests below state 0 marks the start of the outermost loop, 2 a
// step and 1 its end. The data pointer is compared by address.
struct Call {
  int state;
  void* data;
  bool modal;
  bool operator==(const Call&) const = default;
};
std::vector<Call> g_serviceCalls;
void collectCall(int state, void* data, bool modal) { g_serviceCalls.push_back({state, data, modal}); }

// The progress manager is process-wide: each test starts idle with a fresh call-back.
class VxProgressBarMgrTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_serviceCalls.clear();
    VxProgressBarMgr::setCallback(collectCall, &m_data);
  }
  // The manager holds the address of m_data, which dies with this fixture, so the call-back must
  // be removed here.
  void TearDown() override { VxProgressBarMgr::setCallback(nullptr, nullptr); }

  int m_data = 0;
};

}  // namespace

// The outer start and end report m_modal, while a step reports the flag given to the start of the
// loop it runs in. The inner loop's start and end make no call, and its step calls back without
// moving the percentage. That makes five calls: start, step, inner step, set and end.
TEST_F(VxProgressBarMgrTest, OnlyTheOutermostLoopCountsAndCallsBackItsBounds) {
  VxProgressBarMgr::m_modal = true;
  VxProgressBarMgr::start(10, false);
  EXPECT_EQ(g_serviceCalls, (std::vector<Call>{{0, &m_data, true}}));
  EXPECT_TRUE(VxProgressBarMgr::next(1));
  EXPECT_EQ(g_serviceCalls.back(), (Call{2, &m_data, false}));
  // The last of 10 steps has index 9 and stands for 100 percent, so the divisor is 9.
  EXPECT_DOUBLE_EQ(VxProgressBarMgr::getPercentage(), 100.0 / 9.0);

  VxProgressBarMgr::start(5, true);
  EXPECT_EQ(g_serviceCalls.size(), 2u);
  EXPECT_TRUE(VxProgressBarMgr::next(3));
  EXPECT_EQ(g_serviceCalls.back(), (Call{2, &m_data, true}));
  EXPECT_DOUBLE_EQ(VxProgressBarMgr::getPercentage(), 100.0 / 9.0);
  VxProgressBarMgr::end();
  EXPECT_EQ(g_serviceCalls.size(), 3u);

  EXPECT_TRUE(VxProgressBarMgr::set(9));
  EXPECT_DOUBLE_EQ(VxProgressBarMgr::getPercentage(), 100.0);
  VxProgressBarMgr::end();
  EXPECT_EQ(g_serviceCalls.back(), (Call{1, &m_data, true}));
  EXPECT_EQ(g_serviceCalls.size(), 5u);
}

TEST_F(VxProgressBarMgrTest, CancelStopsTheLoopUntilTheNextStart) {
  VxProgressBarMgr::start(10, false);
  EXPECT_TRUE(VxProgressBarMgr::next(1));
  EXPECT_TRUE(VxProgressBarMgr::cancel());
  EXPECT_FALSE(VxProgressBarMgr::next(1));
  EXPECT_FALSE(VxProgressBarMgr::set(4));
  // A cancelled loop is still ended, to keep starts and ends paired; the next outermost start then
  // clears the cancellation.
  VxProgressBarMgr::end();

  VxProgressBarMgr::start(3, false);
  EXPECT_TRUE(VxProgressBarMgr::next(1));
  VxProgressBarMgr::end();
}

TEST_F(VxProgressBarMgrTest, ASingleStepReportsZeroThenHundred) {
  // With one step the divisor count - 1 would be zero, so this case has its own rule: 0 before the
  // step and 100 after it.
  VxProgressBarMgr::start(1, false);
  EXPECT_EQ(VxProgressBarMgr::getPercentage(), 0.0);
  VxProgressBarMgr::next(1);
  EXPECT_EQ(VxProgressBarMgr::getPercentage(), 100.0);
  VxProgressBarMgr::end();

  VxProgressBarMgr::start(0, false);
  EXPECT_EQ(VxProgressBarMgr::getPercentage(), 0.0);
  VxProgressBarMgr::end();
}

TEST_F(VxProgressBarMgrTest, WorksWithoutACallback) {
  VxProgressBarMgr::setCallback(nullptr, nullptr);
  VxProgressBarMgr::start(4, true);
  EXPECT_TRUE(VxProgressBarMgr::next(2));
  VxProgressBarMgr::end();
  EXPECT_TRUE(g_serviceCalls.empty());
}

namespace {

class RecordingSignals : public VxSolidaneSignalManager {
public:
  void onSolidaneBug(const QsString& text) override { m_received.push_back("bug:" + text); }
  void onSolidaneInfo(const QsString& text) override { m_received.push_back("info:" + text); }
  std::vector<std::string> m_received;
};

}  // namespace

TEST(VxSolidaneSignalManagerTest, SignalsReachOnlyAnInstalledManager) {
  VxSolidaneSignalManager::signalSolidaneBug(QsString("lost"));
  RecordingSignals signals;
  VxSolidaneSignalManager::m_solidaneSignalManager = &signals;
  VxSolidaneSignalManager::signalSolidaneBug(QsString("broken"));
  VxSolidaneSignalManager::signalSolidaneInfo(QsString("note"));
  // The manager is held as a raw pointer to a local object, so it must be reset before that object
  // goes out of scope.
  VxSolidaneSignalManager::m_solidaneSignalManager = nullptr;
  VxSolidaneSignalManager::signalSolidaneInfo(QsString("lost"));
  EXPECT_EQ(signals.m_received, (std::vector<std::string>{"bug:broken", "info:note"}));
}

TEST(VxFromIwSignalMgrTest, CountsFixUVHolesErrors) {
  VxFromIwSignalMgr hook;
  // Calling through the base reference shows that the overrides are reached. Equal arguments are
  // counted twice, not merged.
  IwToVxSignalMgr& kit = hook;
  kit.onSignal("ignored", 1, 2);
  EXPECT_EQ(hook.getNumFixUVHolesErrors(), 0);
  kit.onFixUVHolesError(3, 4);
  kit.onFixUVHolesError(3, 4);
  EXPECT_EQ(hook.getNumFixUVHolesErrors(), 2);
}

TEST(VxSolidaneGlobalsTest, KitContextIsMadeAtLoadWithTheKitDefaults) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  EXPECT_EQ(&context, &VxSolidaneGlobals::getIwContext());
  const int expected[] = {1000, 200, 200, 200};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(context.getConstructionValue(i), expected[i]);
}

TEST(VxSolidaneGlobalsTest, DebugConfigFallsBackToTheDefault) {
  VxSolidaneDebugConfig* defaults = VxSolidaneGlobals::getDebugConfig();
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(VxSolidaneGlobals::getDebugConfig(), defaults);
  VxSolidaneDebugConfig mine;
  VxSolidaneGlobals::setDebugConfig(&mine);
  EXPECT_EQ(VxSolidaneGlobals::getDebugConfig(), &mine);
  // Null brings back the default object, and also drops the pointer to the local mine before it
  // dies.
  VxSolidaneGlobals::setDebugConfig(nullptr);
  EXPECT_EQ(VxSolidaneGlobals::getDebugConfig(), defaults);
}

// The first destroy removes a manager that an earlier test may have left. A second build keeps the
// existing one, a second destroy does nothing, and getFontManager() makes a new one on demand,
// which the last destroy removes.
TEST(VxSolidaneGlobalsTest, FontManagerLivesFromFirstUseToDestroy) {
  VxSolidaneGlobals::destroyFontManager();
  EXPECT_TRUE(VxSolidaneGlobals::buildFontManager());
  VxFontManager* manager = VxSolidaneGlobals::getFontManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(VxSolidaneGlobals::buildFontManager());
  EXPECT_EQ(VxSolidaneGlobals::getFontManager(), manager);
  VxSolidaneGlobals::destroyFontManager();
  VxSolidaneGlobals::destroyFontManager();
  EXPECT_NE(VxSolidaneGlobals::getFontManager(), nullptr);
  VxSolidaneGlobals::destroyFontManager();
}

TEST(VxSolidaneDebugConfigTest, FindsNoItem) {
  const VxSolidaneDebugConfig config;
  EXPECT_EQ(config.m_binormalMethod, 3);
  EXPECT_EQ(config.findInterfaceItem(u"anything"), -1);
  EXPECT_EQ(config.getItemValue(u"anything"), -1);
  // A failed lookup returns -1 and must not touch the second value.
  int second = 42;
  EXPECT_EQ(config.getItemValue(u"anything", second), -1);
  EXPECT_EQ(second, 42);
  EXPECT_FALSE(config.getBoolValue(u"anything"));
}

TEST(VxDrawnDebugInfoTest, CutsNamesAndCopiesEveryField) {
  VxDrawnDebugInfo info;
  EXPECT_EQ(info.m_name[0], 0);
  // 150 characters are cut to 99, leaving a terminated string.
  const std::u16string longName(150, u'n');
  info.setName(longName.c_str());
  EXPECT_EQ(std::u16string(info.m_name), longName.substr(0, 99));
  info.setText(u"label", Vector3f(1, 2, 3));
  info.setPoint(Vector3f(4, 5, 6));
  info.setPoint2(Vector3f(7, 8, 9));
  info.setColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
  info.setType(VxDrawnDebugInfo::DebugInfoType(2));
  info.setDrawPointType(VxDrawnDebugInfo::RenderPointType(5));

  // Each field was given a different value, so a copy that misses or swaps one shows up below.
  const VxDrawnDebugInfo copy(info);
  EXPECT_EQ(std::u16string(copy.m_name), std::u16string(info.m_name));
  EXPECT_EQ(std::u16string(copy.m_text), u"label");
  EXPECT_TRUE(copy.m_textPosition.equals(Vector3f(1, 2, 3)));
  EXPECT_TRUE(copy.m_point.equals(info.m_point));
  EXPECT_TRUE(copy.m_point2.equals(info.m_point2));
  EXPECT_EQ(copy.m_color.getAlpha(), 0.4f);
  EXPECT_EQ(copy.m_type, 2);
  EXPECT_EQ(copy.m_drawPointType, 5);
}

namespace {
// Does nothing; the test only compares its address with the function the timers were given.
void ignoreTimerLine(const char16_t*) {}
}  // namespace

TEST(VxSolidaneDebugTimersTest, InitMakesFourTimers) {
  EXPECT_TRUE(VxSolidaneDebugTimers::m_timersEnabled);
  EXPECT_TRUE(VxSolidaneDebugTimers::m_timeBrush);
  EXPECT_FALSE(VxSolidaneDebugTimers::m_timeSmoothing);
  EXPECT_TRUE(VxSolidaneDebugTimers::init(ignoreTimerLine));
  EXPECT_EQ(QsTimer::m_outFunction, ignoreTimerLine);
  EXPECT_NE(VxSolidaneDebugTimers::m_findNearestTimer, nullptr);
  EXPECT_NE(VxSolidaneDebugTimers::m_highlightTimer, nullptr);
  EXPECT_NE(VxSolidaneDebugTimers::m_smoothingTimer, nullptr);
  EXPECT_NE(VxSolidaneDebugTimers::m_brushTimer, nullptr);
}
