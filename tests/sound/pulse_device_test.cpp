// The speaker's stream on a real sound server: a PulseAudio of the test's own with one null
// sink, on a socket in the test's folder, which plays what it is given in real time.
#include "sound/pulse_device.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "sound/speaker_output.h"
#include "support/process.h"
#include "support/scoped_variable.h"
#include "support/shell.h"

namespace kx {
namespace {

constexpr int kServerRate = SpeakerOutput::kSampleRate;
constexpr int kServerBlock = SpeakerOutput::kDeviceSamples;
constexpr std::size_t kServerBlockBytes = kServerBlock * sizeof(float);

using test::ScopedVariable;

class SoundServer : public testing::Test {
 protected:
  void SetUp() override {
    const std::string socket = dir_ / "pulse.socket";
    std::ofstream(dir_ / "server.pa")
        << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << socket << "\n"
        << "load-module module-null-sink sink_name=test rate=48000 channels=2\n"
        << "set-default-sink test\n";
    std::ofstream(dir_ / "client.conf") << "autospawn = no\n";
    env_.emplace_back("PULSE_RUNTIME_PATH", dir_ / "");
    env_.emplace_back("PULSE_STATE_PATH", dir_ / "");
    env_.emplace_back("PULSE_CLIENTCONFIG", dir_ / "client.conf");
    env_.emplace_back("PULSE_SERVER", "unix:" + socket);
    server_ = ::fork();
    if (server_ == 0) {
      const std::string script = dir_ / "server.pa";
      const std::string log = "--log-target=file:" + (dir_ / "server.log");
      ::execlp("pulseaudio", "pulseaudio", "-n", "-F", script.c_str(), "--daemonize=no",
               "--exit-idle-time=-1", "--use-pid-file=no", log.c_str(), nullptr);
      ::_exit(127);
    }
    ASSERT_GT(server_, 0);
    ASSERT_TRUE(test::WaitFor([] { return !test::ShellOutput("pactl info").empty(); }, 20))
        << "the sound server did not start: " << test::ReadFile(dir_ / "server.log");
  }
  void TearDown() override { StopServer(); }

  void StopServer() {
    if (server_ <= 0) return;
    ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
    server_ = -1;
  }

  // What the server tells of the one stream playing on it, and of its sink.
  static std::string StreamInfo() { return test::ShellOutput("pactl list sink-inputs"); }
  static std::string SinkInfo() { return test::ShellOutput("pactl list sinks"); }

  std::unique_ptr<PulseDevice> Open() {
    std::string error;
    auto device = PulseDevice::Open(kServerRate, kServerBlock, &error);
    EXPECT_NE(device, nullptr) << error;
    return device;
  }
  // Held (corked): the server keeps what it takes until the stream plays.
  std::unique_ptr<PulseDevice> OpenHeld() {
    auto device = Open();
    if (device != nullptr) device->Pause(true);
    return device;
  }

  test::TempDir dir_{"sound-server"};
  pid_t server_ = -1;

