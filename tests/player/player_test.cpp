// The player's states, keys, errors and its place in front of another host.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/time_units.h"
#include "effects/options.h"
#include "player/player.h"
#include "support/machine.h"

namespace kx {
namespace {

// A host that counts what it hears, standing for a view the player runs in front of.
class CountingHost : public Host {
 public:
  void OnFrame(Console&) override {
    ++frames;
    if (stop_at_frame == frames) throw StopRun{130, "stopped"};
  }
  void OnIdlePoll(Console&, bool) override { ++idle_polls; }
  int frames = 0;
  int idle_polls = 0;
  int stop_at_frame = -1;
};

// The exception this side is handling, or "none", and how many are in flight on it.
std::string Handling() {
  std::string what = "none";
  if (std::current_exception()) {
    try {
      throw;
    } catch (const std::exception& e) {
      what = e.what();
    }
  }
  return what + " " + std::to_string(std::uncaught_exceptions());
}

TEST(Player, StepsOneFrameAtATimeAndFinishes) {
  Console con;
  Player player(con, [](Console& c) { Delay(c, {.seconds = 0.5}); });
  EXPECT_EQ(player.state(), PlayerState::kNotStarted);
  const int64_t start = con.now();  // the mode set at power-on took some time
  player.Start();
  EXPECT_EQ(con.now(), start);  // started, nothing run yet
  int steps = 0;
  while (player.StepFrame() == PlayerState::kRunning) {
    ++steps;
    EXPECT_EQ(con.now(), (start / kUnitsPerFrame + steps) * kUnitsPerFrame);
  }
  EXPECT_EQ(player.state(), PlayerState::kFinished);
  EXPECT_TRUE(player.done());
  EXPECT_NEAR(con.seconds() - static_cast<double>(start) / kUnitsPerSecond, 0.5, 0.06);
  EXPECT_EQ(con.host(), nullptr);  // given back
  EXPECT_EQ(player.StepFrame(), PlayerState::kFinished);  // nothing more to run
}

TEST(Player, RunsUntilAMomentOfEmulatedTime) {
  Console con;
  Player player(con, [](Console& c) { Delay(c, {.seconds = 5}); });
  for (const double moment : {0.1, 1.0, 1.0, 2.5}) {
    EXPECT_EQ(player.RunUntil(moment), PlayerState::kRunning);
    EXPECT_GE(con.seconds(), moment);
    EXPECT_LT(con.now(), UnitsFromSeconds(moment) + kUnitsPerFrame);
    EXPECT_EQ(con.now() % kUnitsPerFrame, 0);
  }
  EXPECT_EQ(player.RunUntil(1e9), PlayerState::kFinished);
}

TEST(Player, TellsAWaitForAKeyAndHandsKeysIn) {
  Console con;
  bool returned = false;
  Player player(con, [&](Console& c) {
    Marquee(c, {.top = 3, .left = 5, .bottom = 8, .right = 20});
    returned = true;
  });
  EXPECT_EQ(player.RunUntilKeyWait(), PlayerState::kWaitingForKey);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(player.StepFrame(), PlayerState::kWaitingForKey);
  player.PressKey(test::Esc());
  EXPECT_EQ(player.state(), PlayerState::kRunning);
  while (!player.done()) player.StepFrame();
  EXPECT_EQ(player.state(), PlayerState::kFinished);
  EXPECT_TRUE(returned);
}

TEST(Player, AProgramThatDoesNotAskIsNeverWaiting) {
  Console con;
  Player player(con, [](Console& c) {
    TeleType(c, {.text = "no keys asked for here", .pause = 0.05});
  });
  while (player.StepFrame() != PlayerState::kFinished) {
    EXPECT_EQ(player.state(), PlayerState::kRunning);
  }
  EXPECT_EQ(test::RowText(con, 1).substr(0, 22), "no keys asked for here");
}

// ScrollTextWindow scrolls on the keys handed in, one at each wait, and ends on Esc.
TEST(Player, KeysReachAScrollingWindowAtItsWaits) {
  Console con;
  Player player(con, [](Console& c) {
    ScrollTextWindow(c, {.lines = {"one", "two", "three", "four"}, .top = 4, .left = 4,
                         .bottom = 5, .right = 30});
  });
  ASSERT_EQ(player.RunUntilKeyWait(), PlayerState::kWaitingForKey);
  EXPECT_EQ(test::RowText(con, 4).substr(3, 3), "one");
  player.PressKey(test::Extended(test::kDown));
  ASSERT_EQ(player.RunUntilKeyWait(), PlayerState::kWaitingForKey);
  EXPECT_EQ(test::RowText(con, 4).substr(3, 3), "two");
  player.PressKey(test::Extended(test::kDown));
  ASSERT_EQ(player.RunUntilKeyWait(), PlayerState::kWaitingForKey);
  EXPECT_EQ(test::RowText(con, 4).substr(3, 5), "three");
  player.PressKey(test::Esc());
  EXPECT_EQ(player.RunUntilKeyWait(), PlayerState::kFinished);
}

// The routine's exception comes out of the step on which it was thrown, as it was thrown,
// and the player keeps it.
TEST(Player, AFatalErrorComesOutToTheCaller) {
  struct Case {
    const char* name;
    int frames_before;  // frames the program runs before its error
  };
  for (const Case c : {Case{"at once", 0}, Case{"later", 20}}) {
    SCOPED_TRACE(c.name);
    Console con;
    Player player(con, [&](Console& k) {
      Delay(k, {.seconds = c.frames_before / 70.0});
      k.LocateCursor(0, 1);
    });
    int steps = 0;
    try {
      while (!player.done()) {
        player.StepFrame();
        ++steps;
      }
      ADD_FAILURE() << "no error";
    } catch (const FatalError& e) {
      EXPECT_STREQ(e.what(), "Illegal function call: LocateCursor row 0 (rows 1 to 25)");
    }
    EXPECT_GE(steps, c.frames_before);
    EXPECT_LE(steps, c.frames_before + 2);
    EXPECT_EQ(player.state(), PlayerState::kFailed);
    ASSERT_TRUE(player.error());
    EXPECT_THROW(std::rethrow_exception(player.error()), FatalError);
    EXPECT_EQ(player.StepFrame(), PlayerState::kFailed);  // thrown once only
    EXPECT_EQ(con.host(), nullptr);
  }
}

// In front of a host: the host hears every frame and wait as without the player, its
// StopRun comes out of the step, and it is the console's host again once the run is over.
TEST(Player, PassesEveryCallOnToTheHostItRunsInFrontOf) {
  CountingHost alone;
  {
    Console con;
    con.SetHost(&alone);
    con.QueueKeys("x@0.5");
    Marquee(con, {.top = 3, .left = 5, .bottom = 8, .right = 20});
  }
  CountingHost behind;
  Console con;
  con.SetHost(&behind);
  Player player(con, [](Console& c) {
    c.QueueKeys("x@0.5");
    Marquee(c, {.top = 3, .left = 5, .bottom = 8, .right = 20});
  });
  int steps = 0;
  while (player.StepFrame() != PlayerState::kFinished) ++steps;
  EXPECT_EQ(behind.frames, alone.frames);
  EXPECT_EQ(steps, alone.frames);
  EXPECT_EQ(behind.idle_polls, alone.idle_polls);
  EXPECT_EQ(con.host(), &behind);

  CountingHost stopping;
  stopping.stop_at_frame = 5;
  Console other;
  other.SetHost(&stopping);
  Player stopped(other, [](Console& c) { Delay(c, {.seconds = 1}); });
  EXPECT_THROW(
      {
        while (!stopped.done()) stopped.StepFrame();
      },
      StopRun);
  EXPECT_EQ(stopped.state(), PlayerState::kFailed);
  EXPECT_EQ(other.host(), &stopping);
}

TEST(Player, CancelsBeforeItRunsAndWhileItWaits) {
  struct Case {
    const char* name;
    int steps;  // -1: not even started
  };
  for (const Case c : {Case{"not started", -1}, Case{"started", 0}, Case{"waiting", 30}}) {
    SCOPED_TRACE(c.name);
    Console con;
    bool ran = false;
    Player player(con, [&](Console& k) {
      ran = true;
      Marquee(k, {.top = 3, .left = 5, .bottom = 8, .right = 20});
    });
    if (c.steps >= 0) player.Start();
    for (int i = 0; i < c.steps; ++i) player.StepFrame();
    player.Cancel();
    EXPECT_EQ(player.state(), PlayerState::kCancelled);
    EXPECT_EQ(ran, c.steps > 0);
    EXPECT_EQ(con.host(), nullptr);
    EXPECT_EQ(player.StepFrame(), PlayerState::kCancelled);
  }
}

// A program that swallows every exception is stopped again at each later frame, and a
// cleanup that reaches the console during the unwinding is let finish.
TEST(Player, CancelsAProgramThatCatchesEverything) {
  Console con;
  int caught = 0;
  bool cleaned = false;
  Player player(con, [&](Console& c) {
    struct Cleanup {
      Console& con;
      bool& cleaned;
      ~Cleanup() {
        con.PutText("bye");  // time passes, a frame may come
        cleaned = true;
      }
    };
    for (int round = 0; round < 3; ++round) {
      try {
        Cleanup cleanup{c, cleaned};
        Delay(c, {.seconds = 10});
      } catch (...) {
        ++caught;
      }
    }
  });
  for (int i = 0; i < 5; ++i) player.StepFrame();
  player.Cancel();
  EXPECT_EQ(player.state(), PlayerState::kCancelled);
  EXPECT_EQ(caught, 3);
  EXPECT_TRUE(cleaned);
}

// A program suspended inside a catch block and an owner stepping it from a catch block of its
// own, or from a destructor while an exception unwinds, each see only their own, switch after
// switch.
TEST(Player, KeepsEachSidesExceptionsApart) {
  struct Case {
    const char* owner;
    std::function<void(const std::function<void()>&)> step_all;
    const char* owner_sees;
  };
  const Case cases[] = {
      {"plain", [](const std::function<void()>& steps) { steps(); }, "none 0"},
      {"in a catch block",
       [](const std::function<void()>& steps) {
         try {
           throw std::runtime_error("owner's");
         } catch (const std::exception&) {
           steps();
         }
       },
       "owner's 0"},
      {"in a destructor while unwinding",
       [](const std::function<void()>& steps) {
         struct StepsOnUnwind {
           const std::function<void()>& steps;
           ~StepsOnUnwind() { steps(); }
         };
         try {
           StepsOnUnwind stepper{steps};
           throw std::runtime_error("owner's");
         } catch (const std::exception&) {
         }
       },
       "none 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    Console con;
    std::vector<std::string> program_saw;
    Player player(con, [&](Console& k) {
      try {
        throw std::runtime_error("program's");
      } catch (const std::exception&) {
        for (int i = 0; i < 3; ++i) {
          Delay(k, {.seconds = 0.1});
          program_saw.push_back(Handling());
        }
      }
      program_saw.push_back(Handling());
    });
    std::vector<std::string> owner_saw;
    c.step_all([&] {
      while (!player.done()) {
        player.StepFrame();
        owner_saw.push_back(Handling());
      }
    });
    EXPECT_EQ(player.state(), PlayerState::kFinished);
    EXPECT_EQ(program_saw, (std::vector<std::string>{"program's 0", "program's 0", "program's 0",
                                                     "none 0"}));
    ASSERT_GT(owner_saw.size(), 20u);
    for (const std::string& seen : owner_saw) EXPECT_EQ(seen, c.owner_sees);
    EXPECT_EQ(Handling(), "none 0");
  }
}

// The owner's side ends a run by an exception the program throws where it stands, as if the
// host had thrown it: at a frame, or at a wait for a key.
TEST(Player, ThrowsTheOwnersExceptionFromWhereTheProgramStands) {
  struct Case {
    const char* what;
    bool key_wait;  // suspended at a wait for a key rather than at a frame
    bool caught;    // the program catches StopRun itself
  };
  for (const Case& c :
       {Case{"a frame, caught", false, true}, Case{"a frame, not caught", false, false},
        Case{"a key wait, caught", true, true}, Case{"a key wait, not caught", true, false}}) {
    SCOPED_TRACE(c.what);
    Console con;
    bool unwound = false;
    std::string caught;
    int64_t thrown_at = -1;
    Player player(con, [&](Console& run) {
      struct Guard {
        bool& unwound;
        ~Guard() { unwound = true; }
      } guard{unwound};
      try {
        if (c.key_wait) {
          run.WaitSeconds(0);
        } else {
          for (;;) Delay(run, {.seconds = 1});
        }
      } catch (const StopRun& stop) {
        thrown_at = run.now();
        if (!c.caught) throw;
        caught = stop.message;
      }
    });
    const PlayerState state = c.key_wait ? player.RunUntilKeyWait() : player.StepFrame();
    ASSERT_EQ(state, c.key_wait ? PlayerState::kWaitingForKey : PlayerState::kRunning);
    const int64_t stood_at = con.now();
    player.Throw(std::make_exception_ptr(StopRun{130, "broken off"}));
    EXPECT_FALSE(unwound);  // nothing happens until the next step
    if (c.caught) {
      EXPECT_EQ(player.StepFrame(), PlayerState::kFinished);
      EXPECT_EQ(caught, "broken off");
    } else {
      EXPECT_THROW(player.StepFrame(), StopRun);
      EXPECT_EQ(player.state(), PlayerState::kFailed);
    }
    EXPECT_EQ(thrown_at, stood_at);
    EXPECT_TRUE(unwound);
    EXPECT_EQ(con.host(), nullptr);
  }
}

// Before the program has run and after it has ended there is nowhere to throw from.
TEST(Player, IgnoresAThrowWhenTheProgramIsNotSuspended) {
  Console con;
  int rounds = 0;
  Player player(con, [&](Console& run) {
    ++rounds;
    Delay(run, {.seconds = 0.05});
  });
  player.Throw(std::make_exception_ptr(StopRun{130, "too early"}));
  player.RunUntil(10);
  EXPECT_EQ(player.state(), PlayerState::kFinished);
  player.Throw(std::make_exception_ptr(StopRun{130, "too late"}));
  EXPECT_EQ(player.StepFrame(), PlayerState::kFinished);
  EXPECT_EQ(rounds, 1);
}

TEST(Player, CannotBeSteppedFromItsOwnProgram) {
  Console con;
  Player* self = nullptr;
  Player player(con, [&](Console&) { self->StepFrame(); });
  self = &player;
  EXPECT_THROW(player.StepFrame(), std::logic_error);
  EXPECT_EQ(player.state(), PlayerState::kFailed);
}

// A player's program may run players of its own, on their own consoles.
TEST(Player, RunsPlayersInsideAPlayer) {
  Console outer_con;
  int inner_frames = 0;
  Player outer(outer_con, [&](Console& c) {
    Console inner_con;
    Player inner(inner_con, [](Console& k) { Delay(k, {.seconds = 0.2}); });
    while (inner.StepFrame() != PlayerState::kFinished) {
      ++inner_frames;
      c.WaitSeconds(1);
    }
  });
  int outer_frames = 0;
  while (outer.StepFrame() != PlayerState::kFinished) ++outer_frames;
  EXPECT_GT(inner_frames, 10);
  EXPECT_GE(outer_frames, inner_frames * 60);  // a second of the outer's for each
}

}  // namespace
}  // namespace kx
