// A strict decoder of GIF image data, for checking the encoder: it reads every code at the
// width a GIF decoder reads it and refuses what a lenient one would forgive, such as an end
// code cut short or bits after it.
#pragma once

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
  std::vector<std::vector<uint8_t>> table;
  int size = 0;
  std::size_t bit = 0;
  const auto reset = [&] {
    table.assign(static_cast<std::size_t>(clear + 2), {});
    for (int i = 0; i < clear; ++i) table[static_cast<std::size_t>(i)] = {static_cast<uint8_t>(i)};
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
  reset();
  if (read() != clear) return fail("does not begin with the clear code");
  std::vector<uint8_t> pixels;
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
    const auto known = static_cast<std::size_t>(code) < table.size() &&
                       (code < clear || code > end);
    std::vector<uint8_t> entry;
    if (known) {
      entry = table[static_cast<std::size_t>(code)];
    } else if (previous >= 0 && static_cast<std::size_t>(code) == table.size()) {
      entry = table[static_cast<std::size_t>(previous)];
      entry.push_back(entry[0]);
    } else {
      return fail("code not in the table");
    }
    pixels.insert(pixels.end(), entry.begin(), entry.end());
    if (previous >= 0 && table.size() < 4096) {
      std::vector<uint8_t> added = table[static_cast<std::size_t>(previous)];
      added.push_back(entry[0]);
      table.push_back(added);
      if (table.size() == (std::size_t{1} << size) && size < 12) ++size;
    }
    previous = code;
  }
  if ((bit + 7) / 8 != bytes.size()) return fail("bytes after the end code");
  for (; bit % 8 != 0; ++bit) {
    if ((static_cast<uint8_t>(bytes[bit / 8]) >> (bit % 8)) & 1) return fail("padding not zero");
  }
  return pixels;
}

}  // namespace kx::test
