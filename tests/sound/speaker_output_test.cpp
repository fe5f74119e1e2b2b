// The speaker on a real SDL audio device: SDL's dummy driver takes queued sound like a
// sound card would, and a driver that does not exist stands for a machine without one.
#include "sound/speaker_output.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kx {
namespace {

constexpr int kOutputRate = SpeakerOutput::kSampleRate;
const int64_t kLeadSamples = static_cast<int64_t>(SpeakerOutput::kLead * kOutputRate);

// Calls back at every display frame, as a host does.
class FrameHost : public Host {
 public:
  explicit FrameHost(std::function<void(Console&)> on_frame) : on_frame_(std::move(on_frame)) {}
  void OnFrame(Console& con) override { on_frame_(con); }

 private:
  std::function<void(Console&)> on_frame_;
};

int64_t SamplesUntil(int64_t units) {
  return SpeakerSynth(kOutputRate).SamplesUntil(units);
}

// The device's own thread drains the queue as a sound card would; holding its lock stops
// that, so what is queued stays there to be counted.
class DeviceHeld {
 public:
  explicit DeviceHeld(uint32_t device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceHeld() { SDL_UnlockAudioDevice(device_); }
  DeviceHeld(const DeviceHeld&) = delete;
  DeviceHeld& operator=(const DeviceHeld&) = delete;

 private:
  uint32_t device_;
};

class SpeakerOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER")) saved_driver_ = driver;
    UseDriver("dummy");
  }
  void TearDown() override {
    if (saved_driver_) {
      ::setenv("SDL_AUDIODRIVER", saved_driver_->c_str(), 1);
    } else {
      ::unsetenv("SDL_AUDIODRIVER");
    }
  }
  static void UseDriver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }

  // Runs the machine for a span of seconds with a tone sounding, calling back every frame.
  void RunWithTone(int seconds, const std::function<void(Console&)>& on_frame) {
    FrameHost host(on_frame);
    con_.SetHost(&host);
    con_.PlayTone(440, 18.2f * static_cast<float>(seconds));
    con_.WaitSeconds(seconds);
    con_.SetHost(nullptr);
  }

  Console con_;

 private:
  std::optional<std::string> saved_driver_;
};

