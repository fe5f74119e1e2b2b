/*
 * Checks that a rectangle of text saved from video memory comes back byte for byte, and which
 * slots and offsets are refused. The tests paint video memory with a known pattern, save, disturb
 * the screen, restore, and compare offsets with those that Region works out on its own. Saved
 * bytes and bounds live in the SaveAreaSlots that SaveAreas returns for a console, so one save can
 * affect later restores on the same console. The text size has to be set before painting and
 * saving, because offsets depend on the row length.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "effects/boxes_support.h"
#include "effects/effects.h"
#include "support/machine.h"
#include "support/op_recorder.h"

namespace kx {
namespace {

using boxes_test::FatalKindOf;
using boxes_test::PaintBytes;

// The largest grid used here, 80 x 43, takes 80 * 43 * 2 = 6880 bytes, so comparing up to this
// offset also catches stray writes beyond the page.
constexpr int kPainted = 8000;  // past the visible page of every grid

// Takes its arguments by value, so tests can pass literals and a change made by the call stays in
// these copies.
void Save(Console& con, int16_t slot, int16_t TRow, int16_t LClm, int16_t BRow, int16_t RClm) {
  SaveTextArea(con, slot, TRow, LClm, BRow, RClm);
}
void Restore(Console& con, int16_t slot) {
  RestoreTextArea(con, slot);
}

// The video offsets of the region a save covers: rows TRow to BRow + 1, and from the
// character byte of column LClm to the attribute byte of column RClm + 2 of each row.
std::set<int> Region(int row_bytes, int TRow, int LClm, int BRow, int RClm) {
  std::set<int> offsets;
  for (int row = TRow; row <= BRow + 1; ++row) {
    // For LClm 7 and RClm 33 the bytes run from 2 * 6 = 12 to 2 * 35 - 1 = 69. Nothing is clipped:
    // with RClm 80 the last byte is 163, which on rows of 160 bytes is byte 3 of the next row.
    for (int b = 2 * (LClm - 1); b <= 2 * (RClm + 2) - 1; ++b) {
      offsets.insert((row - 1) * row_bytes + b);
    }
  }
  return offsets;
}

using Video = std::array<uint8_t, Console::kVideoBytes>;

class SaveRestoreTest : public ::testing::Test {
 protected:
  // Paints, saves, paints over, restores; every byte must then be back in the region and
  // still painted over outside it.
  void ExpectRoundTrip(int16_t slot, int16_t TRow, int16_t LClm, int16_t BRow, int16_t RClm) {
    PaintBytes(con, kPainted, 3);
    const Video before = con.video_memory();
    Save(con, slot, TRow, LClm, BRow, RClm);
    // A different seed, so that a byte the restore missed can be told from the first paint.
    PaintBytes(con, kPainted, 100);
    const Video over = con.video_memory();
    Restore(con, slot);
    const std::set<int> region = Region(con.columns() * 2, TRow, LClm, BRow, RClm);
    for (int offset = 0; offset <= kPainted; ++offset) {
      const auto k = static_cast<std::size_t>(offset);
      const uint8_t want = region.count(offset) ? before[k] : over[k];
      ASSERT_EQ(con.video(offset), want) << "offset " << offset;
    }
  }
  Console con;
};

TEST_F(SaveRestoreTest, AreaComesBackOneRowLowerAndTwoColumnsWider) {
  con.SetTextSize(40, 25);
  ExpectRoundTrip(0, 10, 7, 15, 33);
  const SaveAreaSlots& slots = SaveAreas(con);
  EXPECT_EQ(slots.row_bytes, 80);
  // start and end bound whole rows: row 10 begins at 9 * 80 = 720, and row 16, one below BRow,
  // ends at 1279. The column fields hold the byte range within a row.
  EXPECT_EQ(slots.start[0], 9 * 80);
  EXPECT_EQ(slots.end[0], 16 * 80 - 1);
  EXPECT_EQ(slots.col_start[0], 12);
  EXPECT_EQ(slots.col_end[0], 69);
}

TEST_F(SaveRestoreTest, RegionsPastTheRightEdgeOrTheLastRowRunOnInVideoMemory) {
  struct Case {
    const char* name;
    int columns, rows;
    int16_t TRow, LClm, BRow, RClm;
  } cases[] = {
      {"right edge: the next row's first two cells", 80, 25, 3, 75, 4, 80},
      {"last row: the bytes past the page", 80, 25, 24, 1, 25, 10},
      {"whole 40 x 25 screen", 40, 25, 1, 1, 25, 40},
      {"80 x 43 down to row 37 within offset 6000", 80, 43, 30, 20, 37, 38},
  };
  // In the second case row 26 takes offsets 4000 to 4023, past the 4000 bytes of the page. In the
  // last case row 38 ends at 37 * 160 + 79 = 5999, just inside the limit.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    con.SetTextSize(static_cast<int16_t>(c.columns), static_cast<int16_t>(c.rows));
    ExpectRoundTrip(3, c.TRow, c.LClm, c.BRow, c.RClm);
  }
}

TEST_F(SaveRestoreTest, ASlotCanBeRestoredAgainAndAgain) {
  PaintBytes(con, kPainted, 3);
  const Video before = con.video_memory();
  Save(con, 2, 5, 5, 8, 20);
  for (int round = 0; round < 2; ++round) {
    PaintBytes(con, kPainted, 50 + round);
    Restore(con, 2);
    for (int offset : Region(160, 5, 5, 8, 20)) {
      ASSERT_EQ(con.video(offset), before[static_cast<std::size_t>(offset)]) << offset;
    }
  }
}

// Draws a "box": every byte of the region set to value.
void Cover(Console& con, const std::set<int>& region, int value) {
  for (int offset : region) con.PokeVideo(offset, value);
}

TEST_F(SaveRestoreTest, OverlappingSlotsFollowTheOrderOfRestores) {
  const std::set<int> first = Region(160, 5, 10, 10, 40);
  const std::set<int> second = Region(160, 8, 30, 14, 60);
  struct Case {
    const char* name;
    std::vector<int16_t> order;
    bool overlap_shows_first_box;
  } cases[] = {{"reverse order", {2, 1}, false}, {"saving order", {1, 2}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintBytes(con, kPainted, 3);
    const Video before = con.video_memory();
    Save(con, 1, 5, 10, 10, 40);
    Cover(con, first, 0xA1);
    // Slot 2 is saved after the first box is drawn, so for the shared cells, rows 8 to 11 and
    // columns 30 to 42, it holds 0xA1 and not the painted bytes. Restoring 2 and then 1 ends with
    // the painted bytes there; restoring 1 and then 2 puts 0xA1 back on top.
    Save(con, 2, 8, 30, 14, 60);
    Cover(con, second, 0xB2);
    for (int16_t slot : c.order) Restore(con, slot);
    for (int offset = 0; offset <= kPainted; ++offset) {
      const bool shared = first.count(offset) && second.count(offset);
      const int want =
          shared && c.overlap_shows_first_box ? 0xA1 : before[static_cast<std::size_t>(offset)];
      ASSERT_EQ(con.video(offset), want) << "offset " << offset;
    }
  }
}

TEST_F(SaveRestoreTest, ASaveStopsAtOffsetsPastTheLastAfterStoringTheBytesBefore) {
  con.SetTextSize(80, 43);
  PaintBytes(con, kPainted, 3);
  EXPECT_EQ(FatalKindOf([&] { Save(con, 4, 36, 1, 37, 39); }), FatalKind::kSubscriptOutOfRange);
  const SaveAreaSlots& slots = SaveAreas(con);
  // The slots lie one after another in a flat array, each kLastOffset + 1 bytes long and indexed
  // by the video offset itself.
  const auto saved = [&](int offset) {
    return slots.area[static_cast<std::size_t>(4 * (SaveAreaSlots::kLastOffset + 1) + offset)];
  };
  // Rows 36 to 38 start at 5600, 5760 and 5920; the last row was stored up to 6000
  // before 6001 was refused.
  for (int offset : {5600, 5681, 5760, 5841, 5920, 6000}) {
    EXPECT_EQ(saved(offset), (offset * 7 + 3) & 0xFF) << offset;
  }
  // The paint left (5682 * 7 + 3) & 0xFF = 97 at this offset, so a zero shows that it was not
  // copied.
  EXPECT_EQ(saved(5682), 0);  // not in the region: columns 1 to 41 only
}

TEST_F(SaveRestoreTest, BadSlotsAndOffsetsBelowZeroAreSubscriptErrors) {
  struct Case {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"save to slot -1", [&] { Save(con, -1, 1, 1, 2, 2); }},
      {"save to slot 7", [&] { Save(con, 7, 1, 1, 2, 2); }},
      {"restore slot -1", [&] { Restore(con, -1); }},
      {"restore slot 7", [&] { Restore(con, 7); }},
      {"save from row 0", [&] { Save(con, 0, 0, 1, 2, 2); }},
      {"save from column 0", [&] { Save(con, 0, 1, 0, 2, 2); }},
  };
  // Slots run from 0 to 6. A region from row 0 would begin at offset -160, and one from column 0
  // at -2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FatalKindOf(c.call), FatalKind::kSubscriptOutOfRange);
  }
}

TEST_F(SaveRestoreTest, ARestoreBeforeAnySaveWritesNothing) {
  PaintBytes(con, kPainted, 3);
  const Video before = con.video_memory();
  test::OpRecorder recorder(con);
  con.SetColors(3, 4);
  Restore(con, 0);
  EXPECT_EQ(recorder.Count("PokeVideo"), 0);
  EXPECT_TRUE(con.video_memory() == before);
  EXPECT_EQ(con.fore(), 7);
  EXPECT_EQ(con.back(), 0);
}

// The slots are the program's data on its own machine: a save on one console is nothing to
// another, whose restore of the same slot finds no region.
TEST_F(SaveRestoreTest, EachMachineKeepsItsOwnSlots) {
  Console other;
  PaintBytes(other, kPainted, 3);
  const Video untouched = other.video_memory();
  PaintBytes(con, kPainted, 3);
  Save(con, 2, 3, 4, 6, 9);
  EXPECT_EQ(SaveAreas(other).row_bytes, 0);
  EXPECT_EQ(SaveAreas(other).end[2], 0);
  Restore(other, 2);
  EXPECT_TRUE(other.video_memory() == untouched);
  EXPECT_EQ(SaveAreas(con).row_bytes, 160);
}

TEST_F(SaveRestoreTest, ANeverSavedSlotPutsCodeZeroInTheTopLeftCell) {
  PaintBytes(con, kPainted, 3);
  // This save to another slot matters: with no save on the console a restore writes nothing at
  // all. After it, restoring the unused slot 6 writes a single zero at offset 0, where the paint
  // had left 3.
  Save(con, 0, 5, 5, 6, 6);
  const Video before = con.video_memory();
  Restore(con, 6);
  EXPECT_EQ(con.video(0), 0);
  for (int offset = 1; offset <= kPainted; ++offset) {
    ASSERT_EQ(con.video(offset), before[static_cast<std::size_t>(offset)]) << offset;
  }
}

TEST_F(SaveRestoreTest, CallerArgumentsAndCursorStayColoursReset) {
  con.LocateCursor(3, 4);
  con.SetColors(9, 2);
  int16_t slot = 5, TRow = 2, LClm = 3, BRow = 6, RClm = 9;
  SaveTextArea(con, slot, TRow, LClm, BRow, RClm);
  EXPECT_EQ(con.fore(), 7);
  EXPECT_EQ(con.back(), 0);
  con.SetColors(9, 2);
  RestoreTextArea(con, slot);
  EXPECT_EQ(slot, 5);
  EXPECT_EQ(TRow, 2);
  EXPECT_EQ(LClm, 3);
  EXPECT_EQ(BRow, 6);
  EXPECT_EQ(RClm, 9);
  EXPECT_EQ(con.cursor_row(), 3);
  EXPECT_EQ(con.cursor_column(), 4);
  EXPECT_EQ(con.fore(), 7);
  EXPECT_EQ(con.back(), 0);
}

}  // namespace
}  // namespace kx
