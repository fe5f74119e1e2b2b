// The machine's screen as a picture on a terminal: the graphics modes always, a text screen
// larger than the terminal too. Sixels or kitty graphics where the terminal shows them,
// otherwise a mosaic of symbols fitted to the window: one terminal cell for each character
// of the screen where the terminal has room for that, so that lettering stays letters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../console/fonts.h"
#include "../display/render.h"
#include "screen.h"

namespace kx {

enum class PictureKind { kSymbols, kSixel, kKitty };

// The kind a terminal with these capabilities gets.
PictureKind ChoosePictureKind(const TerminalCaps& caps);

// The smallest terminal anything readable fits in: smaller ones get the notice instead.
inline constexpr TermSize kSmallestPictureTerminal{40, 12};

enum class ScreenLook { kText, kPicture, kNotice };

// How a screen of this mode, needing this terminal size as text, is shown on a terminal of
// `size`: as text where it fits, otherwise as a picture, unless not even that is readable.
ScreenLook LookFor(int mode, TermSize size, TermSize needed);

// The character grid of the screen's picture: columns in terminal cells (two for each
// character of the 40-column grid, as text is shown), rows, and the font that draws them.
struct PictureGrid {
  int columns = 0;
  int rows = 0;
  const Font* font = nullptr;  // null: no lettering to keep
};
PictureGrid GridOf(const Console& con);

// Where the picture goes: cells, centred, keeping the 4:3 shape of the display.
struct PicturePlace {
  int left = 0;
  int top = 0;
  int columns = 0;
  int rows = 0;
};
// cell_width and cell_height are the terminal's cell size in pixels (0: unknown).
PicturePlace FitPicture(TermSize size, int cell_width, int cell_height);
// A cell for each of the grid's characters, centred, when the terminal has room for that
// and a row to spare (columns 0 otherwise).
PicturePlace PlaceCharacterCells(TermSize size, const PictureGrid& grid);

class PicturePrinter;

class PictureEncoder {
 public:
  PictureEncoder(const TerminalCaps& caps, PictureKind kind);
  ~PictureEncoder();
  PictureEncoder(const PictureEncoder&) = delete;
  PictureEncoder& operator=(const PictureEncoder&) = delete;

  // The kind it shows: the one asked for, or symbols where the terminal turns out not to show
  // it (known once the printer is there, at the first picture or the first question).
  PictureKind kind() const;
  // Appends the bytes that draw the picture in the terminal, clearing it first when the
  // place changed since the last call. A symbol picture of a screen with lettering on it
  // takes a cell for each character where it can (see PlaceCharacterCells), drawn from the
  // screen's own font's glyphs.
  void Encode(const Picture& picture, const PictureGrid& grid, TermSize size, int cell_width,
              int cell_height, std::string& out);
  void Invalidate() { placed_ = false; }
  // The last Encode cleared the whole terminal first.
  bool cleared() const { return cleared_; }

 private:
  PicturePrinter& printer() const;

  TerminalCaps caps_;
  PictureKind kind_;
  mutable std::unique_ptr<PicturePrinter> printer_;  // opened when first needed
  bool placed_ = false;
  bool cleared_ = false;
  PicturePlace place_;
  std::vector<uint8_t> matched_;  // the rows of the picture the symbols are matched to
};

}  // namespace kx
