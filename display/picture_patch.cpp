/*
 * Copies rectangles of an RGB picture into one run of bytes and later lays them into another
 * picture. TakePatch clips the areas and appends their rows; ApplyPatch reads them back with a
 * single running position. The bytes carry no offsets, so both must keep the same area order, row
 * order and three bytes a pixel.
 */
#include "display/picture_patch.h"

#include <algorithm>
#include <cstddef>

namespace kx {

namespace {

std::size_t RowStart(const Picture& picture, int x, int y) {
  return (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
          static_cast<std::size_t>(x)) *
         3;
}

// The part of an area inside a picture of width x height.
PixelArea Inside(const PixelArea& area, int width, int height) {
  const int x = std::max(area.x, 0);
  const int y = std::max(area.y, 0);
  // An area at x -2 with width 5 in a picture 10 wide gives x 0 and width min(3, 10) - 0 = 3. One
  // wholly outside gets a zero or negative size.
  return {x, y, std::min(area.x + area.width, width) - x,
          std::min(area.y + area.height, height) - y};
}

}  // namespace

PicturePatch TakePatch(const Picture& picture, const std::vector<PixelArea>& areas) {
  PicturePatch patch;
  patch.width = picture.width;
  patch.height = picture.height;
  for (const PixelArea& asked : areas) {
    const PixelArea area = Inside(asked, picture.width, picture.height);
    if (area.Empty()) continue;
    patch.areas.push_back(area);
    const auto row_bytes = static_cast<std::size_t>(area.width) * 3;
    for (int y = area.y; y < area.y + area.height; ++y) {
      const auto from =
          picture.rgb.begin() + static_cast<std::ptrdiff_t>(RowStart(picture, area.x, y));
      patch.rgb.insert(patch.rgb.end(), from, from + static_cast<std::ptrdiff_t>(row_bytes));
    }
  }
  return patch;
}

void ApplyPatch(const PicturePatch& patch, Picture& picture, std::vector<PixelArea>& areas) {
  if (picture.width != patch.width || picture.height != patch.height) {
    picture.width = patch.width;
    picture.height = patch.height;
    // A plain resize would keep old pixels, laid out for another width.
    picture.rgb.assign(static_cast<std::size_t>(patch.width) * patch.height * 3, 0);
  }
  auto from = patch.rgb.begin();
  for (const PixelArea& area : patch.areas) {
    const auto row_bytes = static_cast<std::ptrdiff_t>(area.width) * 3;
    for (int y = area.y; y < area.y + area.height; ++y) {
      std::copy(from, from + row_bytes,
                picture.rgb.begin() + static_cast<std::ptrdiff_t>(RowStart(picture, area.x, y)));
      from += row_bytes;
    }
    // Appended, so areas already in the caller's list stay.
    areas.push_back(area);
  }
}

}  // namespace kx
