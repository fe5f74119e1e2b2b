// Scenes 15 to 19: the tickers, the routine list, the credits, the dedication, and the widget
// drawing with the closing message.
#include <optional>
#include <string>

#include "demo/demo.h"
#include "demo/scene_calls.h"
#include "effects/conventions.h"

namespace kx {

void ScrollingMessages(Demo& demo) {
  Console& con = demo.con;
  con.SetScreenMode(0);
  con.SetTextSize(80, 25);
  con.SetColors(7, 0);
  con.ClearScreen();
  // Row 24 ends the scrolling area, so the line break lifts the word to row 23.
  con.SetColors(20);
  con.LocateCursor(24, 37);
  con.PutLine("WORKING!");
  call::ScrollMessage(con, "Scroll your message across the whole screen.", 12, 12, 1, 80, 0.15f);
  con.ClearScreen();
  con.SetColors(25);
  con.LocateCursor(24, 37);
  con.PutLine("WORKING!");
  call::ScrollMessage(con, "Or just in a small window.", 1, 12, 70, 10, 0.01f);
}

namespace {

// Prints a name on the bottom row, without a line break so nothing scrolls, and lifts the
// column strip until the name rests on row `rest`.
void RaiseName(Demo& demo, int entry, int16_t rest, int16_t left, int16_t right) {
  Console& con = demo.con;
  demo.state.SubList[entry] = demo.state.texts.Read();
  con.LocateCursor(25, left);
  con.SetColors(15);
  con.PutText(demo.state.SubList[entry]);
  call::MoveText(con, "U", rest, left, 25, right, 0, 0);
}

}  // namespace

void RoutineList(Demo& demo) {
  Console& con = demo.con;
  con.SetScreenMode(0);
  con.SetTextSize(40, 25);
  con.SetColors(7, 0);
  con.ClearScreen();
  con.WaitSeconds(1);
  call::CenterPrint(con, "T", "H", "SUBroutines used in this Demo. . .", 12, 0, 2);
  call::Delay(con, 0.5f);
  for (int i = 1; i <= 20; ++i) RaiseName(demo, i, Wrap16(i + 3), 1, 17);
  for (int i = 1; i <= 3; ++i) RaiseName(demo, 20 + i, Wrap16(i + 3), 20, 38);
  demo.state.SubList.Erase();
  demo.WaitForKey();
  con.ClearScreen();
}

void Credits(Demo& demo) {
  Console& con = demo.con;
  DemoState& state = demo.state;
  call::TextBox(con, 5, 4, 13, 37, "D", 64, 0, 0, "", "", "", 0);
  state.BoxLineText[1] = "CREDITS";
  state.BoxLineText[2] = "";
  state.BoxLineText[3] = "Press <BREAK> or <Pause> to";
  state.BoxLineText[4] = "stop scrolling. Press <ENTER>";
  state.BoxLineText[5] = "to continue";
  state.BoxLineClr[1] = 144;
  for (int k = 2; k <= 5; ++k) state.BoxLineClr[k] = 7;
  call::BoxText(con, 5, 4, 13, 37, "SC", state.BoxLineClr, state.BoxLineText, 5);
  demo.WaitForKey();
  con.ClearScreen();
  call::ScrollCredits(con, 0.5f);
}

void Dedication(Demo& demo) {
  Console& con = demo.con;
  DemoState& state = demo.state;
  con.SetScreenMode(0);
  con.SetTextSize(40, 25);
  con.SetColors(7, 0);
  con.ClearScreen();
  call::TextBox(con, 2, 12, 6, 29, "A", 208, 0, 0, "", "", "", 0);
  state.BoxLineClr[1] = 208;
  state.BoxLineText[1] = "SPECIAL CREDIT";
  call::BoxText(con, 2, 12, 6, 29, "SC", state.BoxLineClr, state.BoxLineText, 1);
  call::CenterPrint(con, "T", "H", OwnWords::kDedication[0], 15, 0, 10);
  call::CenterPrint(con, "T", "H", OwnWords::kDedication[1], 15, 0, 11);
  call::CenterPrint(con, "T", "H", OwnWords::kDedication[2], 15, 0, 12);
  call::Marquee(con, "R", 14, 0, 8, 1, 14, 40);
}

namespace {

// A line drawing in pixel coordinates of the 640 x 200 screen.
void DrawWidget(Console& con) {
  for (int y = 70; y <= 130; y += 12) con.DrawLine(10, y, 500, y, 15);
  for (int y = 94; y <= 106; y += 12) con.DrawLine(565, y, 630, y, 15);
  // The half circle on the right joins the ends of the two short lines.
  con.DrawCircle(630, 100, 6, 15, 4.713f, 1.571f, 1.0f);
  con.DrawLine(500, 130, 565, 118, 15);
  con.DrawTurtle("BM500,70C15M565,70M565,118M500,118");
  con.DrawTurtle("BM500,82M532,82M532,106M500,106M500,94M532,82");
  for (int y = 76; y <= 124; y += 24) {
    con.DrawCircle(8, y, 6, 15, std::nullopt, std::nullopt, 1.0f);
    con.FloodFill(8, y, 8, 15);
  }
  con.FloodFill(531, 85, 8, 15);
  con.FloodFill(598, 95, 8, 15);
}

}  // namespace

void WidgetAndEndMessage(Demo& demo) {
  Console& con = demo.con;
  con.SetScreenMode(8);
  con.SetTextSize(80, 25);
  con.SetColors(7, 0);
  con.ClearScreen();
  const std::string question = "Have you ever seen a";
  // Centred by rounding, a half going to the even neighbour: (81 - 20) / 2 gives 30.
  const int16_t column = RoundTo16((81.0 - Len(question)) / 2.0);
  call::TeleType(con, "G", question, 10, 0, 2, column, 0, 1, 0);
  call::BigFont(con, "WIDGET?", 5, 13, 100, 20, 3, 1, 10, 0);
  con.WaitSeconds(3);
  call::ColorPrint(con, "H", " Here one is! ", 15, 6, 7, 33);
  DrawWidget(con);
  con.WaitSeconds(3);
  con.FillBox(0, 140, 639, 170, 8);
  call::CenterPrint(con, "G", "H", OwnWords::kAttribution, 9, 0, 24);
  con.WaitSeconds(2);
  call::ScrollMessage(con,
                      std::string("This is the end of the demonstration, ") +
                          "press any key when you are tired " + "of watching this.",
                      14, 20, 30, 20, 0.15f);
  call::SplitClear(con, 1, 25, 1, 20, 21, 40, 41, 60, 61, 80, 0);
}

}  // namespace kx
