// The parts of a picture that changed, taken out of it to be put into another picture later:
// a view that shows its frames a little after drawing them keeps each frame's changes so.
#pragma once

#include <cstdint>
#include <vector>

#include "render.h"

namespace kx {

struct PicturePatch {
  int width = 0;  // the size of the picture the patch was taken from
  int height = 0;
  std::vector<PixelArea> areas;
  std::vector<uint8_t> rgb;  // the areas' pixels, one area after another, row by row
};

// The pixels of `areas` (inside picture) as they are in picture now.
PicturePatch TakePatch(const Picture& picture, const std::vector<PixelArea>& areas);

// Puts the patch's pixels into picture, which becomes the patch's size first if it is of
// another (all black but for the patch). Adds the patch's areas to `areas`.
void ApplyPatch(const PicturePatch& patch, Picture& picture, std::vector<PixelArea>& areas);

}  // namespace kx
