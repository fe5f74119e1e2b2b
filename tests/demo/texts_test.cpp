/*
 * Checks the order, number and form of the items DemoTexts hands out one Read at a time, and the
 * exact lengths of the fixed OwnWords strings. Each DemoTexts test starts with a fresh object,
 * because reading moves it forward, and drains it through ReadAll. That gives 20 help lines
 * followed by 23 routine names; one further read has to throw.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "demo/demo.h"

namespace kx {
namespace {

std::vector<std::string> ReadAll(DemoTexts& texts) {
  std::vector<std::string> items;
  for (int k = 0; k < 43; ++k) items.push_back(texts.Read());
  return items;
}

TEST(DemoTexts, HelpLinesAreWindowWideAndComeFirst) {
  DemoTexts texts;
  const auto items = ReadAll(texts);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(items[k].size(), 36u) << "help line " << k + 1;
  EXPECT_EQ(items[0], "  This is a scrolling text window.  ");
  EXPECT_EQ(items[9], "  original window, Press ESC.       ");
  EXPECT_EQ(items[17], "  RClm% = Right column of text area.");
  EXPECT_EQ(items[19], "  row and positions for text mode.  ");
}

TEST(DemoTexts, RoutineNamesAreReadOneAtATimeWithoutBlanks) {
  DemoTexts texts;
  const auto items = ReadAll(texts);
  // SubList entry n is the (20 + n)th read.
  struct Case {
    int entry;
    const char* name;
  };
  for (const Case c :
       {Case{1, "BigFont"}, Case{6, "ColorPrint"}, Case{7, "Delay"}, Case{13, "RestoreTextArea"},
        Case{14, "SaveTextArea"}, Case{18, "ScrollTextWindow"}, Case{19, "ShootLetter"},
        Case{20, "SlideClear"}, Case{23, "TextBox"}}) {
    // Entries count from 1 and items from 0, so entry 1 is items[20] and entry 23 is items[42],
    // the last.
    EXPECT_EQ(items[static_cast<std::size_t>(19 + c.entry)], c.name) << "entry " << c.entry;
  }
  for (int k = 20; k < 43; ++k) {
    const std::string& name = items[static_cast<std::size_t>(k)];
    EXPECT_FALSE(name.empty());
    // A blank or comma left in a name would mean that padding was kept or two entries were read as
    // one.
    EXPECT_EQ(name.find_first_of(" ,"), std::string::npos) << name;
  }
  EXPECT_EQ(texts.items_read(), 43);
}

TEST(DemoTexts, ReadingPastTheLastItemIsASubscriptError) {
  DemoTexts texts;
  ReadAll(texts);
  try {
    texts.Read();
    // FAIL ends the test here, so a Read that returns normally cannot pass for the expected error.
    FAIL() << "read a 44th item";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.kind(), FatalKind::kSubscriptOutOfRange);
  }
}

TEST(OwnWords, FitTheRoomTheScreensLeaveForThem) {
  struct Case {
    const char* text;
    std::size_t length;
  };
  for (const Case c : {Case{OwnWords::kAuthorLine, 26}, Case{OwnWords::kPresenterShort, 8},
                       Case{OwnWords::kPresenterFull, 36}, Case{OwnWords::kDedication[0], 19},
                       Case{OwnWords::kDedication[1], 34}, Case{OwnWords::kDedication[2], 35},
                       Case{OwnWords::kAttribution, 61}}) {
    EXPECT_EQ(std::strlen(c.text), c.length) << '"' << c.text << '"';
  }
}

TEST(OwnWords, BigLettersUseOnlyCharactersTheRomFontHolds) {
  // BigFont draws from the ROM font, which holds codes 0 to 127 only.
  for (const char* p = OwnWords::kPresenterShort; *p != '\0'; ++p) {
    // The cast compares the code as 0 to 255, whether or not char is signed on the platform.
    EXPECT_LT(static_cast<unsigned char>(*p), 128u);
  }
}

}  // namespace
}  // namespace kx
