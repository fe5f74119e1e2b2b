// What a view holds back for the sound: frames come out in the order they were drawn, each
// at its moment give or take half a frame, and a wait ends early only for a frame it would
// otherwise show late.
#include "live/picture_hold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx {
namespace {

using Hold = PictureHold<std::string>;
using std::chrono::milliseconds;

class PictureHoldTest : public testing::Test {
 protected:
  std::vector<std::string> ShowDue(milliseconds at) {
    std::vector<std::string> shown;
    hold_.ShowDue(start_ + at, [&](std::string frame) { shown.push_back(std::move(frame)); });
    return shown;
  }

  Hold hold_;
  const Hold::Clock::time_point start_ = Hold::Clock::now();
};

TEST_F(PictureHoldTest, ShowsEachFrameAtItsMomentInOrder) {
  hold_.Hold("a", start_ + milliseconds(20));
  hold_.Hold("b", start_ + milliseconds(34));
  EXPECT_TRUE(ShowDue(milliseconds(0)).empty());
  EXPECT_EQ(ShowDue(milliseconds(13)), std::vector<std::string>{"a"}) << "due within the slack";
  EXPECT_TRUE(ShowDue(milliseconds(26)).empty());
  EXPECT_EQ(ShowDue(milliseconds(60)), std::vector<std::string>{"b"});
  EXPECT_TRUE(hold_.empty());
  EXPECT_EQ(hold_.newest(), nullptr);
}

// The sound cut short (a pause, a fresh start) makes a frame due sooner than those before
// it: they come out with it, before it.
TEST_F(PictureHoldTest, AFrameDueSoonerBringsThoseBeforeItForward) {
  hold_.Hold("a", start_ + milliseconds(80));
  hold_.Hold("b", start_ + milliseconds(95));
  hold_.Hold("c", start_ + milliseconds(10));
  hold_.Hold("d", start_ + milliseconds(90));
  EXPECT_EQ(ShowDue(milliseconds(10)), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ShowDue(milliseconds(90)), std::vector<std::string>{"d"});
}

TEST_F(PictureHoldTest, WhatComesWithAFrameJoinsTheNewest) {
  hold_.Hold("a", start_ + milliseconds(50));
  hold_.Hold("b", start_ + milliseconds(60));
  *hold_.newest() += "+title";
  std::vector<std::string> shown;
  hold_.ShowAll([&](std::string frame) { shown.push_back(std::move(frame)); });
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "b+title"}));
  EXPECT_TRUE(hold_.empty());
}

TEST_F(PictureHoldTest, AWaitEndsEarlyOnlyForAFrameItWouldShowLate) {
  struct Case {
    int due_ms;  // -1: nothing held
    int end_ms;
    int wake_ms;  // -1: the wait lasts to its end
  };
  for (const Case c : {Case{-1, 50, -1}, Case{40, 50, 40}, Case{43, 50, -1}, Case{42, 50, 42},
                       Case{20, 50, 20}, Case{60, 50, -1}}) {
    SCOPED_TRACE("due " + std::to_string(c.due_ms) + " ms, end " + std::to_string(c.end_ms));
    Hold hold;
    if (c.due_ms >= 0) hold.Hold("a", start_ + milliseconds(c.due_ms));
    const auto wake = hold.WakeBefore(start_ + milliseconds(c.end_ms));
    if (c.wake_ms < 0) {
      EXPECT_FALSE(wake.has_value());
    } else {
      ASSERT_TRUE(wake.has_value());
      EXPECT_EQ(*wake, start_ + milliseconds(c.wake_ms));
    }
  }
}

}  // namespace
}  // namespace kx
