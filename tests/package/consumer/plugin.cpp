// A plugin made of the routines: a shared object that centres a text on a console of its own
// and hands back the row it printed, through a C function a host finds with dlsym.
#include <kelvorantix/effects.h>

#include <cstddef>
#include <cstring>
#include <exception>
#include <string>

// Centres `text` on row 12 and copies the printed row, blanks trimmed, into `row` (`size`
// bytes with the terminating zero). Returns the column the text starts at, or 0 when the
// routine refused it or the row does not fit.
extern "C" int CentreOnRow12(const char* text, char* row, std::size_t size) {
  try {
    kx::Console con;
    kx::CenterPrint(con, {.text = text, .fore = 14, .back = 1, .row = 12});
    std::string line;
    for (int16_t column = 1; column <= 80; ++column) {
      line += static_cast<char>(con.ScreenCharAt(12, column));
    }
    const std::size_t first = line.find_first_not_of(' ');
    const std::size_t end = line.find_last_not_of(' ');
    if (first == std::string::npos || end + 1 - first >= size) return 0;
    std::memcpy(row, line.data() + first, end + 1 - first);
    row[end + 1 - first] = '\0';
    return static_cast<int>(first + 1);
  } catch (const std::exception&) {
    return 0;
  }
}
