// A strict decoder of GIF image data, for checking the encoder: it reads every code at the
// width a GIF decoder reads it and refuses what a lenient one would forgive, such as an end
// code cut short or bits after it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kx::test {

// The pixels of image data (the minimum code size byte, the sub-blocks, the terminator), or
// nullopt with the reason when anything about them is not exactly right.
inline std::optional<std::vector<uint8_t>> DecodeGifLzw(const std::string& data,
                                                        std::string* error) {
  const auto fail = [&](const char* why) -> std::optional<std::vector<uint8_t>> {
    *error = why;
    return std::nullopt;
  };
  if (data.empty()) return fail("no minimum code size");
  const int min_size = static_cast<uint8_t>(data[0]);
  if (min_size < 2 || min_size > 8) return fail("minimum code size out of range");
  std::string bytes;
  std::size_t at = 1;
  for (;;) {
    if (at >= data.size()) return fail("sub-blocks run past the data");
    const std::size_t length = static_cast<uint8_t>(data[at++]);
    if (length == 0) break;
    if (at + length > data.size()) return fail("sub-block runs past the data");
    bytes.append(data, at, length);
    at += length;
  }
  if (at != data.size()) return fail("bytes after the block terminator");
  const int clear = 1 << min_size;
  const int end = clear + 1;
  // Each entry is an earlier entry and one more pixel.
  std::vector<int> prefix(4096, -1);
  std::vector<uint8_t> last(4096, 0), first(4096, 0);
  int next = 0;
  int size = 0;
  std::size_t bit = 0;
  const auto reset = [&] {
    for (int i = 0; i < clear; ++i) {
      last[static_cast<std::size_t>(i)] = first[static_cast<std::size_t>(i)] =
          static_cast<uint8_t>(i);
    }
    next = clear + 2;
    size = min_size + 1;
  };
  const auto read = [&]() -> int {
    if (bit + static_cast<std::size_t>(size) > bytes.size() * 8) return -1;
    int code = 0;
    for (int i = 0; i < size; ++i, ++bit) {
      code |= ((static_cast<uint8_t>(bytes[bit / 8]) >> (bit % 8)) & 1) << i;
    }
    return code;
  };
  std::vector<uint8_t> pixels;
  const auto put = [&](int code) {
    const std::size_t at = pixels.size();
    for (; code >= 0; code = prefix[static_cast<std::size_t>(code)]) {
      pixels.push_back(last[static_cast<std::size_t>(code)]);
    }
    std::reverse(pixels.begin() + static_cast<std::ptrdiff_t>(at), pixels.end());
  };
  reset();
  if (read() != clear) return fail("does not begin with the clear code");
  int previous = -1;
  for (;;) {
    const int code = read();
    if (code < 0) return fail("data ends before the end code");
    if (code == end) break;
    if (code == clear) {
      reset();
      previous = -1;
      continue;
    }
    const bool known = code < clear || (code > end && code < next);
    if (!known && (previous < 0 || code != next)) return fail("code not in the table");
    if (previous >= 0 && next < 4096) {
      const auto added = static_cast<std::size_t>(next);
      prefix[added] = previous;
      first[added] = first[static_cast<std::size_t>(previous)];
      last[added] = known ? first[static_cast<std::size_t>(code)] : first[added];
      ++next;
      if (next == (1 << size) && size < 12) ++size;
    }
    put(code);
    previous = code;
  }
  if ((bit + 7) / 8 != bytes.size()) return fail("bytes after the end code");
  for (; bit % 8 != 0; ++bit) {
    if ((static_cast<uint8_t>(bytes[bit / 8]) >> (bit % 8)) & 1) return fail("padding not zero");
  }
  return pixels;
}

}  // namespace kx::test
