/*
 * Turns a log of tones into mono float samples, summing the odd harmonics of a square wave for
 * whichever tone covers each sample. Render walks forward one sample at a time: ToneAt finds the
 * tone, Tune prepares its harmonics, Wave and Envelope shape it, and a low-pass smooths the
 * result. The sample position, tone index and filter value carry over between calls, so successive
 * spans join up and time never runs backwards.
 */
#include "sound/speaker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kx {

namespace {

constexpr double kTimerHz = 1193180.0;

// A raised-cosine step from 0 to 1 as x goes from 0 to 1.
double SmoothStep(double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

}  // namespace

SpeakerSynth::SpeakerSynth(int sample_rate)
    : rate_(std::max(sample_rate, 1000)),
      top_hz_(std::min(kTopHarmonicHz, 0.45 * rate_)),
      low_pass_(1.0 - std::exp(-2.0 * std::numbers::pi * kLowPassHz / rate_)) {}

double SpeakerSynth::TimerFrequency(int32_t frequency) {
  if (frequency <= 0) return 0;
  // The divisor is a whole number, so the pitch is slightly off the request: 440 gives 2711 and
  // about 440.13 Hz. The floor of 1 avoids dividing by zero for requests above the timer's clock.
  const double divisor = std::max(1.0, std::floor(kTimerHz / frequency));
  return kTimerHz / divisor;
}

int64_t SpeakerSynth::position() const {
  return next_sample_ * kUnitsPerSecond / rate_;
}

int64_t SpeakerSynth::SamplesUntil(int64_t units) const {
  if (units <= 0) return 0;
  // Rounds up, so a sample falling exactly on `units` is left to the next span and none is made
  // twice.
  return (units * rate_ + kUnitsPerSecond - 1) / kUnitsPerSecond;
}

void SpeakerSynth::Skip(int64_t until) {
  next_sample_ = std::max(next_sample_, SamplesUntil(until));
}

// Odd harmonics at 4 / (pi k) of the level, the top ones faded out so nothing lands near or
// beyond the Nyquist limit: that is what keeps the ultrasonic clicks silent.
void SpeakerSynth::Tune(int32_t frequency) {
  if (voice_.frequency == frequency) return;
  voice_.frequency = frequency;
  voice_.pitch = TimerFrequency(frequency);
  voice_.amplitudes.clear();
  // Staying below top_hz_ at low sample rates keeps the fade's divisor above zero.
  const double rolloff = std::min(kRolloffHz, 0.7 * top_hz_);
  for (int k = 1; voice_.pitch > 0 && k * voice_.pitch < top_hz_; k += 2) {
    const double hz = k * voice_.pitch;
    const double fade = 1.0 - SmoothStep((hz - rolloff) / (top_hz_ - rolloff));
    voice_.amplitudes.push_back(kLevel * 4.0 / (std::numbers::pi * k) * fade);
  }
}

// sin(k x) for the odd k by the recurrence s(k + 2) = 2 cos(2x) s(k) - s(k - 2).
double SpeakerSynth::Wave(double seconds) const {
  const double x = 2.0 * std::numbers::pi * std::fmod(voice_.pitch * seconds, 1.0);
  const double twice_cos = 2.0 * std::cos(2.0 * x);
  // The recurrence starts from s(-1) = -sin(x) and s(1) = sin(x).
  double previous = -std::sin(x);
  double current = -previous;
  double sum = 0;
  for (const double amplitude : voice_.amplitudes) {
    sum += amplitude * current;
    const double next = twice_cos * current - previous;
    previous = current;
    current = next;
  }
  return sum;
}

double SpeakerSynth::Envelope(const Tone& tone, double seconds) const {
  const double length = static_cast<double>(tone.end - tone.start) / kUnitsPerSecond;
  // A tone shorter than both ramps splits its length between them: 1 ms gets two of 0.5 ms.
  const double ramp = std::min(kRampSeconds, length / 2);
  if (ramp <= 0) return 0;
  return SmoothStep(seconds / ramp) * SmoothStep((length - seconds) / ramp);
}

// Tones lie in the log in time order, so the search only ever moves forward.
const Tone* SpeakerSynth::ToneAt(const std::deque<Tone>& tones, int64_t dropped, double units) {
  // The index counts from the log's beginning, so it stays valid as tones are trimmed from the
  // front.
  next_tone_ = std::max(next_tone_, dropped);
  const auto size = static_cast<int64_t>(tones.size());
  while (next_tone_ - dropped < size &&
         static_cast<double>(tones[static_cast<std::size_t>(next_tone_ - dropped)].end) <= units) {
    ++next_tone_;
  }
  if (next_tone_ - dropped >= size) {
    next_tone_ = dropped + size;
    return nullptr;
  }
  const Tone& tone = tones[static_cast<std::size_t>(next_tone_ - dropped)];
  if (static_cast<double>(tone.start) > units || tone.frequency == 0) return nullptr;
  return &tone;
}

void SpeakerSynth::Render(const std::deque<Tone>& tones, int64_t dropped, int64_t until,
                          std::vector<float>& out) {
  const int64_t end = SamplesUntil(until);
  out.reserve(out.size() + static_cast<std::size_t>(std::max<int64_t>(0, end - next_sample_)));
  for (; next_sample_ < end; ++next_sample_) {
    const double units = static_cast<double>(next_sample_) * kUnitsPerSecond / rate_;
    double value = 0;
    if (const Tone* tone = ToneAt(tones, dropped, units)) {
      Tune(tone->frequency);
      const double since = (units - static_cast<double>(tone->start)) / kUnitsPerSecond;
      value = Wave(since) * Envelope(*tone, since);
    }
    // Runs through silence too, letting the last tone's tail decay instead of being cut off.
    filtered_ += low_pass_ * (value - filtered_);
    out.push_back(static_cast<float>(filtered_));
  }
}

}  // namespace kx
