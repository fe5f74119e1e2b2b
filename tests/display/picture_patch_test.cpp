// A frame's changed pixels taken out of one picture and put into another: exactly those
// pixels move, areas reaching past the picture are cut to it, and a picture of another size
// is remade at the patch's.
#include "display/picture_patch.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace kx {
namespace {

Picture Numbered(int width, int height, uint8_t base) {
  Picture picture{width, height, {}};
  picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < picture.rgb.size(); ++i) {
    // Bytes climb by 7 modulo 256 and, 7 being odd, repeat only after 256 bytes, so pixels taken
    // from a wrong nearby place show up.
    picture.rgb[i] = static_cast<uint8_t>(base + i * 7);
  }
  return picture;
}

uint8_t At(const Picture& picture, int x, int y, int channel) {
  return picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3 + channel];
}

TEST(PicturePatch, MovesExactlyTheAreasPixels) {
  const Picture drawn = Numbered(16, 10, 1);
  // Bases 1 and 200 make the two pictures differ at every byte, so a pixel wrongly moved or
  // wrongly left is noticed.
  Picture shown = Numbered(16, 10, 200);
  const Picture before = shown;
  // The second area ends exactly at the right and bottom edges (10 + 6 = 16, 5 + 5 = 10); the
  // third has no width.
  const std::vector<PixelArea> areas{{2, 1, 3, 2}, {10, 5, 6, 5}, {0, 0, 0, 4}};
  const PicturePatch patch = TakePatch(drawn, areas);
  EXPECT_EQ(patch.areas.size(), 2u) << "an empty area takes nothing";
  std::vector<PixelArea> applied;
  ApplyPatch(patch, shown, applied);
  ASSERT_EQ(applied.size(), 2u);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool inside = (x >= 2 && x < 5 && y >= 1 && y < 3) || (x >= 10 && y >= 5);
      for (int channel = 0; channel < 3; ++channel) {
        EXPECT_EQ(At(shown, x, y, channel), At(inside ? drawn : before, x, y, channel))
            << x << "," << y;
      }
    }
  }
}

TEST(PicturePatch, AreasAreCutToThePicture) {
  const Picture drawn = Numbered(8, 4, 3);
  // The first area spans x -2 to 1 and y 2 to 6, which leaves 2 x 2 at (0, 2). The second keeps
  // the single pixel (7, 0), and the third starts beyond the width of 8 and is dropped.
  const PicturePatch patch = TakePatch(drawn, {{-2, 2, 4, 5}, {7, -1, 3, 2}, {9, 0, 2, 2}});
  ASSERT_EQ(patch.areas.size(), 2u);
  EXPECT_EQ(patch.areas[0].x, 0);
  EXPECT_EQ(patch.areas[0].y, 2);
  EXPECT_EQ(patch.areas[0].width, 2);
  EXPECT_EQ(patch.areas[0].height, 2);
  EXPECT_EQ(patch.areas[1].x, 7);
  EXPECT_EQ(patch.areas[1].y, 0);
  EXPECT_EQ(patch.areas[1].width, 1);
  EXPECT_EQ(patch.areas[1].height, 1);
  EXPECT_EQ(patch.rgb.size(), (4u + 1u) * 3u);
}

TEST(PicturePatch, APictureOfAnotherSizeIsRemadeAtThePatchs) {
  const Picture drawn = Numbered(6, 3, 9);
  Picture shown = Numbered(4, 4, 50);
  std::vector<PixelArea> applied;
  // The patch covers the whole 6 x 3 picture, so no pixel of the result depends on what the old 4
  // x 4 one held.
  ApplyPatch(TakePatch(drawn, {{0, 0, 6, 3}}), shown, applied);
  EXPECT_EQ(shown.width, 6);
  EXPECT_EQ(shown.height, 3);
  EXPECT_EQ(shown.rgb, drawn.rgb);
}

}  // namespace
}  // namespace kx
