// The SDL example under a virtual X server of its own: the routine stepped by the program's
// loop shows in its window, drawn by its renderer, as the machine's own picture of it.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "display/png.h"
#include "display/render.h"
#include "effects/effects.h"
#include "effects/options.h"
#include "player/player.h"
#include "support/process.h"

namespace kx {
namespace {

using test::ReadFile;
using test::TempDir;

// The example's routine up to its key wait, as the display renders it shaped for a window.
Picture Expected(int width, int height) {
  Console con;
  Player player(con, [](Console& c) {
    ShootLetter(c, {.direction = Direction::kUp,
                    .text = "KELVORANTIX",
                    .fore = 14,
                    .from_row = 23,
                    .to_row = 10,
                    .from_column = 30,
                    .spacing = 1,
                    .pause = 0});
    CenterPrint(c, {.text = "press any key", .fore = 7, .row = 20});
    c.WaitSeconds(0);
  });
  player.RunUntilKeyWait();
  Picture picture;
  RenderScreen(con, true, picture);
  return ShapeForDisplay(picture, width, height);
}

// Runs the example on an X server that picks a free display itself and says which once it
// serves it; the script waits for that (bounded) and ends the server with the example.
test::ProcessResult RunOnXvfb(const TempDir& dir, const std::string& shown) {
  const std::string script =
      "Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 800x600x24 3>" + dir / "display" +
      " 2>" + dir / "xvfb.log" +
      " & xvfb=$!; trap 'kill $xvfb' EXIT; "
      "until [ -s " + dir / "display" + " ] || ! kill -0 $xvfb 2>/dev/null; do sleep 0.05; done; "
      "[ -s " + dir / "display" + " ] || { cat " + dir / "xvfb.log" + " >&2; exit 99; }; "
      "DISPLAY=:$(head -n 1 " + dir / "display" + ") SDL_VIDEODRIVER=x11 "
      "ASAN_OPTIONS=detect_leaks=0 " + test::ShellQuote(KX_ROUTINE_IN_SDL) + " " +
      test::ShellQuote(shown);
  return test::RunProgram("sh", {"-c", script}, 90);
}

TEST(RoutineInSdl, ShowsTheRoutineInItsOwnWindowAndRenderer) {
  if (std::system("command -v Xvfb >/dev/null") != 0) GTEST_SKIP() << "Xvfb is not installed";
  const TempDir dir("routine-in-sdl");
  const std::string shown_path = dir / "shown.png";
  const test::ProcessResult run = RunOnXvfb(dir, shown_path);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  Picture shown;
  std::string error;
  ASSERT_TRUE(ReadPng(shown_path, shown, &error)) << error;
  ASSERT_EQ(shown.width, 640);
  ASSERT_EQ(shown.height, 480);
  const Picture expected = Expected(shown.width, shown.height);
  int differing = 0;
  for (std::size_t i = 0; i < shown.rgb.size(); i += 3) {
    differing += shown.rgb[i] != expected.rgb[i] || shown.rgb[i + 1] != expected.rgb[i + 1] ||
                 shown.rgb[i + 2] != expected.rgb[i + 2];
  }
  EXPECT_EQ(differing, 0);
}

TEST(RoutineInSdl, RefusesMoreThanOneArgumentInOneLine) {
  const test::ProcessResult run = test::RunProgram(KX_ROUTINE_IN_SDL, {"a.png", "b.png"}, 30);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "usage: routine_in_sdl [shown.png]\n");
}

}  // namespace
}  // namespace kx
