#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/dump.h"
#include "app/session.h"
#include "console/keys.h"
#include "display/png.h"
#include "display/render.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

std::vector<ScriptKey> Script(const std::string& text) {
  std::string error;
  auto keys = ParseKeyScript(text, &error);
  EXPECT_TRUE(keys) << error;
  return keys ? *keys : std::vector<ScriptKey>{};
}

// Polls until a key arrives and returns the emulated time it took.
double SecondsUntilKey(Console& con, std::string* key) {
  const double start = con.seconds();
  for (;;) {
    *key = con.PollKey();
    if (!key->empty()) return con.seconds() - start;
  }
}

TEST(KeyScript, ParsesNamesWaitsAndCharacters) {
  const auto keys = Script("Enter Esc@2.5\nUp@0 a @ F12@1 Shift");
  ASSERT_EQ(keys.size(), 7u);
  EXPECT_EQ(keys[0].key, (PcKey{13, 28, true}));
  EXPECT_DOUBLE_EQ(keys[0].wait_seconds, 1.0);
  EXPECT_DOUBLE_EQ(keys[1].wait_seconds, 2.5);
  EXPECT_EQ(keys[2].key, (PcKey{0, 72, true}));
  EXPECT_DOUBLE_EQ(keys[2].wait_seconds, 0.0);
  EXPECT_EQ(keys[3].key.ascii, 'a');
  EXPECT_EQ(keys[4].key.ascii, '@');
  EXPECT_EQ(keys[5].key, (PcKey{0, 134, true}));
  EXPECT_FALSE(keys[6].key.buffered);
}

TEST(KeyScript, ParsesKeysAtMomentsAndAfterThePreviousKey) {
  struct Case {
    std::string token;
    std::string name;
    KeyTiming timing;
    double seconds;
  };
  for (const Case& c : {Case{"Esc@=12.5", "Esc", KeyTiming::kSinceStart, 12.5},
                        Case{"a@+0", "a", KeyTiming::kAfterPrevious, 0},
                        Case{"@@=3", "@", KeyTiming::kSinceStart, 3},
                        Case{"=@+1", "=", KeyTiming::kAfterPrevious, 1},
                        Case{"+@2", "+", KeyTiming::kWhenAsked, 2}}) {
    const auto keys = Script(c.token);
    ASSERT_EQ(keys.size(), 1u) << c.token;
    EXPECT_EQ(keys[0].name, c.name) << c.token;
    EXPECT_EQ(keys[0].timing, c.timing) << c.token;
    EXPECT_DOUBLE_EQ(keys[0].wait_seconds, c.seconds) << c.token;
  }
}

TEST(KeyScript, RejectsBadTokensNamingThem) {
  for (const std::string bad : {"Enterr", "ab", "Up@", "Up@-1", "Up@1x", "Esc@nan", "é",
                                "Up@=", "Up@+", "Up@=-1", "Up@+=1", "Up@=+1", "Up@=1e6"}) {
    std::string error;
    EXPECT_FALSE(ParseKeyScript("Enter " + bad, &error)) << bad;
    EXPECT_NE(error.find(bad.substr(0, 2)), std::string::npos) << error;
  }
}

TEST(KeyNames, RoundTrip) {
  for (const std::string name : {"Enter", "Esc", "Space", "PgDn", "F1", "F11", "Shift", "x", "7"}) {
    const auto key = KeyFromName(name);
    ASSERT_TRUE(key) << name;
    EXPECT_EQ(KeyName(*key), name);
  }
}

TEST(Session, DeliversEachKeyAfterItsWaitOfUnansweredPolls) {
  RunOptions options;
  options.keys = Script("a b@2.5 Esc@0");
  Session session(options);
  Console con;
  con.SetHost(&session);
  std::string key;
  EXPECT_NEAR(SecondsUntilKey(con, &key), 1.0, 0.01);
  EXPECT_EQ(key, "a");
  // Time spent not polling does not count towards the next key.
  con.WaitSeconds(5);
  EXPECT_NEAR(SecondsUntilKey(con, &key), 2.5, 0.01);
  EXPECT_EQ(key, "b");
  EXPECT_NEAR(SecondsUntilKey(con, &key), 0.0, 0.01);
  EXPECT_EQ(key, "\x1b");
}

