// How a run's end is told: the notices first, then the reason of an end a user would not
// see coming (or of any end, when asked), each line escaped.
#include "runner/teller.h"

#include <gtest/gtest.h>

#include <string>

#include "console/exit_code.h"
#include "runner/stderr_capture.h"

namespace kx {
namespace {

// Checks the exact standard error text that Teller::End writes for a finished run. Each case fills
// a RunEnd with a code, a reason and notices, and says whether every end is to be told. The
// expected text pins the order of the lines, the "prog: " prefix on each and the escaping of
// control bytes.
struct EndCase {
  const char* name;
  int code;
  std::string message;
  std::vector<std::string> notices;
  // Passed to End as its second argument; it makes a break's reason appear, but not that of a
  // normal end.
  bool every_end;
  std::string told;
};

// Keeps failure output to the case's name instead of a dump of the struct's bytes.
void PrintTo(const EndCase& c, std::ostream* out) {
  *out << c.name;
}

class Ends : public testing::TestWithParam<EndCase> {};

TEST_P(Ends, TellsTheNoticesAndTheReason) {
  const EndCase& c = GetParam();
  RunEnd end;
  end.code = c.code;
  end.message = c.message;
  end.notices = c.notices;
  // Created before End is called, because text written earlier would go to the real standard
  // error.
  test::StderrCapture err;
  Teller("prog").End(end, c.every_end);
  // Take puts standard error back before reading the file, so a failed check is reported with the
  // stream restored.
  EXPECT_EQ(err.Take(), c.told);
}

// An empty reason adds no line, so "NoReasonNoLine" expects its notice alone. A newline inside a
// notice becomes the four characters \x0a, which keeps one notice on one line: "a", newline, "b"
// is told as "prog: a\x0ab". The names become test names, so they must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ends,
    testing::Values(
        EndCase{"NormalEndKeepsItsMessage",
                ExitCode::kDone,
                "done",
                {"sound off"},
                true,
                "prog: sound off\n"},
        EndCase{
            "BreakIsToldOnlyWhenEveryEndIs", ExitCode::kBreak, "stopped by SIGTERM", {}, false, ""},
        EndCase{"BreakToldWhenEveryEndIs",
                ExitCode::kBreak,
                "stopped by SIGTERM",
                {},
                true,
                "prog: stopped by SIGTERM\n"},
        EndCase{"OutputFailed",
                ExitCode::kOutputFailed,
                "cannot write a.gif",
                {},
                false,
                "prog: cannot write a.gif\n"},
        EndCase{"IdleStop", ExitCode::kIdleStop, "waited 60 s", {}, false, "prog: waited 60 s\n"},
        EndCase{"GoneAway",
                ExitCode::kGoneAway,
                "the display closed",
                {},
                false,
                "prog: the display closed\n"},
        EndCase{"Fatal",
                ExitCode::kFatal,
                "Illegal function call",
                {},
                false,
                "prog: Illegal function call\n"},
        EndCase{"NoReasonNoLine",
                ExitCode::kOutputFailed,
                "",
                {"dump: disk full"},
                false,
                "prog: dump: disk full\n"},
        EndCase{"NoticesComeFirst",
                ExitCode::kFatal,
                "bad",
                {"one", "two"},
                false,
                "prog: one\nprog: two\nprog: bad\n"},
        EndCase{"ControlBytesEscaped",
                ExitCode::kOutputFailed,
                "cannot write \x1b]0;x\x07.gif",
                {"a\nb"},
                false,
                "prog: a\\x0ab\nprog: cannot write \\x1b]0;x\\x07.gif\n"}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx
