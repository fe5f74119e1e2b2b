// The console's parts on their own, where a fault would hide behind the console's operations:
// the fraction of a unit a clock carries, the speaker's queue at its edges, the keyboard's
// buffer and its idle limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "console/clock.h"
#include "console/keyboard.h"
#include "console/tone_queue.h"

namespace kx {
namespace {

// Charges one by one, as the console makes them.
void ChargeOneByOne(Clock& clock, double units, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    if (clock.Owe(units)) clock.MoveTo(clock.now() + clock.TakeWholeUnits());
  }
}

// Whether two clocks stand alike and go on alike, fraction carried included.
bool SameAhead(Clock a, Clock b, double units) {
  for (int i = 0; i < 6; ++i, ChargeOneByOne(a, units, 1), ChargeOneByOne(b, units, 1)) {
    if (a.now() != b.now()) return false;
  }
  return true;
}

// A skip takes the most charges, an even number of them, that end before its moment, and leaves
// the clock as that many charges one by one would.
TEST(ClockPart, SkippedChargesLeaveTheClockAsChargesOneByOne) {
  struct Case {
    double units;
    int64_t until;
  };
  for (const Case c : {Case{0.3, 1000}, Case{2.5, 1000}, Case{7.0, 71}, Case{40.0, 12},
                       Case{0.999, kUnitsPerFrame}}) {
    SCOPED_TRACE(c.units);
    Clock skipped(Speed{}, 0);
    skipped.SkipEvenCharges(c.units, c.until);
    EXPECT_LT(skipped.now(), c.until);
    Clock counted(Speed{}, 0);
    int64_t found = -1;
    Clock at_found = counted;
    for (int64_t k = 0; counted.now() < c.until; ++k, ChargeOneByOne(counted, c.units, 1)) {
      if (k % 2 == 0 && SameAhead(counted, skipped, c.units)) {
        found = k;
        at_found = counted;
      }
    }
    ASSERT_GE(found, 0);
    ChargeOneByOne(at_found, c.units, 2);  // two more would not have ended in time
    EXPECT_GE(at_found.now(), c.until);
  }
  Clock late(Speed{}, 0);
  late.MoveTo(500);
  late.SkipEvenCharges(1.0, 500);  // no room: nothing is taken
  EXPECT_EQ(late.now(), 500);
}

TEST(ClockPart, TheTimeOfDayMovesByWholeTicksAndWrapsAtMidnight) {
  Clock clock(Speed{}, 86399.99);
  EXPECT_EQ(clock.DayHundredths(), 8'639'999);
  clock.MoveTo(kUnitsPerTick - 1);
  EXPECT_EQ(clock.DayHundredths(), 8'639'999);
  clock.MoveTo(kUnitsPerTick);
  EXPECT_EQ(clock.DayHundredths(), 4);  // 5 hundredths a tick, past midnight
  EXPECT_EQ(Clock(Speed{}, -5).DayHundredths(), 0);
}

TEST(ToneQueuePart, TonesFollowOneAnotherAndSilenceCutsTheSoundingOne) {
  ToneQueue queue;
  queue.Queue(440, 100, 0);
  queue.Queue(0, 50, 20);    // a rest after the first
  queue.Queue(880, 10, 20);  // after the rest
  ASSERT_EQ(queue.tones().size(), 3u);
  EXPECT_EQ(queue.tones()[1].start, 100);
  EXPECT_EQ(queue.tones()[2].start, 150);
  EXPECT_EQ(queue.Queued(20), 3);
  EXPECT_EQ(queue.Queued(120), 2);
  EXPECT_EQ(queue.FirstQueuedEnd(120), 150);
  queue.Silence(120);  // the rest is cut where it stands, the tone after it forgotten
  ASSERT_EQ(queue.tones().size(), 2u);
  EXPECT_EQ(queue.tones()[1].end, 120);
  EXPECT_EQ(queue.Queued(120), 0);
  queue.Queue(220, 5, 300);  // an empty queue starts a tone now
  EXPECT_EQ(queue.tones().back().start, 300);
}

TEST(ToneQueuePart, TheLogDropsItsOldestTonesAndCountsThem) {
  ToneQueue queue;
  const auto limit = static_cast<int64_t>(ToneQueue::kLogLimit);
  for (int64_t i = 0; i < limit + 3; ++i) queue.Queue(440, 1, i);
  EXPECT_EQ(queue.tones().size(), ToneQueue::kLogLimit);
  EXPECT_EQ(queue.dropped(), 3);
  EXPECT_EQ(queue.tones().front().start, 3);
}

TEST(KeyboardPart, TheBufferHoldsFifteenKeysAndEveryPressCounts) {
  Keyboard keyboard(60);
  for (int i = 0; i < 17; ++i) keyboard.Press({static_cast<uint8_t>('a' + i), 0, true});
  keyboard.Press({0, 0x2A, false});  // a shift: a press, but no key in the buffer
  EXPECT_EQ(keyboard.waiting(), Keyboard::kBufferSize);
  EXPECT_EQ(keyboard.presses(), 18);
  std::vector<uint8_t> taken;
  while (const auto key = keyboard.Take()) taken.push_back(key->ascii);
  ASSERT_EQ(taken.size(), Keyboard::kBufferSize);
  EXPECT_EQ(taken.front(), 'a');
  EXPECT_EQ(taken.back(), 'o');
  EXPECT_FALSE(keyboard.Take());
}

TEST(KeyboardPart, TheIdleLimitCountsFromTheFirstUnansweredAskAndRestartsAfterAPress) {
  const int64_t second = kUnitsPerSecond;
  Keyboard keyboard(2);
  keyboard.CheckIdleLimit(10 * second);
  keyboard.CheckIdleLimit(11 * second);
  keyboard.Press({'x', 0, true});
  keyboard.CheckIdleLimit(11 * second + 1);  // a new wait
  keyboard.CheckIdleLimit(12 * second);
  EXPECT_THROW(keyboard.CheckIdleLimit(13 * second + 1), KeyWaitTimeout);
  // Queued keys still to come hold the limit off, and come one wait after another.
  Keyboard queued(0);
  queued.Queue({ScriptKey{{'a', 0, true}, "a", 0}, ScriptKey{{'b', 0, true}, "b", 1}});
  EXPECT_NO_THROW(queued.CheckIdleLimit(0));
  EXPECT_EQ(queued.DueKey(0)->ascii, 'a');
  EXPECT_FALSE(queued.DueKey(0));
  EXPECT_EQ(queued.DueKey(second)->ascii, 'b');
  EXPECT_FALSE(queued.queued());
  EXPECT_THROW(queued.CheckIdleLimit(second), KeyWaitTimeout);
}

}  // namespace
}  // namespace kx
