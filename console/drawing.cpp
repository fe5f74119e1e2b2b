// Lines, boxes, filled boxes, circles and arcs, and the drawing-command strings.
#include <algorithm>
#include <cctype>
#include <numbers>
#include <utility>

#include "console/console.h"
#include "console/pixel_args.h"

namespace kx {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Single precision cannot hold a full turn exactly; its nearest value still means one.
constexpr double kTurnSlack = 1e-6;

struct Point {
  int x;
  int y;
  auto operator<=>(const Point&) const = default;
};

// The points of an ellipse around (0, 0) with whole radii, each once: stepping along
// both axes leaves no gaps where the outline runs steep or flat.
std::vector<Point> EllipseOffsets(int rx, int ry) {
  std::vector<Point> quarter;
  for (int x = 0; x <= rx; ++x) {
    const double t = rx == 0 ? 0.0 : static_cast<double>(x) / rx;
    quarter.push_back({x, static_cast<int>(std::nearbyint(ry * std::sqrt(1 - t * t)))});
  }
  for (int y = 0; y <= ry; ++y) {
    const double t = ry == 0 ? 0.0 : static_cast<double>(y) / ry;
    quarter.push_back({static_cast<int>(std::nearbyint(rx * std::sqrt(1 - t * t))), y});
  }
  std::vector<Point> all;
  all.reserve(quarter.size() * 4);
  for (const Point& p : quarter) {
    for (const Point& q : {p, Point{-p.x, p.y}, Point{p.x, -p.y}, Point{-p.x, -p.y}}) {
      all.push_back(q);
    }
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

// Angles beyond a full turn are taken modulo a turn; a full turn itself stays, so that
// 0 to 2 pi is the whole ellipse.
double ReduceAngle(double angle) {
  if (!std::isfinite(angle)) IllegalFunctionCall(Refusal("DrawCircle", "angle", angle, "finite"));
  return angle > kTwoPi + kTurnSlack ? std::fmod(angle, kTwoPi) : angle;
}

// Whether the pixel at offset (dx, dy) lies on the arc that runs counter-clockwise for
// span radians from start. The screen's y grows downwards, so up is a positive angle.
// A pixel counts when any part of it is within the arc, so the end points of an arc that
// stop a hair short of an axis still get their pixel.
bool OnArc(int dx, int dy, double start, double span) {
  const double distance = std::hypot(dx, dy);
  if (distance == 0) return true;
  const double tolerance = 0.5 / distance;
  double off = std::atan2(-dy, dx) - start;
  off -= kTwoPi * std::floor(off / kTwoPi);
  return off <= span + tolerance || off >= kTwoPi - tolerance;
}

}  // namespace

void Console::DrawLine(float x1, float y1, float x2, float y2, int16_t colour) {
  if (Traced("DrawLine")) Trace("DrawLine", {x1, y1, x2, y2, int{colour}});
  if (mode() == 0) pixel::NotInTextMode("DrawLine");
  const uint8_t c = pixel::Colour(colour, "DrawLine");
  const int ax = pixel::Coordinate(x1, "DrawLine");
  const int ay = pixel::Coordinate(y1, "DrawLine");
  const int bx = pixel::Coordinate(x2, "DrawLine");
  const int by = pixel::Coordinate(y2, "DrawLine");
  int64_t plotted = 0;
  pixel::ForEachLinePoint(ax, ay, bx, by, [&](int x, int y) {
    SetPixel(x, y, c);
    ++plotted;
  });
  graphics_.pen().x = bx;
  graphics_.pen().y = by;
  Charge(Cost::kStatement);
  Charge(Cost::kPlotPixel, plotted);
}

void Console::DrawBox(float x1, float y1, float x2, float y2, int16_t colour) {
  if (Traced("DrawBox")) Trace("DrawBox", {x1, y1, x2, y2, int{colour}});
  if (mode() == 0) pixel::NotInTextMode("DrawBox");
  const uint8_t c = pixel::Colour(colour, "DrawBox");
  const int ax = pixel::Coordinate(x1, "DrawBox");
  const int ay = pixel::Coordinate(y1, "DrawBox");
  const int bx = pixel::Coordinate(x2, "DrawBox");
  const int by = pixel::Coordinate(y2, "DrawBox");
  int64_t plotted = 0;
  auto plot = [&](int x, int y) {
    SetPixel(x, y, c);
    ++plotted;
  };
  pixel::ForEachLinePoint(ax, ay, bx, ay, plot);
  pixel::ForEachLinePoint(ax, by, bx, by, plot);
  pixel::ForEachLinePoint(ax, ay, ax, by, plot);
  pixel::ForEachLinePoint(bx, ay, bx, by, plot);
  graphics_.pen().x = bx;
  graphics_.pen().y = by;
  Charge(Cost::kStatement);
  Charge(Cost::kPlotPixel, plotted);
}

void Console::FillBox(float x1, float y1, float x2, float y2, int16_t colour) {
  if (Traced("FillBox")) Trace("FillBox", {x1, y1, x2, y2, int{colour}});
  if (mode() == 0) pixel::NotInTextMode("FillBox");
  const uint8_t c = pixel::Colour(colour, "FillBox");
  const int ax = pixel::Coordinate(x1, "FillBox");
  const int ay = pixel::Coordinate(y1, "FillBox");
  const int bx = pixel::Coordinate(x2, "FillBox");
  const int by = pixel::Coordinate(y2, "FillBox");
  graphics_.pen().x = bx;
  graphics_.pen().y = by;
  Charge(Cost::kStatement);
  const int left = std::max(std::min(ax, bx), 0);
  const int right = std::min(std::max(ax, bx), kPixelWidth - 1);
  const int top = std::max(std::min(ay, by), 0);
  const int bottom = std::min(std::max(ay, by), pixel_height() - 1);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) graphics_.FillRow(y, left, right, c);
  MarkPixelRows(top, bottom);
  Charge(Cost::kPixel, int64_t{right - left + 1} * (bottom - top + 1));
}

// Without an aspect, circles come out round on a 4:3 display: the aspect is the pixels'
// own, 4/3 times height over width of the screen. A negative angle draws its arc end as
// for its magnitude and adds a line from the centre to that end.
void Console::DrawCircle(float cx, float cy, float radius, int16_t colour,
                         std::optional<float> start, std::optional<float> end,
                         std::optional<float> aspect) {
  if (Traced("DrawCircle")) {
    auto opt = [](std::optional<float> v) { return v ? TraceValue(*v) : TraceValue(); };
    Trace("DrawCircle", {cx, cy, radius, int{colour}, opt(start), opt(end), opt(aspect)});
  }
  if (mode() == 0) pixel::NotInTextMode("DrawCircle");
  const uint8_t c = pixel::Colour(colour, "DrawCircle");
  const int x0 = pixel::Coordinate(cx, "DrawCircle");
  const int y0 = pixel::Coordinate(cy, "DrawCircle");
  const double r = radius;
  const double a = aspect ? double{*aspect} : 4.0 / 3.0 * pixel_height() / kPixelWidth;
  if (!(r >= 0 && r <= 32767)) {
    IllegalFunctionCall(Refusal("DrawCircle", "radius", r, "0 to 32767"));
  }
  if (!(a > 0 && std::isfinite(a))) {
    IllegalFunctionCall(Refusal("DrawCircle", "aspect", a, "above 0, finite"));
  }
  const int rx = pixel::Coordinate(a > 1 ? r / a : r, "DrawCircle");
  const int ry = pixel::Coordinate(a < 1 ? r * a : r, "DrawCircle");
  const double from = start ? ReduceAngle(std::abs(double{*start})) : 0.0;
  const double to = end ? ReduceAngle(std::abs(double{*end})) : kTwoPi;
  double span = to - from;
  if (span < 0) span += kTwoPi;
  int64_t plotted = 0;
  auto plot = [&](int x, int y) {
    SetPixel(x, y, c);
    ++plotted;
  };
  for (const Point& p : EllipseOffsets(rx, ry)) {
    if (span >= kTwoPi - kTurnSlack || OnArc(p.x, p.y, from, span)) plot(x0 + p.x, y0 + p.y);
  }
  auto spoke = [&](double angle) {
    const int x = x0 + static_cast<int>(std::nearbyint(rx * std::cos(angle)));
    const int y = y0 - static_cast<int>(std::nearbyint(ry * std::sin(angle)));
    pixel::ForEachLinePoint(x0, y0, x, y, plot);
  };
  if (start && *start < 0) spoke(from);
  if (end && *end < 0) spoke(to);
  graphics_.pen().x = x0;
  graphics_.pen().y = y0;
  Charge(Cost::kStatement);
  Charge(Cost::kPlotPixel, plotted);
}

// ---------------------------------------------------------------- drawing commands

namespace {

// Reads the commands of a drawing string one at a time. Blanks and semicolons separate
// commands and are skipped.
class CommandReader {
 public:
  explicit CommandReader(const std::string& text) : text_(text) {}