 private:
  std::list<ScopedVariable> env_;
};

std::vector<float> Tone(std::size_t count) {
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = (i / 50) % 2 == 0 ? 0.2f : -0.2f;
  return samples;
}

// The server fetches one block at a time, as early as it can: while the stream plays, the
// sink's latency is the block's, and what the sink holds past the stream's buffer is never
// more than a block.
TEST_F(SoundServer, TheServerFetchesABlockAtATime) {
  const auto device = Open();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->SinkSeconds(), 0) << "nothing is playing yet";
  const std::string info = StreamInfo();
  EXPECT_NE(info.find("media.name = \"Kelvorantix speaker\""), std::string::npos) << info;
  EXPECT_NE(info.find("float32le 1ch 48000Hz"), std::string::npos) << info;
  const std::vector<float> tone = Tone(kServerRate * 2);
  ASSERT_TRUE(device->Queue(tone.data(), tone.size()));
  EXPECT_TRUE(test::WaitFor(
      [] { return SinkInfo().find("configured 42666 usec") != std::string::npos; }, 10))
      << SinkInfo();
  constexpr double kBlockSeconds = static_cast<double>(kServerBlock) / kServerRate;
  EXPECT_TRUE(test::WaitFor(
      [&] {
        const double held = device->SinkSeconds();
        EXPECT_LE(held, kBlockSeconds);
        return held > 0;
      },
      10));
}

// Another stream that wants a shorter latency makes the sink take the stream in smaller
// pieces between the server's requests: what the sink holds past the stream's buffer then
// counts for less than what has been taken unsaid, and the sum goes below nothing.
TEST_F(SoundServer, AShorterSinkLatencyCountsWhatTheSinkTookUnsaid) {
  const auto device = Open();
  ASSERT_NE(device, nullptr);
  const std::vector<float> tone = Tone(kServerRate * 8);
  ASSERT_TRUE(device->Queue(tone.data(), tone.size()));
  ASSERT_TRUE(test::WaitFor([&] { return device->SinkSeconds() > 0; }, 10));
  // A microsecond's rounding of the server's latency aside.
  for (int look = 0; look < 50; ++look) EXPECT_GE(device->SinkSeconds(), -1e-5);
  const pid_t other = ::fork();
  if (other == 0) {
    ::execlp("sh", "sh", "-c",
             "exec pacat --raw --format=s16le --rate=48000 --channels=2 --latency-msec=5 "
             "</dev/zero",
             nullptr);
    ::_exit(127);
  }
  ASSERT_GT(other, 0);
  EXPECT_TRUE(test::WaitFor([&] { return device->SinkSeconds() < -0.01; }, 20)) << SinkInfo();
  ::kill(other, SIGTERM);
  ::waitpid(other, nullptr, 0);
}

// Held (corked), the server takes what comes at once, then nothing more until it plays: what
// waits is counted exactly, here and there. Playing, it goes down a block at a time to
// nothing.
TEST_F(SoundServer, CountsWhatWaitsAndPlaysItAllOut) {
  const auto device = OpenHeld();
  ASSERT_NE(device, nullptr);
  const std::vector<float> first = Tone(3 * kServerBlock);
  ASSERT_TRUE(device->Queue(first.data(), first.size()));
  EXPECT_EQ(device->QueuedBytes(), first.size() * sizeof(float));
  const std::vector<float> more = Tone(kServerBlock / 3);
  for (int frame = 1; frame <= 6; ++frame) {
    ASSERT_TRUE(device->Queue(more.data(), more.size()));
    EXPECT_EQ(device->QueuedBytes(), (first.size() + frame * more.size()) * sizeof(float));
  }
  const std::size_t all = device->QueuedBytes();
  device->Pause(false);
  ASSERT_TRUE(test::WaitFor([&] { return device->QueuedBytes() < all; }, 10))
      << "the server took nothing";
  EXPECT_GE(all - device->QueuedBytes(), kServerBlockBytes / 2);
  EXPECT_TRUE(test::WaitFor([&] { return device->QueuedBytes() == 0; }, 10))
      << device->QueuedBytes() << " bytes never played";
}

// A clear drops what the server holds and what waits here, and what comes after it is
// counted afresh.
TEST_F(SoundServer, ClearDropsEverythingAndStartsAfresh) {
  const auto device = OpenHeld();
  ASSERT_NE(device, nullptr);
  const std::vector<float> tone = Tone(8 * kServerBlock);
  ASSERT_TRUE(device->Queue(tone.data(), tone.size()));
  ASSERT_TRUE(device->Queue(tone.data(), tone.size()));
  device->Clear();
  EXPECT_EQ(device->QueuedBytes(), 0u);
  const std::vector<float> lead = Tone(2 * kServerBlock);
  ASSERT_TRUE(device->Queue(lead.data(), lead.size()));
  EXPECT_TRUE(
      test::WaitFor([&] { return device->QueuedBytes() == lead.size() * sizeof(float); }, 10))
      << device->QueuedBytes();
}

// A server that goes away leaves a device that refuses more, without hanging or failing.
TEST_F(SoundServer, AServerGoneAwayIsRefusedInPeace) {
  const auto device = Open();
  ASSERT_NE(device, nullptr);
  const std::vector<float> tone = Tone(kServerBlock);
  ASSERT_TRUE(device->Queue(tone.data(), tone.size()));
  StopServer();
  EXPECT_TRUE(test::WaitFor([&] { return !device->Queue(tone.data(), tone.size()); }, 10));
  device->Clear();
  device->Pause(true);
  EXPECT_EQ(device->QueuedBytes(), 0u);
}

// The speaker goes to the server by itself, unless SDL is told to use another driver.
TEST_F(SoundServer, TheSpeakerUsesTheServerUnlessToldOtherwise) {
  struct Case {
    const char* driver;  // SDL_AUDIODRIVER, null: not set
    bool on_server;
  };
  // SDL's first: no stream of an earlier case can still be on the server.
  for (const Case c : {Case{"dummy", false}, Case{nullptr, true}, Case{"pulseaudio", true},
                       Case{"pulseaudio,dummy", true}}) {
    SCOPED_TRACE(c.driver == nullptr ? "unset" : c.driver);
    const ScopedVariable driver("SDL_AUDIODRIVER", c.driver);
    SpeakerOutput out;
    ASSERT_TRUE(out.Open()) << out.error();
    EXPECT_EQ(StreamInfo().find("Kelvorantix speaker") != std::string::npos, c.on_server);
  }
}

// With no server to be had, the reason is one line, and it comes at once.
TEST(SoundServerMissing, OpenSaysWhyInOneLine) {
  test::TempDir dir("no-sound-server");
  const ScopedVariable server("PULSE_SERVER", "unix:" + (dir / "none.socket"));
  const ScopedVariable runtime("PULSE_RUNTIME_PATH", dir / "");
  std::string error;
  EXPECT_EQ(PulseDevice::Open(kServerRate, kServerBlock, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

}  // namespace
}  // namespace kx
