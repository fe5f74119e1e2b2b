/*
 * Fits a picture of any size into a fixed RGB frame through two tables of taps, one for columns
 * and one for rows. Prepare rebuilds them when the source size changes; ScaleRow then mixes at
 * most two widened source rows into each output row. The const methods share the scratch row_, so
 * one scaler must not serve two threads at once.
 */
#include "record/scaler.h"

#include <algorithm>
#include <cstring>

namespace kx {

namespace {

// weight runs from 0 (all a) to 256 (all b), and 128 is added to round: 0 and 255 at weight 128
// give 32768 >> 8 = 128.
uint8_t Mix(uint8_t a, uint8_t b, int weight) {
  return static_cast<uint8_t>((a * (256 - weight) + b * weight + 128) >> 8);
}

}  // namespace

SharpScaler::SharpScaler(int width, int height, bool blend)
    : width_(width), height_(height), blend_(blend) {
  // The display is 4:3 whatever its pixel count; the largest 4:3 box that fits, centred.
  box_width_ = std::min(width, height * 4 / 3);
  // Taken from the box's width, so a narrow output shrinks too: 640 x 360 gets a 480 x 360 box at
  // x 80, and 480 x 640 gets 480 x 360 at y 140.
  box_height_ = std::min(height, box_width_ * 3 / 4);
  box_x_ = (width - box_width_) / 2;
  box_y_ = (height - box_height_) / 2;
}

// Output pixel i covers source pixels from i * source / output to (i + 1) * source / output.
// Inside one source pixel it takes that pixel; across a boundary (only when enlarging) it
// mixes the two by how much of each it covers; when shrinking it takes the pixel at its
// centre.
std::vector<SharpScaler::Tap> SharpScaler::Taps(int source, int output, bool blend) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(output, 0)));
  for (int i = 0; i < output; ++i) {
    Tap& tap = taps[static_cast<std::size_t>(i)];
    // Positions are counted in 1/output of a source pixel, which keeps the sums whole. For source
    // 2 and output 3, i = 1 runs from 2 to 4, across the boundary at 3, and gets a = 0, b = 1,
    // weight 128.
    const int64_t start = static_cast<int64_t>(i) * source;
    const int64_t end = start + source;
    const int first = static_cast<int>(start / output);
    // The - 1 keeps a span that ends exactly on a boundary from reaching into the next pixel.
    const int last = static_cast<int>((end - 1) / output);
    if (!blend || source >= output || first == last) {
      tap.a = tap.b = static_cast<int>((start + end) / 2 / output);
      continue;
    }
    tap.a = first;
    tap.b = last;
    tap.weight =
        static_cast<int>(((end - static_cast<int64_t>(last) * output) * 256 + source / 2) / source);
    // Rounding can bring the weight to 256 (719 of 720 parts does), which means b alone. It is
    // stored as a = b with weight 0, as readers take weight 0 to mean a alone.
    if (tap.weight >= 256) tap.a = tap.b;
    if (tap.weight <= 0 || tap.weight >= 256) tap.weight = 0;
  }
  return taps;
}

void SharpScaler::Prepare(const Picture& in) {
  if (in.width == source_width_ && in.height == source_height_) return;
  source_width_ = in.width;
  source_height_ = in.height;
  columns_ = Taps(in.width, box_width_, blend_);
  rows_ = Taps(in.height, box_height_, blend_);
  // Zeroed here because SourceRow writes only inside the box; the bars at the sides stay black
  // from this.
  row_.assign(static_cast<std::size_t>(width_) * 3, 0);
}

// A source row at the output's width: bars left and right, the picture between.
const uint8_t* SharpScaler::SourceRow(const Picture& in, int y) const {
  const uint8_t* source = in.rgb.data() + static_cast<std::size_t>(y) * in.width * 3;
  if (box_width_ == in.width && box_width_ == width_) return source;
  std::vector<uint8_t>& row = row_;
  uint8_t* at = row.data() + static_cast<std::size_t>(box_x_) * 3;
  for (const Tap& tap : columns_) {
    const uint8_t* a = source + tap.a * 3;
    if (tap.weight == 0) {
      std::memcpy(at, a, 3);
    } else {
      const uint8_t* b = source + tap.b * 3;
      for (int c = 0; c < 3; ++c) at[c] = Mix(a[c], b[c], tap.weight);
    }
    at += 3;
  }
  return row.data();
}

void SharpScaler::ScaleRow(const Picture& in, int y, uint8_t* out) const {
  const std::size_t bytes = static_cast<std::size_t>(width_) * 3;
  if (y < box_y_ || y >= box_y_ + box_height_) {
    std::memset(out, 0, bytes);
    return;
  }
  const Tap& tap = rows_[static_cast<std::size_t>(y - box_y_)];
  // Copied out before the second SourceRow call, which may overwrite the same row_.
  std::memcpy(out, SourceRow(in, tap.a), bytes);
  if (tap.weight == 0) return;
  const uint8_t* b = SourceRow(in, tap.b);
  for (std::size_t i = 0; i < bytes; ++i) out[i] = Mix(out[i], b[i], tap.weight);
}

void SharpScaler::Scale(const Picture& in, std::vector<uint8_t>& out) {
  out.resize(static_cast<std::size_t>(width_) * height_ * 3);
  Prepare(in);
  for (int y = 0; y < height_; ++y) {
    ScaleRow(in, y, out.data() + static_cast<std::size_t>(y) * width_ * 3);
  }
}

void SharpScaler::ScaleRows(const Picture& in, int first, int last, std::vector<uint8_t>& out,
                            int* out_first, int* out_last) {
  // A partial update needs out to hold the previous result, so a new source size or a buffer of
  // another size forces a full Scale.
  const bool fresh = in.width != source_width_ || in.height != source_height_ ||
                     out.size() != static_cast<std::size_t>(width_) * height_ * 3;
  if (fresh) {
    Scale(in, out);
    *out_first = 0;
    *out_last = height_ - 1;
    return;
  }
  *out_first = height_;
  *out_last = -1;
  for (int y = box_y_; y < box_y_ + box_height_; ++y) {
    const Tap& tap = rows_[static_cast<std::size_t>(y - box_y_)];
    // Skips rows whose taps both miss the changed range: with 200 source rows in a 400-row box, a
    // change in row 10 redraws box rows 20 and 21. If none match, the result stays the empty range
    // height_ to -1.
    if (std::max(tap.a, tap.b) < first || std::min(tap.a, tap.b) > last) continue;
    ScaleRow(in, y, out.data() + static_cast<std::size_t>(y) * width_ * 3);
    *out_first = std::min(*out_first, y);
    *out_last = std::max(*out_last, y);
  }
}

}  // namespace kx
