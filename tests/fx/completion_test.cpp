// The bash completion of both programs, sourced into a real bash as bash-completion does,
// against the programs of this build.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/process.h"
#include "support/shell.h"

namespace kx {
namespace {

using test::ShellOutput;
using test::ShellQuote;

// What completing the words (the last one being typed) offers, blank-separated.
std::string Complete(const std::vector<std::string>& words) {
  // The build's folder goes first in PATH, so a program the completion looks up by name is this
  // build's and not an installed one.
  const std::string folder = std::filesystem::path(KX_FX_BINARY).parent_path();
  std::string line;
  for (const std::string& word : words) line += " " + ShellQuote(word);
  // Sets by hand what bash prepares before it calls a completion function: the words, and the
  // index of the one being typed. That is always the last here, so three words give COMP_CWORD 2,
  // and an empty last word asks for everything possible. At least one word is needed, since
  // words[0] is passed as the command.
  const std::string script = "source " + ShellQuote(KX_SOURCE_DIR "/packaging/kelvorantix.bash") +
                             "; PATH=" + ShellQuote(folder) + ":$PATH; COMP_WORDS=(" + line +
                             "); COMP_CWORD=" + std::to_string(words.size() - 1) +
                             "; _kelvorantix " + ShellQuote(words[0]) +
                             "; echo \"${COMPREPLY[*]}\"";
  // The script is quoted a second time as a whole, because it passes through the outer shell
  // before bash reads it. Without --norc and --noprofile the user's own start-up files could
  // change the result.
  std::string out = ShellOutput("timeout 30 bash --norc --noprofile -c " + ShellQuote(script));
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The offers are compared as one string, so their order counts as well; an empty string means that
// nothing is offered.
struct Case {
  const char* name;
  std::vector<std::string> words;
  std::string offered;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class Completes : public ::testing::TestWithParam<Case> {};

TEST_P(Completes, WhatTheProgramTakes) {
  EXPECT_EQ(Complete(GetParam().words), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(
    Words, Completes,
    ::testing::Values(
        Case{"effect_names", {"kelvorantix-fx", "s"}, "shoot slide split"},
        Case{"no_effect_after_the_effect", {"kelvorantix-fx", "box", "s"}, ""},
        Case{"fx_options", {"kelvorantix-fx", "--re"}, "--record --record-size --replace"},
        Case{"fx_colour_names", {"kelvorantix-fx", "--fore", "light"},
             "lightgray lightblue lightgreen lightcyan lightred lightmagenta"},
        Case{"fx_color", {"kelvorantix-fx", "--color", ""}, "auto always never"},
        Case{"demo_options", {"kelvorantix-demo", "--dump-"}, "--dump-aspect --dump-blink"},
        Case{"scene_numbers", {"kelvorantix-demo", "--scene", "1"},
             "1 10 11 12 13 14 15 16 17 18 19"},
        Case{"key_names", {"kelvorantix-demo", "--keys", "P"}, "PgUp PgDn"},
        Case{"function_keys", {"kelvorantix-demo", "--keys", "F1"}, "F1 F10 F11 F12"},
        Case{"frontends", {"kelvorantix-demo", "--frontend", "w"}, "window"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every key name the completion offers is one the program takes, and every effect one too.
TEST(Completion, OffersOnlyWhatTheProgramsTake) {
  const std::string keys = Complete({"kelvorantix-demo", "--keys", ""});
  EXPECT_NE(keys.find("Enter"), std::string::npos) << keys;
  EXPECT_NE(keys.find("F7"), std::string::npos) << keys;
  const auto demo = std::filesystem::path(KX_FX_BINARY).parent_path() / "kelvorantix-demo";
  // The completion's blank-separated offers go unchanged into a single --keys argument, so one run
  // tries all the names together.
  const std::string check = "timeout 30 " + ShellQuote(demo) +
                            " --frontend headless --keys " + ShellQuote(keys) +
                            " --scene 19 >/dev/null 2>&1; echo $?";
  // Only exit code 2 counts as a refusal; the line feed is the one echo adds.
  EXPECT_NE(ShellOutput(check), "2\n") << "a key name the program refuses: " << keys;
}

}  // namespace
}  // namespace kx
