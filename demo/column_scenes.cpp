// Scenes 13 and 14: a filled screen cleared column by column from the middle outwards, and
// the three scrolling text windows.
#include "demo/demo.h"
#include "demo/scene_calls.h"
#include "effects/conventions.h"

namespace kx {

void ColumnSlides(Demo& demo) {
  Console& con = demo.con;
  con.SetScreenMode(0);
  con.SetTextSize(80, 43);
  con.SetColors(7, 0);
  con.ClearScreen();
  call::FillIt(con, "T", "N");
  con.WaitSeconds(1);
  // Each call gets a strip one column wide, from 40 down to 22; the next loop takes 41 up to 59.
  // Starting at the 40/41 seam keeps the two halves symmetrical on 80 columns.
  for (int i = 0; i <= 18; ++i) {
    call::SlideClear(con, "L", 1, Wrap16(40 - i), 43, Wrap16(40 - i), 0.02f);
  }
  for (int i = 0; i <= 18; ++i) {
    call::SlideClear(con, "R", 1, Wrap16(41 + i), 43, Wrap16(41 + i), 0.02f);
  }
  con.WaitSeconds(1);
  con.ClearScreen();
  call::FillIt(con, "T", "N");
  con.WaitSeconds(1);
  // This time both halves open together.
  for (int i = 0; i <= 18; ++i) {
    // Only rows 6 to 38 are given here, so the strips stop short of the top and bottom rows.
    call::SlideClear(con, "L", 6, Wrap16(40 - i), 38, Wrap16(40 - i), 0);
    call::SlideClear(con, "R", 6, Wrap16(41 + i), 38, Wrap16(41 + i), 0);
  }
  con.WaitSeconds(1);
}

namespace {

// The text the first window covers; putting its saved area back shows it again.
void AnnounceFirstWindow(Console& con) {
  // Colour 31 is bright white (15) plus 16 for blinking. The four lines sit on rows 11 to 14,
  // inside the area that FirstWindow saves.
  con.SetColors(31, 0);
  con.LocateCursor(11, 33);
  con.PutLine("THIS IS WHERE");
  con.LocateCursor(12, 35);
  con.PutLine("THE WINDOW");
  con.LocateCursor(13, 36);
  con.PutLine("OF TEXT");
  con.LocateCursor(14, 34);
  con.PutLine("WILL APPEAR");
  con.SetColors(7);
  con.LocateCursor(1, 1);
}

void ReadHelpText(DemoState& state) {
  // The text cursor only moves forward, so these 20 reads happen once for all three windows and
  // leave the cursor at the first routine name, where RoutineList goes on reading.
  for (int k = 1; k <= 20; ++k) state.HelpText[k] = state.texts.Read();
}

void FirstWindow(Demo& demo) {
  Console& con = demo.con;
  con.SetTextSize(80, 25);
  con.ClearScreen();
  call::FillIt(con, "T", "Y");
  AnnounceFirstWindow(con);
  con.WaitSeconds(3);
  ReadHelpText(demo.state);
  // The save must come before OpenWindow, or the restore at the end would bring back the window
  // instead of the text under it. All three windows use slot 0, which works because each restores
  // its area before the next one saves.
  call::SaveTextArea(con, 0, 10, 20, 16, 57);
  call::OpenWindow(con, "U", 1, 10, 20, 16, 57, 0.01f);
  call::Delay(con, 0.5f);
  call::TextBox(con, 10, 20, 16, 57, "D", 224, 0, 0, "", "", "", 0);
  call::ScrollTextWindow(con, demo.state.HelpText, 7, 11, 21, 15, 56);
  call::RestoreTextArea(con, 0);
  con.WaitSeconds(1);
  // The four column ranges, 2-40, 41-79, 1 and 80, together cover the 80 columns once each.
  // SecondWindow does the same for its 40 columns.
  call::SplitClear(con, 1, 25, 2, 40, 41, 79, 1, 1, 80, 80, 0.01f);
}

void SecondWindow(Demo& demo) {
  Console& con = demo.con;
  con.SetTextSize(40, 25);
  con.ClearScreen();
  call::FillIt(con, "T", "Y");
  call::SaveTextArea(con, 0, 5, 2, 11, 39);
  call::OpenWindow(con, "D", 1, 5, 2, 11, 39, 0.01f);
  call::Delay(con, 0.5f);
  call::TextBox(con, 5, 2, 11, 39, "S", 147, 3, 0, "", "", "", 0);
  call::ScrollTextWindow(con, demo.state.HelpText, 32, 6, 3, 10, 38);
  call::RestoreTextArea(con, 0);
  con.WaitSeconds(1);
  call::SplitClear(con, 1, 25, 40, 40, 1, 1, 21, 39, 2, 20, 0.01f);
}

void ThirdWindow(Demo& demo) {
  Console& con = demo.con;
  con.SetTextSize(80, 43);
  con.ClearScreen();
  call::FillIt(con, "T", "N");
  call::SaveTextArea(con, 0, 30, 20, 36, 57);
  call::SlideClear(con, "R", 30, 20, 36, 57, 0);
  call::Delay(con, 0.5f);
  call::TextBox(con, 30, 20, 36, 57, "D", 208, 0, 0, "", "", "", 0);
  call::ScrollTextWindow(con, demo.state.HelpText, 32, 31, 21, 35, 56);
  call::RestoreTextArea(con, 0);
  // Erased only here, since this is the last window to scroll the help lines.
  demo.state.HelpText.Erase();
  con.WaitSeconds(1);
}

}  // namespace

void ScrollingTextWindows(Demo& demo) {
  // Must run first: it is the one that fills HelpText for the other two.
  FirstWindow(demo);
  SecondWindow(demo);
  ThirdWindow(demo);
}

}  // namespace kx
