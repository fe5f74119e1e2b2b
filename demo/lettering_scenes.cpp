// Scenes 5 to 8: typing in every direction, typing with gaps and backwards, the rings and
// colour bars of the graphics screen, and the moving and shot words.
#include "demo/demo.h"
#include "demo/scene_calls.h"
#include "effects/conventions.h"

namespace kx {

void TeleTypeDirections(Demo& demo) {
  Console& con = demo.con;
  con.SetScreenMode(0);
  con.SetTextSize(80, 43);
  con.SetColors(7, 0);
  con.ClearScreen();
  con.WaitSeconds(1);
  call::TeleType(con, "T", "TeleType horizontally,", 3, 0, 5, 30, 0, 1, 0.001f);
  call::TeleType(con, "T", "or vertically.", 13, 0, 15, 40, 1, 0, 0.001f);
  call::TeleType(con, "T", "Diagonally down,", 2, 0, 20, 24, 1, 1, 0.001f);
  call::TeleType(con, "T", "or diagonally up.", 9, 0, 36, 41, -1, 1, 0.001f);
  call::Marquee(con, "L", 15, 4, 3, 22, 38, 59);
  // From the middle outwards, one column of the box to each side per pass.
  for (int i = 0; i <= 18; ++i) {
    call::SlideClear(con, "L", 3, Wrap16(40 - i), 38, Wrap16(40 - i), 0);
    call::SlideClear(con, "R", 3, Wrap16(41 + i), 38, Wrap16(41 + i), 0);
  }
}

void TeleTypeSteps(Demo& demo) {
  Console& con = demo.con;
  con.SetTextSize(80, 25);
  con.ClearScreen();
  call::TeleType(con, "T", "Demo of this SUBroutine.", 0, 7, 1, 1, 0, 1, 0.001f);
  call::TeleType(con, "T", "Demo of this SUBroutine.", 14, 6, 3, 1, 0, 2, 0.001f);
  call::TeleType(con, "T", "Demo of this SUBroutine.", 10, 0, 5, 1, 0, 3, 0.001f);
  call::TeleType(con, "T", "SUBROUTINE DEMO!", 0, 7, 7, 1, 1, 0, 0.001f);
  call::TeleType(con, "T", "SUBROUTINE DEMO!", 14, 6, 7, 2, 1, 1, 0.001f);
  call::TeleType(con, "T", "SUBROUTINE DEMO!", 10, 0, 7, 3, 1, 5, 0.001f);
  demo.WaitForKey();
  con.ClearScreen();
  // Typed right to left, the reversed texts read the right way round on the screen.
  call::TeleType(con, "T", ".enituorBUS siht fo omeD", 0, 7, 1, 79, 0, -1, 0.001f);
  call::TeleType(con, "T", ".enituorBUS siht fo omeD", 14, 6, 3, 79, 0, -2, 0.001f);
  call::TeleType(con, "T", ".enituorBUS siht fo omeD", 10, 0, 5, 79, 0, -3, 0.001f);
  call::TeleType(con, "T", "SUBROUTINE DEMO!", 0, 7, 22, 1, -1, 0, 0.001f);
  call::TeleType(con, "T", "SUBROUTINE DEMO!", 14, 6, 22, 2, -1, 1, 0.001f);
  call::TeleType(con, "T", "SUBROUTINE DEMO!", 10, 0, 22, 3, -1, 5, 0.001f);
  demo.WaitForKey();
  con.ClearScreen();
}

void EgaColoursAndBlinking(Demo& demo) {
  Console& con = demo.con;
  con.SetScreenMode(9);
  con.SetTextSize(80, 25);
  con.SetColors(7, 0);
  con.ClearScreen();
  for (int k = 1; k <= 21; ++k) {
    const int y = 9 + 10 * (k - 1);
    // The colour count runs on past 15: ring 16 is drawn in the background colour.
    con.DrawCircle(310, static_cast<float>(y), static_cast<float>(y), Mod16(k, 16), std::nullopt,
                   std::nullopt, 0.6f);
  }
  const std::string bar =
      " ColorPrint any ForegroundColor on any BackgroundColor in EGA GRAPHICS MODE! ";
  for (int i = 0; i <= 15; ++i) {
    call::ColorPrint(con, "H", bar, Wrap16(i), Wrap16(15 - i), Wrap16(5 + i),
                     Div16(80 - Len(bar), 2));
  }
  call::BlinkIt(con, "Blinking text in EGA GRAPHICS Mode!", 12, 8, 23, 24, 0.05f);
  call::ScrollClear(con, 2, "O", 1, 1, 1, 25, 80, 0);
}

void MovingAndShotLetters(Demo& demo) {
  Console& con = demo.con;
  con.SetScreenMode(0);
  con.SetTextSize(80, 43);
  con.SetColors(7, 0);
  con.ClearScreen();
  con.LocateCursor(41, 71);
  con.SetColors(14);
  con.PutText("SUBroutine");
  call::MoveText(con, "L", 41, 33, 41, 80, 38, 0);
  call::MoveText(con, "U", 1, 33, 41, 42, 0, 0.005f);
  con.LocateCursor(41, 1);
  con.SetColors(14);
  con.PutText("Demo!");
  // Moved 44 times inside columns 1 to 48, the "!" goes past the edge and is lost.
  call::MoveText(con, "R", 41, 1, 41, 48, 44, 0);
  call::MoveText(con, "U", 1, 44, 41, 48, 0, 0.005f);
  call::ShootLetter(con, "U", "SPECIAL", 12, 25, 12, 33, 0, 1, 0);
  call::ShootLetter(con, "U", "effects!", 10, 25, 12, 32, 0, 1, 0.004f);
  call::ShootLetter(con, "D", "special", 15, 20, 35, 21, 0, 5, 0.003f);
  call::ShootLetter(con, "D", "EFFECTS!", 11, 20, 37, 18, 0, 5, 0);
  con.WaitSeconds(2);
  // Each pair shares a row and a step, the second word starting just left of the first,
  // so the letters of the two words fall between each other.
  call::TeleType(con, "T", "special", 9, 0, 20, 33, 0, 2, 0);
  call::TeleType(con, "T", "EFFECTS!", 10, 0, 20, 32, 0, 2, 0.3f);
  call::TeleType(con, "T", "special", 9, 0, 25, 27, 0, 4, 0);
  call::TeleType(con, "T", "EFFECTS!", 10, 0, 25, 25, 0, 4, 0.3f);
  call::TeleType(con, "T", "SPECIAL", 14, 0, 30, 21, 0, 6, 0);
  call::TeleType(con, "T", "effects!", 12, 0, 30, 18, 0, 6, 0.3f);
  call::ShootLetter(con, "R", "SPECIAL", 14, 22, 22, 3, 39, 0, 0);
  call::ShootLetter(con, "L", "EFFECTS", 14, 22, 22, 78, 40, 0, 0);
  call::Marquee(con, "R", 13, 6, 8, 28, 16, 50);
  call::ScrollClear(con, 1, "U", 1, 1, 1, 41, 80, 0.02f);
}

}  // namespace kx
