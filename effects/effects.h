// The 23 routines of the Kelvorantix Effects library. Every argument is passed by reference;
// unless a routine's notes say otherwise, it clears its arguments (texts empty, numbers 0,
// in parameter order) and sets the colours to 7 on 0 when it returns.
#pragma once

#include <cstdint>
#include <string>

#include "../console/console.h"
#include "../console/runtime.h"
#include "save_areas.h"
#include "video_registers.h"

namespace kx {

using TextArray = BasicArray<std::string>;
using NumberArray = BasicArray<int16_t>;

// ---- Lettering ----
void CenterPrint(Console& con, std::string& Mode, std::string& Direction, std::string& Text,
                 int16_t& Fore, int16_t& Back, int16_t& RowClm);
// Colours at return: "G" foreground 7 only, "T" 7 on 0, any other mode unchanged.
void TeleType(Console& con, std::string& Mode, std::string& Text, int16_t& Fore, int16_t& Back,
              int16_t& Row, int16_t& Clm, int16_t& RowStep, int16_t& ClmStep, float& Pause);
void ShootLetter(Console& con, std::string& Direction, std::string& Text, int16_t& Fore,
                 int16_t& FromRow, int16_t& ToRow, int16_t& FromClm, int16_t& ToClm,
                 int16_t& Spacing, float& Pause);
void FillIt(Console& con, std::string& Mode, std::string& RandomBack);
void Marquee(Console& con, std::string& Direction, int16_t& Fore, int16_t& Back, int16_t& TRow,
             int16_t& LClm, int16_t& BRow, int16_t& RClm);
// Neither sets the colours.
void ColorPrint(Console& con, std::string& Direction, std::string& Text, int16_t& Fore,
                int16_t& Back, int16_t& Row, int16_t& Clm);
void BlinkIt(Console& con, std::string& Text, int16_t& Fore, int16_t& Back, int16_t& Row,
             int16_t& Clm, float& Pause);
void BigFont(Console& con, std::string& Text, int16_t& Fore, int16_t& Edge, int16_t& X, int16_t& Y,
             int16_t& XSize, int16_t& YSize, int16_t& Spacing, int16_t& YStep);

// ---- Windows and boxes ----
// Clears only Border, Title and TitleClr (and, through BoxShadow, the shadow arguments).
void TextBox(Console& con, int16_t& TRow, int16_t& LClm, int16_t& BRow, int16_t& RClm,
             std::string& Border, int16_t& Clr, int16_t& PanelBack, int16_t& ShadowNo,
             std::string& ShadowPos, std::string& Title, std::string& TitlePos, int16_t& TitleClr);
// Clears only ShadowNo and ShadowPos.
void BoxShadow(Console& con, int16_t& TRow, int16_t& LClm, int16_t& BRow, int16_t& RClm,
               int16_t& ShadowNo, std::string& ShadowPos, int16_t& InRows, int16_t& InClms);
// Also empties both arrays.
void BoxText(Console& con, int16_t& TRow, int16_t& LClm, int16_t& BRow, int16_t& RClm,
             std::string& TextPos, NumberArray& LineClr, TextArray& LineText, int16_t& LineCount);
// Neither clears its arguments.
void SaveTextArea(Console& con, int16_t& Slot, int16_t& TRow, int16_t& LClm, int16_t& BRow,
                  int16_t& RClm);
void RestoreTextArea(Console& con, int16_t& Slot);
// Returns on Esc; clears no argument.
void ScrollTextWindow(Console& con, TextArray& LineText, int16_t& Clr, int16_t& TRow, int16_t& LClm,
                      int16_t& BRow, int16_t& RClm);

// ---- Screen transitions ----
void OpenWindow(Console& con, std::string& Direction, int16_t& Lines, int16_t& TRow, int16_t& LClm,
                int16_t& BRow, int16_t& RClm, float& Pause);
void ScrollClear(Console& con, int16_t& Kind, std::string& Direction, int16_t& Lines, int16_t& TRow,
                 int16_t& LClm, int16_t& BRow, int16_t& RClm, float& Pause);
void SplitClear(Console& con, int16_t& TRow, int16_t& BRow, int16_t& LClm1, int16_t& RClm1,
                int16_t& LClm2, int16_t& RClm2, int16_t& LClm3, int16_t& RClm3, int16_t& LClm4,
                int16_t& RClm4, float& Pause);
void FadeOut(Console& con, float& Pause);
void SlideClear(Console& con, std::string& Direction, int16_t& TRow, int16_t& LClm, int16_t& BRow,
                int16_t& RClm, float& Pause);
void MoveText(Console& con, std::string& Direction, int16_t& TRow, int16_t& LClm, int16_t& BRow,
              int16_t& RClm, int16_t& Steps, float& Pause);
void ScrollMessage(Console& con, std::string& Message, int16_t& Fore, int16_t& Row, int16_t& Clm,
                   int16_t& Width, float& Pause);
void ScrollCredits(Console& con, float& Pause);

// Waits until Seconds have passed by the time-of-day clock, as the routines' pauses do.
void Delay(Console& con, float& Seconds);

// One row of the credits table that ScrollCredits rolls.
struct CreditRow {
  int16_t fore;
  int16_t back;
  const char* text;
};
// The 92 rows of the credits table, in order.
const CreditRow* CreditsTable();
inline constexpr int kCreditRows = 92;

}  // namespace kx
