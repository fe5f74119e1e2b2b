// The PC speaker as a host hears it: turns the machine's tone log into audio samples, one
// emulated time span at a time, so a host can play exactly the sound of each frame it shows.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "../console/console.h"

namespace kx {

// The speaker's sound, band-limited and gentle: a square wave at the pitch the timer makes
// (1193180 / divisor), only with the harmonics a small speaker gives back, short ramps at
// every tone edge and a one-pole low-pass. Sample n sounds at emulated time
// n * kUnitsPerSecond / sample_rate.
class SpeakerSynth {
 public:
  static constexpr double kLevel = 0.22;             // square amplitude: peaks near -12 dBFS
  static constexpr double kTopHarmonicHz = 16000.0;  // nothing above this is produced
  static constexpr double kRolloffHz = 11000.0;      // harmonics fade out from here up
  static constexpr double kLowPassHz = 7000.0;       // the small speaker's cone
  static constexpr double kRampSeconds = 0.001;      // fade at both edges of every tone

  explicit SpeakerSynth(int sample_rate);

  int sample_rate() const { return rate_; }
  // The emulated moment up to which samples have been produced (or skipped).
  int64_t position() const;
  // How many samples exist up to an emulated moment.
  int64_t SamplesUntil(int64_t units) const;

  // Appends the samples from position() up to `until` (emulated units). tones is the
  // machine's tone log and dropped the number of tones trimmed from its front.
  void Render(const std::deque<Tone>& tones, int64_t dropped, int64_t until,
              std::vector<float>& out);
  // Moves the position to `until` without producing sound (unseen scenes, a frozen machine).
  void Skip(int64_t until);

  // The pitch the PC timer makes for a requested frequency.
  static double TimerFrequency(int32_t frequency);

 private:
  // The odd harmonics' amplitudes of one pitch, worked out once per tone.
  struct Voice {
    int32_t frequency = -1;
    double pitch = 0;
    std::vector<double> amplitudes;
  };
  void Tune(int32_t frequency);
  double Wave(double seconds) const;
  double Envelope(const Tone& tone, double seconds) const;
  const Tone* ToneAt(const std::deque<Tone>& tones, int64_t dropped, double units);

  int rate_;
  double top_hz_;
  Voice voice_;
  double low_pass_;  // one-pole coefficient
  double filtered_ = 0;
  int64_t next_sample_ = 0;
  int64_t next_tone_ = 0;  // absolute index of the first tone that may still sound
};

}  // namespace kx
