#include "base/deadline.h"

#include <gtest/gtest.h>

namespace ardesia {
namespace {

using namespace std::chrono_literals;

TEST(Deadline, WhatIsLeftIsRoundedUpToAWholeMillisecond) {
  struct Case {
    std::chrono::nanoseconds left;
    std::chrono::milliseconds whole;
  };
  const Case cases[] = {
      {900us, 1ms},  {1ns, 1ms},     {1ms, 1ms},           {1ms + 1ns, 2ms},
      {1999us, 2ms}, {250ms, 250ms}, {0ns, 0ms},           {-1ns, 0ms},
      {-900us, 0ms}, {-5s, 0ms},     {24h * 60, 24h * 60},
  };
  const Deadline now = std::chrono::steady_clock::now();
  for (const auto& [left, whole] : cases) {
    EXPECT_EQ(milliseconds_left(now + left, now), whole) << left.count() << " ns";
  }
}

}  // namespace
}  // namespace ardesia
