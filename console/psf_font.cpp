// The PSF font format, from bytes already in memory; the file reader (font_file.cpp) unpacks
// them first.
#include "console/font_file.h"

#include <cstring>

namespace kx {

namespace {

// Glyphs taken from a font; a font with more gives its first 256 and the rest is ignored.
constexpr int kGlyphs = 256;
constexpr int kMaxHeight = 32;

// Reads four bytes, lowest first, so 0x10 0x00 0x00 0x00 gives 16. There is no bounds check: the
// caller must know that at + 3 lies inside data.
uint32_t Le32(const std::vector<uint8_t>& data, std::size_t at) {
  return uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 | uint32_t{data[at + 2]} << 16 |
         uint32_t{data[at + 3]} << 24;
}

// The header fields in one form for both PSF versions. PSF1 states no width, so the default of 8
// stands for it.
struct Layout {
  std::size_t header = 0;
  uint32_t glyphs = 0;
  uint32_t glyph_bytes = 0;
  uint32_t height = 0;
  uint32_t width = 8;
};

constexpr uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr uint8_t kPsf1Mode512 = 0x01;

Layout ReadLayout(const std::vector<uint8_t>& data, const std::string& path) {
  Layout layout;
  if (data.size() >= 4 && std::memcmp(data.data(), kPsf1Magic, 2) == 0) {
    layout.header = 4;
    // One mode bit chooses the count: mode 0x01 means 512 glyphs, mode 0x00 means 256.
    layout.glyphs = (data[2] & kPsf1Mode512) ? 512 : 256;
    layout.height = data[3];
    layout.glyph_bytes = data[3];
    return layout;
  }
  // The 32-byte minimum covers the last field read below, at offsets 28 to 31.
  if (data.size() >= 32 && std::memcmp(data.data(), kPsf2Magic, 4) == 0) {
    layout.header = Le32(data, 8);
    layout.glyphs = Le32(data, 16);
    layout.glyph_bytes = Le32(data, 20);
    layout.height = Le32(data, 24);
    layout.width = Le32(data, 28);
    // Keeping the header within the data also keeps the subtraction in CheckLayout from wrapping
    // below zero.
    if (layout.header < 32 || layout.header > data.size()) {
      throw FontFileError(path + ": bad PSF2 header size");
    }
    return layout;
  }
  throw FontFileError(path + ": not a PSF font");
}

void CheckLayout(const Layout& layout, std::size_t size, const std::string& path) {
  if (layout.width != 8) {
    throw FontFileError(path + ": glyphs are " + std::to_string(layout.width) +
                             " pixels wide, 8 are needed");
  }
  if (layout.height < 1 || layout.height > kMaxHeight) {
    throw FontFileError(path + ": glyph height " + std::to_string(layout.height) +
                             " is out of range");
  }
  // At 8 pixels wide a row is one byte, so a 16-row glyph must take exactly 16 bytes.
  if (layout.glyph_bytes != layout.height) {
    throw FontFileError(path + ": glyph size does not match its height");
  }
  if (layout.glyphs < kGlyphs) {
    throw FontFileError(path + ": holds " + std::to_string(layout.glyphs) +
                             " glyphs, at least 256 are needed");
  }
  // With height 16 this asks for 256 * 16 = 4096 bytes after the header.
  if (size - layout.header < std::size_t{kGlyphs} * layout.glyph_bytes) {
    throw FontFileError(path + ": glyph data is cut short");
  }
}

}  // namespace

Font ParsePsfFont(const std::vector<uint8_t>& data, const std::string& path) {
  const Layout layout = ReadLayout(data, path);
  CheckLayout(layout, data.size(), path);
  Font font;
  font.height = static_cast<int>(layout.height);
  const auto first = data.begin() + static_cast<std::ptrdiff_t>(layout.header);
  font.rows.assign(first, first + static_cast<std::ptrdiff_t>(kGlyphs * layout.height));
  return font;
}

}  // namespace kx
