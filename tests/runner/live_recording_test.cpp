// The recordings of a live run: they take the frames the view shows, whole files in every
// format, and finished leave the run's end as it was. (A write that fails ends the run
// through the view, which the recording tests of the programs follow.)
#include "runner/live_recording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/exit_code.h"
#include "effects/options.h"
#include "live/frame_loop.h"
#include "support/process.h"

namespace kx {
namespace {

struct RecordCase {
  const char* name;
  std::string file;    // within the test's folder; empty: nothing recorded
  int code;            // the run's own end, kept
  std::string starts;  // how the file begins
};

void PrintTo(const RecordCase& c, std::ostream* out) {
  *out << c.name;
}

class LiveRecordings : public testing::TestWithParam<RecordCase> {};

TEST_P(LiveRecordings, FinishLeavesWholeFilesAndTheRunsEnd) {
  const RecordCase& c = GetParam();
  const test::TempDir dir("runner-recording");
  RecordOptions record;
  if (!c.file.empty()) record.files = {dir / c.file};
  Console con;
  FrameLoop frames(con);
  LiveRecording recording(record, frames);
  frames.Run([](Console& run) {
    run.PutText("recorded");
    run.PlayTone(440, 0.1F);
    Delay(run, {.seconds = 0.2});
  });
  RunEnd end;
  end.code = c.code;
  end.message = "the run's reason";
  recording.Finish(con, end);
  EXPECT_EQ(end.code, c.code);
  EXPECT_EQ(end.message, "the run's reason");
  std::vector<std::filesystem::path> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    left.push_back(entry.path().filename());
  }
  if (c.file.empty()) {
    EXPECT_TRUE(left.empty());
    return;
  }
  ASSERT_EQ(left, std::vector<std::filesystem::path>{c.file});
  const std::string data = test::ReadFile(dir / c.file);
  EXPECT_EQ(data.substr(0, c.starts.size()), c.starts);
  if (c.starts == "{") {
    EXPECT_NE(data.find("recorded"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LiveRecordings,
                         testing::Values(RecordCase{"NothingAsked", "", ExitCode::kBreak, ""},
                                         RecordCase{"Cast", "run.cast", ExitCode::kBreak, "{"},
                                         RecordCase{"Gif", "run.gif", ExitCode::kDone, "GIF89a"},
                                         RecordCase{"Wav", "run.wav", ExitCode::kGoneAway, "RIFF"}),
                         [](const testing::TestParamInfo<RecordCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kx
