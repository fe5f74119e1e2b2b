// Built-in fonts and the PSF loader. (The font generator replaces these placeholders.)
#include "console/fonts.h"

#include <stdexcept>

namespace kx {

const Font& BuiltinFont8() {
  static const Font font{8, std::vector<uint8_t>(256 * 8)};
  return font;
}

const Font& BuiltinFont14() {
  static const Font font{14, std::vector<uint8_t>(256 * 14)};
  return font;
}

Font LoadPsfFont(const std::string& path) { throw std::runtime_error("cannot read " + path); }

}  // namespace kx
