// The GIF writer given frames directly: what it shows last is the recording's last screen,
// and a picture that only passes still shows for one GIF frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/gif_writer.h"
#include "support/process.h"
#include "tests/record/decode.h"

namespace kx {
namespace {

// The display's 4:3, so that the picture fills the GIF.
constexpr int kGifWidth = 32;
constexpr int kGifHeight = 24;

Picture Solid(int colour) {
  Picture picture{kGifWidth, kGifHeight, {}};
  const Rgb rgb = TextRgb(colour);
  for (int i = 0; i < kGifWidth * kGifHeight; ++i) {
    picture.rgb.insert(picture.rgb.end(), rgb.begin(), rgb.end());
  }
  return picture;
}

std::vector<uint8_t> SolidRgb(int colour) {
  return Solid(colour).rgb;
}

struct FlashCase {
  const char* name;
  int64_t frames;       // the recording's length
  int64_t flash_frame;  // red at this frame, blue again at the next
};

void PrintTo(const FlashCase& c, std::ostream* out) {
  *out << c.name;
}

class GifEnd : public testing::TestWithParam<FlashCase> {};

TEST_P(GifEnd, ShowsAPassingPictureAndEndsOnTheFinalScreen) {
  const test::TempDir dir("gifend");
  const std::string path = dir / "a.gif";
  const Picture blue = Solid(1), red = Solid(4);
  {
    GifWriter writer(path, path, kGifWidth, kGifHeight);
    for (int64_t index = 0; index < GetParam().frames; ++index) {
      const bool changes = index == 0 || index == GetParam().flash_frame ||
                           index == GetParam().flash_frame + 1;
      const Picture& shown = index == GetParam().flash_frame ? red : blue;
      writer.Frame({index, nullptr, &shown, true,
                    changes ? FrameChange{0, kGifHeight - 1} : FrameChange{}});
    }
    writer.Close(GetParam().frames, 0);
  }
  std::vector<std::vector<uint8_t>> shown;
  const auto decoded = test::Decode(path, [&](const test::DecodedFrame& frame) {
    shown.push_back(frame.rgb);
  });
  ASSERT_TRUE(decoded.opened);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), SolidRgb(1)) << "the GIF ends on the final screen";
  EXPECT_NE(std::find(shown.begin(), shown.end(), SolidRgb(4)), shown.end())
      << "the passing picture shows";
}

// Frames 9 and 10 share the last slot (3/100 s) of an 11-frame recording.
INSTANTIATE_TEST_SUITE_P(Flashes, GifEnd,
                         testing::Values(FlashCase{"InTheLastSlot", 11, 9},
                                         FlashCase{"InAnEarlierSlot", 40, 9},
                                         FlashCase{"InTheSlotBeforeTheLast", 12, 10}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kx