TEST_F(SpeakerOutputTest, OpensTheDummyDeviceAndPlays) {
  SpeakerOutput out;
  ASSERT_TRUE(out.Open()) << out.error();
  EXPECT_TRUE(out.is_open());
  EXPECT_TRUE(out.error().empty());
  ASSERT_NE(out.device(), 0u);
  EXPECT_EQ(SDL_GetAudioDeviceStatus(out.device()), SDL_AUDIO_PLAYING);
  EXPECT_FALSE(out.paused());
  EXPECT_EQ(out.samples_queued(), 0);
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  // Audio alone: no window system is brought up for it.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// Every frame queues exactly the sound of its own span of emulated time, after one lead of
// silence at the start; a device that stops taking sound is started afresh and the queue
// never runs far ahead.
TEST_F(SpeakerOutputTest, QueueGrowsInStepWithEmulatedTime) {
  SpeakerOutput out;
  ASSERT_TRUE(out.Open()) << out.error();
  out.Skip(con_);
  const int64_t start = con_.now();
  const DeviceHeld held(out.device());
  int frames = 0;
  int64_t last = 0;
  double most_queued = 0;
  RunWithTone(1, [&](Console& con) {
    out.Play(con);
    ++frames;
    last = con.now();
    const int64_t expected = kLeadSamples + SamplesUntil(con.now()) - SamplesUntil(start);
    const double queued = out.QueuedSeconds();
    most_queued = std::max(most_queued, queued);
    if (static_cast<double>(expected) / kOutputRate <= SpeakerOutput::kMaxLead) {
      EXPECT_EQ(out.samples_queued(), expected) << "frame " << frames;
      EXPECT_DOUBLE_EQ(queued, static_cast<double>(expected) / kOutputRate) << "frame " << frames;
    }
    EXPECT_GT(queued, 0) << "frame " << frames;
  });
  EXPECT_GE(frames, 69);  // a second of frames
  EXPECT_LE(most_queued, SpeakerOutput::kMaxLead + SpeakerOutput::kLead + 1.0 / 70);
  // The restarts put their lead in again, so more went in than the second itself.
  EXPECT_GT(out.samples_queued(), kLeadSamples + kOutputRate);
  EXPECT_NEAR(static_cast<double>(out.position()), static_cast<double>(last),
              static_cast<double>(kUnitsPerSecond) / kOutputRate);
}

// The device takes a whole period at a time. A host that keeps a period and a frame in hand,
// as one paced by the clock does, sees the queue dip by a period at every take but never
// run dry, and the lead of silence goes in once: no take brings a gap.
TEST_F(SpeakerOutputTest, TakesOfAPeriodAddNoSilence) {
  SpeakerOutput out;
  ASSERT_TRUE(out.Open()) << out.error();
  out.Skip(con_);
  const int64_t start = con_.now();
  const double in_hand =
      static_cast<double>(SpeakerOutput::kDeviceSamples) / kOutputRate + 1.0 / 70;
  constexpr int kTakes = 8;
  int takes = 0;
  int64_t last = 0;
  RunWithTone(4, [&](Console& con) {
    if (takes == kTakes) return;
    out.Play(con);
    last = con.now();
    const double queued = out.QueuedSeconds();
    if (queued < in_hand) return;
    // Waits for the device's next take, as long as it may come in a loaded machine.
    for (int i = 0; i < 5000 && out.QueuedSeconds() >= queued; ++i) SDL_Delay(1);
    ASSERT_LT(out.QueuedSeconds(), queued) << "the device took nothing";
    EXPECT_GT(out.QueuedSeconds(), 0) << "take " << takes;
    ++takes;
  });
  EXPECT_EQ(takes, kTakes);
  EXPECT_EQ(out.samples_queued(), kLeadSamples + SamplesUntil(last) - SamplesUntil(start));
}

// A queue the device has run dry once (a stall) is refilled by the frames that follow, with
// no lead of silence to put the sound further behind; run dry again soon after, it has fallen
// out of step and gets a fresh lead. Each `false` in `drain` empties the queue at that frame,
// as a device that took everything would.
TEST_F(SpeakerOutputTest, AQueueRunDryTwiceSoonGetsAFreshLead) {
  struct Case {
    const char* name;
    std::vector<int> dry_frames;  // frames at whose start the queue is found empty
    int frames;                   // frames played, few enough that the queue never overfills
    int leads;                    // leads of silence queued in all, the first one included
  };
  const Case cases[] = {
      {"never", {}, 12, 1},
      {"once", {3}, 12, 1},
      {"twice in a row", {3, 4}, 12, 2},
      {"twice within a few periods", {3, 7}, 12, 2},
      {"twice, far apart", {2, 15}, 17, 1},
      {"three times, the last far on", {2, 3, 16}, 17, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpeakerOutput out;
    ASSERT_TRUE(out.Open()) << out.error();
    out.Skip(con_);
    const int64_t start = con_.now();
    const DeviceHeld held(out.device());
    int frame = 0;
    int64_t last = 0;
    RunWithTone(1, [&](Console& machine) {
      if (++frame > c.frames) return;
      for (const int dry : c.dry_frames) {
        if (dry == frame) SDL_ClearQueuedAudio(out.device());
      }
      out.Play(machine);
      last = machine.now();
    });
    EXPECT_EQ(out.samples_queued(),
              c.leads * kLeadSamples + SamplesUntil(last) - SamplesUntil(start));
  }
}

// Unseen scenes go by unheard: nothing is queued for them, and the sound picks up from the
// present moment, not from where it was.
TEST_F(SpeakerOutputTest, SkipQueuesNothing) {
  SpeakerOutput out;
  ASSERT_TRUE(out.Open()) << out.error();
  const DeviceHeld held(out.device());
  int64_t last = 0;
  RunWithTone(2, [&](Console& con) {
    out.Skip(con);
    last = con.now();
  });
  EXPECT_EQ(out.samples_queued(), 0);
  EXPECT_EQ(out.QueuedSeconds(), 0);
  EXPECT_NEAR(static_cast<double>(out.position()), static_cast<double>(last),
              static_cast<double>(kUnitsPerSecond) / kOutputRate);

  const int64_t skipped_to = last;
  RunWithTone(1, [&](Console& con) {
    if (con.now() - skipped_to <= kUnitsPerSecond / 10) {
      out.Play(con);
      last = con.now();
    }
  });
  EXPECT_EQ(out.samples_queued(), kLeadSamples + SamplesUntil(last) - SamplesUntil(skipped_to));
}

// A frozen machine is silent at once: the queue is dropped and the device stops, and
// nothing is queued until it resumes, when a fresh lead comes first.
TEST_F(SpeakerOutputTest, PauseClearsAndStops) {
  SpeakerOutput out;
  ASSERT_TRUE(out.Open()) << out.error();
  const DeviceHeld held(out.device());
  RunWithTone(1, [&](Console& con) {
    if (con.frame_count() <= 5) out.Play(con);
  });
  ASSERT_GT(out.QueuedSeconds(), 0);

  out.Pause();
  EXPECT_TRUE(out.paused());
  EXPECT_EQ(out.QueuedSeconds(), 0);
  EXPECT_EQ(SDL_GetAudioDeviceStatus(out.device()), SDL_AUDIO_PAUSED);
  const int64_t before = out.samples_queued();
  RunWithTone(1, [&](Console& con) { out.Play(con); });
  EXPECT_EQ(out.samples_queued(), before);
  EXPECT_EQ(out.QueuedSeconds(), 0);

  out.Resume();
  EXPECT_FALSE(out.paused());
  EXPECT_EQ(SDL_GetAudioDeviceStatus(out.device()), SDL_AUDIO_PLAYING);
  const int64_t resumed_at = out.position();
  int64_t last = 0;
  RunWithTone(1, [&](Console& con) {
    if (last == 0) {
      out.Play(con);
      last = con.now();
    }
  });
  EXPECT_EQ(out.samples_queued() - before,
            kLeadSamples + SamplesUntil(last) - SamplesUntil(resumed_at));
}

// The sound of a moment is heard once what is queued before it and what the device holds have
// played: a moment a second past the queue's end a second later, one inside the queue as much
// sooner. With nothing queued a fresh lead comes first; paused, or without a device, nothing
// is held back for it.
TEST_F(SpeakerOutputTest, TellsHowLongUntilAMomentIsHeard) {
  SpeakerOutput out;
  ASSERT_TRUE(out.Open()) << out.error();
  using std::chrono::microseconds;
  const microseconds lead{std::llround(SpeakerOutput::kLead * 1e6)};
  int64_t end = 0;
  {
    const DeviceHeld held(out.device());
    const microseconds fresh = out.HeardIn(out.position());
    EXPECT_GT(fresh, lead);
    const microseconds device = fresh - lead;
    EXPECT_LE(device.count(), 1'000'000 * SpeakerOutput::kDeviceSamples / kOutputRate);

    RunWithTone(1, [&](Console& con) {
      if (con.frame_count() <= 5) out.Play(con);
    });
    end = out.position();
    const microseconds at_end = out.HeardIn(end);
    EXPECT_NEAR(static_cast<double>(at_end.count()),
                out.QueuedSeconds() * 1e6 + static_cast<double>(device.count()), 2);
    EXPECT_NEAR(static_cast<double>((out.HeardIn(end + kUnitsPerSecond) - at_end).count()), 1e6, 2);
    EXPECT_NEAR(static_cast<double>((at_end - out.HeardIn(end - kUnitsPerSecond / 50)).count()),
                2e4, 2);
    EXPECT_EQ(out.HeardIn(end - 10 * kUnitsPerSecond).count(), 0) << "a moment long heard";
  }
  // The device's own thread has to be free again to be paused and closed.
  out.Pause();
  EXPECT_EQ(out.HeardIn(end).count(), 0);
  out.Close();
  EXPECT_EQ(out.HeardIn(end).count(), 0);
}

ino_t StandardErrorInode() {
  struct stat info {};
  ::fstat(STDERR_FILENO, &info);
  return info.st_ino;
}

// Without a device the output says why, gives standard error back, and every call is
// harmless: the sound just goes by. A host that never opens it (muted) is the same.
TEST_F(SpeakerOutputTest, WithoutADeviceItSaysSoAndStaysSilent) {
  struct Case {
    const char* name;
    bool open;
  };
  for (const Case c : {Case{"failed", true}, Case{"never opened", false}}) {
    SCOPED_TRACE(c.name);
    UseDriver("no-such-sound-driver");
    SpeakerOutput out;
    if (c.open) {
      const ino_t before = StandardErrorInode();
      EXPECT_FALSE(out.Open());
      EXPECT_EQ(StandardErrorInode(), before);
      EXPECT_FALSE(out.error().empty());
      const std::string notice = out.SilentNotice();
      EXPECT_EQ(notice.rfind("no sound device (", 0), 0u) << notice;
      EXPECT_NE(notice.find(out.error()), std::string::npos) << notice;
      EXPECT_EQ(notice.substr(notice.size() - 17), "); running silent") << notice;
      EXPECT_EQ(notice.find('\n'), std::string::npos);
    }
    EXPECT_FALSE(out.is_open());
    EXPECT_EQ(out.device(), 0u);
    RunWithTone(1, [&](Console& con) {
      out.Play(con);
      if (con.frame_count() % 10 == 0) out.Pause();
      if (con.frame_count() % 10 == 5) out.Resume();
    });
    out.Skip(con_);
    EXPECT_EQ(out.samples_queued(), 0);
    EXPECT_EQ(out.QueuedSeconds(), 0);
    EXPECT_NEAR(static_cast<double>(out.position()), static_cast<double>(con_.now()),
                static_cast<double>(kUnitsPerSecond) / kOutputRate);
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// Opening again after closing works, and the subsystem goes away with the last output.
TEST_F(SpeakerOutputTest, OpensAgainAndLetsSdlGo) {
  {
    SpeakerOutput out;
    ASSERT_TRUE(out.Open()) << out.error();
    ASSERT_TRUE(out.Open()) << out.error();
    EXPECT_TRUE(out.is_open());
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace kx
