// The GIF image data coder against a strict decoder, over inputs that reach every code
// width, the full table and the codes that fill it to a power of two at the very end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/lzw.h"
#include "tests/record/lzw_decoder.h"

namespace kx {
namespace {

struct PixelPattern {
  const char* name;
  uint8_t (*pixel)(std::size_t i, int colours);
};

const PixelPattern kPatterns[] = {
    {"one colour", [](std::size_t, int) -> uint8_t { return 0; }},
    {"counting", [](std::size_t i, int colours) { return static_cast<uint8_t>(i % colours); }},
    {"noise",
     [](std::size_t i, int colours) {
       return static_cast<uint8_t>((i * 2654435761u >> 13) % static_cast<std::size_t>(colours));
     }},
    {"runs", [](std::size_t i, int colours) { return static_cast<uint8_t>(i / 7 % colours); }},
};

// Under the sanitizers the short lengths go in steps of five, which still cross every code
// width; the normal build takes each one.
#ifdef KX_SANITIZED
constexpr std::size_t kDenseStep = 5;
#else
constexpr std::size_t kDenseStep = 1;
#endif

TEST(GifLzw, EveryImageDecodesExactlyToItsPixels) {
  GifLzw lzw;
  for (const int min_size : {2, 4, 6, 8}) {
    for (const PixelPattern& pattern : kPatterns) {
      // Every length up to a few thousand pixels ends on each code width and table state.
      for (std::size_t length = 0; length <= 5000; length += length < 600 ? kDenseStep : 37) {
        std::vector<uint8_t> pixels(length);
        for (std::size_t i = 0; i < length; ++i) pixels[i] = pattern.pixel(i, 1 << min_size);
        std::string data;
        lzw.Encode(pixels, min_size, data);
        std::string error;
        const auto decoded = test::DecodeGifLzw(data, &error);
        ASSERT_TRUE(decoded) << error << ": " << pattern.name << ", " << length
                             << " pixels, minimum code size " << min_size;
        ASSERT_EQ(*decoded, pixels) << pattern.name << ", " << length << " pixels";
      }
    }
  }
}

TEST(GifLzw, LongImagesClearTheTableAndGoOn) {
  GifLzw lzw;
  std::vector<uint8_t> pixels(400000);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = kPatterns[2].pixel(i, 64);
  std::string data;
  lzw.Encode(pixels, 6, data);
  std::string error;
  const auto decoded = test::DecodeGifLzw(data, &error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(*decoded, pixels);
}

}  // namespace
}  // namespace kx
