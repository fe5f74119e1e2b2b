/*
 * Checks the speaker's synthesis on the samples themselves, with no sound device. Apart from the
 * divisor arithmetic, the tests play tones on a console, let emulated time pass, then have a
 * SpeakerSynth render the console's tone log and measure pitch, length, loudness or band energy in
 * the result. Rendering stops at con.now(), so the waits have to come before it and to outlast
 * whatever is to be heard whole.
 */
#include "sound/speaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kx {
namespace {

constexpr int kRate = 48000;

// Counts on kRate, so samples rendered at another rate would come out with wrong times.
double Seconds(int64_t samples) {
  return static_cast<double>(samples) / kRate;
}

// Renders a machine's whole tone log up to its present moment.
std::vector<float> RenderAll(const Console& con, int rate = kRate) {
  // A new synth starts at time zero, so sample i lies i / rate seconds into the machine's time,
  // silence included.
  SpeakerSynth synth(rate);
  std::vector<float> out;
  synth.Render(con.tones(), con.tones_dropped(), con.now(), out);
  return out;
}

// The first and last sample louder than the threshold.
std::pair<int64_t, int64_t> Audible(const std::vector<float>& samples, float threshold = 0.01f) {
  // Both stay -1 when nothing is louder, which is how a silent stretch is told. Quiet samples
  // between the two are not looked at.
  int64_t first = -1, last = -1;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::fabs(samples[i]) <= threshold) continue;
    if (first < 0) first = static_cast<int64_t>(i);
    last = static_cast<int64_t>(i);
  }
  return {first, last};
}

// One crossing per period of a tone. A run of zeros counts none, as the sample before must be
// below zero.
int UpwardZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
  return crossings;
}

// Energy of the band [low, high] Hz relative to a full-scale sine, in dB.
double BandEnergyDb(const std::vector<float>& s, double low, double high) {
  const double n = static_cast<double>(s.size());
  const double step = kRate / n;
  double energy = 0;
  // Steps by whole bins, so that each sine fits the span a whole number of times: 4800 samples
  // give steps of 10 Hz. The samples must not be empty.
  for (double hz = std::ceil(low / step) * step; hz <= high; hz += step) {
    double re = 0, im = 0;
    const double w = 2 * std::numbers::pi * hz / kRate;
    for (std::size_t i = 0; i < s.size(); ++i) {
      re += s[i] * std::cos(w * static_cast<double>(i));
      im += s[i] * std::sin(w * static_cast<double>(i));
    }
    energy += 2 * (re * re + im * im) / (n * n);  // the power of this bin's sine
  }
  // A full-scale sine has a mean power of 0.5 and reads 0 dB; an amplitude of 0.1 reads -20 dB.
  // The floor keeps the logarithm finite for pure silence.
  return 10 * std::log10(std::max(energy, 1e-30) / 0.5);
}

Console QuietMachine() {
  return Console(ConsoleOptions{});
}

TEST(SpeakerSynth, ToneHasItsPitchAndLength) {
  struct Case {
    int32_t frequency;
    float ticks;
  };
  for (const Case c : {Case{440, 9.1f}, Case{1000, 18.2f}, Case{150, 5.0f}, Case{3000, 1.0f}}) {
    Console con = QuietMachine();
    con.PlayTone(c.frequency, c.ticks);
    con.WaitSeconds(2);
    const auto samples = RenderAll(con);
    const auto [first, last] = Audible(samples);
    ASSERT_GE(first, 0) << c.frequency;
    const double length = c.ticks / 18.2;
    EXPECT_NEAR(Seconds(last - first), length, 0.003) << c.frequency;

    // Leaves 10 ms off either end, so the tone's edges do not disturb the count.
    const auto begin = static_cast<std::size_t>(first + kRate / 100);
    const auto end = static_cast<std::size_t>(last - kRate / 100);
    const double seconds = Seconds(static_cast<int64_t>(end - begin));
    const double measured = UpwardZeroCrossings(samples, begin, end) / seconds;
    // The count may be out by about one crossing, which weighs more in a short span: one tick is
    // 0.055 s, less 0.02 s trimmed, so 1.5 / 0.035 + 1 allows about 44 Hz.
    EXPECT_NEAR(measured, SpeakerSynth::TimerFrequency(c.frequency), 1.5 / seconds + 1)
        << c.frequency;
  }
}

TEST(SpeakerSynth, PitchFollowsTheTimerDivisor) {
  // The divisor is a whole number: 1193180 / 1000 is 1193.18, taken as 1193, which sounds at about
  // 1000.15 Hz.
  EXPECT_NEAR(SpeakerSynth::TimerFrequency(1000), 1193180.0 / 1193, 1e-9);
  EXPECT_NEAR(SpeakerSynth::TimerFrequency(32767), 1193180.0 / 36, 1e-9);
  EXPECT_EQ(SpeakerSynth::TimerFrequency(0), 0);
}

TEST(SpeakerSynth, QueuedTonesSoundAtTheirEmulatedTimes) {
  Console con = QuietMachine();
  con.WaitSeconds(1);  // 18 ticks of silence first
  const double before = con.seconds();
  con.PlayTone(500, 9.1f);  // 0.5 s
  con.PlayTone(0, 9.1f);    // a rest of 0.5 s
  con.PlayTone(2000, 9.1f);
  con.WaitSeconds(3);
  const double start = static_cast<double>(con.tones().front().start) / kUnitsPerSecond;
  EXPECT_NEAR(start, before, 0.001) << "a tone starts when it is played";
  const auto samples = RenderAll(con);
  ASSERT_EQ(static_cast<int64_t>(samples.size()), SpeakerSynth(kRate).SamplesUntil(con.now()));

  const auto [first, last] = Audible(samples);
  EXPECT_NEAR(Seconds(first), start, 0.002);
  // Tone, rest and tone follow one another at 0.5 s each, though all three were played at the same
  // moment.
  EXPECT_NEAR(Seconds(last), start + 1.5, 0.002);
  // Looks 5 ms inside the rest at both ends, clear of the neighbouring tones' edges.
  const auto rest =
      Audible(std::vector<float>(samples.begin() + static_cast<long>((start + 0.505) * kRate),
                                 samples.begin() + static_cast<long>((start + 0.995) * kRate)));
  EXPECT_EQ(rest.first, -1) << "the rest is silent";
}

