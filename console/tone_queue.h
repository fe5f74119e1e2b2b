// The speaker's tones: every tone played, in the order they sound, the last of them still to
// come. Hosts read the log to play the sound; the console waits on it when the queue is full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace kx {

// One tone of the speaker, in emulated time units. Frequency 0 is a rest.
struct Tone {
  int32_t frequency = 0;
  int64_t start = 0;
  int64_t end = 0;
};

class ToneQueue {
 public:
  // The log keeps this many tones; older ones are dropped and counted.
  static constexpr std::size_t kLogLimit = 100'000;

  const std::deque<Tone>& tones() const { return tones_; }
  int64_t dropped() const { return dropped_; }
  // Tones not yet ended at now: the sounding one and those waiting after it.
  int Queued(int64_t now) const;
  // When the first of the queued tones ends. Only with a tone queued.
  int64_t FirstQueuedEnd(int64_t now) const;
  // A tone of length units that starts when the last queued one ends, or now.
  void Queue(int32_t frequency, int64_t length, int64_t now);
  // Silence at once: the sounding tone is cut at now and the waiting ones are forgotten.
  void Silence(int64_t now);

 private:
  std::deque<Tone> tones_;
  int64_t dropped_ = 0;
};

}  // namespace kx
