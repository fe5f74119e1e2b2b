/*
 * Checks the reading of decimal text and the copying of a value's bits into another type. One
 * table of texts and expected results serves two tests: the first compares ParseDecimal with the
 * table, the second with the standard library where that can read floating-point text. A new case
 * therefore has to suit both.
 */
#include "console/portable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <charconv>

namespace kx {
namespace {

struct DecimalCase {
  std::string text;
  std::optional<double> expected;  // nullopt: refused; NaN: a NaN
};

const std::vector<DecimalCase> kDecimalCases = {
    {"0", 0.0},
    {"1", 1.0},
    {"2.5", 2.5},
    {"-2.5", -2.5},
    {".5", 0.5},
    {"5.", 5.0},
    {"1e3", 1000.0},
    {"1E-2", 0.01},
    {"2.5e+1", 25.0},
    {"007", 7.0},
    {"0.1", 0.1},
    {"1e308", 1e308},
    {"inf", HUGE_VAL},
    {"-Infinity", -HUGE_VAL},
    {"nan", NAN},
    {"", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"+1", std::nullopt},
    {" 1", std::nullopt},
    {"1 ", std::nullopt},
    {"0x10", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"1.2.3", std::nullopt},
    {"e5", std::nullopt},
    {"1,5", std::nullopt},
    {"--1", std::nullopt},
    {"1e400", std::nullopt},
    {"abc", std::nullopt},
    {"infx", std::nullopt},
    {"1x", std::nullopt},
};

std::string Describe(const std::optional<double>& value) {
  if (!value) return "refused";
  if (std::isnan(*value)) return "nan";
  return std::to_string(*value);
}

TEST(PortableTest, ParseDecimalReadsWholePlainNumbersOnly) {
  for (const DecimalCase& c : kDecimalCases) {
    SCOPED_TRACE("text '" + c.text + "'");
    const std::optional<double> got = ParseDecimal(c.text);
    // Stops here on a mismatch, so the values below are read just when both sides have one.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << Describe(got);
    if (!got) continue;
    // A NaN is unequal even to itself, so it needs its own check.
    if (std::isnan(*c.expected)) {
      EXPECT_TRUE(std::isnan(*got));
    } else {
      EXPECT_EQ(*got, *c.expected);
    }
  }
}

#if defined(__cpp_lib_to_chars)
// Where the standard library reads floating-point text itself, both agree on every case.
TEST(PortableTest, ParseDecimalAgreesWithTheStandardLibrary) {
  for (const DecimalCase& c : kDecimalCases) {
    SCOPED_TRACE("text '" + c.text + "'");
    double value = 0;
    const char* end = c.text.data() + c.text.size();
    const auto [ptr, ec] = std::from_chars(c.text.data(), end, value);
    // from_chars succeeds on a valid beginning: "1x" gives 1 and stops at the x. Requiring the end
    // of the text turns that into a refusal.
    const bool accepted = ec == std::errc() && ptr == end;
    const std::optional<double> got = ParseDecimal(c.text);
    ASSERT_EQ(got.has_value(), accepted);
    if (accepted && !std::isnan(value)) {
      EXPECT_EQ(*got, value);
    }
  }
}
#endif

TEST(PortableTest, BitCastKeepsEveryBit) {
  EXPECT_EQ(BitCast<uint64_t>(1.0), 0x3FF0000000000000ull);
  // Negative zero compares equal to zero, so its sign shows in the bits alone.
  EXPECT_EQ(BitCast<uint64_t>(-0.0), 0x8000000000000000ull);
  EXPECT_EQ(BitCast<uint32_t>(1.5f), 0x3FC00000u);
  EXPECT_EQ(BitCast<double>(BitCast<uint64_t>(0.1)), 0.1);
}

}  // namespace
}  // namespace kx
