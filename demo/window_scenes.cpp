// Scenes 9 to 12: the window introduction, windows opened and cleared on a filled screen, a
// single framed box over a saved area, and seven overlapping boxes taken away again.
#include <initializer_list>
#include <string>

#include "demo/demo.h"
#include "demo/scene_calls.h"
#include "effects/conventions.h"

namespace kx {

namespace {

// One line of a box's text: its colour code and its text.
struct BoxLine {
  int16_t clr;
  std::string text;
};

// BoxText empties both arrays, so each call is preceded by a fresh filling of entries 1 to n.
void FillBoxLines(DemoState& state, std::initializer_list<BoxLine> lines) {
  int k = 1;
  for (const BoxLine& line : lines) {
    state.BoxLineClr[k] = line.clr;
    state.BoxLineText[k] = line.text;
    ++k;
  }
}

void ShowBoxText(Demo& demo, int16_t TRow, int16_t LClm, int16_t BRow, int16_t RClm,
                 const std::string& TextPos, std::initializer_list<BoxLine> lines) {
  FillBoxLines(demo.state, lines);
  call::BoxText(demo.con, TRow, LClm, BRow, RClm, TextPos, demo.state.BoxLineClr,
                demo.state.BoxLineText, static_cast<int16_t>(lines.size()));
}

}  // namespace

void WindowIntroduction(Demo& demo) {
  Console& con = demo.con;
  con.SetScreenMode(0);
  con.SetTextSize(40, 25);
  con.SetColors(7, 0);
  con.ClearScreen();
  con.WaitSeconds(1);
  con.PutLine("Open a text window instantly,");
  con.PutLine("vertically up or down,");
  con.PutLine("horizontally left or right,");
  con.PutLine("or a combination. Save an area");
  con.PutLine("for a text window and restore it.");
  con.PutLine("Display a text box with a");
  con.PutLine("single or double line border,");
  con.PutLine("a block or star (asterisk) border,");
  con.PutLine("or no border at all. Display");
  con.PutLine("with or without background.");
  con.PutLine("Display with no shadow, or choose");
  con.PutLine("from three different shadow styles.");
  con.PutLine("Scroll text in the window, or text box,");
  con.PutLine("with or without background color.");
  demo.WaitForKey();
}

void OpeningAndClearingWindows(Demo& demo) {
  Console& con = demo.con;
  con.SetTextSize(80, 25);
  con.ClearScreen();
  call::FillIt(con, "T", "N");
  con.WaitSeconds(1);
  call::OpenWindow(con, "U", 0, 2, 2, 6, 31, 0);
  con.WaitSeconds(1);
  call::OpenWindow(con, "U", 1, 8, 2, 12, 31, 0.1f);
  con.WaitSeconds(1);
  call::OpenWindow(con, "D", 1, 14, 2, 18, 31, 0.1f);
  con.WaitSeconds(1);
  call::SlideClear(con, "L", 20, 2, 24, 38, 0);
  con.WaitSeconds(1);
  call::SlideClear(con, "R", 20, 42, 24, 79, 0);
  con.WaitSeconds(1);
  call::ScrollClear(con, 2, "I", 1, 2, 35, 9, 75, 0.1f);
  con.WaitSeconds(1);
  call::ScrollClear(con, 2, "O", 1, 11, 35, 18, 75, 0.1f);
  demo.WaitForKey();
  con.ClearScreen();
}

void TextBoxDemonstration(Demo& demo) {
  Console& con = demo.con;
  con.SetScreenMode(0);
  con.SetTextSize(40, 25);
  con.SetColors(7, 0);
  con.ClearScreen();
  call::FillIt(con, "T", "Y");
  con.WaitSeconds(1);
  call::SaveTextArea(con, 0, 10, 7, 15, 33);
  call::TextBox(con, 10, 7, 15, 33, "B", 240, 0, 0, "", "", "", 0);
  ShowBoxText(demo, 10, 7, 15, 33, "SC", {{204, "TextBox Demo"}, {7, "Press a KEY to continue"}});
  demo.WaitForKey();
  call::RestoreTextArea(con, 0);
  con.WaitSeconds(1);
}

void OverlappingWindows(Demo& demo) {
  Console& con = demo.con;
  con.SetScreenMode(0);
  con.SetTextSize(80, 25);
  con.SetColors(7, 0);
  con.ClearScreen();
  call::FillIt(con, "T", "Y");
  con.WaitSeconds(1);

  // A box with a shadow saves one row and two columns more on the shadow's side, so that its
  // slot also holds what the shadow covers.
  call::SaveTextArea(con, 0, 1, 1, 11, 27);
  call::TextBox(con, 1, 1, 10, 25, "S", 230, 1, 2, "SE", "{ (S)ingle }", "T", 209);
  ShowBoxText(demo, 1, 1, 10, 25, "SC",
              {{241, "Shadow number = 2"},
               {241, "Shadow Position ="},
               {241, "South East"},
               {241, "Title Position = Top"},
               {241, "BoxText Position ="},
               {241, "Second Center"}});
  con.WaitSeconds(1);

  call::SaveTextArea(con, 1, 2, 29, 8, 80);
  call::TextBox(con, 2, 31, 7, 80, "D", 67, 0, 1, "SW", "{ (D)ouble }", "T", 144);
  ShowBoxText(demo, 2, 31, 7, 80, "SC",
              {{7, " Shadow number = 1; Position = South West "}, {180, " Panel Background = 0 "}});
  con.WaitSeconds(1);

  call::SaveTextArea(con, 2, 18, 6, 24, 61);
  call::TextBox(con, 19, 6, 24, 59, "M", 162, 7, 3, "NE", "{ (M)oney }", "B", 483);
  ShowBoxText(demo, 19, 6, 24, 59, "FL",
              {{225, " Shadow number = 3 "},
               {224, " Shadow position = North East "},
               {161, " Box Title Position = Bottom "},
               {64, " Box Text Position = First Left "}});
  con.WaitSeconds(1);

  call::SaveTextArea(con, 3, 10, 32, 16, 71);
  call::TextBox(con, 10, 32, 16, 71, "N", 68, 4, 0, "", "", "", 0);
  ShowBoxText(demo, 10, 32, 16, 71, "FL",
              {{244, "No Border."}, {244, "No Shadow."}, {244, "No Title."}});
  con.WaitSeconds(1);

  call::SaveTextArea(con, 4, 15, 74, 25, 80);
  call::TextBox(con, 16, 76, 25, 80, "A", 229, 5, 2, "NW", "", "T", 80);
  // "(A)" and then the 2nd to 8th letters of "Asterisk", one per line, downwards.
  const std::string asterisk = "Asterisk";
  ShowBoxText(demo, 16, 76, 25, 80, "FC",
              {{245, "(A)"},
               {229, Substring(asterisk, 2, 1)},
               {229, Substring(asterisk, 3, 1)},
               {229, Substring(asterisk, 4, 1)},
               {229, Substring(asterisk, 5, 1)},
               {229, Substring(asterisk, 6, 1)},
               {229, Substring(asterisk, 7, 1)},
               {229, Substring(asterisk, 8, 1)}});
  con.WaitSeconds(1);

  call::SaveTextArea(con, 5, 9, 22, 15, 40);
  call::TextBox(con, 9, 22, 14, 38, "D", 68, 0, 2, "SE", "", "", 0);
  ShowBoxText(demo, 9, 22, 14, 38, "SC", {{144, "OVERLAPPING"}, {144, "WINDOW"}});
  con.WaitSeconds(1);

  call::SaveTextArea(con, 6, 12, 35, 14, 58);
  call::TextBox(con, 12, 35, 14, 58, "B", 144, 0, 0, "", "{ BLOCK }", "T", 169);
  ShowBoxText(demo, 12, 35, 14, 58, "FC", {{5, "Second Overlapping"}});
  con.WaitSeconds(1);

  demo.WaitForKey();
  // Not the reverse of saving: a later slot shows again what lay under it of an earlier box
  // until that box's own slot comes back.
  for (const int16_t slot : {4, 6, 5, 1, 3, 0, 2}) {
    call::RestoreTextArea(con, slot);
    con.WaitSeconds(1);
  }
  call::ScrollClear(con, 2, "O", 1, 1, 1, 25, 80, 0);
}

}  // namespace kx
