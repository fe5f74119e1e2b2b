// The console's own fonts read once per process from the console-data package's files. A
// build with KX_BUILTIN_FONTS compiles the generated fonts in place of this file.
#include "console/console_data_fonts.h"

namespace kx {

const Font& DefaultFont8() {
  static const Font font = LoadConsoleDataFont(8);
  return font;
}

const Font& DefaultFont14() {
  static const Font font = LoadConsoleDataFont(14);
  return font;
}

}  // namespace kx
