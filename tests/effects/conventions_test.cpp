/*
 * Checks text cutting and building, 16-bit arithmetic, rounding and argument clearing by direct
 * comparison, and has ExpectIllegal confirm that out-of-range arguments raise one particular kind
 * of FatalError.
 */
#include <gtest/gtest.h>

#include "effects/conventions.h"

namespace kx {
namespace {

// A call that returns normally is a failure too; without ADD_FAILURE a missing range check would
// pass unnoticed.
void ExpectIllegal(const std::function<void()>& call) {
  try {
    call();
    ADD_FAILURE() << "accepted";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.kind(), FatalKind::kIllegalFunctionCall);
  }
}

TEST(Texts, SubstringCutsAtTheEndAndIsEmptyBeyondIt) {
  struct Case {
    int start, count;
    std::string expected;
  };
  // Starts 7 and 100 lie past the six letters and still give an empty text, while the start of 0
  // below is refused.
  for (const Case& c : {Case{1, 3, "abc"}, Case{4, 10, "def"}, Case{6, 1, "f"}, Case{7, 2, ""},
                        Case{100, 0, ""}, Case{2, 0, ""}}) {
    EXPECT_EQ(Substring("abcdef", c.start, c.count), c.expected) << c.start << "," << c.count;
  }
  ExpectIllegal([] { Substring("abc", 0, 1); });
  ExpectIllegal([] { Substring("abc", 1, -1); });
}

TEST(Texts, RepeatSpacesAndCharacters) {
  EXPECT_EQ(Repeat(3, '*'), "***");
  EXPECT_EQ(Spaces(0), "");
  EXPECT_EQ(Chr(219), std::string(1, '\xdb'));
  EXPECT_EQ(Chr(0), std::string(1, '\0'));
  ExpectIllegal([] { Repeat(-1, 'x'); });
  ExpectIllegal([] { Spaces(-5); });
  ExpectIllegal([] { Chr(256); });
  ExpectIllegal([] { Chr(-1); });
}

TEST(Arithmetic, SixteenBitsWrapAndDivisionTruncatesTowardZero) {
  EXPECT_EQ(Wrap16(32767 + 1), -32768);
  EXPECT_EQ(Wrap16(-32768 - 1), 32767);
  // 70000 - 65536 = 4464: one full turn of 16 bits drops out.
  EXPECT_EQ(Wrap16(70000), 4464);
  EXPECT_EQ(Div16(-7, 2), -3);
  EXPECT_EQ(Mod16(-7, 2), -1);
  EXPECT_EQ(Div16(7, -2), -3);
  // Both parts count from 0: row 24 is 0x18 and column 39 is 0x27.
  EXPECT_EQ(PackRowColumn(25, 40), 0x1827);
  EXPECT_EQ(PackRowColumn(3, 0), 0x01FF);  // a column of 0 borrows from the row byte
}

TEST(Arithmetic, RoundingGoesHalfToEven) {
  struct Case {
    double value;
    int expected;
  };
  // Ties go to the even neighbour, so 12.5 falls to 12 but 13.5 rises to 14; 12.75 is no tie.
  for (const Case& c : {Case{12.5, 12}, Case{13.5, 14}, Case{-2.5, -2}, Case{-3.5, -4},
                        Case{30.5, 30}, Case{0.49999, 0}, Case{12.75, 13}, Case{-0.5, 0}}) {
    EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
  }
}

TEST(ReturnConvention, ClearsTextsAndNumbersInOrder) {
  std::string mode = "T";
  int16_t fore = 12;
  float pause = 0.5f;
  ClearArguments(mode, fore, pause);
  EXPECT_EQ(mode, "");
  EXPECT_EQ(fore, 0);
  EXPECT_EQ(pause, 0.0f);
}

}  // namespace
}  // namespace kx
