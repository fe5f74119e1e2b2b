// Every routine of the options face with small arguments, as a program for a player: the
// routines that return only on a key get one queued, so each program ends by itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "demo/demo.h"
#include "effects/options.h"

namespace kx::test {

// One routine call packed as a program that can run on whatever console it is handed. The cancel
// test runs the same case again and again on fresh consoles, so a program must set up all it needs
// itself and keep nothing between runs.
struct RoutineCase {
  // Becomes part of a gtest test name, so it must be unique in the list and hold only letters,
  // digits and underscores.
  std::string name;
  std::function<void(Console&)> program;
};

// gtest finds this by argument-dependent lookup, so a failing case prints its name rather than its
// raw bytes.
inline void PrintTo(const RoutineCase& c, std::ostream* out) {
  *out << c.name;
}

// Keep each program short: the cancel test replays it once for each frame it could stop at, so the
// cost grows with the square of the length. A run of 14 frames takes 0 + 1 + ... + 14 = 105 steps.
inline std::vector<RoutineCase> SmallRoutines() {
  return {
      {"CenterPrint", [](Console& c) { CenterPrint(c, {.text = "Hi", .fore = 14, .row = 3}); }},
      {"TeleType",
       [](Console& c) { TeleType(c, {.text = "typed", .row = 2, .column = 3, .pause = 0.02}); }},
      {"ShootLetter",
       [](Console& c) {
         ShootLetter(c, {.direction = Direction::kLeft, .text = "GO", .from_row = 10, .from_column = 70,
                         .to_column = 10, .spacing = 1, .pause = 0.01});
       }},
      {"FillIt", [](Console& c) { FillIt(c, {.random_back = true}); }},
      {"Marquee",
       [](Console& c) {
         // Queued before the call, which returns only on a key; without it a loop that steps until
         // the program finishes would never end.
         c.QueueKeys("x@0.2");
         Marquee(c, {.top = 3, .left = 5, .bottom = 8, .right = 20});
       }},
      {"ColorPrint", [](Console& c) { ColorPrint(c, {.text = "Hue", .row = 4, .column = 9}); }},
      {"BlinkIt",
       [](Console& c) {
         c.QueueKeys("x@0.3");
         BlinkIt(c, {.text = "Blink", .row = 5, .column = 5, .pause = 0.1});
       }},
      {"BigFont",
       [](Console& c) {
         c.SetScreenMode(9);
         BigFont(c, {.text = "K", .fore = 12, .edge = 4, .x = 30, .y = 40});
       }},
      {"TextBox",
       [](Console& c) {
         TextBox(c, {.top = 2, .left = 3, .bottom = 8, .right = 30, .border = Border::kDouble,
                     .shadow_no = 2, .title = "T"});
       }},
      {"BoxShadow",
       [](Console& c) {
         // The inside of the box: rows 2 to 8 are 7, less two edges 5; columns 3 to 30 are 28,
         // less two 26.
         BoxShadow(c, {.top = 2, .left = 3, .bottom = 8, .right = 30, .in_rows = 5,
                       .in_columns = 26});
       }},
      {"BoxText",
       [](Console& c) {
         BoxText(c, {.top = 2, .left = 3, .bottom = 8, .right = 30,
                     .lines = {{0x1E, "first"}, {0x4F, "second"}}});
       }},
      {"SaveAndRestoreTextArea",
       [](Console& c) {
         SaveTextArea(c, {.slot = 2, .top = 3, .left = 4, .bottom = 8, .right = 30});
         c.ClearScreen();
         RestoreTextArea(c, {.slot = 2});
       }},
      {"ScrollTextWindow",
       [](Console& c) {
         // Esc comes last because it ends the routine.
         c.QueueKeys("Down@0.1 Down@0.1 Esc@0.1");
         ScrollTextWindow(c, {.lines = {"one", "two", "three"}, .top = 4, .left = 4,
                              .bottom = 5, .right = 30});
       }},
      {"OpenWindow",
       [](Console& c) {
         OpenWindow(c, {.direction = Direction::kDown, .top = 2, .left = 2, .bottom = 8, .right = 30,
                        .pause = 0.02});
       }},
      {"ScrollClear", [](Console& c) { ScrollClear(c, {.direction = Clearing::kOut}); }},
      {"SplitClear", [](Console& c) { SplitClear(c, {.top = 2, .bottom = 8, .pause = 0.01}); }},
      {"FadeOut",
       [](Console& c) {
         c.SetScreenMode(9);
         // Gives the fade something drawn to work on.
         c.FillBox(10, 10, 100, 60, 14);
         FadeOut(c, {.pause = 0.01});
       }},
      {"SlideClear", [](Console& c) { SlideClear(c, {.direction = Direction::kRight, .top = 3, .bottom = 6}); }},
      {"MoveText",
       [](Console& c) {
         MoveText(c, {.direction = Direction::kUp, .top = 5, .left = 3, .bottom = 9, .right = 30,
                      .pause = 0.01});
       }},
      {"ScrollMessage",
       [](Console& c) {
         c.QueueKeys("x@0.3");
         ScrollMessage(c, {.message = "News", .width = 20, .pause = 0.02});
       }},
      {"ScrollCredits", [](Console& c) { ScrollCredits(c, {.pause = 0.01}); }},
      {"Delay", [](Console& c) { Delay(c, {.seconds = 0.2}); }},
  };
}

// The demonstration's autoplay keys, all scenes in one script.
inline std::string AutoplayKeys() {
  std::string keys;
  // The space keeps one scene's last key apart from the next scene's first; the one left at the
  // end separates nothing.
  for (const std::string& scene : AutoplayScript()) keys += scene + " ";
  return keys;
}

}  // namespace kx::test
