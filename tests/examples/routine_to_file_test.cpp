// The recording example: a routine stepped through a player and recorded into the files
// named, each of its format, or, refused, one line and no file at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"

namespace kx {
namespace {

using test::ReadFile;
using test::RunProgram;
using test::TempDir;

struct FileCase {
  const char* name;
  const char* file;
  std::size_t at;     // where the format's mark is
  const char* mark;   // what the file holds there
  const char* last;   // its last byte or bytes
};

void PrintTo(const FileCase& c, std::ostream* out) {
  *out << c.name;
}

class RoutineToFile : public testing::TestWithParam<FileCase> {};

TEST_P(RoutineToFile, RecordsTheFileWholeUnderItsOwnName) {
  const TempDir dir("routine-to-file");
  const std::string path = dir / GetParam().file;
  const test::ProcessResult run = RunProgram(KX_ROUTINE_TO_FILE, {path}, 60);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string bytes = ReadFile(path);
  const std::string mark = GetParam().mark;
  ASSERT_GT(bytes.size(), GetParam().at + mark.size());
  EXPECT_EQ(bytes.substr(GetParam().at, mark.size()), mark);
  const std::string last = GetParam().last;
  EXPECT_EQ(bytes.substr(bytes.size() - last.size()), last);
  // Nothing but the file itself: no temporary name is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RoutineToFile,
    testing::Values(FileCase{"Gif", "letters.gif", 0, "GIF89a", ";"},
                    FileCase{"Mp4", "letters.mp4", 4, "ftyp", ""},
                    FileCase{"Wav", "letters.wav", 8, "WAVE", ""},
                    FileCase{"Cast", "letters.cast", 0, "{\"version\": 2", "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoutineToFile, EveryFileNamedIsMadeFromTheSameRun) {
  const TempDir dir("routine-to-files");
  const test::ProcessResult run =
      RunProgram(KX_ROUTINE_TO_FILE, {dir / "a.gif", dir / "a.cast", dir / "a.webm"}, 60);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string cast = ReadFile(dir / "a.cast");
  // The last letter shot into its place on row 10.
  EXPECT_NE(cast.find("\\u001b[10;50HX"), std::string::npos) << cast;
  EXPECT_EQ(ReadFile(dir / "a.webm").substr(0, 4), "\x1a\x45\xdf\xa3");
  EXPECT_EQ(ReadFile(dir / "a.gif").substr(0, 6), "GIF89a");
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> files;  // in the test's folder
  const char* says;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class RoutineToFileRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(RoutineToFileRefusal, SaysWhyInOneLineAndWritesNothing) {
  const TempDir dir("routine-to-file-refused");
  std::vector<std::string> args;
  for (const std::string& file : GetParam().files) args.push_back(dir / file);
  const test::ProcessResult run = RunProgram(KX_ROUTINE_TO_FILE, args, 60);
  EXPECT_EQ(run.exit_code, 2);
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("--record"), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RoutineToFileRefusal,
    testing::Values(RefusalCase{"UnknownFormat", {"a.gif", "notes.txt"}, "does not end in .mp4"},
                    RefusalCase{"NoFolder", {"missing/a.gif"}, "cannot write"},
                    RefusalCase{"Twice", {"a.gif", "./a.gif"}, "is given twice"},
                    RefusalCase{"ControlByteShownEscaped", {"a\x1b.txt"}, "a\\x1b.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx
