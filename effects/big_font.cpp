// BigFont: letters enlarged from the ROM font, one filled box per set glyph pixel, with a
// narrower box in the edge colour after every run of set pixels.
#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

// What stays the same for every box of one call.
struct BoxShape {
  float width;     // of a set box, single precision
  int edge_width;  // of an edge box
};

BoxShape ShapeFor(int16_t x_size) {
  // Stored in single precision from the sum worked out in double, as a single variable is.
  const float width =
      static_cast<float>(static_cast<double>(x_size) + static_cast<double>(x_size) * double{0.95f});
  return {width, RoundHalfEven(width) / 2};
}

// The run flag lives across rows and letters, so a run that ends a row gets its edge box at
// the start of the next row.
void DrawGlyphRow(Console& con, int code, int row, int16_t x, int16_t y, int16_t x_size,
                  int16_t bottom, int16_t fore, int16_t edge, const BoxShape& shape, bool& run) {
  for (int column = 0; column < 8; ++column) {
    const int bits = con.RomFontRow(Wrap16(code), Wrap16(row));
    const float left = x;
    if ((bits >> (7 - column)) & 1) {
      run = true;
      con.FillBox(left, y, static_cast<float>(double{left} + double{shape.width}), bottom, fore);
    } else if (run) {
      con.FillBox(left, y, static_cast<float>(Wrap16(x + shape.edge_width)), bottom, edge);
      run = false;
    }
    x = Wrap16(x + 2 * x_size);
  }
}

}  // namespace

void BigFont(Console& con, std::string& Text, int16_t& Fore, int16_t& Edge, int16_t& X, int16_t& Y,
             int16_t& XSize, int16_t& YSize, int16_t& Spacing, int16_t& YStep) {
  const BoxShape shape = ShapeFor(XSize);
  bool run = false;
  int16_t x0 = X;
  for (int i = 1; i <= Len(Text); ++i) {
    const int code = CodeAt(Text, i);
    int16_t y = Y;
    for (int row = 0; row < 8; ++row) {
      const int16_t bottom = Wrap16(y + YSize);
      DrawGlyphRow(con, code, row, x0, y, XSize, bottom, Fore, Edge, shape, run);
      y = Wrap16(y + YSize + 1);
    }
    x0 = Wrap16(x0 + 16 * XSize + Spacing);
    Y = Wrap16(Y + YStep);
  }
  con.PlayTone(2000, 1.0f);
  ClearArguments(Text, Fore, Edge, X, Y, XSize, YSize, Spacing, YStep);
  ResetColors(con);
}

}  // namespace kx
