#include "geometry/Operation/Boolean/VxSideBySide.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

// Every task runs to its end, on threads of their own but the first, and the first failure in
// the tasks' order comes back after all have ended.
TEST(SideBySideTest, EveryTaskEndsAndTheFirstFailureInOrderComesBack) {
  std::atomic<int> ended{0};
  int slots[4] = {0, 0, 0, 0};
  runSideBySide({[&] { slots[0] = 1, ++ended; }, [&] { slots[1] = 2, ++ended; }, [&] { slots[2] = 3, ++ended; },
                 [&] { slots[3] = 4, ++ended; }});
  EXPECT_EQ(ended, 4);
  EXPECT_EQ(slots[0] + slots[1] + slots[2] + slots[3], 10);

  ended = 0;
  std::string caught;
  try {
    runSideBySide({[&] { ++ended; }, [&] { ++ended, throw std::runtime_error("second"); },
                   [&] { ++ended, throw std::runtime_error("third"); }, [&] { ++ended; }});
  } catch (const std::runtime_error& e) {
    caught = e.what();
  }
  EXPECT_EQ(caught, "second");
  EXPECT_EQ(ended, 4);

  // A failure of the calling thread's own task waits for the others too.
  ended = 0;
  EXPECT_THROW(runSideBySide({[&] { ++ended, throw std::logic_error("first"); }, [&] { ++ended; }}),
               std::logic_error);
  EXPECT_EQ(ended, 2);
}
