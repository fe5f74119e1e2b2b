// Holds back what a view would show until the sound of the same moment is heard. The speaker
// queues each frame's sound a little ahead of its device, and the device holds some more, so
// the sound of a frame is heard a few frames after the frame is drawn; a view keeps what it
// drew (the pixels that changed, the bytes for the terminal) and shows it when the sound
// comes, and picture and sound go together.
//
// The loop wakes about once a frame, so a frame due within half a frame of a wake is shown
// at that wake: no picture is more than half a frame off its sound, and holding costs no
// wake of its own while frames come.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <utility>

namespace kx {

template <typename Frame>
class PictureHold {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::microseconds kSlack{7'000};

  bool empty() const { return held_.empty(); }

  // Keeps frame until due, behind those held before. A frame due sooner than those before
  // it (the sound was cut short, or paused) brings them forward with it: frames are shown in
  // the order they were drawn.
  void Hold(Frame frame, Clock::time_point due) {
    for (auto it = held_.rbegin(); it != held_.rend() && it->due > due; ++it) it->due = due;
    held_.push_back({std::move(frame), due});
  }

  // The frame held last, for what is to be shown with it; null when none is held.
  Frame* newest() { return held_.empty() ? nullptr : &held_.back().frame; }

  // Hands show each frame due by now (give or take the slack), in order.
  template <typename Show>
  void ShowDue(Clock::time_point now, Show&& show) {
    while (!held_.empty() && held_.front().due <= now + kSlack) {
      show(std::move(held_.front().frame));
      held_.pop_front();
    }
  }

  template <typename Show>
  void ShowAll(Show&& show) {
    while (!held_.empty()) {
      show(std::move(held_.front().frame));
      held_.pop_front();
    }
  }

  // Where a wait that would last until `end` has to stop short to show a held frame in
  // time: nullopt when the next frame can wait for the wake at `end`.
  std::optional<Clock::time_point> WakeBefore(Clock::time_point end) const {
    if (held_.empty() || held_.front().due + kSlack >= end) return std::nullopt;
    return held_.front().due;
  }

 private:
  struct Held {
    Frame frame;
    Clock::time_point due;
  };
  std::deque<Held> held_;
};

}  // namespace kx
