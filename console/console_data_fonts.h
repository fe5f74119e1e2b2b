// The console's fonts as Debian's console-data package ships them. Its code page 865 fonts
// agree with code page 437 except at three codes, whose glyphs come from its code page 850
// fonts of the same design (docs/fonts.md).
#pragma once

#include <string>

#include "fonts.h"

namespace kx {

// Where the package keeps its fonts: KX_CONSOLEFONTS_DIR from the environment when it is set
// and not empty, else the folder the library was built for (by default /usr/share/consolefonts).
std::string ConsoleDataFolder();

// The code page 437 font of `height` rows (8 or 14) made from the package's files in `folder`.
// A file that cannot be read or used throws FontFileError naming it and the package to
// install; another height throws std::invalid_argument.
[[nodiscard]] Font LoadConsoleDataFont(int height, const std::string& folder = ConsoleDataFolder());

}  // namespace kx
