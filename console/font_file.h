// Console fonts from files: the PSF fonts of the console font package and their kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fonts.h"

namespace kx {

// Loads a PSF (version 1 or 2, optionally gzip-compressed) font of 8 pixels across with at
// least 256 glyphs. Throws FontFileError naming the problem.
[[nodiscard]] Font LoadPsfFont(const std::string& path);

// The same for a PSF font already read into memory, uncompressed; `path` names it in errors.
[[nodiscard]] Font ParsePsfFont(const std::vector<uint8_t>& data, const std::string& path);

}  // namespace kx
