// Console fonts from files: the PSF fonts of the console font package and their kind.
#pragma once

#include <string>

#include "console/fonts.h"

namespace kx {

// Loads a PSF (version 1 or 2, optionally gzip-compressed) font of 8 pixels across with at
// least 256 glyphs. Throws std::runtime_error naming the problem.
Font LoadPsfFont(const std::string& path);

}  // namespace kx
