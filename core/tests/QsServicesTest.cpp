/*
 * Exercises the small process-wide services of core: strings, OS version, timers, activity
 * manager, debug file and exit functions. Much of what is tested is static state shared by the
 * whole process, so some checks hold only before or after a certain call, and hooks set by a test
 * are put back. The helpers above the tests collect what the services emit, as printed lines, file
 * content or letters, so that it can be compared as text.
 */
#include "core/QsActivityMgr.h"
#include "core/QsDebugFile.h"
#include "core/QsExit.h"
#include "core/QsOSVersion.h"
#include "core/QsString.h"
#include "core/QsTimer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sets laps at chosen times so that the printed figures are exact.
class ScriptedTimer : public QsTimer {
public:
  void setLaps(double resetTime, std::vector<std::pair<double, const char16_t*>> laps) {
    // Times and labels are parallel arrays: entry i of one belongs to entry i of the other, so
    // both are emptied and refilled together.
    m_resetTime = resetTime;
    m_times.clear();
    m_labels.clear();
    for (auto& [time, label] : laps) {
      m_times.push_back(time);
      m_labels.push_back(label);
    }
  }
};

std::vector<std::u16string> printedLines;
void collectLine(const char16_t* line) { printedLines.emplace_back(line); }

std::string wholeDebugFile() {
  // Binary mode keeps newline bytes untranslated, so sizes and offsets taken from the text match
  // the bytes in the file.
  std::ifstream in("debug-file.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string exitOrder;
void exitF() { exitOrder += 'f'; }
void exitG() { exitOrder += 'g'; }
void exitLate() { exitOrder += 'l'; }
void exitH() {
  exitOrder += 'h';
  QsExit::addExitFun(exitLate);  // registered while exiting: runs next
}

}  // namespace

TEST(QsStringTest, NullIsAnIdentity) {
  EXPECT_TRUE(QsString::m_null.isNull());
  EXPECT_EQ(QsString::m_null, "!!! NULL String !!!");
  QsString copy(QsString::m_null);
  // Being null belongs to the m_null object itself, not to its text, so even a copy of it is an
  // ordinary string.
  EXPECT_FALSE(copy.isNull());
  EXPECT_FALSE(QsString().isNull());
  EXPECT_EQ(QsString(std::string("abcdef"), 1, 3), "bcd");
  EXPECT_EQ(QsString("abcdef", 2), "ab");
  EXPECT_EQ(QsString(3, 'x'), "xxx");
}

TEST(QsOSVersionTest, UnsetUntilInit) {
  // Holds only while nothing in this process has called init, because the version is static.
  EXPECT_EQ(QsOSVersion::getOSVersion(), 0);
  EXPECT_FALSE(QsOSVersion::isOSX() || QsOSVersion::isOSXJaguar() || QsOSVersion::isOSXPanther());
  QsOSVersion::init(e_OSXJaguar);
  EXPECT_TRUE(QsOSVersion::isOSXJaguar());
  EXPECT_FALSE(QsOSVersion::isOSX());
}

TEST(QsTimerTest, TimesRiseFromTheSharedOrigin) {
  QsTimer timer;
  EXPECT_TRUE(QsTimer::timingInitDone);
  double before = QsTimer::getElapsedTime();
  EXPECT_GE(before, 0.0);
  timer.pushTime(u"a");
  EXPECT_GE(QsTimer::getElapsedTime(), before);
  EXPECT_GE(timer.getElapsedTimeFromReset(), 0.0);
}

TEST(QsTimerTest, FindTimeComparesText) {
  ScriptedTimer timer;
  std::u16string label = u"load";
  timer.setLaps(1.0, {{1.5, u"parse"}, {2.0, label.c_str()}, {3.0, u"load"}});
  int index = 7;
  EXPECT_EQ(timer.findTime(u"load", index), 2.0);  // a different pointer with the same text
  EXPECT_EQ(index, 1);
  // A time of 0.0 alone could be a real lap; the index of -1 is what tells that the label was not
  // found.
  EXPECT_EQ(timer.findTime(u"missing", index), 0.0);
  EXPECT_EQ(index, -1);
}

TEST(QsTimerTest, PrintFormatsEachLap) {
  ScriptedTimer timer;
  printedLines.clear();
  QsTimer::m_outFunction = nullptr;
  timer.setLaps(1.0, {{1.5, u"first"}, {2.0, u"second"}});
  timer.print();
  EXPECT_TRUE(printedLines.empty());
  QsTimer::m_outFunction = collectLine;
  timer.print();
  QsTimer::m_outFunction = nullptr;
  // The first figure counts from the reset, the bracketed one from the previous lap: 2.0 - 1.0 =
  // 1.0 and 2.0 - 1.5 = 0.5.
  EXPECT_EQ(printedLines, (std::vector<std::u16string>{u" 0: first = 0.50000  [0.50000]",
                                                        u" 1: second = 1.00000  [0.50000]"}));
}

TEST(QsTimerTest, ResetWithNameDropsLaps) {
  QsTimer timer;
  timer.pushTime(u"a");
  timer.reset();
  int index;
  timer.findTime(u"a", index);
  // A reset without a name keeps the recorded labels, so "a" is still found at 0.
  EXPECT_EQ(index, 0);
  timer.reset(u"next");
  timer.findTime(u"a", index);
  EXPECT_EQ(index, -1);
}

TEST(QsActivityMgrTest, NobodyListens) {
  QsActivityMgr::start();
  QsActivityMgr::signal();
  QsActivityMgr::end();
  EXPECT_FALSE(QsActivityMgr::isActivityMgrListening());
}

TEST(QsDebugFileTest, WritesWholeLines) {
  ASSERT_NE(QsDebugFile::getDebugFile(), nullptr);
  EXPECT_EQ(QsDebugFile::getDebugFile(), QsDebugFile::getDebugFile());
  struct Case {
    std::string text;
    std::string written;
  };
  std::string longText(5000, 'x');
  for (const Case& c : {Case{"abc", "abc\n"}, Case{"line\n", "line\n"}, Case{longText, longText.substr(0, 4095) + "\n"}}) {
    // The file may already hold text, so only what lies beyond the old size is compared. Reading
    // through a second stream also requires each write to have reached the file on return.
    size_t before = wholeDebugFile().size();
    QsDebugFile::writeDebugFile(c.text.c_str());
    EXPECT_EQ(wholeDebugFile().substr(before), c.written);
  }
}

TEST(QsExitTest, RunsInReverseOnce) {
  QsExit::addExitFun(exitF);
  QsExit::addExitFun(exitG);
  QsExit::addExitFun(exitH);
  QsExit::exit();
  // h runs first and registers l, which runs before the older g and f.
  EXPECT_EQ(exitOrder, "hlgf");
  QsExit::exit();
  EXPECT_EQ(exitOrder, "hlgf");
  QsExit::addExitFun(exitF);  // the registry is finished: ignored
  QsExit::exit();
  EXPECT_EQ(exitOrder, "hlgf");
}
