// ColorPrint and BlinkIt: coloured text on a coloured background in the graphics modes, where
// text alone can only be drawn on attribute 0. A run of full blocks lays the background, and
// the text written over it by exclusive or with Fore XOR Back turns its glyph pixels into Fore.
#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

constexpr uint16_t kWriteString = 0x1300;
constexpr char kFullBlock = static_cast<char>(219);
constexpr uint16_t kExclusiveOr = 128;

// Points the string registers at a text's characters.
void PointAt(Console& con, const std::string& text) {
  Regs& regs = VideoRegisters(con);
  regs.es = con.StringSegment();
  regs.bp = con.StringOffset(text);
}

uint16_t XorColour(int16_t fore, int16_t back) {
  return Low16((fore ^ back) + kExclusiveOr);
}

// Lays the solid background cells for text; leaves ax, cx and dx set for the text.
void WriteBlocks(Console& con, const std::string& text, int16_t back, int16_t row, int16_t clm) {
  Regs& regs = VideoRegisters(con);
  regs.ax = kWriteString;
  regs.bx = Low16(back);
  regs.cx = Low16(Len(text));
  regs.dx = PackRowColumn(row, clm);
  PointAt(con, Repeat(Len(text), kFullBlock));
  con.CallVideoBios(regs);
}

// Writes text over what is there by exclusive or with colour (bit 7 set selects it).
void WriteExclusive(Console& con, const std::string& text, uint16_t colour) {
  Regs& regs = VideoRegisters(con);
  regs.bx = colour;
  PointAt(con, text);
  con.CallVideoBios(regs);
}

void TwoPassWrite(Console& con, const std::string& text, int16_t fore, int16_t back, int16_t row,
                  int16_t clm) {
  WriteBlocks(con, text, back, row, clm);
  WriteExclusive(con, text, XorColour(fore, back));
}

}  // namespace

void ColorPrint(Console& con, std::string& Direction, std::string& Text, int16_t& Fore,
                int16_t& Back, int16_t& Row, int16_t& Clm) {
  const std::string copy = Text;
  if (Direction == "H") {
    TwoPassWrite(con, Text, Fore, Back, Row, Clm);
  } else if (Direction == "V") {
    for (int i = 1; i <= Len(copy); ++i) {
      Text = Substring(copy, i, 1);
      TwoPassWrite(con, Text, Fore, Back, Row, Clm);
      Row = Wrap16(Row + 1);
    }
  }
  con.PlayTone(880, 0.5f);
  ClearArguments(Direction, Text, Fore, Back, Row, Clm);
}

void BlinkIt(Console& con, std::string& Text, int16_t& Fore, int16_t& Back, int16_t& Row,
             int16_t& Clm, float& Pause) {
  WriteBlocks(con, Text, Back, Row, Clm);
  while (con.PollKey().empty()) {
    WriteExclusive(con, Text, XorColour(Fore, Back));
    WriteExclusive(con, Text, kExclusiveOr);
    Delay(con, Pause);
  }
  ClearArguments(Text, Fore, Back, Row, Clm, Pause);
}

}  // namespace kx
