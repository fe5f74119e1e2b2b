#include "terminal/picture.h"

#include <chafa.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "console/cp437.h"

namespace kx {

namespace {

// Cells of a common terminal font when the terminal does not tell its pixel size.
constexpr int kGuessCellWidth = 8;
constexpr int kGuessCellHeight = 16;

// Sixels and kitty pictures carry their own colours, whatever the terminal's text colours
// are: held to those, EGA's brown and blue would become the ANSI dark yellow and dark blue.
ChafaCanvasMode CanvasMode(PictureKind kind, ColourDepth depth) {
  if (kind != PictureKind::kSymbols) return CHAFA_CANVAS_MODE_TRUECOLOR;
  switch (depth) {
    case ColourDepth::kTrue:
      return CHAFA_CANVAS_MODE_TRUECOLOR;
    case ColourDepth::k256:
      return CHAFA_CANVAS_MODE_INDEXED_240;
    case ColourDepth::kAnsi16:
      break;
  }
  return CHAFA_CANVAS_MODE_INDEXED_16;
}

ChafaPixelMode PixelMode(PictureKind kind) {
  switch (kind) {
    case PictureKind::kSixel:
      return CHAFA_PIXEL_MODE_SIXELS;
    case PictureKind::kKitty:
      return CHAFA_PIXEL_MODE_KITTY;
    case PictureKind::kSymbols:
      break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

// Blocks and quadrants read as pixels; line and border symbols make a picture look busy.
ChafaSymbolMap* BlockSymbols() {
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_QUAD |
                                            CHAFA_SYMBOL_TAG_SPACE));
  return symbols;
}

// The code page's letters, digits, punctuation and single box lines: the glyphs still told
// apart once the symbol matching has shrunk them to its 8 x 8 (accented letters and double
// lines are not).
bool LetteringGlyph(int code) {
  constexpr std::string_view kSingleLines = "\xB3\xB4\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xD9\xDA";
  return (code > 0x20 && code < 0x7F) ||
         kSingleLines.find(static_cast<char>(code)) != std::string_view::npos;
}

// The symbol matching sees each cell as 8 x 8 pixels. Shrunk by its filter, a character's rows
// would take in a little of the characters above and below; picked row by row, as here, both the
// screen and the glyphs keep exactly their two colours and shapes.
constexpr int kMatchSize = 8;

int MatchedRow(int row, int glyph_height) {
  return (row * 2 + 1) * glyph_height / (kMatchSize * 2);
}

// The blocks, and the lettering glyphs drawn as the screen's font draws them: a cell holding
// one character of the screen is matched to the very character, which the terminal then shows
// in its own font.
ChafaSymbolMap* LetteringSymbols(const Font& font) {
  ChafaSymbolMap* symbols = BlockSymbols();
  std::vector<uint8_t> rgba(static_cast<std::size_t>(kMatchSize * kMatchSize * 4));
  for (int code = 0; code < 256; ++code) {
    if (!LetteringGlyph(code)) continue;
    for (int y = 0; y < kMatchSize; ++y) {
      const uint8_t bits = font.Row(code, MatchedRow(y, font.height));
      for (int x = 0; x < kMatchSize; ++x) {
        const uint8_t value = ((bits >> (7 - x)) & 1) != 0 ? 255 : 0;
        uint8_t* pixel = &rgba[static_cast<std::size_t>((y * kMatchSize + x) * 4)];
        pixel[0] = pixel[1] = pixel[2] = pixel[3] = value;  // the glyph's shape is its alpha
      }
    }
    const gunichar point = Cp437ToUnicode(static_cast<uint8_t>(code));
    chafa_symbol_map_add_by_range(symbols, point, point);
    chafa_symbol_map_add_glyph(symbols, point, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(),
                               kMatchSize, kMatchSize, kMatchSize * 4);
  }
  return symbols;
}

// The grid's rows of the picture, each character row cut down to the rows its glyphs keep.
void PickMatchedRows(const Picture& picture, const PictureGrid& grid, std::vector<uint8_t>& out) {
  const auto stride = static_cast<std::size_t>(picture.width * 3);
  out.resize(stride * static_cast<std::size_t>(grid.rows * kMatchSize));
  for (int y = 0; y < grid.rows * kMatchSize; ++y) {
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

struct PictureEncoder::Chafa {
  ChafaTermInfo* term = nullptr;
  ChafaSymbolMap* blocks = BlockSymbols();
  ChafaSymbolMap* lettering = nullptr;
  const Font* lettering_font = nullptr;
  Chafa() = default;
  Chafa(const Chafa&) = delete;
  Chafa& operator=(const Chafa&) = delete;
  ~Chafa() {
    if (term != nullptr) chafa_term_info_unref(term);
    chafa_symbol_map_unref(blocks);
    if (lettering != nullptr) chafa_symbol_map_unref(lettering);
  }
  // Built once for each font, not for every picture.
  ChafaSymbolMap* LetteringFor(const Font& font) {
    if (lettering_font != &font) {
      if (lettering != nullptr) chafa_symbol_map_unref(lettering);
      lettering = LetteringSymbols(font);
      lettering_font = &font;
    }
    return lettering;
  }
};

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

PicturePlace PlaceCharacterCells(TermSize size, const PictureGrid& grid) {
  // As with any picture, the bottom row stays free.
  const int rows_free = size.rows - 1;
  if (grid.columns <= 0 || grid.rows <= 0 || size.columns < grid.columns || rows_free < grid.rows) {
    return {};
  }
  return {(size.columns - grid.columns) / 2, (rows_free - grid.rows) / 2, grid.columns, grid.rows};
}

PictureEncoder::PictureEncoder(const TerminalCaps& caps, PictureKind kind)
    : caps_(caps), kind_(kind), chafa_(std::make_unique<Chafa>()) {
  gchar** env = g_get_environ();
  ChafaTermDb* db = chafa_term_db_get_default();
  chafa_->term = chafa_term_db_detect(db, env);
  // Our own findings (the start-up query) may know more than the terminal's name tells.
  ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
  chafa_term_info_supplement(chafa_->term, fallback);
  chafa_term_info_unref(fallback);
  g_strfreev(env);
  if (kind_ == PictureKind::kSixel &&
      !chafa_term_info_have_seq(chafa_->term, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    kind_ = PictureKind::kSymbols;
  }
  if (kind_ == PictureKind::kKitty &&
      !chafa_term_info_have_seq(chafa_->term, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    kind_ = PictureKind::kSymbols;
  }
}

PictureEncoder::~PictureEncoder() = default;

void PictureEncoder::Encode(const Picture& picture, const PictureGrid& grid, TermSize size,
                            int cell_width, int cell_height, std::string& out) {
  PicturePlace place = FitPicture(size, cell_width, cell_height);
  // Symbols: the grid's pixels, a cell for each character, wherever the terminal allows.
  const uint8_t* pixels = picture.rgb.data();
  int pixel_height = picture.height;
  ChafaSymbolMap* symbols = chafa_->blocks;
  if (kind_ == PictureKind::kSymbols && grid.font != nullptr) {
    const PicturePlace cells = PlaceCharacterCells(size, grid);
    const int grid_height = grid.rows * grid.font->height;
    if (cells.columns > 0 && grid_height <= picture.height) {
      place = cells;
      PickMatchedRows(picture, grid, matched_);
      pixels = matched_.data();
      pixel_height = grid.rows * kMatchSize;
      symbols = chafa_->LetteringFor(*grid.font);
    }
  }
  cleared_ = false;
  if (!placed_ || place.left != place_.left || place.top != place_.top ||
      place.columns != place_.columns || place.rows != place_.rows) {
    out += ClearInBorder(caps_.depth, size, place.left, place.top, place.columns, place.rows);
    cleared_ = true;
    placed_ = true;
    place_ = place;
  }
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, place.columns, place.rows);
  chafa_canvas_config_set_cell_geometry(config, cell_width > 0 ? cell_width : kGuessCellWidth,
                                        cell_height > 0 ? cell_height : kGuessCellHeight);
  chafa_canvas_config_set_pixel_mode(config, PixelMode(kind_));
  if (kind_ == PictureKind::kSymbols) chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_canvas_config_set_canvas_mode(config, CanvasMode(kind_, caps_.depth));
  chafa_canvas_config_set_work_factor(config, 0.2f);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, pixels, picture.width, pixel_height,
                               picture.width * 3);
  GString* printed = chafa_canvas_print(canvas, chafa_->term);
  const std::string_view text(printed->str, printed->len);
  if (kind_ == PictureKind::kSymbols) {
    // Row by row, each placed: the terminal translates no line feeds in raw mode.
    int row = 0;
    std::size_t start = 0;
    while (start <= text.size() && row < place.rows) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      CursorTo(out, place.top + row, place.left);
      out.append(text.substr(start, end - start));
      start = end + 1;
      ++row;
    }
  } else {
    CursorTo(out, place.top, place.left);
    out.append(text);
  }
  out += "\x1b[0m";
  g_string_free(printed, TRUE);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
}

}  // namespace kx
