// Big letters drawn in the EGA graphics mode and saved as a PNG picture, at the size the
// card draws (640 x 350) and at the 4:3 shape a monitor shows (640 x 480).
//
//   examples/big_font_png [FILE.png]     (default big_font.png; the 4:3 one gets -4x3 added)
#include <kelvorantix/display.h>
#include <kelvorantix/effects.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "big_font.png";
  kx::Console con;
  con.SetScreenMode(9);  // 640 x 350, 16 colours

  kx::BigFont(con, {.text = "BIG",
                    .fore = 14,
                    .edge = 4,
                    .x = 40,
                    .y = 60,
                    .x_size = 8,
                    .y_size = 14,
                    .spacing = 24});
  kx::BigFont(
      con, {.text = "letters", .fore = 11, .edge = 1, .x = 60, .y = 230, .x_size = 3, .y_size = 5});

  const std::string shaped = path.substr(0, path.rfind(".png")) + "-4x3.png";
  std::string error;
  if (!kx::SaveScreenPng(con, path, kx::PictureAspect::kNative, &error) ||
      !kx::SaveScreenPng(con, shaped, kx::PictureAspect::kDisplay, &error)) {
    std::fprintf(stderr, "big_font_png: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n%s\n", path.c_str(), shaped.c_str());
  return 0;
}
