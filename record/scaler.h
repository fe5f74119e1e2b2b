// The display's picture brought to a recording's size at the display's 4:3 shape: nearest
// pixel, with at most a one-pixel blend where a source pixel boundary falls inside an output
// pixel. A size of another shape gets black bars.
#pragma once

#include <cstdint>
#include <vector>

#include "display/render.h"

namespace kx {

class SharpScaler {
 public:
  // blend false: nearest pixel only, for outputs with a fixed palette.
  SharpScaler(int width, int height, bool blend);

  int width() const { return width_; }
  int height() const { return height_; }
  // Scales the whole picture into out (width * height * 3 bytes, RGB).
  void Scale(const Picture& in, std::vector<uint8_t>& out);
  // Scales only the output rows that show source rows first to last; returns the output
  // rows touched as [*out_first, *out_last].
  void ScaleRows(const Picture& in, int first, int last, std::vector<uint8_t>& out, int* out_first,
                 int* out_last);

 private:
  // One output coordinate: the source pixel, the next one and the next one's weight of 256.
  struct Tap {
    int a = 0;
    int b = 0;
    int weight = 0;
  };
  static std::vector<Tap> Taps(int source, int output, bool blend);
  void Prepare(const Picture& in);
  void ScaleRow(const Picture& in, int y, uint8_t* out) const;
  const uint8_t* SourceRow(const Picture& in, int y) const;

  int width_;
  int height_;
  bool blend_;
  int box_x_ = 0;  // where the 4:3 picture sits in the output
  int box_y_ = 0;
  int box_width_ = 0;
  int box_height_ = 0;
  int source_width_ = 0;
  int source_height_ = 0;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  mutable std::vector<uint8_t> row_;  // a source row at the output's width
};

}  // namespace kx