// A timed key comes at its moment even while the program waits without asking for keys, and
// ends a WaitSeconds pause; a key after it counts from its delivery.
TEST(Session, DeliversTimedKeysAtTheirMomentsWhetherAskedOrNot) {
  RunOptions options;
  options.keys = Script("a@=2 b@+0.5 c@0.25");
  Session session(options);
  Console con;
  con.SetHost(&session);
  con.WaitSeconds(5);
  EXPECT_NEAR(con.seconds(), 2.0, 1.0 / 70);
  EXPECT_EQ(con.PollKey(), "a");
  const double a_came = con.seconds();
  const auto clock_wait_until = [&](double seconds) {
    while (con.seconds() < seconds) con.ClockSeconds();
  };
  clock_wait_until(a_came + 0.45);
  EXPECT_EQ(con.keys_waiting(), 0u);
  clock_wait_until(a_came + 0.55);
  EXPECT_EQ(con.keys_waiting(), 1u);
  EXPECT_EQ(con.PollKey(), "b");
  std::string key;
  EXPECT_NEAR(SecondsUntilKey(con, &key), 0.25, 0.01);
  EXPECT_EQ(key, "c");
}

TEST(Session, StopsWhenTheScriptIsUsedUpAndTheProgramWaitsASixtySeconds) {
  RunOptions options;
  options.keys = Script("q");
  Session session(options);
  Console con;
  con.SetHost(&session);
  std::string key;
  SecondsUntilKey(con, &key);
  const double start = con.seconds();
  try {
    SecondsUntilKey(con, &key);
    FAIL() << "the run did not stop";
  } catch (const StopRun& stop) {
    EXPECT_EQ(stop.exit_code, 3);
    EXPECT_NEAR(con.seconds() - start, 60.0, 0.01);
  }
}

// Wants every poll, so that each is made on its own.
class EveryPoll : public Tracer {
 public:
  void Record(double, std::string_view, const std::vector<TraceValue>&,
              const TraceValue&) override {}
};

// The moments each key came and the run stopped, with the polls traced or not.
std::vector<int64_t> KeyMoments(double factor, bool traced) {
  RunOptions options;
  options.keys = Script("a b@2.5 c@=9 d@+0.7 e@+0 Esc@0");
  Session session(options);
  ConsoleOptions machine;
  machine.speed = Speed{factor, false};
  Console con(machine);
  con.SetHost(&session);
  EveryPoll tracer;
  if (traced) con.SetTracer(&tracer);
  std::vector<int64_t> moments;
  std::string key;
  try {
    for (;;) {
      SecondsUntilKey(con, &key);
      moments.push_back(con.now());
    }
  } catch (const StopRun& stop) {
    EXPECT_EQ(stop.exit_code, 3);
    moments.push_back(con.now());
  }
  return moments;
}

// The session says how long the program's polls change nothing, and the console lets them go
// by unannounced that long: every key and the idle stop still come at their very moments.
TEST(Session, KeysAndTheIdleStopComeAtTheirMomentsWhetherPollsAreTracedOrNot) {
#ifdef KX_SANITIZED
  GTEST_SKIP() << "a comparison of whole runs, made by the normal build";
#endif
  for (const double factor : {1.0, 0.25, 3.0, 7.5}) {
    const std::vector<int64_t> alone = KeyMoments(factor, true);
    EXPECT_EQ(alone.size(), 7u);
    EXPECT_EQ(KeyMoments(factor, false), alone) << "speed " << factor;
  }
}

TEST(Session, WaitSecondsZeroCannotHangAHeadlessRun) {
  Session session(RunOptions{});
  Console con;
  con.SetHost(&session);
  EXPECT_THROW(con.WaitSeconds(0), StopRun);
}

