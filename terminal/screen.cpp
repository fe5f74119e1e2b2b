#include "terminal/screen.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/cp437.h"

namespace kx {

namespace {

constexpr uint8_t kAnyFore = 255;  // a blank shows no foreground

bool Contains(const char* text, std::string_view part) {
  return text != nullptr && std::string_view(text).find(part) != std::string_view::npos;
}

bool Is(const char* text, std::string_view value) {
  return text != nullptr && value == text;
}

void AppendNumber(std::string& out, int value) {
  out += std::to_string(value);
}

std::string SizeText(TermSize size, const char* between) {
  return std::to_string(size.columns) + between + std::to_string(size.rows);
}

// The notice's lines, the size needed first so that it survives any narrowing: the longest
// wording whose lines all fit, down to the bare numbers, cut into pieces only where not even
// they fit.
std::vector<std::string> NoticeLines(TermSize size, TermSize needed) {
  const std::vector<std::vector<std::string>> wordings = {
      {"This screen needs a terminal of " + SizeText(needed, " x ") + ".",
       "This one is " + SizeText(size, " x ") + ": please enlarge it."},
      {"Needs a terminal of " + SizeText(needed, " x ") + ".",
       "This one is " + SizeText(size, " x ") + "."},
      {"Needs " + SizeText(needed, " x ") + ",", "not " + SizeText(size, " x ") + "."},
      {"Needs " + SizeText(needed, "x")},
      {SizeText(needed, "x")},
      {std::to_string(needed.columns) + "x", std::to_string(needed.rows)},
      {std::to_string(needed.columns), std::to_string(needed.rows)},
  };
  const std::size_t columns = static_cast<std::size_t>(std::max(1, size.columns));
  const std::size_t rows = static_cast<std::size_t>(std::max(1, size.rows));
  for (std::vector<std::string> lines : wordings) {
    lines.resize(std::min(lines.size(), rows));
    if (std::all_of(lines.begin(), lines.end(),
                    [&](const std::string& line) { return line.size() <= columns; })) {
      return lines;
    }
  }
  const std::string bare = SizeText(needed, "x");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bare.size() && lines.size() < rows; at += columns) {
    lines.push_back(bare.substr(at, columns));
  }
  return lines;
}

}  // namespace

TerminalCaps CapsFromEnvironment(const std::function<const char*(const char*)>& lookup) {
  TerminalCaps caps;
  const char* term = lookup("TERM");
  const char* colorterm = lookup("COLORTERM");
  const char* program = lookup("TERM_PROGRAM");
  if (Is(colorterm, "truecolor") || Is(colorterm, "24bit") || Contains(term, "-direct")) {
    caps.depth = ColourDepth::kTrue;
  } else if (Contains(term, "256color")) {
    caps.depth = ColourDepth::k256;
  }
  // Terminals known to hold back drawing between the two halves of a synchronized update;
  // elsewhere the start-up query may still find it.
  caps.synchronized = Contains(term, "kitty") || Contains(term, "foot") ||
                      Contains(term, "contour") || Contains(term, "ghostty") ||
                      Is(program, "WezTerm") || Is(program, "iTerm.app") || Is(program, "vscode") ||
                      Is(program, "ghostty");
  caps.kitty = Contains(term, "kitty") || Contains(term, "ghostty") || Is(program, "ghostty");
  caps.sixel = Contains(term, "foot") || Contains(term, "mlterm") || Is(program, "WezTerm");
  return caps;
}

// A cell of one colour all over goes as a space in that colour: fonts draw full blocks
// with gaps between cells, a space's background never has them.
void TextScreenEncoder::MakeSolidBlank(Cell& cell) {
  if (cell.ch == U'\u2588') {
    cell.back = cell.fore;
    cell.ch = U' ';
  } else if (cell.fore == cell.back) {
    cell.ch = U' ';
  }
  if (cell.ch == U' ') cell.fore = kAnyFore;
}

void TextScreenEncoder::BuildWanted(const Console& con, bool blink_visible) {
  const int columns = con.columns();
  const int width = CellWidth(columns);
  wanted_.assign(static_cast<std::size_t>(columns * width * con.rows()), Cell{});
  for (int row = 0; row < con.rows(); ++row) {
    for (int column = 0; column < columns; ++column) {
      const int offset = (row * columns + column) * 2;
      uint8_t code = con.video(offset);
      const uint8_t attr = con.video(offset + 1);
      if ((attr & 0x80) != 0 && !blink_visible) code = ' ';
      auto [first, second] =
          width == 2 ? DoubledGlyph(code) : std::pair{Cp437ToUnicode(code), U' '};
      Cell cell{first, static_cast<uint8_t>(attr & 15), static_cast<uint8_t>((attr >> 4) & 7)};
      Cell* out = &wanted_[static_cast<std::size_t>((row * columns + column) * width)];
      out[0] = cell;
      if (width == 2) {
        out[1] = cell;
        out[1].ch = second;
      }
      for (int i = 0; i < width; ++i) MakeSolidBlank(out[i]);
    }
  }
}

