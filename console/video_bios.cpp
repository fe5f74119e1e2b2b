// Interrupt 10h: scroll window up (06h), scroll window down (07h) and write string (13h),
// over the text screen and, in modes 8 and 9, the pixel screen; and the program's string
// space the write-string service reads its characters from.
#include <algorithm>

#include "console/console.h"

namespace kx {

namespace {

uint8_t High(uint16_t reg) {
  return static_cast<uint8_t>(reg >> 8);
}
uint8_t Low(uint16_t reg) {
  return static_cast<uint8_t>(reg & 0xFF);
}

}  // namespace

void Console::CallVideoBios(Regs& r) {
  if (Traced("CallVideoBios")) {
    Trace("CallVideoBios", {int{r.ax}, int{r.bx}, int{r.cx}, int{r.dx}, int{r.bp}, int{r.es}});
  }
  Charge(Cost::kBiosCall);
  switch (High(r.ax)) {
    case 0x06:
      BiosScroll(true, r);
      break;
    case 0x07:
      BiosScroll(false, r);
      break;
    case 0x13:
      BiosWriteString(r);
      break;
    default:
      break;  // no other service is used; the registers come back as they went in
  }
}

// Corners off the screen are clipped to it; a window whose corners are swapped, or that lies
// wholly off the screen, scrolls nothing. A count larger than the window blanks it.
void Console::BiosScroll(bool up, const Regs& r) {
  const int top = High(r.cx);
  const int left = Low(r.cx);
  const int bottom = std::min<int>(High(r.dx), rows() - 1);
  const int right = std::min<int>(Low(r.dx), columns() - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  int lines = Low(r.ax);
  if (lines == 0 || lines > height) lines = height;
  const uint8_t attribute = High(r.bx);
  Charge(Cost::kBiosCell, int64_t{height} * (right - left + 1));
  if (mode() != 0) {
    GfxScroll(top + 1, left + 1, bottom + 1, right + 1, lines, up, attribute & 0x0F);
    return;
  }
  text_.ScrollWindow(up, top, left, bottom, right, lines, attribute);
  MarkTextRows(top + 1, bottom + 1);
}

// Characters that run past the last column go on at the start of the next row; writing
// stops at the bottom of the screen. A start position off the screen writes nothing, rather
// than landing somewhere the caller never named. Control codes are drawn as their glyphs.
void Console::BiosWriteString(const Regs& r) {
  int row = High(r.dx);
  int column = Low(r.dx);
  if (row >= rows() || column >= columns()) return;
  const uint8_t attribute = Low(r.bx);
  for (int i = 0; i < r.cx; ++i) {
    if (column >= columns()) {
      column = 0;
      ++row;
    }
    if (row >= rows()) break;
    const uint8_t ch = r.es == kStringSegment
                           ? string_space_[static_cast<std::size_t>((r.bp + i) & 0xFFFF)]
                           : uint8_t{0};
    if (mode() == 0) {
      text_.StoreCell(row + 1, column + 1, ch, attribute);
      MarkTextRows(row + 1, row + 1);
      Charge(Cost::kCharacter);
    } else {
      GfxDrawGlyph(row + 1, column + 1, ch, attribute & 0x0F, (attribute & 0x80) != 0);
      Charge(Cost::kGlyph);
    }
    ++column;
  }
}

uint16_t Console::StringOffset(const std::string& text) {
  if (text.empty()) return 0;
  const auto length = static_cast<uint32_t>(text.size());
  if (length > string_space_.size() - 16) {
    IllegalFunctionCall(Refusal("string space", "length", length,
                                "at most " + std::to_string(string_space_.size() - 16)));
  }
  if (string_next_ + length > string_space_.size()) string_next_ = 16;
  const uint32_t offset = string_next_;
  std::copy(text.begin(), text.end(), string_space_.begin() + offset);
  string_next_ += length;
  return static_cast<uint16_t>(offset);
}

}  // namespace kx
