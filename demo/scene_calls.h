// The routines as the scenes call them: every argument is taken by value, so each call gets
// variables of its own. The routines clear what they are handed, and no scene may see one
// call's leftovers in the next (nor a loop counter changed under it).
// The caller-owned arrays are the exception: they are the demonstration's own and go by
// reference, because BoxText empties them and ScrollTextWindow reads them in place.
#pragma once

#include <cstdint>
#include <string>

#include "effects/effects.h"

namespace kx::call {

// Named parameters are lvalues, so the routine behind can take them by reference and change them,
// and the changes end with this call. Only con is shared with the caller.
inline void CenterPrint(Console& con, std::string Mode, std::string Direction, std::string Text,
                        int16_t Fore, int16_t Back, int16_t RowClm) {
  // The kx:: is needed here and in the other bodies. A bare name would have this wrapper itself
  // among its candidates, so the call would be ambiguous or come straight back here.
  kx::CenterPrint(con, Mode, Direction, Text, Fore, Back, RowClm);
}

inline void TeleType(Console& con, std::string Mode, std::string Text, int16_t Fore, int16_t Back,
                     int16_t Row, int16_t Clm, int16_t RowStep, int16_t ClmStep, float Pause) {
  kx::TeleType(con, Mode, Text, Fore, Back, Row, Clm, RowStep, ClmStep, Pause);
}

// Rows come as a from/to pair before the columns, unlike the TRow, LClm, BRow, RClm order of the
// window routines. All are int16_t, so swapped arguments compile without complaint.
inline void ShootLetter(Console& con, std::string Direction, std::string Text, int16_t Fore,
                        int16_t FromRow, int16_t ToRow, int16_t FromClm, int16_t ToClm,
                        int16_t Spacing, float Pause) {
  kx::ShootLetter(con, Direction, Text, Fore, FromRow, ToRow, FromClm, ToClm, Spacing, Pause);
}

inline void FillIt(Console& con, std::string Mode, std::string RandomBack) {
  kx::FillIt(con, Mode, RandomBack);
}

// The autoplay script counts on a key wait in this call: scenes 1, 5, 8 and 18 each have a key for
// it. Adding or dropping a call means changing that scene's entry too.
inline void Marquee(Console& con, std::string Direction, int16_t Fore, int16_t Back, int16_t TRow,
                    int16_t LClm, int16_t BRow, int16_t RClm) {
  kx::Marquee(con, Direction, Fore, Back, TRow, LClm, BRow, RClm);
}

inline void ColorPrint(Console& con, std::string Direction, std::string Text, int16_t Fore,
                       int16_t Back, int16_t Row, int16_t Clm) {
  kx::ColorPrint(con, Direction, Text, Fore, Back, Row, Clm);
}

inline void BlinkIt(Console& con, std::string Text, int16_t Fore, int16_t Back, int16_t Row,
                    int16_t Clm, float Pause) {
  kx::BlinkIt(con, Text, Fore, Back, Row, Clm, Pause);
}

inline void BigFont(Console& con, std::string Text, int16_t Fore, int16_t Edge, int16_t X,
                    int16_t Y, int16_t XSize, int16_t YSize, int16_t Spacing, int16_t YStep) {
  kx::BigFont(con, Text, Fore, Edge, X, Y, XSize, YSize, Spacing, YStep);
}

inline void TextBox(Console& con, int16_t TRow, int16_t LClm, int16_t BRow, int16_t RClm,
                    std::string Border, int16_t Clr, int16_t PanelBack, int16_t ShadowNo,
                    std::string ShadowPos, std::string Title, std::string TitlePos,
                    int16_t TitleClr) {
  kx::TextBox(con, TRow, LClm, BRow, RClm, Border, Clr, PanelBack, ShadowNo, ShadowPos, Title,
              TitlePos, TitleClr);
}

// Entries count from 1, so LineCount is also the last index filled: the two-line box of the
// TextBox scene fills entries 1 and 2 and passes 2.
inline void BoxText(Console& con, int16_t TRow, int16_t LClm, int16_t BRow, int16_t RClm,
                    std::string TextPos, NumberArray& LineClr, TextArray& LineText,
                    int16_t LineCount) {
  kx::BoxText(con, TRow, LClm, BRow, RClm, TextPos, LineClr, LineText, LineCount);
}

inline void SaveTextArea(Console& con, int16_t Slot, int16_t TRow, int16_t LClm, int16_t BRow,
                         int16_t RClm) {
  kx::SaveTextArea(con, Slot, TRow, LClm, BRow, RClm);
}

// No area is passed: the slot number alone has to bring back both place and contents, so a save to
// that slot must come first. Callers may pass a const loop variable, as the overlapping windows
// do, because Slot is a copy.
inline void RestoreTextArea(Console& con, int16_t Slot) {
  kx::RestoreTextArea(con, Slot);
}

// Takes no line count, unlike BoxText. The viewer leaves with Esc, which is why each of the three
// key runs scripted for scene 14 ends in one.
inline void ScrollTextWindow(Console& con, TextArray& LineText, int16_t Clr, int16_t TRow,
                             int16_t LClm, int16_t BRow, int16_t RClm) {
  kx::ScrollTextWindow(con, LineText, Clr, TRow, LClm, BRow, RClm);
}

inline void OpenWindow(Console& con, std::string Direction, int16_t Lines, int16_t TRow,
                       int16_t LClm, int16_t BRow, int16_t RClm, float Pause) {
  kx::OpenWindow(con, Direction, Lines, TRow, LClm, BRow, RClm, Pause);
}

inline void ScrollClear(Console& con, int16_t Kind, std::string Direction, int16_t Lines,
                        int16_t TRow, int16_t LClm, int16_t BRow, int16_t RClm, float Pause) {
  kx::ScrollClear(con, Kind, Direction, Lines, TRow, LClm, BRow, RClm, Pause);
}

// Both rows come first here, followed by four left/right column pairs, so arguments copied from a
// ScrollClear or SlideClear call would land in the wrong places.
inline void SplitClear(Console& con, int16_t TRow, int16_t BRow, int16_t LClm1, int16_t RClm1,
                       int16_t LClm2, int16_t RClm2, int16_t LClm3, int16_t RClm3, int16_t LClm4,
                       int16_t RClm4, float Pause) {
  kx::SplitClear(con, TRow, BRow, LClm1, RClm1, LClm2, RClm2, LClm3, RClm3, LClm4, RClm4, Pause);
}

inline void FadeOut(Console& con, float Pause) {
  kx::FadeOut(con, Pause);
}

inline void SlideClear(Console& con, std::string Direction, int16_t TRow, int16_t LClm,
                       int16_t BRow, int16_t RClm, float Pause) {
  kx::SlideClear(con, Direction, TRow, LClm, BRow, RClm, Pause);
}

inline void MoveText(Console& con, std::string Direction, int16_t TRow, int16_t LClm, int16_t BRow,
                     int16_t RClm, int16_t Steps, float Pause) {
  kx::MoveText(con, Direction, TRow, LClm, BRow, RClm, Steps, Pause);
}

// The script allows one key for each call: scene 15 makes two and has two Space entries, scene 19
// has one.
inline void ScrollMessage(Console& con, std::string Message, int16_t Fore, int16_t Row, int16_t Clm,
                          int16_t Width, float Pause) {
  kx::ScrollMessage(con, Message, Fore, Row, Clm, Width, Pause);
}

inline void ScrollCredits(Console& con, float Pause) {
  kx::ScrollCredits(con, Pause);
}

inline void Delay(Console& con, float Seconds) {
  kx::Delay(con, Seconds);
}

}  // namespace kx::call
