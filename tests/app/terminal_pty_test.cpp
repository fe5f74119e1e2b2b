// The terminal front end on a pseudo-terminal the test plays itself: whatever the terminal
// answers to the start-up questions, and however many break keys come, the run ends as it
// should with the terminal given back.
#include <gtest/gtest.h>

#include <string>

#include "console/shown_text.h"
#include "support/pty.h"

namespace kx {
namespace {

using test::PtyProcess;

constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";

struct Reply {
  std::string name;
  std::string bytes;
};

void PrintTo(const Reply& r, std::ostream* out) {
  *out << r.name;
}

class StartUpReplies : public ::testing::TestWithParam<Reply> {};

TEST_P(StartUpReplies, AreSurvivedAndTheRunBreaksOffWith130) {
  PtyProcess demo({"--frontend", "terminal", "--mute", "--clock", "10:00:00"}, 80, 43);
  ASSERT_TRUE(demo.started());
  ASSERT_TRUE(demo.WaitForOutput(kDeviceAttributesQuery)) << ShownText(demo.output(), 400);
  demo.Write(GetParam().bytes);
  // The title scene's Marquee draws its lights: the run goes on after the answer.
  const std::size_t answered = demo.output().size();
  ASSERT_TRUE(demo.WaitForOutput("\x1b[", answered)) << ShownText(demo.output(), 400);
  demo.Write("\x03");
  EXPECT_EQ(demo.WaitForExit(), 130) << "signal " << demo.signal();
  EXPECT_NE(demo.output().find(kLeaveAlternateScreen), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, StartUpReplies,
    ::testing::Values(Reply{"attributes_without_parameters", "\x1b[?c"},
                      Reply{"attributes_of_empty_parameters", "\x1b[?;;c"},
                      Reply{"attributes_with_sixels", "\x1b[?62;4;22c"},
                      Reply{"huge_numbers", "\x1b[?2026;99999999999999$y\x1b[?99999999999999999c"},
                      Reply{"mode_report_without_parameters", "\x1b[?$y\x1b[?1c"},
                      Reply{"overlong_attributes", "\x1b[?" + std::string(5000, '4') + "c\x1b[?1c"},
                      Reply{"unfinished_graphics_answer", "\x1b_Gi=31;OK\x1b[?1;2c"},
                      Reply{"noise_and_no_attributes",
                            std::string("\x1b[?\x1b\x1b[[\x9b?c\xff", 11)}),
    [](const ::testing::TestParamInfo<Reply>& info) { return info.param.name; });

// The first break ends the run; more Ctrl+C and Ctrl+Backslash presses arrive once the
// terminal is restored, when it turns them into signals. The program is held at that moment
// by its standard error, a full pipe, until the terminal has taken the presses.
TEST(BreakKeys, MoreBreaksAfterTheRestoreStillEndWith130) {
  struct Case {
    const char* name;
    std::string press, echo;
  };
  for (const Case& c : {Case{"Ctrl+C", "\x03", "^C"}, Case{"Ctrl+Backslash", "\x1c", "^\\"}}) {
    SCOPED_TRACE(c.name);
    PtyProcess demo({"--frontend", "terminal", "--mute", "--clock", "10:00:00"}, 80, 43, true);
    ASSERT_TRUE(demo.started());
    ASSERT_TRUE(demo.WaitForOutput(kDeviceAttributesQuery));
    demo.Write("\x1b[?1;2c");
    ASSERT_TRUE(demo.WaitForOutput("\x1b[?1049h"));
    demo.FillErrorPipe();
    demo.Write("\x03");
    ASSERT_TRUE(demo.WaitForOutput(kLeaveAlternateScreen));
    // The modes come back just after the screen; a press before them would be flushed.
    ASSERT_TRUE(demo.WaitForCookedModes());
    const std::size_t restored = demo.output().size();
    // The terminal echoes each press once it has sent its signal; each is typed after the
    // echo of the one before.
    std::string echoes;
    for (int i = 0; i < 3; ++i) {
      demo.Write(c.press);
      echoes += c.echo;
      ASSERT_TRUE(demo.WaitForOutput(echoes, restored))
          << ShownText(demo.output().substr(restored));
    }
    std::string errors = demo.DrainErrorPipe();
    const int code = demo.WaitForExit();
    errors += demo.DrainErrorPipe();
    EXPECT_EQ(code, 130) << "signal " << demo.signal();
    EXPECT_NE(errors.find("kelvorantix-demo: broken off"), std::string::npos);
  }
}

}  // namespace
}  // namespace kx