void TextScreenEncoder::Layout(const Console& con, TermSize size, std::string& body) {
  const TermSize needed = NeededSize(con);
  if (valid_ && size == size_ && needed == needed_) return;
  valid_ = true;
  size_ = size;
  needed_ = needed;
  width_ = needed.columns;
  height_ = needed.rows;
  cursor_row_ = cursor_column_ = -1;
  fore_ = -1;
  if (inline_rows_ > 0) {
    // Every cell of the rows is drawn afresh, on rows wiped whole (a resize may have left
    // the last drawing elsewhere on them); around them the terminal keeps what it shows.
    const bool drawn_before = !shown_.empty();
    height_ = std::min(inline_rows_, needed.rows - inline_first_);
    left_ = inline_centred_ ? std::max(0, (size.columns - width_) / 2) : 0;
    top_ = 0;
    shown_.assign(static_cast<std::size_t>(width_ * height_), Cell{});
    back_ = -1;
    if (drawn_before) {
      for (int row = 0; row < height_; ++row) body += Place(row, 0) + "\x1b[0m\x1b[2K";
      cursor_row_ = height_ - 1;
      cursor_column_ = 0;
    }
    return;
  }
  left_ = std::max(0, (size.columns - width_) / 2);
  top_ = std::max(0, (size.rows - height_) / 2);
  shown_.assign(wanted_.size(), Cell{});
  body += ClearInBorder(caps_.depth, size, left_, top_, width_, height_);
  cleared_ = true;
  back_ = kBorderColour;
}

void TextScreenEncoder::SetInline(int first_row, int rows, bool centred) {
  inline_first_ = std::max(0, first_row);
  inline_rows_ = std::max(0, rows);
  inline_centred_ = centred;
  valid_ = false;
}

void TextScreenEncoder::SetInlineGround(int attribute, bool keep_fore) {
  ground_ = attribute;
  keep_ground_fore_ = keep_fore;
  valid_ = false;
}

namespace {
// The SGR code in force standing for the terminal's own colour (39, 49).
constexpr int kTerminalColour = -2;
}  // namespace

int TextScreenEncoder::BackCode(const Cell& cell) const {
  const bool own = inline_rows_ > 0 && ground_ >= 0 && cell.back == (ground_ >> 4 & 7);
  return own ? kTerminalColour : cell.back;
}

int TextScreenEncoder::ForeCode(const Cell& cell) const {
  if (cell.fore == kAnyFore) return kAnyFore;
  const bool own =
      BackCode(cell) == kTerminalColour && !keep_ground_fore_ && cell.fore == (ground_ & 15);
  return own ? kTerminalColour : cell.fore;
}

void TextScreenEncoder::Encode(const Console& con, bool blink_visible, TermSize size,
                               std::string& out) {
  BuildWanted(con, blink_visible);
  cleared_ = false;
  std::string body;
  Layout(con, size, body);
  changed_cell_bytes_ = 0;
  placement_bytes_ = 0;
  for (int row = 0; row < height_; ++row) WriteRow(row, body);
  if (body.empty()) return;
  // A short frame reaches the terminal in one read anyway; only longer ones could show
  // half drawn.
  const bool synchronized = caps_.synchronized && body.size() > kSyncAbove;
  if (synchronized) out += "\x1b[?2026h";
  out += body;
  if (synchronized) out += "\x1b[?2026l";
}

// The length of an absolute cursor placement, ESC [ row ; column H, to a 0-based cell.
std::size_t TextScreenEncoder::PlacementBytes(int row, int column) {
  return 4 + std::to_string(row + 1).size() + std::to_string(column + 1).size();
}

void TextScreenEncoder::WriteRow(int row, std::string& body) {
  bool in_run = false;
  for (int column = 0; column < width_; ++column) {
    const std::size_t index = static_cast<std::size_t>(row * width_ + column);
    const Cell& cell = wanted_[index + static_cast<std::size_t>(inline_first_ * width_)];
    if (cell == shown_[index]) {
      in_run = false;
      continue;
    }
    if (!in_run) placement_bytes_ += PlacementBytes(top_ + row, left_ + column);
    in_run = true;
    MoveTo(top_ + row, left_ + column, body);
    SetColours(cell, body);
    AppendUtf8(body, cell.ch);
    changed_cell_bytes_ += Utf8Length(cell.ch);
    shown_[index] = cell;
    // Autowrap is off: after the last column the cursor stays on it.
    cursor_column_ = std::min(cursor_column_ + 1, size_.columns - 1);
  }
}

