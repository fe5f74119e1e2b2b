// The graphics modes on a terminal: the rendered picture as sixels or kitty graphics where
// the terminal shows them, otherwise as a mosaic of block symbols fitted to the window.
#pragma once

#include <memory>
#include <string>

#include "../display/render.h"
#include "screen.h"

namespace kx {

enum class PictureKind { kSymbols, kSixel, kKitty };

// The kind a terminal with these capabilities gets.
PictureKind ChoosePictureKind(const TerminalCaps& caps);

// Where the picture goes: cells, centred, keeping the 4:3 shape of the display.
struct PicturePlace {
  int left = 0;
  int top = 0;
  int columns = 0;
  int rows = 0;
};
// cell_width and cell_height are the terminal's cell size in pixels (0: unknown).
PicturePlace FitPicture(TermSize size, int cell_width, int cell_height);

class PictureEncoder {
 public:
  PictureEncoder(const TerminalCaps& caps, PictureKind kind);
  ~PictureEncoder();
  PictureEncoder(const PictureEncoder&) = delete;
  PictureEncoder& operator=(const PictureEncoder&) = delete;

  PictureKind kind() const { return kind_; }
  // Appends the bytes that draw the picture in the terminal, clearing it first when the
  // place changed since the last call.
  void Encode(const Picture& picture, TermSize size, int cell_width, int cell_height,
              std::string& out);
  void Invalidate() { placed_ = false; }
  // The last Encode cleared the whole terminal first.
  bool cleared() const { return cleared_; }

 private:
  struct Chafa;
  TerminalCaps caps_;
  PictureKind kind_;
  std::unique_ptr<Chafa> chafa_;
  bool placed_ = false;
  bool cleared_ = false;
  PicturePlace place_;
};

}  // namespace kx
