// SaveTextArea and RestoreTextArea: screen areas copied byte for byte out of text video
// memory into numbered slots, and back to the offsets they came from.
#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

void CheckSlot(int slot) {
  if (slot < 0 || slot >= SaveAreaSlots::kSlots) {
    SubscriptOutOfRange(Refusal("save area", "slot", slot, Range(0, SaveAreaSlots::kSlots - 1)));
  }
}

// The saved byte for a video offset: the slots are indexed by absolute offset.
int32_t& SavedByte(SaveAreaSlots& slots, int slot, int offset) {
  CheckSlot(slot);
  if (offset < 0 || offset > SaveAreaSlots::kLastOffset) {
    SubscriptOutOfRange(
        Refusal("save area", "offset", offset, Range(0, SaveAreaSlots::kLastOffset)));
  }
  const auto index = static_cast<std::size_t>(slot * (SaveAreaSlots::kLastOffset + 1) + offset);
  return slots.area[index];
}

// Offsets of every byte of a slot's region, row by row, handed to visit in order. Before
// any save there is no row width to step by, and so no region.
template <class Visit>
void ForEachOffset(const SaveAreaSlots& slots, int slot, int row_step, Visit visit) {
  if (row_step <= 0) return;
  const auto s = static_cast<std::size_t>(slot);
  for (int o = slots.start[s]; o <= slots.end[s]; o += row_step) {
    for (int b = slots.col_start[s]; b <= slots.col_end[s]; ++b) visit(o + b);
  }
}

int RowStep(const SaveAreaSlots& slots) {
  return RoundHalfEven(slots.row_bytes);
}

// The bounds cover one row more at the bottom and two columns more at the right: the ground
// a south-east shadow adds to the box.
void RecordBounds(SaveAreaSlots& slots, int16_t Slot, int16_t TRow, int16_t LClm, int16_t BRow,
                  int16_t RClm) {
  CheckSlot(Slot);
  const double row_bytes = slots.row_bytes;
  const auto s = static_cast<std::size_t>(Slot);
  slots.start[s] = RoundTo16((TRow - 1) * row_bytes);
  slots.end[s] = RoundTo16(TRow * row_bytes + Wrap16(BRow - TRow + 1) * row_bytes - 1);
  slots.col_start[s] = Wrap16(2 * LClm - 2);
  slots.col_end[s] = Wrap16(2 * LClm + Wrap16(2 * Wrap16(RClm - LClm + 1)) + 1);
}

}  // namespace

SaveAreaSlots& SaveAreas(Console& con) {
  return con.memory().Get<SaveAreaSlots>();
}

void SaveTextArea(Console& con, int16_t& Slot, int16_t& TRow, int16_t& LClm, int16_t& BRow,
                  int16_t& RClm) {
  SaveAreaSlots& slots = SaveAreas(con);
  const int16_t columns = con.ScreenColumns();
  if (columns == 40) slots.row_bytes = 80;
  if (columns == 80) slots.row_bytes = 160;
  RecordBounds(slots, Slot, TRow, LClm, BRow, RClm);
  const int slot = Slot;
  ForEachOffset(slots, slot, RowStep(slots), [&](int offset) {
    int32_t& saved = SavedByte(slots, slot, offset);
    saved = con.PeekVideo(offset);
  });
  ResetColors(con);
}

void RestoreTextArea(Console& con, int16_t& Slot) {
  SaveAreaSlots& slots = SaveAreas(con);
  CheckSlot(Slot);
  const int slot = Slot;
  ForEachOffset(slots, slot, RowStep(slots),
                [&](int offset) { con.PokeVideo(offset, SavedByte(slots, slot, offset) & 0xFF); });
  ResetColors(con);
}

}  // namespace kx
