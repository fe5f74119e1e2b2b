// The display side of the EGA card: text modes are drawn from the character cells through the
// card's fonts and default palette, graphics modes from the pixel attributes through the
// palette registers. It runs at every frame, so colours are looked up once per frame and
// rows are written straight into the picture.
#include "display/render.h"

#include <algorithm>
#include <cstring>

namespace kx {

namespace {

constexpr int kWidth = Console::kPixelWidth;

uint8_t* RowStart(Picture& out, int y) {
  return out.rgb.data() + static_cast<std::size_t>(y) * kWidth * 3;
}

void PutRgb(uint8_t* at, const Rgb& colour) {
  std::memcpy(at, colour.data(), 3);
}

void Resize(Picture& out, int height) {
  out.width = kWidth;
  out.height = height;
  out.rgb.resize(static_cast<std::size_t>(kWidth) * height * 3);
}

// The colours of one text cell attribute, with the blink phase already applied.
struct CellColours {
  Rgb fore;
  Rgb back;
};

std::array<CellColours, 256> TextColourTable(bool blink_visible) {
  std::array<CellColours, 256> table{};
  for (int attribute = 0; attribute < 256; ++attribute) {
    const Rgb back = TextRgb((attribute >> 4) & 7);
    const bool hidden = (attribute & 0x80) != 0 && !blink_visible;
    table[static_cast<std::size_t>(attribute)] = {hidden ? back : TextRgb(attribute & 15), back};
  }
  return table;
}

// One glyph row of a cell, each font pixel kStretch picture pixels wide, its colours' bytes
// first in the words of pick. A dump or a frame of a text screen is mostly this loop: a
// pixel's colour is picked by its bit, without a branch, and stored as a word whose fourth
// byte the next pixel overwrites (the cell's last pixel stores its three bytes).
template <int kStretch>
void PutGlyphRowOf(uint8_t* at, uint8_t bits, const std::array<uint32_t, 2>& pick) {
  for (int bit = 7; bit > 0; --bit) {
    const uint32_t* colour = &pick[(bits >> bit) & 1];
    for (int i = 0; i < kStretch; ++i, at += 3) std::memcpy(at, colour, sizeof *colour);
  }
  const uint32_t* colour = &pick[bits & 1];
  for (int i = 1; i < kStretch; ++i, at += 3) std::memcpy(at, colour, sizeof *colour);
  std::memcpy(at, colour, 3);
}

// One glyph row of a cell, each font pixel `stretch` picture pixels wide: 1 in 80 columns,
// 2 in 40.
void PutGlyphRow(uint8_t* at, uint8_t bits, const CellColours& colours, int stretch) {
  std::array<uint32_t, 2> pick{};
  std::memcpy(&pick[0], colours.back.data(), 3);
  std::memcpy(&pick[1], colours.fore.data(), 3);
  if (stretch == 1) return PutGlyphRowOf<1>(at, bits, pick);
  if (stretch == 2) return PutGlyphRowOf<2>(at, bits, pick);
  for (int bit = 7; bit >= 0; --bit) {
    const Rgb& colour = (bits >> bit) & 1 ? colours.fore : colours.back;
    for (int i = 0; i < stretch; ++i, at += 3) PutRgb(at, colour);
  }
}

const Font& TextFont(const Console& con) {
  return con.rows() == 43 ? con.font8() : con.font14();
}

// The cells of rows first_row to last_row from first_column to last_column.
struct CellArea {
  int first_row, last_row, first_column, last_column;
};

void RenderTextCells(const Console& con, bool blink_visible, const CellArea& area, Picture& out) {
  const auto colours = TextColourTable(blink_visible);
  const int columns = con.columns();
  const Font& font = TextFont(con);
  const int cell_height = font.height;
  const int stretch = kWidth / (columns * 8);
  const auto& video = con.video_memory();
  for (int row = area.first_row; row <= area.last_row; ++row) {
    for (int line = 0; line < cell_height; ++line) {
      uint8_t* at = RowStart(out, row * cell_height + line) + area.first_column * 8 * stretch * 3;
      for (int column = area.first_column; column <= area.last_column;
           ++column, at += 8 * stretch * 3) {
        const auto cell = static_cast<std::size_t>((row * columns + column) * 2);
        const uint8_t bits = font.Row(video[cell], line);
        PutGlyphRow(at, bits, colours[video[cell + 1]], stretch);
      }
    }
  }
}

void RenderText(const Console& con, bool blink_visible, Picture& out) {
  Resize(out, Console::kMaxPixelHeight);
  RenderTextCells(con, blink_visible, {0, con.rows() - 1, 0, con.columns() - 1}, out);
  const int used = con.rows() * TextFont(con).height;
  if (used < out.height) {
    std::memset(RowStart(out, used), 0, static_cast<std::size_t>(out.height - used) * kWidth * 3);
  }
}

void RenderPixelRows(const Console& con, int first_row, int last_row, Picture& out) {
  std::array<Rgb, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = DisplayRgb(con.mode(), con.palette()[i]);
  }
  const int first = first_row * kWidth;
  const int end = (last_row + 1) * kWidth;
  const uint8_t* pixel = con.pixels().data();
  uint8_t* at = out.rgb.data() + static_cast<std::size_t>(first) * 3;
  for (int i = first; i < end; ++i, at += 3) PutRgb(at, colours[pixel[i] & 15]);
}

void RenderPixels(const Console& con, Picture& out) {
  Resize(out, con.pixel_height());
  RenderPixelRows(con, 0, con.pixel_height() - 1, out);
}

}  // namespace

