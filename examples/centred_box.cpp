// A framed box with a shadow and a centred title, drawn on an emulated console and printed on
// the terminal as coloured text.
//
//   examples/centred_box [16|256|24]     (colour depth; 24-bit by default)
#include <kelvorantix/effects.h>
#include <kelvorantix/text.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  const std::string depth = argc > 1 ? argv[1] : "24";
  const kx::ColourDepth colours = depth == "16"    ? kx::ColourDepth::kAnsi16
                                  : depth == "256" ? kx::ColourDepth::k256
                                                   : kx::ColourDepth::kTrue;
  kx::Console con;  // 80 x 25 text
  con.SetColors(0, 3);
  con.ClearScreen();  // a cyan screen, for the box's shadow to fall on

  kx::TextBox(con, {.top = 7,
                    .left = 15,
                    .bottom = 17,
                    .right = 65,
                    .border = kx::Border::kDouble,
                    .clr = 15 * 16 + 1,
                    .panel_back = 1,
                    .shadow_no = 1,
                    .title = " Welcome ",
                    .title_clr = 14 * 16 + 1});
  kx::CenterPrint(con,
                  {.text = "Hello from Kelvorantix Effects", .fore = 14, .back = 1, .row = 11});
  kx::CenterPrint(con, {.text = "centred text in a box", .fore = 11, .back = 1, .row = 13});

  std::fputs(kx::ScreenAsText(con, {.depth = colours}).c_str(), stdout);
  return 0;
}