TEST(Session, DumpsTheScreenJustBeforeEachKeyEntersTheBuffer) {
  const fs::path dir = fs::temp_directory_path() / ("kx-dump-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  RunOptions options;
  options.keys = Script("Enter PgDn@0.5");
  options.dump_dir = dir.string();
  Session session(options);
  ConsoleOptions machine;
  machine.start_clock = 3600;
  Console con(machine);
  con.SetHost(&session);
  con.SetColors(14, 1);
  con.LocateCursor(3, 4);
  con.PutText("Hi\xdb");
  std::string key;
  SecondsUntilKey(con, &key);
  session.OnScene(con, 7);
  SecondsUntilKey(con, &key);
  std::string error;
  EXPECT_TRUE(session.Finish(con, &error)) << error;

  std::ifstream first(dir / "001.json");
  const auto state = nlohmann::json::parse(first);
  EXPECT_EQ(state["index"], 1);
  EXPECT_EQ(state["key"], "Enter");
  EXPECT_EQ(state["scene"], 0);
  EXPECT_NEAR(state["time"].get<double>(), 1.0, 0.05);
  EXPECT_NEAR(state["clock"].get<double>(), 3601.0, 0.1);
  EXPECT_EQ(state["mode"], 0);
  EXPECT_EQ(state["columns"], 80);
  EXPECT_EQ(state["rows"], 25);
  EXPECT_EQ(state["cursor"], nlohmann::json::array({3, 7}));
  EXPECT_EQ(state["colors"], nlohmann::json::array({14, 1}));
  ASSERT_EQ(state["text"].size(), 25u);
  EXPECT_EQ(state["text"][2].get<std::string>().substr(0, 10), "   Hi\u2588  ");
  EXPECT_EQ(state["chars"][2].get<std::string>().substr(6, 6), "4869db");
  EXPECT_EQ(state["attrs"][2].get<std::string>().substr(4, 8), "071e1e1e");

  std::ifstream second(dir / "002.json");
  const auto next = nlohmann::json::parse(second);
  EXPECT_EQ(next["key"], "PgDn");
  EXPECT_EQ(next["scene"], 7);
  EXPECT_TRUE(fs::exists(dir / "final.json"));
  for (const char* picture : {"001.png", "002.png", "final.png"}) {
    EXPECT_GT(fs::file_size(dir / picture), 100u) << picture;
  }
  fs::remove_all(dir);
}

struct LookCase {
  const char* name;
  DumpLook look;
  int width;
  int height;
  bool native;
  bool blink_shown;  // at the dump's moment the blinking text is in its hidden phase
};

void PrintTo(const LookCase& c, std::ostream* out) {
  *out << c.name;
}

class DumpPictures : public testing::TestWithParam<LookCase> {};

// A dump's picture has the asked shape, and blinking text in the asked phase, while its JSON
// stays the same whatever the picture.
TEST_P(DumpPictures, ShapeAndBlinkAsAsked) {
  const LookCase c = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("kx-look-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Console con;
  con.PokeVideo(0, 'A');
  con.PokeVideo(1, 0x8F);  // blinking white on black
  for (int i = 0; i < 10 && BlinkVisible(con.frame_count()); ++i) con.WaitSeconds(1);
  ASSERT_FALSE(BlinkVisible(con.frame_count()));
  std::string error;
  ASSERT_TRUE(WriteDump(con, dir.string(), "look", 1, "Enter", 0, c.look, &error)) << error;
  Picture shot;
  ASSERT_TRUE(ReadPng((dir / "look.png").string(), shot, &error)) << error;
  EXPECT_EQ(shot.width, c.width);
  EXPECT_EQ(shot.height, c.height);
  Picture expected;
  RenderScreen(con, c.blink_shown, expected);
  if (!c.native) expected = ShapeForDisplay(expected, c.width, c.height);
  EXPECT_TRUE(shot.rgb == expected.rgb);
  std::ifstream json(dir / "look.json");
  EXPECT_EQ(nlohmann::json::parse(json),
            nlohmann::json::parse(ScreenState(con, 1, "Enter", 0).dump()));
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, DumpPictures,
    testing::Values(
        LookCase{"display_live", {}, 1280, 960, false, false},
        LookCase{"native_live", {DumpAspect::kNative, DumpBlink::kLive}, 640, 350, true, false},
        LookCase{"native_on", {DumpAspect::kNative, DumpBlink::kOn}, 640, 350, true, true},
        LookCase{"display_off", {DumpAspect::kDisplay, DumpBlink::kOff}, 1280, 960, false, false},
        LookCase{"display_on", {DumpAspect::kDisplay, DumpBlink::kOn}, 1280, 960, false, true}),
    [](const testing::TestParamInfo<LookCase>& info) { return info.param.name; });

// Writes a dump in a child process whose files may grow to `limit` bytes at most, as on a
// nearly full disk, and tells whether the dump was written.
bool WriteDumpWithin(const Console& con, const fs::path& dir, rlim_t limit) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    const rlimit files{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &files);
    std::string error;
    ::_exit(WriteDump(con, dir.string(), "d", 1, "Enter", 0, {}, &error) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct DiskCase {
  const char* name;
  bool busy;  // glyphs in every colour make the picture larger than the JSON
};

void PrintTo(const DiskCase& c, std::ostream* out) {
  *out << c.name;
}

class DumpOnAFillingDisk : public testing::TestWithParam<DiskCase> {};

// Room for the smaller of a dump's two files but not for the larger: whichever of them
// cannot be written, neither is left, and the dump is told as failed.
TEST_P(DumpOnAFillingDisk, LeavesBothFilesOrNeither) {
  const fs::path dir = fs::temp_directory_path() / ("kx-filling-" + std::to_string(::getpid()));
  fs::create_directories(dir / "room");
  fs::create_directories(dir / "full");
  Console con;
  for (int cell = 0; GetParam().busy && cell < 80 * 25; ++cell) {
    con.PokeVideo(cell * 2, static_cast<uint8_t>('!' + cell % 90));
    con.PokeVideo(cell * 2 + 1, static_cast<uint8_t>(cell * 37 % 128));
  }
  ASSERT_TRUE(WriteDumpWithin(con, dir / "room", RLIM_INFINITY));
  const auto json = fs::file_size(dir / "room" / "d.json");
  const auto png = fs::file_size(dir / "room" / "d.png");
  ASSERT_EQ(png > json, GetParam().busy) << "json " << json << ", png " << png;
  EXPECT_FALSE(WriteDumpWithin(con, dir / "full", (json + png) / 2));
  EXPECT_TRUE(fs::is_empty(dir / "full"));
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Disks, DumpOnAFillingDisk,
                         testing::Values(DiskCase{"picture_too_large", true},
                                         DiskCase{"json_too_large", false}),
                         [](const testing::TestParamInfo<DiskCase>& info) {
                           return info.param.name;
                         });

// What becomes of a dump folder while the run goes on, and what a write then says.
struct SpoiltFolderCase {
  const char* name;
  void (*spoil)(const fs::path& folder);
  const char* says;
};

void PrintTo(const SpoiltFolderCase& c, std::ostream* out) {
  *out << c.name;
}

class DumpsBehindTheRun : public testing::TestWithParam<SpoiltFolderCase> {};

// A dump written behind the run into a folder that became unwritable comes back as failed,
// with the file named in one line, from then on; the dumps taken after it are not written,
// and no partial file is left.
TEST_P(DumpsBehindTheRun, FolderSpoiltMidRunFailsFromThenOn) {
  const SpoiltFolderCase& c = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("kx-behind-" + std::to_string(::getpid()));
  const fs::path folder = dir / "d";
  fs::create_directories(folder);
  Console con;
  con.PutText("behind the run");
  DumpWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Write(con, folder.string(), "001", 1, "Enter", 0, {}, &error)) << error;
  ASSERT_TRUE(writer.Finish(&error)) << error;
  EXPECT_TRUE(fs::exists(folder / "001.png") && fs::exists(folder / "001.json"));
  c.spoil(folder);
  // Taken now, written later: the failure is the writer's to tell.
  writer.Write(con, folder.string(), "002", 2, "Enter", 0, {}, &error);
  EXPECT_FALSE(writer.Finish(&error));
  const std::string said = error;
  EXPECT_NE(said.find(folder.string() + "/002.png"), std::string::npos) << said;
  EXPECT_NE(said.find(c.says), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), std::string::npos) << said;
  error.clear();
  EXPECT_FALSE(writer.Check(&error));
  EXPECT_EQ(error, said);
  // The folder back as it was: still nothing more is written.
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const char* name : {"003", "004", "005"}) {
    error.clear();
    EXPECT_FALSE(writer.Write(con, folder.string(), name, 3, "Enter", 0, {}, &error));
    EXPECT_EQ(error, said);
  }
  EXPECT_FALSE(writer.Finish(&error));
  EXPECT_TRUE(fs::is_empty(folder));
  for (const auto& entry : fs::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename(), "d");
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DumpsBehindTheRun,
    testing::Values(SpoiltFolderCase{"removed", [](const fs::path& f) { fs::remove_all(f); },
                                     "No such file"},
                    SpoiltFolderCase{"replaced_by_a_file",
                                     [](const fs::path& f) {
                                       fs::remove_all(f);
                                       std::ofstream(f) << "not a folder";
                                     },
                                     "Not a directory"}),
    [](const testing::TestParamInfo<SpoiltFolderCase>& info) { return info.param.name; });

