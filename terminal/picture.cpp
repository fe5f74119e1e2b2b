/*
 * Chooses between text, picture and notice for a screen, works out which terminal cells a picture
 * covers, and writes the bytes that draw it there. Encode ties the steps together: it finds a
 * place, clears the terminal if that place is new, has the printer turn pixels into text, and
 * positions that text with cursor moves. The encoder remembers the last place between calls, so an
 * unchanged place is drawn over without clearing until Invalidate is called.
 */
#include "terminal/picture.h"

#include <algorithm>
#include <vector>

#include "terminal/picture_printer.h"

namespace kx {

namespace {

// Cells of a common terminal font when the terminal does not tell its pixel size.
constexpr int kGuessCellWidth = 8;
constexpr int kGuessCellHeight = 16;

// The grid's rows of the picture, each character row cut down to the rows its glyphs keep.
void PickMatchedRows(const Picture& picture, const PictureGrid& grid, std::vector<uint8_t>& out) {
  const auto stride = static_cast<std::size_t>(picture.width * 3);
  out.resize(stride * static_cast<std::size_t>(grid.rows * kMatchSize));
  for (int y = 0; y < grid.rows * kMatchSize; ++y) {
    // With a 16-row font the odd glyph rows are kept: y = 9 is matched row 1 of character row 1,
    // so 16 + 3 = picture row 19. The picture must be at least grid.rows * font height rows high,
    // which Encode checks before calling.
    const int source =
        (y / kMatchSize) * grid.font->height + MatchedRow(y % kMatchSize, grid.font->height);
    std::copy_n(picture.rgb.begin() +
                    static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(source)),
                stride,
                out.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y)));
  }
}

void CursorTo(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace

// The size floor is tested first, so it applies to text too. An 80 x 25 text screen on an 80 x 24
// terminal becomes a picture.
ScreenLook LookFor(int mode, TermSize size, TermSize needed) {
  if (size.columns < kSmallestPictureTerminal.columns ||
      size.rows < kSmallestPictureTerminal.rows) {
    return ScreenLook::kNotice;
  }
  if (mode == 0 && size.columns >= needed.columns && size.rows >= needed.rows) {
    return ScreenLook::kText;
  }
  return ScreenLook::kPicture;
}

PictureGrid GridOf(const Console& con) {
  return {con.columns() * CellWidth(con.columns()), con.rows(), &con.cell_font()};
}

PictureKind ChoosePictureKind(const TerminalCaps& caps) {
  if (caps.kitty) return PictureKind::kKitty;
  if (caps.sixel) return PictureKind::kSixel;
  return PictureKind::kSymbols;
}

// Height decides first, then width if that came out too wide. With 8 x 16 cells, 80 x 24 gives 23
// * 16 * 4 / 24 = 61 columns by 23 rows, at left 9; 40 x 24 is cut to 40 columns by 15 rows, at
// top 4.
PicturePlace FitPicture(TermSize size, int cell_width, int cell_height) {
  const int cw = cell_width > 0 ? cell_width : kGuessCellWidth;
  const int ch = cell_height > 0 ? cell_height : kGuessCellHeight;
  // The bottom row stays free so that a picture never makes the terminal scroll.
  const int rows_free = std::max(1, size.rows - 1);
  int rows = rows_free;
  int columns = (rows * ch * 4) / (cw * 3);
  if (columns > size.columns) {
    columns = size.columns;
    rows = std::max(1, (columns * cw * 3) / (ch * 4));
  }
  columns = std::max(1, columns);
  return PicturePlace{(size.columns - columns) / 2, (rows_free - rows) / 2, columns, rows};
}

// An 80 x 25 grid therefore needs 26 terminal rows; on 100 x 30 it lands at left 10, top 2.
PicturePlace PlaceCharacterCells(TermSize size, const PictureGrid& grid) {
  // As with any picture, the bottom row stays free.
  const int rows_free = size.rows - 1;
  if (grid.columns <= 0 || grid.rows <= 0 || size.columns < grid.columns || rows_free < grid.rows) {
    return {};
  }
  return {(size.columns - grid.columns) / 2, (rows_free - grid.rows) / 2, grid.columns, grid.rows};
}

PictureEncoder::PictureEncoder(const TerminalCaps& caps, PictureKind kind)
    : caps_(caps), kind_(kind) {}

// Defined here because destroying the unique_ptr needs the complete PicturePrinter, which the
// header only declares.
PictureEncoder::~PictureEncoder() = default;

PicturePrinter& PictureEncoder::printer() const {
  if (printer_ == nullptr) printer_ = OpenPicturePrinter(caps_, kind_);
  return *printer_;
}

PictureKind PictureEncoder::kind() const {
  return printer().kind();
}

void PictureEncoder::Encode(const Picture& picture, const PictureGrid& grid, TermSize size,
                            int cell_width, int cell_height, std::string& out) {
  PicturePlace place = FitPicture(size, cell_width, cell_height);
  // Symbols: the grid's pixels, a cell for each character, wherever the terminal allows.
  const uint8_t* pixels = picture.rgb.data();
  int pixel_height = picture.height;
  const Font* lettering = nullptr;
  // Asking for the kind also opens the printer, which the direct use of printer_ below relies on.
  const PictureKind shown = kind();
  if (shown == PictureKind::kSymbols && grid.font != nullptr) {
    const PicturePlace cells = PlaceCharacterCells(size, grid);
    const int grid_height = grid.rows * grid.font->height;
    if (cells.columns > 0 && grid_height <= picture.height) {
      place = cells;
      PickMatchedRows(picture, grid, matched_);
      pixels = matched_.data();
      pixel_height = grid.rows * kMatchSize;
      lettering = grid.font;
    }
  }
  cleared_ = false;
  if (!placed_ || place.left != place_.left || place.top != place_.top ||
      place.columns != place_.columns || place.rows != place_.rows) {
    // The clear has to precede the picture's bytes, as it would wipe them otherwise.
    out += ClearInBorder(caps_.depth, size, place.left, place.top, place.columns, place.rows);
    cleared_ = true;
    placed_ = true;
    place_ = place;
  }
  const std::string text = printer_->Print(
      pixels, picture.width, pixel_height, lettering, place.columns, place.rows,
      cell_width > 0 ? cell_width : kGuessCellWidth, cell_height > 0 ? cell_height : kGuessCellHeight);
  if (shown == PictureKind::kSymbols) {
    // Row by row, each placed: the terminal translates no line feeds in raw mode.
    int row = 0;
    std::size_t start = 0;
    // The last line has no line feed to find, so its end is the text's size and start then passes
    // it, ending the loop. Lines beyond the place's rows are dropped.
    while (start <= text.size() && row < place.rows) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      CursorTo(out, place.top + row, place.left);
      out.append(text, start, end - start);
      start = end + 1;
      ++row;
    }
  } else {
    CursorTo(out, place.top, place.left);
    out.append(text);
  }
  out += "\x1b[0m";
}

}  // namespace kx
