// GIF image data round trip: the first byte picks the minimum code size, the rest are the
// pixels (cut to that many bits). What the encoder writes must decode strictly, every code
// at the width a decoder reads it, back to exactly those pixels.
#include <cstdlib>
#include <string>
#include <vector>

#include "input.h"
#include "record/lzw.h"
#include "tests/record/lzw_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kx::fuzz::Input input(data, size);
  const int min_size = 2 + input.Byte() % 7;
  std::vector<uint8_t> pixels;
  for (const char byte : input.Rest()) {
    pixels.push_back(static_cast<uint8_t>(static_cast<uint8_t>(byte) & ((1 << min_size) - 1)));
  }
  kx::GifLzw lzw;
  std::string encoded;
  lzw.Encode(pixels, min_size, encoded);
  std::string error;
  const auto decoded = kx::test::DecodeGifLzw(encoded, &error);
  if (!decoded || *decoded != pixels) std::abort();
  return 0;
}
