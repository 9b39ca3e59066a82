/*
 * Checks that reading the elapsed time leaves the stopwatch running, and that the time and date
 * texts have fixed ISO 8601 shapes.
 */
#include "framework/foundation/Framework.h"
#include "framework/foundation/TimerServer.h"

#include <gtest/gtest.h>

#include <wx/regex.h>

#include <chrono>
#include <thread>

TEST(TimerServerTest, ElapsedTimeDoesNotRestartTheStopwatch) {
  TimerServer::reset();
  EXPECT_LT(TimerServer::getElapsedTime(), 1000ul);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const unsigned long first = TimerServer::getElapsedTime();
  EXPECT_GE(first, 20ul);
  // A read that restarted the stopwatch would give about 0 here, below first, which is at least
  // 20.
  EXPECT_GE(TimerServer::getElapsedTime(), first);
}

TEST(TimerServerTest, TimeAndDateAreIso8601) {
  EXPECT_TRUE(wxRegEx("^[0-9]{2}:[0-9]{2}:[0-9]{2}$").Matches(TimerServer::getTime()));
  EXPECT_TRUE(wxRegEx("^[0-9]{4}-[0-9]{2}-[0-9]{2}$").Matches(TimerServer::getDate()));
  EXPECT_EQ(Framework::getCurrentDate().length(), 10u);
  EXPECT_EQ(Framework::getCurrentTime().length(), 8u);
}
