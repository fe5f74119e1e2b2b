// The recorder as a program of one's own uses it: fed from a player the test steps or from a
// view's frame observer, its files read back and compared with the machine's own frames.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "console/console.h"
#include "display/render.h"
#include "effects/effects.h"
#include "effects/options.h"
#include "player/player.h"
#include "record/gif_writer.h"
#include "record/recorder.h"
#include "record/scaler.h"
#include "support/process.h"
#include "tests/record/decode.h"
#include "text/cell_look.h"

namespace kx::recorder_test {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

void Letters(Console& con) {
  ShootLetter(con, {.direction = Direction::kUp,
                    .text = "RECORDED",
                    .fore = 14,
                    .from_row = 23,
                    .to_row = 10,
                    .from_column = 30,
                    .spacing = 1,
                    .pause = 0});
  con.WaitSeconds(1);
}

// The machine's screen as a GIF of the recorder's size shows it.
std::vector<uint8_t> Scaled(const Console& con) {
  Picture picture;
  RenderScreen(con, BlinkVisible(con.frame_count()), picture);
  std::vector<uint8_t> rgb;
  SharpScaler(kWidth, kHeight, false).Scale(picture, rgb);
  return rgb;
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The machine's picture at each recorded frame, as the GIF's size shows it, and how many
// frames the player stepped past.
struct Fed {
  std::vector<std::vector<uint8_t>> shown;
  int64_t stepped = 0;
};

// Steps the program to its end, or breaks it off after `stop_after` frames, giving the
// recorder each frame the way `feed` says, then finishes the recording.
// kStarted: started before the first step, then fed by the observer as a headless loop's.
enum class Feed { kPlayer, kObserver, kStarted };
Fed Record(Recorder& recorder, Feed feed, int64_t stop_after = -1) {
  Console con;
  Player player(con, Letters);
  const auto observe = recorder.Observer();
  Fed fed;
  if (feed == Feed::kStarted) {
    recorder.Start(con);
    fed.shown.push_back(Scaled(con));
  }
  while (!player.done()) {
    if (fed.stepped == stop_after) player.Cancel();
    player.StepFrame();
    if (player.done()) break;
    ++fed.stepped;
    fed.shown.push_back(Scaled(con));
    // A view's first frame is shown for the frame before it too.
    if (feed == Feed::kObserver && fed.stepped == 1) fed.shown.push_back(fed.shown.back());
    if (feed == Feed::kPlayer) recorder.Frame(con);
    if (feed != Feed::kPlayer) observe(con);
  }
  // The screen as the run left it ends the recording.
  fed.shown.push_back(Scaled(con));
  std::string error;
  EXPECT_TRUE(recorder.Finish(con, &error)) << error;
  return fed;
}

struct FeedCase {
  const char* name;
  Feed feed;
  int64_t stop_after;  // frames until the run is broken off (-1: never)
};

void PrintTo(const FeedCase& c, std::ostream* out) {
  *out << c.name;
}

class RecorderFeeds : public testing::TestWithParam<FeedCase> {};

// Every GIF frame shows one of the machine's frames of its time slot, from the first to the
// screen the run ended on, and the recording lasts as many frames as it was given.
TEST_P(RecorderFeeds, GifIsTheMachinesFramesFromStartToEnd) {
  const TempDir dir("recorder");
  Recorder recorder({.files = {dir / "a.gif"}, .size = {kWidth, kHeight}});
  ASSERT_TRUE(recorder.ok()) << recorder.error();
  const Fed fed = Record(recorder, GetParam().feed, GetParam().stop_after);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.gif"});
  if (GetParam().stop_after >= 0) {
    EXPECT_EQ(fed.stepped, GetParam().stop_after);
  }
  const auto frames = static_cast<int64_t>(fed.shown.size());
  int checked = 0;
  std::vector<uint8_t> last;
  const test::Decoded decoded = test::Decode(dir / "a.gif", [&](const test::DecodedFrame& frame) {
    const int64_t slot = std::lround(frame.seconds * 100) / GifWriter::kSlotHundredths;
    bool found = false;
    for (int64_t n = 0; n < frames; ++n) {
      found = found || (GifWriter::SlotOf(n) == slot && fed.shown[std::size_t(n)] == frame.rgb);
    }
    EXPECT_TRUE(found) << "GIF frame at " << frame.seconds << " s";
    last = frame.rgb;
    ++checked;
  });
  ASSERT_TRUE(decoded.opened);
  // The letters move in every run: the GIF holds more than the first and the last screens.
  EXPECT_GT(checked, 2);
  EXPECT_EQ(last, fed.shown.back());
  EXPECT_NE(fed.shown.front(), fed.shown.back());
  EXPECT_NEAR(decoded.duration, static_cast<double>(frames) / 70, 0.02);
  EXPECT_NEAR(recorder.seconds(), static_cast<double>(frames) / 70, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Feeds, RecorderFeeds,
                         testing::Values(FeedCase{"SteppedPlayer", Feed::kPlayer, -1},
                                         FeedCase{"ViewObserver", Feed::kObserver, -1},
                                         FeedCase{"StartedThenObserved", Feed::kStarted, -1},
                                         FeedCase{"StartedBrokenOff", Feed::kStarted, 30},
                                         FeedCase{"BrokenOff", Feed::kPlayer, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// A recording never finished (its program threw past it) leaves nothing behind.
TEST(Recorder, UnfinishedLeavesNoFile) {
  const TempDir dir("recorder-unfinished");
  {
    Recorder recorder({.files = {dir / "a.gif", dir / "a.mp4", dir / "a.cast"}, .size = {}});
    ASSERT_TRUE(recorder.ok()) << recorder.error();
    Console con;
    Player player(con, Letters);
    for (int i = 0; i < 20; ++i) {
      player.StepFrame();
      recorder.Frame(con);
    }
  }
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{});
}

// A write that fails ends a view's run as a view's own stop would, and takes every file.
TEST(Recorder, FailedWriteStopsTheViewsRunAndLeavesNoFile) {
  const TempDir dir("recorder-full");
  fs::create_symlink("/dev/full", dir.path() / "full.wav");
  Recorder recorder({.files = {dir / "full.wav", dir / "a.gif"}, .size = {}});
  ASSERT_TRUE(recorder.ok()) << recorder.error();
  Console con;
  Player player(con, Letters);
  const auto observe = recorder.Observer();
  int code = 0;
  std::string said;
  try {
    while (!player.done()) {
      player.StepFrame();
      observe(con);
    }
  } catch (const StopRun& stop) {
    code = stop.exit_code;
    said = stop.message;
  }
  EXPECT_EQ(code, 1);
  EXPECT_NE(said.find("full.wav': No space"), std::string::npos) << said;
  EXPECT_TRUE(recorder.failed());
  std::string error;
  EXPECT_FALSE(recorder.Finish(con, &error));
  EXPECT_EQ(error, said);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"full.wav"});
}

// Files that cannot be opened when the recording starts (their folder went away after the
// check) stop the run at the observer's first frame, with the reason, and leave nothing.
TEST(Recorder, FilesThatCannotOpenAtTheStartStopTheRunAtOnce) {
  const TempDir dir("recorder-gone");
  fs::create_directories(dir.path() / "gone");
  Recorder recorder({.files = {dir / "gone/a.gif", dir / "a.wav"}, .size = {}});
  ASSERT_TRUE(recorder.ok()) << recorder.error();
  fs::remove(dir.path() / "gone");
  Console con;
  Player player(con, Letters);
  recorder.Start(con);
  const auto observe = recorder.Observer();
  int observed = 0;
  int code = 0;
  std::string said;
  try {
    while (!player.done()) {
      player.StepFrame();
      ++observed;
      observe(con);
    }
  } catch (const StopRun& stop) {
    code = stop.exit_code;
    said = stop.message;
  }
  EXPECT_EQ(observed, 1);
  EXPECT_EQ(code, 1);
  EXPECT_NE(said.find("gone/a.gif"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), std::string::npos) << said;
  std::string error;
  EXPECT_FALSE(recorder.Finish(con, &error));
  EXPECT_EQ(error, said);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{});
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> files;  // in the test's folder
  const char* says;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class RecorderRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(RecorderRefusal, SaysWhyInOneLineAndWritesNothing) {
  const TempDir dir("recorder-refused");
  std::vector<std::string> files;
  for (const std::string& file : GetParam().files) files.push_back(dir / file);
  Recorder recorder({.files = files, .size = {}});
  EXPECT_FALSE(recorder.ok());
  EXPECT_TRUE(recorder.failed());
  const std::string said = recorder.error();
  EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), std::string::npos) << said;
  EXPECT_EQ(said.find("--record"), std::string::npos) << said;
  Console con;
  recorder.Start(con);
  recorder.Frame(con);
  recorder.Observer()(con);
  std::string error;
  EXPECT_FALSE(recorder.Finish(con, &error));
  EXPECT_EQ(error, said);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RecorderRefusal,
    testing::Values(RefusalCase{"NoFile", {}, "no file to record to"},
                    RefusalCase{"UnknownFormat", {"a.gif", "a.txt"}, "does not end in .mp4"},
                    RefusalCase{"NoFolder", {"missing/a.mp4"}, "No such file"},
                    RefusalCase{"Twice", {"a.wav", "./a.wav"}, "is given twice"},
                    RefusalCase{"ControlBytesEscaped", {"\x1b[31m.gif/a.gif"}, "\\x1b[31m.gif"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx::recorder_test
