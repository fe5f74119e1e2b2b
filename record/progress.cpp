/*
 * Keeps one status line on a terminal, redrawn in place and erased on destruction. Update measures
 * the speed as emulated seconds over real seconds since construction, and uses it to turn the
 * emulated time still ahead into real time. When the stream is not a terminal, nothing is written.
 */
#include "record/progress.h"

#include <unistd.h>

#include <algorithm>
#include <array>

namespace kx {

namespace {

// About how long each scene of the autoplay walk lasts in emulated seconds; the end
// sequence follows the last.
constexpr std::array<double, 19> kSceneSeconds = {9.1,  14.9, 3.6,  7.0,  9.5,  21.1, 3.5,
                                                  34.5, 6.3,  13.4, 4.1,  12.4, 10.0, 38.0,
                                                  7.4,  4.8,  3.0,  59.4, 12.6};
constexpr double kEndSeconds = 0.9;

std::string MinutesSeconds(double seconds) {
  const int whole = static_cast<int>(std::max(0.0, seconds));
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

}  // namespace

ProgressLine::ProgressLine(std::FILE* stream)
    : stream_(stream), active_(::isatty(::fileno(stream)) == 1), start_(Clock::now()) {}

ProgressLine::~ProgressLine() {
  if (!shown_) return;
  std::fputs("\r\x1b[K", stream_);
  std::fflush(stream_);
}

double ProgressLine::RemainingSeconds(int scene, double scene_seconds) {
  if (scene < 1 || scene > 19) return scene == 0 ? 0 : kEndSeconds;
  // A scene that runs past its listed length counts as 0 left, not less. At 50 s into scene 18 the
  // result is 9.4 + 12.6 + 0.9 = 22.9.
  double left = std::max(0.0, kSceneSeconds[static_cast<std::size_t>(scene - 1)] - scene_seconds);
  for (int later = scene + 1; later <= 19; ++later) {
    left += kSceneSeconds[static_cast<std::size_t>(later - 1)];
  }
  return left + kEndSeconds;
}

std::string ProgressLine::Text(int scene, const std::string& name, double seconds, double speed,
                               double left_seconds) {
  char text[160];
  std::snprintf(text, sizeof text,
                "recording: scene %d/19 %s, %s emulated, %.0fx real time, about %s left", scene,
                name.c_str(), MinutesSeconds(seconds).c_str(), speed,
                MinutesSeconds(left_seconds).c_str());
  return text;
}

void ProgressLine::Update(int scene, const std::string& name, double scene_seconds,
                          double seconds) {
  if (!active_) return;
  const Clock::time_point now = Clock::now();
  // Redraws at most ten times a second, though the first call always draws.
  if (shown_ && now - last_ < std::chrono::milliseconds(100)) return;
  last_ = now;
  shown_ = true;
  const double real = std::chrono::duration<double>(now - start_).count();
  const double speed = real > 0 ? seconds / real : 0;
  // With 60 emulated seconds left at 20 times real time, the line says 0:03.
  const double left = speed > 0 ? RemainingSeconds(scene, scene_seconds) / speed : 0;
  // Erasing to the end of the line removes the tail of a longer text drawn before.
  std::fprintf(stream_, "\r%s\x1b[K", Text(scene, name, seconds, speed, left).c_str());
  std::fflush(stream_);
}

}  // namespace kx
