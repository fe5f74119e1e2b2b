#include "fx/player.h"

#include <filesystem>
#include <fstream>

#include "console/cp437.h"
#include "console/shown_text.h"
#include "display/png.h"
#include "display/render.h"
#include "effects/effects.h"

namespace kx::fx {

namespace {

constexpr float kPollPause = 0.05f;
constexpr double kBetweenRounds = 1.5;

// Waits until a key comes or, when seconds is given, that long. True when a key came.
bool WaitForKeyOrTime(Console& con, std::optional<double> seconds) {
  const double end = con.seconds() + seconds.value_or(0);
  while (!seconds || con.seconds() < end) {
    if (!con.PollKey().empty()) return true;
    float pause = kPollPause;
    Delay(con, pause);
  }
  return false;
}

// The text screen as the console holds it, whatever the mode.
std::string ScreenText(Console& con) {
  std::string text;
  for (int16_t row = 1; row <= con.ScreenRows(); ++row) {
    std::string line;
    for (int16_t column = 1; column <= con.ScreenColumns(); ++column) {
      AppendUtf8(line, Cp437ToUnicode(static_cast<uint8_t>(con.ScreenCharAt(row, column))));
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

}  // namespace

// Lets emulated time reach the next frame, so that a view shows the final screen before
// it is closed.
void ShowOneFrame(Console& con) {
  const int64_t frame = con.frame_count();
  while (con.frame_count() == frame) {
    float pause = 1.0f / 70;
    Delay(con, pause);
  }
}

void PlayEffect(Console& con, const Options& options, HoldDefault hold_default) {
  const Effect& effect = *options.effect;
  if (!options.loop) {
    effect.play(con, options.stage);
    // The key that ended an effect that runs until a key ends the run too.
    const bool keyed = effect.watch_polls(options.stage) > 0;
    const std::optional<double> hold =
        options.hold ? options.hold : keyed ? std::optional<double>(0.0) : hold_default.seconds;
    if (!hold || *hold > 0) {
      WaitForKeyOrTime(con, hold);
    } else {
      ShowOneFrame(con);
    }
    return;
  }
  for (;;) {
    effect.play(con, options.stage);
    if (effect.watch_polls(options.stage) > 0) return;
    if (!con.PollKey().empty()) return;
    if (WaitForKeyOrTime(con, options.hold.value_or(kBetweenRounds))) return;
  }
}

bool WriteFinalDump(Console& con, const std::string& dir, std::string* error) {
  std::error_code code;
  std::filesystem::create_directories(dir, code);
  if (code) {
    *error = "cannot create the dump folder " + ShownText(dir) + ": " + code.message();
    return false;
  }
  Picture picture;
  RenderScreen(con, true, picture);
  constexpr int kWidth = 1280, kHeight = 960;  // the monitor's 4:3, as the demo's dumps show it
  if (!WritePng(dir + "/final.png", ShapeForDisplay(picture, kWidth, kHeight), error)) {
    return false;
  }
  std::ofstream out(dir + "/final.txt", std::ios::binary);
  out << ScreenText(con);
  if (!out.flush()) {
    *error = "cannot write " + ShownText(dir + "/final.txt");
    return false;
  }
  return true;
}

}  // namespace kx::fx