// Dumps taken one after another, more than the writer threads hold at once, are each the
// screen at their own moment, whole under their names.
TEST(DumpsBehindTheRun, EachIsTheScreenAtItsMoment) {
  const fs::path dir = fs::temp_directory_path() / ("kx-moments-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Console con;
  DumpWriter writer;
  std::vector<Picture> expected;
  std::string error;
  for (int i = 0; i < 12; ++i) {
    con.PokeVideo(i * 2, static_cast<uint8_t>('A' + i));
    con.PokeVideo(i * 2 + 1, static_cast<uint8_t>(1 + i));
    const std::string name = "m" + std::to_string(i);
    ASSERT_TRUE(writer.Write(con, dir.string(), name, i, "Enter", 0, {}, &error)) << error;
    expected.push_back(DumpPicture(con, {}));
  }
  ASSERT_TRUE(writer.Finish(&error)) << error;
  for (int i = 0; i < 12; ++i) {
    const fs::path png = dir / ("m" + std::to_string(i) + ".png");
    Picture shot;
    ASSERT_TRUE(ReadPng(png.string(), shot, &error)) << error;
    EXPECT_TRUE(shot.rgb == expected[static_cast<std::size_t>(i)].rgb) << png;
    std::ifstream json(dir / ("m" + std::to_string(i) + ".json"));
    EXPECT_EQ(nlohmann::json::parse(json)["index"], i);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kx
