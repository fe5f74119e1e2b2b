// The picture printer on chafa's canvas.
#include <chafa.h>

#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "terminal/picture_printer.h"

namespace kx {

namespace {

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

class ChafaPrinter : public PicturePrinter {
 public:
  ChafaPrinter(const TerminalCaps& caps, PictureKind kind);
  ~ChafaPrinter() override;
  ChafaPrinter(const ChafaPrinter&) = delete;
  ChafaPrinter& operator=(const ChafaPrinter&) = delete;

  PictureKind kind() const override { return kind_; }
  std::string Print(const uint8_t* pixels, int width, int height, const Font* lettering,
                    int columns, int rows, int cell_width, int cell_height) override;

 private:
  // Built once for each font, not for every picture.
  ChafaSymbolMap* LetteringFor(const Font& font);

  TerminalCaps caps_;
  PictureKind kind_;
  ChafaTermInfo* term_ = nullptr;
  ChafaSymbolMap* blocks_ = BlockSymbols();
  ChafaSymbolMap* lettering_ = nullptr;
  const Font* lettering_font_ = nullptr;
};

ChafaPrinter::ChafaPrinter(const TerminalCaps& caps, PictureKind kind) : caps_(caps), kind_(kind) {
  gchar** env = g_get_environ();
  ChafaTermDb* db = chafa_term_db_get_default();
  term_ = chafa_term_db_detect(db, env);
  // Our own findings (the start-up query) may know more than the terminal's name tells.
  ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
  chafa_term_info_supplement(term_, fallback);
  chafa_term_info_unref(fallback);
  g_strfreev(env);
  if (kind_ == PictureKind::kSixel &&
      !chafa_term_info_have_seq(term_, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    kind_ = PictureKind::kSymbols;
  }
  if (kind_ == PictureKind::kKitty &&
      !chafa_term_info_have_seq(term_, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    kind_ = PictureKind::kSymbols;
  }
}

ChafaPrinter::~ChafaPrinter() {
  if (term_ != nullptr) chafa_term_info_unref(term_);
  chafa_symbol_map_unref(blocks_);
  if (lettering_ != nullptr) chafa_symbol_map_unref(lettering_);
}

ChafaSymbolMap* ChafaPrinter::LetteringFor(const Font& font) {
  if (lettering_font_ != &font) {
    if (lettering_ != nullptr) chafa_symbol_map_unref(lettering_);
    lettering_ = LetteringSymbols(font);
    lettering_font_ = &font;
  }
  return lettering_;
}

std::string ChafaPrinter::Print(const uint8_t* pixels, int width, int height,
                                const Font* lettering, int columns, int rows, int cell_width,
                                int cell_height) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, columns, rows);
  chafa_canvas_config_set_cell_geometry(config, cell_width, cell_height);
  chafa_canvas_config_set_pixel_mode(config, PixelMode(kind_));
  if (kind_ == PictureKind::kSymbols) {
    chafa_canvas_config_set_symbol_map(config,
                                       lettering != nullptr ? LetteringFor(*lettering) : blocks_);
  }
  chafa_canvas_config_set_canvas_mode(config, CanvasMode(kind_, caps_.depth));
  chafa_canvas_config_set_work_factor(config, 0.2f);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, pixels, width, height, width * 3);
  GString* printed = chafa_canvas_print(canvas, term_);
  std::string text(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  return text;
}

}  // namespace

std::unique_ptr<PicturePrinter> OpenPicturePrinter(const TerminalCaps& caps, PictureKind kind) {
  return std::make_unique<ChafaPrinter>(caps, kind);
}

}  // namespace kx
