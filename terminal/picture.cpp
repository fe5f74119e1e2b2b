#include "terminal/picture.h"

#include <chafa.h>

#include <algorithm>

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

void CursorTo(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace

struct PictureEncoder::Chafa {
  ChafaTermInfo* term = nullptr;
  ~Chafa() {
    if (term != nullptr) chafa_term_info_unref(term);
  }
};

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

void PictureEncoder::Encode(const Picture& picture, TermSize size, int cell_width, int cell_height,
                            std::string& out) {
  const PicturePlace place = FitPicture(size, cell_width, cell_height);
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
  if (kind_ == PictureKind::kSymbols) {
    // Blocks and quadrants read as pixels; line and border symbols make a picture look busy.
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(
        symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_QUAD |
                                              CHAFA_SYMBOL_TAG_SPACE));
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_symbol_map_unref(symbols);
  }
  chafa_canvas_config_set_canvas_mode(config, CanvasMode(kind_, caps_.depth));
  chafa_canvas_config_set_work_factor(config, 0.2f);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, picture.rgb.data(), picture.width,
                               picture.height, picture.width * 3);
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