// The cheapest way along one row from the cursor's column: rewriting the cells in between
// (when they need no new colours), backspaces, a carriage return or a relative jump.
std::string TextScreenEncoder::Across(int row, int from, int to) const {
  std::string out;
  if (to == from) return out;
  if (to < from) {
    if (to == 0) return "\r";
    if (from - to <= 3) return std::string(static_cast<std::size_t>(from - to), '\b');
    out = "\x1b[";
    AppendNumber(out, from - to);
    return out + "D";
  }
  std::string fill;
  bool same_colours = from >= left_ && to <= left_ + width_;
  for (int c = from; c < to && same_colours && fill.size() < 8; ++c) {
    const Cell& cell = shown_[static_cast<std::size_t>((row - top_) * width_ + c - left_)];
    same_colours = cell.ch != 0 && BackCode(cell) == back_ &&
                   (cell.fore == kAnyFore || ForeCode(cell) == fore_);
    AppendUtf8(fill, cell.ch);
  }
  out = "\x1b[";
  if (to - from > 1) AppendNumber(out, to - from);
  out += 'C';
  return same_colours && fill.size() <= out.size() ? fill : out;
}

// Inline, places are counted from the cursor position the terminal saved: ESC 8 goes back
// there, then down and right.
std::string TextScreenEncoder::Place(int row, int column) const {
  std::string place = "\x1b[";
  if (inline_rows_ > 0) {
    place =
        "\x1b"
        "8";
    if (row > 0) place += "\x1b[" + std::to_string(row) + "B";
    if (column > 0) place += "\x1b[" + std::to_string(column) + "C";
    return place;
  }
  if (row > 0 || column > 0) AppendNumber(place, row + 1);
  if (column > 0) {
    place += ';';
    AppendNumber(place, column + 1);
  }
  return place + 'H';
}

void TextScreenEncoder::MoveTo(int row, int column, std::string& body) {
  if (row == cursor_row_ && column == cursor_column_) return;
  std::string best = Place(row, column);
  // Line feeds go straight down (output is not translated) and never scroll: the rows
  // below the cursor are all on the screen.
  if (cursor_row_ >= 0 && row >= cursor_row_ && row - cursor_row_ <= 4) {
    const std::string down(static_cast<std::size_t>(row - cursor_row_), '\n');
    const std::string relative = down + Across(row, cursor_column_, column);
    if (relative.size() < best.size()) best = relative;
  }
  body += best;
  cursor_row_ = row;
  cursor_column_ = column;
}

void TextScreenEncoder::SetColours(const Cell& cell, std::string& body) {
  const int fore_code = ForeCode(cell);
  const int back_code = BackCode(cell);
  const bool fore = fore_code != kAnyFore && fore_code != fore_;
  const bool back = back_code != back_;
  if (!fore && !back) return;
  body += "\x1b[";
  if (fore) body += fore_code == kTerminalColour ? "39" : SgrColour(caps_.depth, cell.fore, false);
  if (fore && back) body += ';';
  if (back) body += back_code == kTerminalColour ? "49" : SgrColour(caps_.depth, cell.back, true);
  body += 'm';
  if (fore) fore_ = fore_code;
  if (back) back_ = back_code;
}

std::string ClearInBorder(ColourDepth depth, TermSize size, int left, int top, int width,
                          int height) {
  std::string out = "\x1b[0;" + SgrColour(depth, kBorderColour, true) + "m\x1b[2J";
  // Spaces, not only the erase: a terminal without background colour erase paints erased
  // cells in its own background.
  for (int row = 0; row < size.rows; ++row) {
    const bool beside = row >= top && row < top + height && width > 0;
    const int first_gap = beside ? std::clamp(left, 0, size.columns) : size.columns;
    const int second = beside ? std::clamp(left + width, 0, size.columns) : size.columns;
    if (first_gap > 0) {
      out += "\x1b[" + std::to_string(row + 1) + "H";
      out.append(static_cast<std::size_t>(first_gap), ' ');
    }
    if (second < size.columns) {
      out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(second + 1) + "H";
      out.append(static_cast<std::size_t>(size.columns - second), ' ');
    }
  }
  return out;
}

std::string TooSmallNotice(TermSize size, TermSize needed, ColourDepth depth) {
  const std::vector<std::string> lines = NoticeLines(size, needed);
  std::string out = ClearInBorder(depth, size) + "\x1b[" + SgrColour(depth, 7, false) + "m";
  const int count = static_cast<int>(lines.size());
  const int top = std::max(0, (size.rows - count) / 2);
  for (int i = 0; i < count; ++i) {
    const std::string& text = lines[static_cast<std::size_t>(i)];
    const int left = std::max(0, (size.columns - static_cast<int>(text.size())) / 2);
    out += "\x1b[" + std::to_string(top + i + 1) + ";" + std::to_string(left + 1) + "H" + text;
  }
  return out;
}

}  // namespace kx
