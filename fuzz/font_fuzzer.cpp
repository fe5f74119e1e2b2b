// The font loader on any file: a font or an error, never a read outside the data; a font of
// a cell's height runs a machine that draws and reads every glyph with it.
#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "console/console.h"
#include "console/font_file.h"
#include "display/render.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const int fd = ::memfd_create("font", 0);
  if (fd < 0) return 0;
  if (::write(fd, data, size) != static_cast<ssize_t>(size)) {
    ::close(fd);
    return 0;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  try {
    const kx::Font font = kx::LoadPsfFont(path);
    if (font.height == 8 || font.height == 14) {
      kx::ConsoleOptions options;
      (font.height == 8 ? options.font8 : options.font14) = &font;
      kx::Console con(options);
      con.SetScreenMode(9);
      if (font.height == 8) con.SetTextSize(80, 43);
      std::string all;
      for (int code = 1; code < 256; ++code) all += static_cast<char>(code);
      con.PutText(all.substr(0, 200));
      for (int column = 1; column <= 80; ++column)
        con.ScreenCharAt(1, static_cast<int16_t>(column));
      kx::Picture picture;
      kx::RenderScreen(con, true, picture);
    }
  } catch (const std::runtime_error&) {
  }
  ::close(fd);
  return 0;
}
