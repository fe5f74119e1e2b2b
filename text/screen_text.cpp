#include "text/screen_text.h"

#include <stdexcept>

#include "console/cp437.h"

namespace kx {

namespace {

constexpr int kAnyFore = -1;   // a blank shows no foreground
constexpr int kTerminal = -2;  // the terminal's own colour

struct Area {
  int top, left, bottom, right;  // 0-based, inclusive
};

void RefuseEdge(const char* field, int value, const char* what, int last) {
  throw std::invalid_argument("ScreenAsText: " + std::string(field) + " " +
                              std::to_string(value) + " is outside " + what + " 1 to " +
                              std::to_string(last));
}

int Edge(int value, int last, const char* field, const char* what, bool zero_is_last) {
  if (zero_is_last && value == 0) return last - 1;
  if (value < 1 || value > last) RefuseEdge(field, value, what, last);
  return value - 1;
}

Area AreaOf(const Console& con, const ScreenTextOptions& o) {
  if (con.mode() != 0) {
    throw std::invalid_argument("ScreenAsText: screen mode " + std::to_string(con.mode()) +
                                " is a graphics mode, which has no text");
  }
  return {Edge(o.top, con.rows(), "top", "rows", false),
          Edge(o.left, con.columns(), "left", "columns", false),
          Edge(o.bottom, con.rows(), "bottom", "rows", true),
          Edge(o.right, con.columns(), "right", "columns", true)};
}

bool IsBlank(uint8_t code) {
  return code == ' ' || code == 0 || code == 255;
}

// One terminal cell as printed: its glyph and the colours it needs.
struct Shown {
  char32_t glyph;
  int fore;
  int back;
};

// Writes one line of the area cell by cell, holding back what trimming may leave out.
class LineWriter {
 public:
  explicit LineWriter(const ScreenTextOptions& o) : o_(o) {}

  void Add(uint8_t code, uint8_t attribute, bool blink_visible, int width) {
    if ((attribute & 0x80) != 0 && !blink_visible) code = ' ';
    const auto [first, second] =
        width == 2 ? DoubledGlyph(code) : std::pair{Cp437ToUnicode(code), U' '};
    const int fore = attribute & 15;
    const int back = attribute >> 4 & 7;
    Put(first, fore, back);
    if (width == 2) Put(second, fore, back);
    const bool on_ground = back == (o_.ground >> 4 & 7);
    if (!o_.trim || !IsBlank(code) || !on_ground) kept_ = line_.size();
  }

  // The line with its ending; starts the next afresh.
  std::string Finish() {
    line_.resize(kept_);
    const bool coloured = line_.find('\x1b') != std::string::npos;
    std::string out = std::move(line_) + (coloured ? "\x1b[0m\n" : "\n");
    line_.clear();
    kept_ = 0;
    fore_ = back_ = kAnyFore - 10;
    return out;
  }

 private:
  void Put(char32_t glyph, int fore, int back) {
    if (!o_.plain) {
      Shown shown = Look(glyph, fore, back);
      SetColours(shown);
      glyph = shown.glyph;
    }
    AppendUtf8(line_, glyph);
  }

  // A full block or a cell whose colours are alike goes as a space: fonts draw full blocks
  // with gaps between cells, a space's background never has them. The ground's colours
  // become the terminal's own where asked.
  Shown Look(char32_t glyph, int fore, int back) const {
    Shown s{glyph, fore, back};
    if (s.glyph == U'\u2588') {
      s.back = s.fore;
      s.glyph = U' ';
    } else if (s.fore == s.back) {
      s.glyph = U' ';
    }
    if (o_.terminal_ground && s.back == (o_.ground >> 4 & 7)) {
      s.back = kTerminal;
      if (!o_.keep_ground_fore && s.fore == (o_.ground & 15)) s.fore = kTerminal;
    }
    if (s.glyph == U' ') s.fore = kAnyFore;
    return s;
  }

  void SetColours(const Shown& s) {
    const bool fore = s.fore != kAnyFore && s.fore != fore_;
    const bool back = s.back != back_;
    if (!fore && !back) return;
    line_ += "\x1b[";
    if (fore) line_ += s.fore == kTerminal ? "39" : SgrColour(o_.depth, s.fore, false);
    if (fore && back) line_ += ';';
    if (back) line_ += s.back == kTerminal ? "49" : SgrColour(o_.depth, s.back, true);
    line_ += 'm';
    if (fore) fore_ = s.fore;
    if (back) back_ = s.back;
  }

  const ScreenTextOptions& o_;
  std::string line_;
  std::size_t kept_ = 0;  // the bytes of line_ that trimming leaves
  int fore_ = kAnyFore - 10;  // in force; nothing yet at the start of a line
  int back_ = kAnyFore - 10;
};

}  // namespace

std::string ScreenAsText(const Console& con, const ScreenTextOptions& options) {
  const Area area = AreaOf(con, options);
  const bool blink_visible = BlinkVisible(con.frame_count());
  const int width = CellWidth(con.columns());
  LineWriter writer(options);
  std::string out;
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column) {
      const int offset = (row * con.columns() + column) * 2;
      writer.Add(con.video(offset), con.video(offset + 1), blink_visible, width);
    }
    out += writer.Finish();
  }
  return out;
}

}  // namespace kx