TEST(SpeakerSynth, FrameByFrameEqualsOneSpan) {
  Console con = QuietMachine();
  con.PlayTone(700, 3.0f);
  con.PlayTone(1300, 2.0f);
  con.WaitSeconds(1);
  const auto whole = RenderAll(con);

  SpeakerSynth synth(kRate);
  std::vector<float> framed;
  // Runs to the first frame boundary at or past the present, with the last target cut back to it:
  // 2.5 frames are rendered up to 1, 2 and 2.5. Samples must match exactly, so no state may be
  // lost between calls.
  for (int64_t t = kUnitsPerFrame; t < con.now() + kUnitsPerFrame; t += kUnitsPerFrame) {
    synth.Render(con.tones(), con.tones_dropped(), std::min(t, con.now()), framed);
    EXPECT_EQ(synth.position() / kUnitsPerFrame, std::min(t, con.now()) / kUnitsPerFrame);
  }
  ASSERT_EQ(framed.size(), whole.size());
  for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(framed[i], whole[i]) << i;
}

// The bounds of -16 and -10 dB are amplitudes of about 0.16 and 0.32.
TEST(SpeakerSynth, PeaksNearMinusTwelveDecibels) {
  for (const int32_t frequency : {37, 100, 440, 1000, 3000, 6000}) {
    Console con = QuietMachine();
    con.PlayTone(frequency, 18.2f);
    con.WaitSeconds(2);
    float peak = 0;
    for (const float s : RenderAll(con)) peak = std::max(peak, std::fabs(s));
    const double db = 20 * std::log10(peak);
    EXPECT_GT(db, -16) << frequency;
    EXPECT_LT(db, -10) << frequency;
  }
}

TEST(SpeakerSynth, UltrasonicTonesAreSilentInTheAudibleBand) {
  struct Case {
    int32_t frequency;
    bool audible;
  };
  // 32500 Hz is above half the sample rate, so plain sampling would fold it back to 15 or 16 kHz,
  // inside the band measured.
  for (const Case c : {Case{32500, false}, Case{20000, false}, Case{1000, true}}) {
    Console con = QuietMachine();
    con.PlayTone(c.frequency, 1.82f);  // 0.1 s
    con.WaitSeconds(1);
    const auto samples = RenderAll(con);
    // The tone starts at time zero, so the first 4800 samples are just its 0.1 s.
    const double db =
        BandEnergyDb(std::vector<float>(samples.begin(), samples.begin() + 4800), 20, 16000);
    if (c.audible) {
      EXPECT_GT(db, -20) << c.frequency;
    } else {
      EXPECT_LT(db, -60) << c.frequency;
    }
  }
}

// The loudest sample within a span of seconds.
float PeakIn(const std::vector<float>& s, double from, double to) {
  float peak = 0;
  for (auto i = static_cast<std::size_t>(from * kRate); i < static_cast<std::size_t>(to * kRate);
       ++i) {
    peak = std::max(peak, std::fabs(s[i]));
  }
  return peak;
}

TEST(SpeakerSynth, ToneEdgesAreRamped) {
  Console con = QuietMachine();
  con.WaitSeconds(1);
  con.PlayTone(1000, 9.1f);
  con.PlayTone(2000, 9.1f);
  con.WaitSeconds(2);
  const double start = static_cast<double>(con.tones().front().start) / kUnitsPerSecond;
  const auto samples = RenderAll(con);
  // In seconds, about ten samples to either side of an edge. Adjoining tones must dip between them
  // too.
  const double edge = 0.0002;
  const double level = SpeakerSynth::kLevel;
  EXPECT_LT(PeakIn(samples, start - edge, start + edge), 0.2 * level) << "start";
  EXPECT_LT(PeakIn(samples, start + 0.5 - edge, start + 0.5 + edge), 0.2 * level) << "between";
  EXPECT_LT(PeakIn(samples, start + 1.0 - edge, start + 1.0 + edge), 0.2 * level) << "end";
  EXPECT_GT(PeakIn(samples, start + 0.002, start + 0.004), 0.9 * level) << "full level at once";
}

TEST(SpeakerSynth, SilencedToneStopsAndSkipMakesNoSound) {
  Console con = QuietMachine();
  // Lasts about 5.5 s, longer than both waits, so only the cut can end it sooner.
  con.PlayTone(800, 100.0f);
  con.WaitSeconds(1);
  const double cut = con.seconds();
  // A zero length cuts the sounding tone at once, where a rest with a length waits its turn.
  con.PlayTone(0, 0.0f);
  con.WaitSeconds(1);
  const auto samples = RenderAll(con);
  EXPECT_NEAR(Seconds(Audible(samples).second), cut, 0.002);

  SpeakerSynth synth(kRate);
  synth.Skip(con.now());
  std::vector<float> out;
  synth.Render(con.tones(), con.tones_dropped(), con.now(), out);
  EXPECT_TRUE(out.empty());
  EXPECT_NEAR(static_cast<double>(synth.position()), static_cast<double>(con.now()), 40);
}

}  // namespace
}  // namespace kx
