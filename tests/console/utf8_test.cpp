// UTF-8 decoded and encoded, and texts between UTF-8 and code page 437.
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"

namespace kx {
namespace {

// A byte string and what decoding it must yield, one entry per character read or byte refused.
struct DecodeCase {
  std::string name;
  std::string bytes;
  std::vector<char32_t> decoded;  // kNotUtf8 for each byte refused
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
  *out << c.name;
}

// Decodes a whole string. The loop has no step of its own: NextUtf8 moves the position on, past a
// whole character or one refused byte, and the loop ends only because it always moves.
std::vector<char32_t> DecodeAll(const std::string& bytes) {
  std::vector<char32_t> out;
  for (std::size_t at = 0; at < bytes.size();) out.push_back(NextUtf8(bytes, at));
  return out;
}

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

// A malformed sequence is refused one byte at a time, so what follows it is still read.
TEST_P(Utf8Decode, ReadsEachWellFormedSequenceAndRefusesTheRestByteByByte) {
  EXPECT_EQ(DecodeAll(GetParam().bytes), GetParam().decoded);
}

// The edge cases take the lowest two-byte character and the highest three-byte and four-byte ones.
// In "CutByAnotherLead" the first two bytes are refused singly, and then the next two still read
// as 0xE9. "LoneContinuation" splits its literal because an a straight after \x80 would be taken
// as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Decode,
    ::testing::Values(
        DecodeCase{"Ascii", "Az\x7f", {U'A', U'z', 0x7F}},
        DecodeCase{"EveryLength", "\xc3\xa9\xe2\x80\x94\xf0\x9f\x98\x80", {0xE9, 0x2014, 0x1F600}},
        DecodeCase{"Edges", "\xc2\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf", {0x80, 0xFFFF, 0x10FFFF}},
        DecodeCase{"Overlong", "\xc0\xafx", {kNotUtf8, kNotUtf8, U'x'}},
        DecodeCase{"OverlongThreeBytes", "\xe0\x80\xaf", {kNotUtf8, kNotUtf8, kNotUtf8}},
        DecodeCase{"Surrogate", "\xed\xa0\x80", {kNotUtf8, kNotUtf8, kNotUtf8}},
        DecodeCase{"PastTheLast", "\xf4\x90\x80\x80",
                   {kNotUtf8, kNotUtf8, kNotUtf8, kNotUtf8}},
        DecodeCase{"CutShort", "\xe2\x80", {kNotUtf8, kNotUtf8}},
        DecodeCase{"CutByAnotherLead", "\xe2\x80\xc3\xa9", {kNotUtf8, kNotUtf8, 0xE9}},
        DecodeCase{"LoneContinuation", "\x80" "a", {kNotUtf8, U'a'}},
        DecodeCase{"NoLeadThatLong", "\xf8\x88\x80\x80\x80",
                   {kNotUtf8, kNotUtf8, kNotUtf8, kNotUtf8, kNotUtf8}}),
    [](const auto& info) { return info.param.name; });

// Every code point encodes in the length Utf8Length tells and decodes back to itself.
TEST(Utf8, EveryLengthEncodesAndDecodesBack) {
  // Both sides of each change of length are here, such as 0x7F and 0x80 or 0xFFFF and 0x10000,
  // along with the neighbours of the surrogate range, 0xD7FF and 0xE000.
  for (const char32_t cp : {0x00u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFFu,
                            0x10000u, 0x1F600u, 0x10FFFFu}) {
    std::string bytes;
    AppendUtf8(bytes, cp);
    EXPECT_EQ(bytes.size(), Utf8Length(cp)) << CodePointName(cp);
    std::size_t at = 0;
    EXPECT_EQ(NextUtf8(bytes, at), cp) << CodePointName(cp);
    // The decoder must use up exactly the bytes the encoder wrote.
    EXPECT_EQ(at, bytes.size());
  }
  std::string emoji;
  AppendUtf8(emoji, 0x1F600);
  EXPECT_EQ(emoji, "\xf0\x9f\x98\x80");
}

// Every code but 0 (a blank, like the space) goes to UTF-8 and back as itself.
TEST(Cp437Text, EveryCodeGoesToUtf8AndBack) {
  std::string codes;
  // The counter is an int because an eight-bit one would wrap after 255 and never end the loop.
  // Code 0 is left out: it becomes a space and would come back as 32.
  for (int code = 1; code < 256; ++code) codes += static_cast<char>(code);
  const std::string utf8 = Cp437ToUtf8(codes);
  EXPECT_EQ(Utf8ToCp437(utf8, Unmapped::kRefuse), codes);
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
  EXPECT_EQ(Cp437ToUtf8("caf\x82 \xc9\xcd"), "caf\u00e9 \u2554\u2550");
}

// A text with both outcomes of converting it: the error when unmapped characters are refused, and
// the result when each is replaced.
struct ConvertCase {
  std::string name;
  std::string utf8;
  std::optional<std::string> refused;  // the error, or nullopt when it converts
  std::string replaced;                // what kReplace gives
};

void PrintTo(const ConvertCase& c, std::ostream* out) {
  *out << c.name;
}

class Utf8ToCodePage : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(Utf8ToCodePage, RefusesNamingTheFirstCharacterOrReplacesEach) {
  const ConvertCase& c = GetParam();
  std::string error;
  const std::optional<std::string> refused = Utf8ToCp437(c.utf8, Unmapped::kRefuse, &error);
  if (c.refused) {
    EXPECT_FALSE(refused);
    EXPECT_EQ(error, *c.refused);
  } else {
    // The optional equals the string only if it holds a value, so this also checks that the
    // conversion succeeded.
    EXPECT_EQ(refused, c.replaced);
    EXPECT_EQ(error, "");
  }
  EXPECT_EQ(Utf8ToCp437(c.utf8, Unmapped::kReplace), c.replaced);
  // The added dash has no glyph in the code page, so even texts that convert by themselves are
  // refused here.
  EXPECT_FALSE(Utf8ToCp437(c.utf8 + "\u2014", Unmapped::kRefuse));  // no error pointer
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8ToCodePage,
    ::testing::Values(
        ConvertCase{"AsciiWithControls", "a\tb\r\n\x1b\x7f", std::nullopt, "a\tb\r\n\x1b\x7f"},
        ConvertCase{"Glyphs", "\u263a\u2592\u00e9\u03c0\u00a0", std::nullopt,
                    "\x01\xb1\x82\xe3\xff"},
        ConvertCase{"Empty", "", std::nullopt, ""},
        ConvertCase{"NoGlyph", "mytool \u2014 caf\u00e9 \u2014",
                    "U+2014 '\u2014' at character 8 has no code page 437 glyph",
                    "mytool ? caf\x82 ?"},
        ConvertCase{"FourBytes", "\U0001F600!",
                    "U+1F600 '\U0001F600' at character 1 has no code page 437 glyph", "?!"},
        ConvertCase{"C1ControlShownEscaped", "a\u0085",
                    "U+0085 '\\xc2\\x85' at character 2 has no code page 437 glyph", "a?"},
        ConvertCase{"NotUtf8", "ab\xff\xfe", "byte \\xff at character 3 is not UTF-8", "ab??"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kx
