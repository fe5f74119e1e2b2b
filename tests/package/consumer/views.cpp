// Draws a screen with the routines and saves the picture an EGA card would show as a PNG.
#include <kelvorantix/display.h>
#include <kelvorantix/effects.h>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: views OUTPUT.png\n";
    return 2;
  }
  kx::Console con;
  con.SetScreenMode(0);
  con.SetTextSize(80, 25);
  std::string mode = "T", direction = "H", text = "Hello";
  int16_t fore = 14, back = 1, row = 12;
  kx::CenterPrint(con, mode, direction, text, fore, back, row);

  kx::Picture picture;
  kx::RenderScreen(con, true, picture);
  std::string error;
  if (!kx::WritePng(argv[1], picture, &error)) {
    std::cerr << "views: " << error << "\n";
    return 1;
  }
  std::cout << picture.width << " x " << picture.height << "\n";
  return 0;
}
