#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "console/keys.h"
#include "app/session.h"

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

TEST(KeyScript, RejectsBadTokensNamingThem) {
  for (const std::string bad : {"Enterr", "ab", "Up@", "Up@-1", "Up@1x", "Esc@nan", "é"}) {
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
  con.EnterScene(7);
  SecondsUntilKey(con, &key);
  session.Finish(con);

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

}  // namespace
}  // namespace kx
