/*
 * Checks a use counter that calls one hook when use begins and another when the count returns to
 * exactly 0.
 */
#include "kernel/KUseNum.h"

#include <gtest/gtest.h>

namespace {

class CountingUse : public KUseNum {
public:
  int starts = 0;
  int ends = 0;

protected:
  void onStartUsed() override { ++starts; }
  void onEndUsed() override { ++ends; }
};

}  // namespace

TEST(KUseNumTest, HooksRunAtFirstUseAndLastRelease) {
  CountingUse use;
  // Two uses at once are still one start.
  use.incUseNum(2);
  EXPECT_EQ(use.starts, 1);
  use.incUseNum(1);
  EXPECT_EQ(use.starts, 1);
  use.decUseNum(1);
  use.decUseNum(1);
  EXPECT_EQ(use.ends, 0);
  use.decUseNum(1);
  EXPECT_EQ(use.ends, 1);
  EXPECT_EQ(use.getUseNum(), 0);
  use.incUseNum(1);
  EXPECT_EQ(use.starts, 2);
}

TEST(KUseNumTest, ZeroChangesNothingAndOverReleaseCallsNothing) {
  CountingUse use;
  use.incUseNum(0);
  use.decUseNum(0);
  EXPECT_EQ(use.starts + use.ends, 0);
  use.incUseNum(1);
  use.decUseNum(3);
  // 1 - 3 = -2: the count skips 0, so the end hook stays silent.
  EXPECT_EQ(use.getUseNum(), -2);
  EXPECT_EQ(use.ends, 0);
}
