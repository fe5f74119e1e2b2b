// Centres a text with one of the routines and prints what the screen holds.
#include <kelvorantix/effects.h>

#include <iostream>
#include <string>

int main() {
  kx::Console con;
  con.SetScreenMode(0);
  con.SetTextSize(80, 25);
  std::string mode = "T", direction = "H", text = "Hello";
  int16_t fore = 14, back = 1, row = 12;
  kx::CenterPrint(con, mode, direction, text, fore, back, row);

  std::string line;
  for (int16_t column = 1; column <= 80; ++column) {
    line += static_cast<char>(con.ScreenCharAt(12, column));
  }
  // The routine clears its arguments, text included, so the row shows what it printed.
  const std::size_t first = line.find_first_not_of(' ');
  const std::size_t end = line.find_last_not_of(' ');
  std::cout << "row 12 column " << first + 1 << ": " << line.substr(first, end + 1 - first)
            << "\n";
  // A row of the ROM font's letter A: the console finds its fonts as installed.
  std::cout << "glyph A row 3: " << con.RomFontRow(65, 3) << "\n";
  return 0;
}
