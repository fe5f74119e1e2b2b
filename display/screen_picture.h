// A console's screen as a picture, for a program to look at or save, at any moment.
#pragma once

#include <string>

#include "../console/console.h"
#include "render.h"

namespace kx {

enum class PictureAspect {
  kNative,   // the EGA card's pixels: 640 x 350, or 640 x 200 in mode 8
  kDisplay,  // as the 4:3 monitor shows them: 640 x 480
};

inline constexpr int kDisplayPictureWidth = 640;
inline constexpr int kDisplayPictureHeight = 480;

// The screen now, in any mode, with the fonts, palette and blink phase of the current frame.
Picture ScreenPicture(const Console& con, PictureAspect aspect = PictureAspect::kNative);

// Saves ScreenPicture as a palette PNG file (see WritePng). On failure returns false and,
// when error is given, tells why; no partly written file is left behind.
[[nodiscard]] bool SaveScreenPng(const Console& con, const std::string& path,
                                 PictureAspect aspect = PictureAspect::kNative,
                                 std::string* error = nullptr);

}  // namespace kx
