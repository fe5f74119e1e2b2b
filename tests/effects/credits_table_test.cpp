/*
 * Walks the credits table once from top to bottom, with kBlocks as the expected outline. The index
 * k moves past a title, its attribution rows, a fixed row and an empty row, so a wrong count in
 * one block throws off the rows after it. Colours, length and characters of a row go through
 * ExpectRow.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "effects/effects.h"

namespace kx {
namespace {

struct Block {
  const char* title;
  int attributions;
};

constexpr Block kBlocks[] = {
    {"BIGFONT", 2},
    {"BLINKIT", 1},
    {"BOXSHADOW", 4},
    {"BOXTEXT", 0},
    {"CENTERPRINT", 0},
    {"COLORPRINT", 1},
    {"DELAY", 4},
    {"FADEOUT", 1},
    {"FILLIT", 0},
    {"MARQUEE", 2},
    {"MOVETEXT", 1},
    {"OPENWINDOW", 1},
    {"RESTTXTAREA & SAVTXTAREA", 3},
    {"SCROLLCREDITS", 0},
    {"SCROLLCLEAR/SPLITCLEAR", 2},
    {"SCROLLMESSAGE", 1},
    {"SCROLLTEXT", 1},
    {"SHOOTLETTER", 2},
    {"SLIDECLEAR", 1},
    {"TELETYPE", 0},
    {"TEXTBOX", 0},
};

// A byte above 127 fails either way: as a signed char it is below 32, as an unsigned one above
// 126.
bool Printable(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < 32 || *p > 126) return false;
  }
  return true;
}

void ExpectRow(const CreditRow& row, int fore, int back, std::size_t longest) {
  EXPECT_EQ(row.fore, fore) << row.text;
  EXPECT_EQ(row.back, back) << row.text;
  ASSERT_NE(row.text, nullptr);
  EXPECT_LE(std::strlen(row.text), longest) << row.text;
  EXPECT_TRUE(Printable(row.text)) << row.text;
}

TEST(CreditsTable, HasOneBlockPerTitleInOrderAndTheClosingRows) {
  const CreditRow* table = CreditsTable();
  int k = 0;
  for (const Block& block : kBlocks) {
    SCOPED_TRACE(block.title);
    // Guards the reads below: a block takes its attributions plus 3 rows, so BIGFONT fills rows 0
    // to 4.
    ASSERT_LT(k + block.attributions + 3, kCreditRows);
    ExpectRow(table[k], 14, 6, 24);
    EXPECT_STREQ(table[k].text, block.title);
    ++k;
    for (int i = 0; i < block.attributions; ++i, ++k) {
      ExpectRow(table[k], 8, 7, 38);
      EXPECT_GT(std::strlen(table[k].text), 0u);
    }
    ExpectRow(table[k], 15, 0, 33);
    EXPECT_NE(std::string(table[k].text).find("Kelvorantix Effects"), std::string::npos);
    ++k;
    ExpectRow(table[k], 0, 0, 0);
    ++k;
  }
  // 21 blocks of 3 fixed rows and 27 attributions bring k to 90, which leaves the two closing
  // rows.
  ASSERT_EQ(k, kCreditRows - 2);
  ExpectRow(table[k], 9, 0, 14);
  EXPECT_STREQ(table[k].text, "END OF CREDITS");
  ExpectRow(table[k + 1], 0, 0, 0);
}

}  // namespace
}  // namespace kx