  bool AtEnd() {
    Skip();
    return at_ >= text_.size();
  }
  char Letter() {
    Skip();
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_++])));
  }
  bool NextIsSign() {
    Skip();
    return at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-');
  }
  bool NextIsNumber() {
    Skip();
    return at_ < text_.size() &&
           (NextIsSign() || std::isdigit(static_cast<unsigned char>(text_[at_])));
  }
  void Expect(char ch) {
    Skip();
    if (at_ >= text_.size() || text_[at_] != ch) Refuse(std::string("'") + ch + "' expected");
    ++at_;
  }
  // An optionally signed whole number within 16 bits.
  int Number() {
    Skip();
    bool negative = false;
    if (NextIsSign()) negative = text_[at_++] == '-';
    if (at_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      Refuse("number expected");
    }
    int value = 0;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      value = value * 10 + (text_[at_++] - '0');
      if (value > 32768) Refuse("number beyond -32768 to 32767");
    }
    if (!negative && value > 32767) Refuse("number beyond -32768 to 32767");
    return negative ? -value : value;
  }

  // The refusal names the problem and where in the string it lies (1 = first character).
  [[noreturn]] void Refuse(const std::string& problem) const { RefuseAt(problem, at_ + 1); }
  // A command letter just read that no command has.
  [[noreturn]] void RefuseLetter(char letter) const {
    RefuseAt(std::string("unknown command '") + letter + "'", at_);
  }

 private:
  [[noreturn]] void RefuseAt(const std::string& problem, std::size_t position) const {
    IllegalFunctionCall("DrawTurtle " + problem + " at character " + std::to_string(position) +
                        " of \"" + text_ + "\"");
  }
  void Skip() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == ';')) ++at_;
  }
  const std::string& text_;
  std::size_t at_ = 0;
};

