// The line a headless recording keeps up to date on a terminal's standard error: the scene,
// the emulated time, the speed against real time and an estimate of the time left.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace kx {

class ProgressLine {
 public:
  // Draws only when the stream is a terminal.
  explicit ProgressLine(std::FILE* stream);
  ~ProgressLine();  // clears the line

  // scene 1 to 19 (0 outside the scenes) and its name, seconds spent in it and in all.
  // Redraws at most ten times a second of real time.
  void Update(int scene, const std::string& name, double scene_seconds, double seconds);
  // The text of the line.
  static std::string Text(int scene, const std::string& name, double seconds, double speed,
                          double left_seconds);
  // Emulated seconds the autoplay walk still needs from a moment of a scene.
  static double RemainingSeconds(int scene, double scene_seconds);

 private:
  using Clock = std::chrono::steady_clock;
  std::FILE* stream_;
  bool shown_ = false;
  bool active_;
  Clock::time_point start_;
  Clock::time_point last_;
};

}  // namespace kx
