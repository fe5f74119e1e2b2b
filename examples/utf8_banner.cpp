// A banner for a program's start: UTF-8 text framed on an emulated console and printed as
// text. It links only the routines and text output, no window, sound or picture library.
//
//   examples/utf8_banner [TEXT [plain]]     (the text in UTF-8; "plain" prints no colours)
//
// A character code page 437 has no glyph for shows as '?'.
#include <kelvorantix/effects.h>
#include <kelvorantix/text.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
  const std::string text = argc > 1 ? argv[1] : "Kelvorantix — café ☺";
  const bool plain = argc > 2 && std::string(argv[2]) == "plain";
  try {
    kx::Console con;  // 80 x 25 text, light grey on black
    const int width = static_cast<int>(kx::Utf8ToCp437(text, kx::Unmapped::kReplace)->size());
    const int right = std::min(80, std::max(width + 6, 12));
    kx::TextBox(con, {.top = 1,
                      .left = 1,
                      .bottom = 3,
                      .right = right,
                      .border = kx::Border::kDouble,
                      .clr = 14 * 16 + 1,
                      .panel_back = 1});
    kx::BoxText(con, {.top = 1,
                      .left = 1,
                      .bottom = 3,
                      .right = right,
                      .lines = {{.clr = 15 * 16 + 1, .text = text}},
                      .unmapped = kx::Unmapped::kReplace});
    // The screen's black ground shows as the terminal's own background, so the banner sits
    // on a light theme as well as on a dark one.
    std::fputs(kx::ScreenAsText(con, {.depth = kx::ColourDepth::kAnsi16,
                                      .plain = plain,
                                      .bottom = 3,
                                      .right = right,
                                      .terminal_ground = true,
                                      .trim = true})
                   .c_str(),
               stdout);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "utf8_banner: %s\n", error.what());
    return 1;
  }
  return 0;
}