// The step of each one-letter relative move: up, down, left, right and the diagonals.
std::optional<Point> Direction(char letter) {
  switch (letter) {
    case 'U':
      return Point{0, -1};
    case 'D':
      return Point{0, 1};
    case 'L':
      return Point{-1, 0};
    case 'R':
      return Point{1, 0};
    case 'E':
      return Point{1, -1};
    case 'F':
      return Point{1, 1};
    case 'G':
      return Point{-1, 1};
    case 'H':
      return Point{-1, -1};
    default:
      return std::nullopt;
  }
}

}  // namespace

// Besides "B", "M" and "C", the string may use "N" (move, then return to where the move
// began), relative "M+x,y" and "M-x,y", and the one-letter moves U, D, L, R, E, F, G, H
// followed by an optional distance. Any other command is refused.
void Console::DrawTurtle(const std::string& commands) {
  if (Traced("DrawTurtle")) Trace("DrawTurtle", {commands});
  if (mode() == 0) pixel::NotInTextMode("DrawTurtle");
  Charge(Cost::kStatement);
  CommandReader reader(commands);
  bool blind = false;
  bool return_after = false;
  int64_t plotted = 0;
  auto move = [&](int x, int y) {
    const int from_x = pixel::Coordinate(graphics_.pen().x, "DrawTurtle");
    const int from_y = pixel::Coordinate(graphics_.pen().y, "DrawTurtle");
    pixel::Coordinate(x, "DrawTurtle");
    pixel::Coordinate(y, "DrawTurtle");
    if (!blind) {
      const auto c = static_cast<uint8_t>(graphics_.pen().colour);
      pixel::ForEachLinePoint(from_x, from_y, x, y, [&](int px, int py) {
        SetPixel(px, py, c);
        ++plotted;
      });
    }
    if (!return_after) {
      graphics_.pen().x = x;
      graphics_.pen().y = y;
    }
    blind = false;
    return_after = false;
  };
  while (!reader.AtEnd()) {
    const char letter = reader.Letter();
    const int px = pixel::Coordinate(graphics_.pen().x, "DrawTurtle");
    const int py = pixel::Coordinate(graphics_.pen().y, "DrawTurtle");
    if (letter == 'B') {
      blind = true;
    } else if (letter == 'N') {
      return_after = true;
    } else if (letter == 'C') {
      graphics_.pen().colour = pixel::Colour(reader.Number(), "DrawTurtle");
    } else if (letter == 'M') {
      const bool relative = reader.NextIsSign();
      const int x = reader.Number();
      reader.Expect(',');
      const int y = reader.Number();
      move(relative ? px + x : x, relative ? py + y : y);
    } else if (const auto step = Direction(letter)) {
      const int distance = reader.NextIsNumber() ? reader.Number() : 1;
      move(px + step->x * distance, py + step->y * distance);
    } else {
      reader.RefuseLetter(letter);
    }
  }
  Charge(Cost::kPlotPixel, plotted);
}

}  // namespace kx
