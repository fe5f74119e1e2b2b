/*
 * Runs the demonstration program with chosen arguments through RunDemo and judges it from outside,
 * by its exit code, its output and the files it leaves. Refused command lines, from the table of
 * cases and from the key script tests alike, are checked by ExpectUsageError. Headless runs are
 * read back from their dump folder: numbered files in the order of the keys, and final.json at a
 * normal end. A script that runs out of keys is expected to end with exit code 3, so many tests
 * here take 3 as the right result. Tests that write files do so in a TempDir of their own and need
 * nothing from one another.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "console/shown_text.h"
#include "support/process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::RunDemo;
using test::TempDir;

// The parser throws on text that is not JSON, and GoogleTest reports the exception as a failure of
// the running test, so callers have no result to check.
nlohmann::json ReadJson(const fs::path& path) {
  return nlohmann::json::parse(ReadFile(path));
}

// One refused command line. The text in named is searched for as a plain substring of standard
// error, so for arguments with control bytes it holds the escaped spelling, a backslash followed
// by x1b, and not the byte itself.
struct BadCase {
  std::vector<std::string> args;
  std::string named;  // what the one-line error must mention
};

// GoogleTest finds this overload by the argument's type and uses it to print a case. The cases
// hold escape sequences and one argument of 100004 characters, so they go through ShownText rather
// than to the terminal as they are.
void PrintTo(const BadCase& c, std::ostream* out) {
  for (const std::string& arg : c.args) *out << ShownText(arg, 40) << ' ';
}

// One short line on standard error that names the problem and holds no control byte, exit
// code 2, nothing on standard output.
void ExpectUsageError(const test::ProcessResult& result, const std::string& named) {
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.out, "");
  // This has to come before the newline check: on empty text size() - 1 wraps round to npos, which
  // is also what find returns, and the two would compare equal.
  ASSERT_FALSE(result.err.empty());
  // The first newline must be the last byte. That rules out both a second line and a line left
  // without its end.
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(result.err.rfind("kelvorantix-demo: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find(named), std::string::npos) << result.err;
  EXPECT_LT(result.err.size(), 500u);
  // Stops one short of the end, since the last byte is the newline allowed above. The cast matters
  // where char is signed: bytes from 0x80 up would turn negative and fail the comparison with
  // 0x20, though they are accepted here.
  for (std::size_t i = 0; i + 1 < result.err.size(); ++i) {
    const auto byte = static_cast<unsigned char>(result.err[i]);
    ASSERT_TRUE(byte >= 0x20 && byte != 0x7F) << "control byte at " << i << ": " << result.err;
  }
}

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

// The case's own arguments come first and a valid headless dump is added behind them, so the case
// is the only reason to refuse. That the dump folder does not exist afterwards shows that the
// refusal came before any output was made.
TEST_P(BadCommandLine, GetsAOneLineErrorExitCodeTwoAndNothingElse) {
  const TempDir dir("bad");
  std::vector<std::string> args = GetParam().args;
  args.insert(args.end(), {"--frontend", "headless", "--dump", dir / "never"});
  ExpectUsageError(RunDemo(args), GetParam().named);
  EXPECT_FALSE(fs::exists(dir / "never"));
}

// Several cases sit just past a limit: scene 20 when the last is 19, hour 24, speeds 1000 and
// 0.001 around the range 0.01 to 100. The font cases read files of the installed console fonts and
// expect the height found and the height needed in the message. The script of 100000 letters must
// come back shortened, as ExpectUsageError allows fewer than 500 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(
        BadCase{{"--bogus"}, "--bogus"}, BadCase{{"--scene", "0"}, "--scene"},
        BadCase{{"--scene", "x"}, "--scene"}, BadCase{{"--scene", "20"}, "--scene"},
        BadCase{{"--speed", "fast"}, "--speed"}, BadCase{{"--speed", "-2"}, "--speed"},
        BadCase{{"--clock", "12:00"}, "--clock"}, BadCase{{"--clock", "24:00:00"}, "--clock"},
        BadCase{{"--clock", "12:00:00.5x"}, "--clock"}, BadCase{{"--keys", "Enter Foo"}, "Foo"},
        BadCase{{"--keys", "Up@soon"}, "Up@soon"},
        BadCase{{"--keys", "@/nonexistent/script"}, "/nonexistent/script"},
        BadCase{{"--keys", "Esc", "--autoplay"}, "--autoplay"},
        BadCase{{"--trace-ops", "PutText,Teleport"}, "Teleport"},
        BadCase{{"--font8", "/nonexistent.psf"}, "--font8"},
        BadCase{{"--font8", "/usr/share/consolefonts/gr8x6.psf.gz"}, "6 rows high, 8"},
        BadCase{{"--font8", "/usr/share/consolefonts/default8x16.psf.gz"}, "16 rows high, 8"},
        BadCase{{"--font14", "/usr/share/consolefonts/LatArCyrHeb-08.psf.gz"}, "8 rows high, 14"},
        BadCase{{"--frontend", "tv"}, "--frontend"}, BadCase{{"--scale", "0"}, "--scale"},
        BadCase{{"--dump-aspect", "wide"}, "--dump-aspect"},
        BadCase{{"--dump-blink", "sometimes"}, "--dump-blink"}, BadCase{{"stray"}, "stray"},
        BadCase{{"--speed", "1000"}, "0.01 to 100"}, BadCase{{"--speed", "0.001"}, "0.01 to 100"},
        BadCase{{"--speed", "1e-308"}, "--speed"}, BadCase{{"--clock", " 1:02:03"}, "--clock"},
        BadCase{{"--clock", "+1:02:03"}, "--clock"}, BadCase{{"--clock", "01:+2:03"}, "--clock"},
        BadCase{{"--clock", "01:02:-3"}, "--clock"}, BadCase{{"--clock", ""}, "--clock"},
        BadCase{{"--trace-ops", "PutText"}, "--trace-ops needs --trace"},
        BadCase{{"--keys", "@/dev/zero"}, "not a regular file"},
        BadCase{{"--keys", "@/"}, "not a regular file"},
        BadCase{{"--keys", "Enter \x1b[2J\x1b]0;owned\x07"}, "\\x1b[2J\\x1b]0;owned\\x07"},
        BadCase{{"--keys", "Esc " + std::string(100000, 'Q')}, "QQQ..."},
        BadCase{{"--keys", "@/nonexistent/\x1b[31m"}, "/nonexistent/\\x1b[31m"},
        BadCase{{"--bogus\x1b[2J"}, "--bogus\\x1b[2J"}));

// Files that are no key script: each refused in one line before anything runs.
TEST(CommandLine, KeyScriptFilesMustBeSmallRegularFiles) {
  const TempDir dir("keykinds");
  const std::string fifo = dir / "fifo";
  // No process opens this fifo for writing, so an ordinary blocking open for reading would wait
  // without end. The program has to tell the kind of file before it reads.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = dir / "large";
  { std::ofstream(large) << "Esc "; }
  // Grows the file to 2 << 20 bytes, which is 2048 KiB against the limit of 1024 KiB. It still
  // begins with a valid key name, so its size is what gets it refused.
  fs::resize_file(large, 2u << 20);
  struct Case {
    std::string file, named;
  };
  // The two links point at each other, with targets relative to their own folder, so looking up
  // loop_a/k goes round until the system gives up. The name of 300 letters below fails
  // differently, being longer than the 255 bytes common Linux file systems allow. Both expected
  // texts end in the system's own error wording.
  fs::create_symlink("loop_b", dir.path() / "loop_a");
  fs::create_symlink("loop_a", dir.path() / "loop_b");
  for (const Case& c :
       {Case{fifo, "not a regular file"}, Case{large, "larger than 1024 KiB"},
        Case{dir / "missing", "does not exist"}, Case{dir.path(), "not a regular"},
        Case{dir / "loop_a/k", "cannot be read: Too many levels of symbolic links"},
        Case{dir / std::string(300, 'k'), "cannot be read: File name too long"}}) {
    SCOPED_TRACE(c.file);
    ExpectUsageError(RunDemo({"--frontend", "headless", "--keys", "@" + c.file}, 20), c.named);
  }
}

// A folder the user may not search hides whether the file is there: said as it is.
TEST(CommandLine, KeyScriptInAFolderThatCannotBeSearched) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser searches every folder";
  const TempDir dir("keysearch");
  fs::create_directories(dir.path() / "shut");
  { std::ofstream(dir / "shut/k") << "Esc"; }
  // The script is written before the rights are taken away, as afterwards this user could not
  // create it.
  fs::permissions(dir.path() / "shut", fs::perms::none);
  ExpectUsageError(RunDemo({"--frontend", "headless", "--keys", "@" + (dir / "shut/k")}, 20),
                   "cannot be read: Permission denied");
  // Gives the rights back so that the file inside can be deleted again. A failed ASSERT in
  // ExpectUsageError leaves only that helper, so this line is still reached.
  fs::permissions(dir.path() / "shut", fs::perms::owner_all);
}

// A blank option value is no value: refused, not taken as left out.
TEST(CommandLine, EmptyFolderForDumpsIsRefused) {
  ExpectUsageError(RunDemo({"--frontend", "headless", "--dump", ""}), "--dump");
}

// "@" alone names a key script file; after a blank it is the '@' key.
TEST(CommandLine, TheAtKeyStartsAScriptAfterABlank) {
  const TempDir dir("atkey");
  // The leading blank keeps the value from being read as a file name. Two tokens remain, "@" and
  // "Space@3", and the dumps 001 and 002 must record them in that order, the second without its
  // time.
  const auto result = RunDemo({"--frontend", "headless", "--keys", " @ Space@3", "--clock",
                               "10:00:00", "--dump", dir / "d"});
  EXPECT_EQ(result.exit_code, 3) << result.err;
  EXPECT_EQ(ReadJson(dir.path() / "d" / "001.json")["key"], "@");
  EXPECT_EQ(ReadJson(dir.path() / "d" / "002.json")["key"], "Space");
}

TEST(CommandLine, HelpAndVersion) {
  const auto help = RunDemo({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--keys"), std::string::npos);
  const auto version = RunDemo({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_NE(version.out.find("kelvorantix-demo"), std::string::npos);
}

// After the options, --help tells the keys that work while it runs, the key names a script
// may use and the exit codes, in that order.
TEST(CommandLine, HelpEndsWithTheKeysTheKeyNamesAndTheExitCodes) {
  const auto help = RunDemo({"--help"});
  ASSERT_EQ(help.exit_code, 0);
  const std::string& text = help.out;
  const auto keys = text.find("While it runs");
  const auto names = text.find("Key names for --keys:");
  const auto codes = text.find("Exit codes:");
  ASSERT_NE(keys, std::string::npos) << text;
  // These comparisons also catch a missing heading. If --fullscreen or the key names are not
  // found, their position is npos and nothing is greater; if the exit codes are not found, the
  // search for the closing words starts at npos and fails the assert below.
  EXPECT_GT(keys, text.find("--fullscreen"));
  EXPECT_GT(names, keys);
  EXPECT_GT(codes, names);
  const auto end = text.find("error report.", codes);
  ASSERT_NE(end, std::string::npos);
  // The closing words "error report." are 13 characters long, so the search starts right behind
  // them and may meet only blanks and newlines.
  EXPECT_EQ(text.find_first_not_of(" \n", end + 13), std::string::npos) << text;
  for (const char* key : {"Pause, Ctrl+S", "Ctrl+C", "Ctrl+Break", "closing the window", "Ctrl+Z",
                          "Ctrl+F5", "F11, Alt+Enter"}) {
    // The search is confined to the text between two headings, so a key mentioned only among the
    // options or the key names does not count.
    EXPECT_NE(text.substr(keys, names - keys).find(key), std::string::npos) << key;
  }
  for (const char* name : {"Enter", "Backspace", "PgDn", "F1 to F12", "Shift", "KEY@SECONDS"}) {
    EXPECT_NE(text.substr(names, codes - names).find(name), std::string::npos) << name;
  }
  for (const char* code :
       {"0 normal end", "1 a recording", "2 bad command line", "3 a headless run",
        "129 the terminal", "130 broken off", "255 after the fatal"}) {
    EXPECT_NE(text.substr(codes).find(code), std::string::npos) << code;
  }
}

// A misspelt key gets the closest known name; a name like none gets the list of names.
TEST(CommandLine, UnknownKeyNamesTheClosestKnownOne) {
  // The message names the faulty token and not the whole script, as "Enter escape" shows. With a
  // time attached, both the key and its token are quoted. The "f5" case shows that letter case
  // counts in key names.
  const std::pair<const char*, const char*> cases[] = {
      {"pgdown", "unknown key 'pgdown' (did you mean PgDn?)"},
      {"Enter escape", "unknown key 'escape' (did you mean Esc?)"},
      {"Dwon@2", "unknown key 'Dwon' in key token 'Dwon@2' (did you mean Down?)"},
      {"f5", "unknown key 'f5' (did you mean F5?)"},
      {"Foo",
       "unknown key 'Foo' (known: Enter Esc Space Tab Backspace Up Down Left Right PgUp "
       "PgDn Home End Ins Del F1 to F12 Shift, or one printable character)"},
  };
  for (const auto& [script, error] : cases) {
    const auto result = RunDemo({"--frontend", "headless", "--keys", script});
    EXPECT_EQ(result.exit_code, 2) << script;
    // The whole line is compared, unlike the substring check in ExpectUsageError, so a change of
    // wording or a new key name in the program must be made in this table too.
    EXPECT_EQ(result.err, std::string("kelvorantix-demo: --keys: ") + error + "\n");
  }
}

TEST(HeadlessRun, AutoplayWalksTheWholeDemonstrationToItsEnd) {
  const TempDir dir("autoplay");
  const auto result = RunDemo({"--frontend", "headless", "--autoplay", "--clock", "09:30:00",
                               "--dump", dir / "d", "--dump-aspect", "native"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto final = ReadJson(dir.path() / "d" / "final.json");
  EXPECT_EQ(final["scene"], 0);
  EXPECT_EQ(final["mode"], 0);
  EXPECT_EQ(final["columns"], 80);
  EXPECT_EQ(final["rows"], 25);
  EXPECT_EQ(final["colors"], nlohmann::json::array({7, 0}));
  EXPECT_EQ(final["cursor"], nlohmann::json::array({1, 1}));
  for (const auto& row : final["text"]) EXPECT_EQ(row, std::string(80, ' '));
  // The dump gives attributes as two hex digits a cell, so a row of 80 cells is "07" repeated to
  // 160 digits: colour 7 on background 0, matching the colors pair checked above.
  std::string white_on_black;
  for (int column = 0; column < 80; ++column) white_on_black += "07";
  for (const auto& row : final["attrs"]) EXPECT_EQ(row, white_on_black);
  // Every scene played, in order.
  int last_scene = 0;
  // Reads 001.json, 002.json and so on until a number is missing. A scene may appear in several
  // dumps, so its number may repeat but must not fall. If there were no dumps at all, last_scene
  // would stay 0 and the check after the loop would fail.
  for (int i = 1;; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.json", i);
    if (!fs::exists(dir.path() / "d" / name)) break;
    const int scene = ReadJson(dir.path() / "d" / name)["scene"];
    EXPECT_GE(scene, last_scene);
    last_scene = scene;
  }
  EXPECT_EQ(last_scene, 19);
  EXPECT_TRUE(fs::exists(dir.path() / "d" / "final.png"));
}

// Both runs have the same options and clock and differ only in --scene 14 and the folder. The
// files of the straight run, JSON and pictures, must be found in the other folder byte for byte,
// those from before scene 14 included.
TEST(HeadlessRun, StartingAtASceneLandsInTheStateOfAStraightRun) {
  const TempDir dir("scene");
  // Pictures at the card's own size: they compare as well as the large ones, and quicker.
  const std::vector<std::string> common = {"--frontend", "headless",      "--autoplay", "--clock",
                                           "23:58:40",   "--dump-aspect", "native"};
  auto straight = common;
  straight.insert(straight.end(), {"--dump", dir / "straight"});
  auto from_scene = common;
  from_scene.insert(from_scene.end(), {"--dump", dir / "scene", "--scene", "14"});
  ASSERT_EQ(RunDemo(straight).exit_code, 0);
  ASSERT_EQ(RunDemo(from_scene).exit_code, 0);
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(dir.path() / "straight")) {
    const fs::path twin = dir.path() / "scene" / entry.path().filename();
    ASSERT_TRUE(fs::exists(twin)) << twin;
    EXPECT_EQ(ReadFile(entry.path()), ReadFile(twin)) << entry.path().filename();
    ++compared;
  }
  // Without a lower bound, a straight run that wrote nothing would pass, as the loop would have
  // nothing to compare.
  EXPECT_GT(compared, 80);
}

TEST(HeadlessRun, OtherFontsChangeThePictureButNotTheScreen) {
  const TempDir dir("fonts");
  const std::vector<std::string> common = {"--frontend", "headless", "--keys",
                                           "Space@3",    "--clock",  "10:00:00"};
  auto builtin = common;
  builtin.insert(builtin.end(), {"--dump", dir / "builtin"});
  auto other = common;
  // The same file is refused for --font14 in the table of bad command lines because it is 8 rows
  // high, which is the height --font8 needs.
  other.insert(other.end(), {"--dump", dir / "other", "--font8",
                             "/usr/share/consolefonts/LatArCyrHeb-08.psf.gz"});
  EXPECT_EQ(RunDemo(builtin).exit_code, 3);
  EXPECT_EQ(RunDemo(other).exit_code, 3);
  // The JSON holds the state of the screen and must not depend on the font. The picture is drawn
  // with the glyphs, so it must differ, which also proves that the other font was really used.
  EXPECT_EQ(ReadFile(dir.path() / "builtin" / "001.json"),
            ReadFile(dir.path() / "other" / "001.json"));
  EXPECT_NE(ReadFile(dir.path() / "builtin" / "001.png"),
            ReadFile(dir.path() / "other" / "001.png"));
}

TEST(HeadlessRun, KeyScriptsComeFromFilesToo) {
  const TempDir dir("keyfile");
  {
    std::ofstream script(dir / "keys.txt");
    // A newline separates tokens as a blank does. The two keys give two dumps, the second taken in
    // scene 2, and the absence of 003.json shows that nothing more was read from the file.
    script << "Space@3\nSpace@3\n";
  }
  const auto result = RunDemo({"--frontend", "headless", "--keys", "@" + (dir / "keys.txt"),
                               "--dump", dir / "d", "--clock", "10:00:00"});
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(ReadJson(dir.path() / "d" / "002.json")["scene"], 2);
  EXPECT_FALSE(fs::exists(dir.path() / "d" / "003.json"));
}

TEST(HeadlessRun, WaitingWithNoKeyLeftStopsWithExitCodeThree) {
  const auto result =
      RunDemo({"--frontend", "headless", "--keys", "Space@3", "--clock", "10:00:00"});
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  // The single key leaves the title screen, so the run is waiting in scene 2 when the script is
  // used up, and the message has to say where it stopped.
  EXPECT_NE(result.err.find("scene 2"), std::string::npos) << result.err;
}

TEST(HeadlessRun, TraceWritesOneJsonLinePerOperationOfTheChosenKinds) {
  const TempDir dir("trace");
  const auto result =
      RunDemo({"--frontend", "headless", "--keys", "Space", "--clock", "10:00:00", "--trace",
               dir / "t.jsonl", "--trace-ops", "SetScreenMode,PlayTone"});
  EXPECT_EQ(result.exit_code, 3);
  std::istringstream lines(ReadFile(dir.path() / "t.jsonl"));
  std::vector<nlohmann::json> modes;
  int tones = 0;
  // Each line is parsed by itself, so a record broken over two lines would fail here. An operation
  // outside the two chosen kinds ends the test, which checks the filter as well as the format.
  for (std::string line; std::getline(lines, line);) {
    const auto record = nlohmann::json::parse(line);
    ASSERT_TRUE(record.contains("t") && record.contains("args") && record.contains("result"));
    const std::string op = record["op"];
    ASSERT_TRUE(op == "SetScreenMode" || op == "PlayTone") << op;
    if (op == "SetScreenMode") modes.push_back(record["args"]);
    if (op == "PlayTone") ++tones;
  }
  // Scene 1 sets text mode, scene 2 the graphics mode 9 and shoots letters with their thumps.
  ASSERT_GE(modes.size(), 2u);
  // The size is asserted first because the two entries are then read by index. The arguments are
  // recorded as an array even when there is just one, so mode 0 appears as [0].
  EXPECT_EQ(modes[0], nlohmann::json::array({0}));
  EXPECT_EQ(modes[1], nlohmann::json::array({9}));
  EXPECT_GE(tones, 3 * 12);
}

}  // namespace
}  // namespace kx
