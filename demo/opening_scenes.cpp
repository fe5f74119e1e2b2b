// Scenes 1 to 4: the title screen, the welcome screen and the two pages of big letters.
#include "demo/demo.h"
#include "demo/scene_calls.h"

namespace kx {

void TitleScreen(Demo& demo) {
  Console& con = demo.con;
  con.SetScreenMode(0);
  con.SetTextSize(80, 43);
  con.SetColors(7, 0);
  con.ClearScreen();
  con.WaitSeconds(1);
  // The two vertical texts are 37 and 33 characters long, so both fit the 43 rows. They stand in
  // columns 3 and 78, each two columns in from its edge.
  call::CenterPrint(con, "T", "V", " KELVORANTIX KELVORANTIX KELVORANTIX ", 11, 4, 3);
  call::CenterPrint(con, "T", "V", " EFFECTS EFFECTS EFFECTS EFFECTS ", 11, 4, 78);
  con.WaitSeconds(2);
  // Colour 31 is bright white (15) plus 16, which makes the title blink in text mode.
  call::CenterPrint(con, "T", "H", "KELVORANTIX EFFECTS", 31, 0, 5);
  con.WaitSeconds(2);
  call::CenterPrint(con, "T", "H", OwnWords::kAuthorLine, 7, 0, 7);
  call::CenterPrint(con, "T", "H", "A collection of routines for", 12, 0, 15);
  call::CenterPrint(con, "T", "H", "QuickBASIC 4.x and MS BASIC 6.0 - 7.1 (QBX/PDS).", 9, 0, 17);
  call::CenterPrint(con, "T", "H", "To clear this screen and continue the demonstration,", 8, 0,
                    40);
  call::CenterPrint(con, "T", "H", "press any key . . . . .", 8, 0, 41);
  con.WaitSeconds(1);
  // The frame runs along the outermost rows and columns, 1 to 43 and 1 to 80. Unlike the other
  // scenes here, this one has no WaitForKey: the screen is cleared as soon as Marquee returns.
  call::Marquee(con, "R", 14, 11, 1, 1, 43, 80);
  call::ScrollClear(con, 1, "D", 1, 1, 1, 43, 80, 0);
}

void WelcomeScreen(Demo& demo) {
  Console& con = demo.con;
  con.SetScreenMode(9);
  con.SetTextSize(80, 43);
  con.SetColors(7, 0);
  con.ClearScreen();
  // Screen mode 9 is 640 x 350 pixels, so this box follows the very edge of the screen.
  con.DrawBox(0, 0, 639, 349, 6);
  // Column 22 centres the text: it is 36 characters long, and (80 - 36) / 2 is 22. The next line,
  // with 24 characters, starts at 28 for the same reason.
  call::ColorPrint(con, "H", " Welcome to a demo of BASIC effects ", 4, 7, 3, 22);
  con.WaitSeconds(1);
  call::ColorPrint(con, "H", " written especially for ", 7, 4, 4, 28);
  con.WaitSeconds(1);
  call::BigFont(con, "PC", 1, 9, 215, 45, 6, 2, 5, 0);
  con.WaitSeconds(1);
  call::BigFont(con, "PROGRAMMERS!", 6, 14, 4, 8, 3, 3, 5, 28);
  con.WaitSeconds(2);
  // Both vertical texts have 25 characters: from row 5 this one ends on row 29, and the later one
  // runs from row 14 to 38, within the 43 rows.
  call::ColorPrint(con, "V", " QuickBASIC/PDS routines ", 15, 6, 5, 75);
  con.WaitSeconds(1);
  call::ColorPrint(con, "V", " For interesting SCREENS ", 13, 8, 14, 6);
  con.WaitSeconds(1);
  call::ShootLetter(con, "D", "Presented by:", 2, 30, 40, 34, 0, 0, 0);
  con.WaitSeconds(1);
  call::BigFont(con, OwnWords::kPresenterShort, 12, 0, 120, 325, 3, 0, 1, 0);
  call::TeleType(con, "G", OwnWords::kPresenterFull, 1, 0, 43, 22, 0, 1, 0.001f);
  demo.WaitForKey();
}

void BigLetterAlphabet(Demo& demo) {
  Console& con = demo.con;
  // No mode is set here: the scene draws on the mode 9 screen with 80 x 43 text that WelcomeScreen
  // left, and the box coordinates depend on it.
  con.ClearScreen();
  con.DrawBox(0, 0, 639, 349, 11);
  call::BigFont(con, "AaBbCcDdEeFfGgHh", 4, 0, 3, 3, 2, 2, 8, 0);
  call::BigFont(con, "IiJjKkLlMmNnOoPp", 10, 2, 2, 30, 2, 2, 8, 0);
  call::BigFont(con, "QqRrSsTtUu", 1, 9, 5, 60, 1, 8, 5, 10);
  call::BigFont(con, "VvWwXxYy", 7, 8, 5, 320, 7, 3, -38, -37);
  call::BigFont(con, "Zz", 15, 3, 236, 60, 5, 10, 8, 0);
  call::BigFont(con, "BIG", 6, 14, 465, 175, 4, 4, -64, 50);
  call::BigFont(con, "fon", 5, 13, 155, 305, 10, 5, 1, 0);
  call::BigFont(con, "T", 14, 0, 545, 140, 6, 20, 0, 0);
  demo.WaitForKey();
  call::FadeOut(con, 0.01f);
}

void BigLetterStyles(Demo& demo) {
  Console& con = demo.con;
  // The scene neither sets a mode nor clears the screen; it draws straight onto what
  // BigLetterAlphabet leaves after its fade.
  call::BigFont(con, "ROUTINE DEMO", 8, 6, 30, 5, 3, 0, 1, 0);
  con.WaitSeconds(2);
  con.FillBox(20, 20, 620, 250, 6);
  // The samples from here to THIN LETTERS are drawn over the colour 6 box, so they must come after
  // the fill.
  call::BigFont(con, "BLOCKedged", 4, 12, 30, 30, 1, 1, 10, 0);
  call::BigFont(con, "noEDGE", 1, 6, 357, 30, 2, 1, 10, 0);
  call::BigFont(con, "special", 0, 9, 135, 100, 1, 1, 10, -7);
  call::BigFont(con, "EFFECTS", 0, 10, 330, 59, 1, 1, 10, 7);
  // SPECTRE and MIRRORS are each drawn twice with the two colours swapped and the start shifted
  // sideways, by 20 for the first word and 18 for the second.
  call::BigFont(con, "SPECTRE", 11, 0, 20, 100, 1, 1, -16, 20);
  call::BigFont(con, "SPECTRE", 0, 11, 0, 100, 1, 1, -16, 20);
  call::BigFont(con, "MIRRORS", 11, 0, 604, 100, 1, 1, -16, 20);
  call::BigFont(con, "MIRRORS", 0, 11, 622, 100, 1, 1, -16, 20);
  call::BigFont(con, "FATLETTERS", 13, 8, 75, 130, 3, 1, 1, 0);
  call::BigFont(con, "THIN LETTERS", 0, 6, 196, 150, 1, 12, 5, 0);
  call::BigFont(con, "LONG", 5, 0, 5, 260, 10, 0, 1, 0);
  call::BigFont(con, "spaced", 2, 3, 20, 275, 1, 0, 100, 0);
  call::BigFont(con, "SQUEEZEDTOGETHERLIKEPEASINTHEIRPOD", 8, 0, 80, 290, 1, 1, -2, 0);
  call::BigFont(con, "FuTUriStIC sTEncILeD", 0, 15, 109, 310, 1, 0, 5, 0);
  // The same text again in other colours, 4 further right and 10 lower. Being drawn second, it
  // lies on top wherever the two overlap.
  call::BigFont(con, "FuTUriStIC sTEncILeD", 6, 0, 113, 320, 1, 0, 5, 0);
  demo.WaitForKey();
  call::ScrollClear(con, 2, "I", 2, 1, 1, 41, 80, 0);
}

}  // namespace kx