// Mode 8 is the card's CGA-compatible mode: its palette holds the 16 colour numbers.
Rgb DisplayRgb(int mode, int display_colour) {
  if (mode == 8) return TextRgb(display_colour);
  return EgaRgb(display_colour & 63);
}

RowSpan BlinkingRows(const Console& con) {
  RowSpan rows;
  if (con.mode() != 0) return rows;
  const auto& video = con.video_memory();
  for (int row = 0; row < con.rows(); ++row) {
    for (int column = 0; column < con.columns(); ++column) {
      if ((video[static_cast<std::size_t>((row * con.columns() + column) * 2 + 1)] & 0x80) == 0)
        continue;
      if (rows.last < rows.first) rows.first = row;
      rows.last = row;
      break;
    }
  }
  return rows;
}

void RenderScreen(const Console& con, bool blink_visible, Picture& out) {
  if (con.mode() == 0) {
    RenderText(con, blink_visible, out);
  } else {
    RenderPixels(con, out);
  }
}

namespace {

// A picture RenderScreen could have made of the screen as it is now.
bool Fits(const Console& con, const Picture& out) {
  const int height = con.mode() == 0 ? Console::kMaxPixelHeight : con.pixel_height();
  return out.width == kWidth && out.height == height &&
         out.rgb.size() == static_cast<std::size_t>(kWidth) * height * 3;
}

PixelArea Redraw(const Console& con, bool blink_visible, Picture& out) {
  RenderScreen(con, blink_visible, out);
  return {0, 0, out.width, out.height};
}

PixelArea DrawCells(const Console& con, bool blink_visible, CellArea area, Picture& out) {
  area.first_row = std::max(area.first_row, 0);
  area.last_row = std::min(area.last_row, con.rows() - 1);
  area.first_column = std::max(area.first_column, 0);
  area.last_column = std::min(area.last_column, con.columns() - 1);
  if (area.last_row < area.first_row || area.last_column < area.first_column) return {};
  RenderTextCells(con, blink_visible, area, out);
  const int cell_width = kWidth / con.columns();
  const int cell_height = TextFont(con).height;
  return {area.first_column * cell_width, area.first_row * cell_height,
          (area.last_column - area.first_column + 1) * cell_width,
          (area.last_row - area.first_row + 1) * cell_height};
}

}  // namespace

PixelArea RenderRows(const Console& con, bool blink_visible, int first_row, int last_row,
                     Picture& out) {
  if (!Fits(con, out)) return Redraw(con, blink_visible, out);
  if (con.mode() == 0) {
    return DrawCells(con, blink_visible, {first_row, last_row, 0, con.columns() - 1}, out);
  }
  first_row = std::max(first_row, 0);
  last_row = std::min(last_row, con.pixel_height() - 1);
  if (last_row < first_row) return {};
  RenderPixelRows(con, first_row, last_row, out);
  return {0, first_row, kWidth, last_row - first_row + 1};
}

PixelArea RenderCells(const Console& con, bool blink_visible, int row, int first_column,
                      int last_column, Picture& out) {
  if (con.mode() != 0) return {};
  if (!Fits(con, out)) return Redraw(con, blink_visible, out);
  return DrawCells(con, blink_visible, {row, row, first_column, last_column}, out);
}

// Output rows that take the same picture row are copies of the one above, and each row's
// source columns are found once: a 4:3 dump or screenshot is several times the picture.
Picture ShapeForDisplay(const Picture& picture, int width, int height) {
  Picture out;
  out.width = width;
  out.height = height;
  const std::size_t out_row = static_cast<std::size_t>(width) * 3;
  out.rgb.resize(out_row * static_cast<std::size_t>(height));
  std::vector<std::size_t> columns(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x)
    columns[static_cast<std::size_t>(x)] =
        static_cast<std::size_t>(NearestSource(x, width, picture.width)) * 3;
  int drawn = -1;  // the picture row the output row above was taken from
  for (int y = 0; y < height; ++y) {
    const int sy = NearestSource(y, height, picture.height);
    uint8_t* to = out.rgb.data() + static_cast<std::size_t>(y) * out_row;
    if (sy == drawn) {
      std::memcpy(to, to - out_row, out_row);
      continue;
    }
    const uint8_t* from = picture.rgb.data() + static_cast<std::size_t>(sy) * picture.width * 3;
    for (const std::size_t column : columns) {
      *to++ = from[column];
      *to++ = from[column + 1];
      *to++ = from[column + 2];
    }
    drawn = sy;
  }
  return out;
}

}  // namespace kx
