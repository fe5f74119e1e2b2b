/*
 * Checks ConvertText, which turns UTF-8 text into lines of code page 437 bytes, from three sides.
 * One table pairs inputs with the lines they must give, a second pairs inputs with part of the
 * error they must cause, and a loop sends codes 1 to 255 out to UTF-8 and back. A new case is a
 * new row; the test bodies stay as they are.
 */
#include "fx/text.h"

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace kx::fx {
namespace {

struct GoodCase {
  const char* name;
  std::string input;
  bool replace;
  // Code page 437 bytes, not UTF-8. No lines at all, as for empty input, differs from one empty
  // line.
  std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoodCase.
void PrintTo(const GoodCase& c, std::ostream* out) {
  *out << c.name;
}

class ConvertsText : public ::testing::TestWithParam<GoodCase> {};

TEST_P(ConvertsText, IntoCodePage437Lines) {
  std::string error;
  const auto lines = ConvertText(GetParam().input, {.replace = GetParam().replace}, &error);
  // Must stop the test here on failure: the next line dereferences the result.
  ASSERT_TRUE(lines) << error;
  EXPECT_EQ(*lines, GetParam().lines);
}

// The names become test names, so they must be unique and hold only letters, digits and
// underscores. The tab case sets stops 8 columns apart: "a" fills column 0, seven spaces follow,
// and "b" lands on column 8.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertsText,
    ::testing::Values(
        GoodCase{"plain", "Hello", false, {"Hello"}},
        GoodCase{"final_break_adds_no_line", "Hello\nWorld\n", false, {"Hello", "World"}},
        GoodCase{"inner_empty_line_kept", "a\n\nb", false, {"a", "", "b"}},
        GoodCase{"crlf_is_one_break", "a\r\nb\r\n", false, {"a", "b"}},
        GoodCase{"lone_cr_is_a_break", "a\rb\r\rc\r", false, {"a", "b", "", "c"}},
        GoodCase{"byte_order_mark_dropped", "\xEF\xBB\xBFHi\n", false, {"Hi"}},
        GoodCase{"byte_order_mark_alone", "\xEF\xBB\xBF", false, {}},
        GoodCase{"tabs_to_the_next_stop", "a\tb", false, {"a       b"}},
        GoodCase{"accents_and_boxes", "\xC3\xA9\xE2\x96\x91\xE2\x95\x94", false, {"\x82\xB0\xC9"}},
        GoodCase{"no_break_space_is_255", "\xC2\xA0", false, {"\xFF"}},
        GoodCase{"smiley_glyph_is_code_1", "\xE2\x98\xBA", false, {"\x01"}},
        GoodCase{"replace_puts_a_question_mark", "a\xF0\x9F\x98\x80z", true, {"a?z"}},
        GoodCase{"empty", "", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
  const char* name;
  std::string input;
  std::string message;  // a part of the one-line error
};

void PrintTo(const BadCase& c, std::ostream* out) {
  *out << c.name;
}

class RefusesText : public ::testing::TestWithParam<BadCase> {};

TEST_P(RefusesText, WithOneLineNamingTheCharacterAndWhere) {
  std::string error;
  EXPECT_FALSE(ConvertText(GetParam().input, {}, &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  // The input's own line break must not leak into the message either.
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusesText,
    ::testing::Values(BadCase{"unmappable", "ok\nab\xF0\x9F\x98\x80",
                              "U+1F600 at line 2, column 3"},
                      BadCase{"control_character", "a\x07", "U+0007 at line 1, column 2"},
                      BadCase{"byte_order_mark_inside", "a\xEF\xBB\xBF", "U+FEFF at line 1, column 2"},
                      BadCase{"cut_sequence", "ab\xC3", "not valid UTF-8 at line 1, column 3"},
                      BadCase{"overlong_form", "\xC0\xAF", "not valid UTF-8 at line 1, column 1"},
                      BadCase{"surrogate", "x\xED\xA0\x80", "not valid UTF-8 at line 1, column 2"},
                      BadCase{"past_the_last_code_point", "\xF4\x90\x80\x80", "not valid UTF-8"},
                      BadCase{"stray_continuation", "\x80", "not valid UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvertText, EveryGlyphComesBackToItsCode) {
  // The counter is an int because a uint8_t would wrap before reaching 256 and never end the loop.
  for (int code = 1; code < 256; ++code) {
    std::string utf8;
    AppendUtf8(utf8, Cp437ToUnicode(static_cast<uint8_t>(code)));
    std::string error;
    const auto lines = ConvertText(utf8, {}, &error);
    ASSERT_TRUE(lines) << "code " << code << ": " << error;
    ASSERT_EQ(*lines, std::vector<std::string>{std::string(1, static_cast<char>(code))})
        << "code " << code;
  }
}

}  // namespace
}  // namespace kx::fx
