// The choice of front end: a view asked for by name, the auto order with its fallbacks, and
// what is told when a view cannot be had. The views here are stand-ins that say whether they
// open; the real ones are played in tmux and under Xvfb by the program tests.
#include "runner/frontend.h"

#include <gtest/gtest.h>

#include <string>

#include "console/exit_code.h"
#include "runner/stderr_capture.h"

namespace kx {
namespace {

// Runs RunOnFrontend against fake views and checks three things for each case: which views were
// tried and in what order, the exit code, and the exact text on standard error. Each fake appends
// its letter to a shared string when played, so a skipped view leaves no trace while a failed one
// does. The four codes differ, so the returned code shows which callback supplied it.
constexpr int kWindowCode = 10;
constexpr int kTerminalCode = 20;
constexpr int kHeadlessCode = 30;
constexpr int kFallbackCode = 40;

struct Here {
  // What the view reports before it is tried; opens decides separately whether playing it
  // succeeds.
  bool available = false;
  bool opens = false;
};

struct ChoiceCase {
  const char* name;
  FrontendKind asked;
  Here window;
  Here terminal;
  std::string played;  // in order: w window, t terminal, h headless, f fallback
  int code;
  std::string told;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures.
void PrintTo(const ChoiceCase& c, std::ostream* out) {
  *out << c.name;
}

class Choice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, PlaysWhereItCanAndSaysWhyNot) {
  const ChoiceCase& c = GetParam();
  std::string played;
  // The callbacks outlive this call, so they copy its arguments; only the record of letters is
  // held by reference, and it must outlive the views.
  const auto live = [&played](char letter, Here here, int code, const char* why_not) {
    return LiveFrontend{
        .kind = letter == 'w' ? FrontendKind::kWindow : FrontendKind::kTerminal,
        .available = [here] { return here.available; },
        .play = [&played, letter, here, code, why_not](std::string* why) -> std::optional<int> {
          // Noted before the outcome is known, so a failed attempt counts as well.
          played += letter;
          if (here.opens) return code;
          *why = why_not;
          return std::nullopt;
        }};
  };
  // The window stands before the terminal, the order the auto cases expect. The window's reason
  // carries a raw ESC to show that it is escaped when told.
  const Frontends frontends{.live = {live('w', c.window, kWindowCode, "no display \x1b[2J here"),
                                     live('t', c.terminal, kTerminalCode, "no terminal")},
                            .headless = [&played] { return played += 'h', kHeadlessCode; },
                            .fallback = [&played] { return played += 'f', kFallbackCode; }};
  // Must be in place before the run, since it catches only what is written while it exists.
  test::StderrCapture err;
  const int code = RunOnFrontend(c.asked, frontends, Teller("prog"));
  EXPECT_EQ(err.Take(), c.told);
  EXPECT_EQ(played, c.played);
  EXPECT_EQ(code, c.code);
}

constexpr Here kNone{};
constexpr Here kOpens{.available = true, .opens = true};
constexpr Here kFails{.available = true, .opens = false};
// Tells the two ways of choosing apart: a view asked for by name is played although it reports
// itself absent.
constexpr Here kUnseenButOpens{.available = false, .opens = true};

// With auto, a window that fails and a terminal that opens give "wt", code 20 and no message.
// Asked for by name, a failing window gives "w", the usage code and its reason, and the terminal
// is left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Choice,
    testing::Values(ChoiceCase{"AutoTakesTheFirstThatOpens", FrontendKind::kAuto, kOpens, kOpens,
                               "w", kWindowCode, ""},
                    ChoiceCase{"AutoGoesOnWhenAViewFails", FrontendKind::kAuto, kFails, kOpens,
                               "wt", kTerminalCode, ""},
                    ChoiceCase{"AutoSkipsWhatIsNotHere", FrontendKind::kAuto, kNone, kOpens, "t",
                               kTerminalCode, ""},
                    ChoiceCase{"AutoFallsBackSilentlyWhenEveryViewFails", FrontendKind::kAuto,
                               kFails, kFails, "wtf", kFallbackCode, ""},
                    ChoiceCase{"AutoFallsBackWhenNothingIsHere", FrontendKind::kAuto, kNone, kNone,
                               "f", kFallbackCode, ""},
                    ChoiceCase{"AskedForTriesEvenWhatSeemsAbsent", FrontendKind::kWindow,
                               kUnseenButOpens, kOpens, "w", kWindowCode, ""},
                    ChoiceCase{"AskedForTriesNoOtherAndSaysWhyEscaped", FrontendKind::kWindow,
                               kFails, kOpens, "w", ExitCode::kUsage,
                               "prog: no display \\x1b[2J here\n"},
                    ChoiceCase{"AskedForTerminalFails", FrontendKind::kTerminal, kOpens, kFails,
                               "t", ExitCode::kUsage, "prog: no terminal\n"},
                    ChoiceCase{"HeadlessAskedForIsHeadless", FrontendKind::kHeadless, kOpens,
                               kOpens, "h", kHeadlessCode, ""}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx
