// Screen dumps: the machine's state as JSON (and a picture beside it) at chosen moments.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "console/console.h"
#include "display/render.h"

namespace kx {

// The shape of a dump's picture: the monitor's 4:3 (as the window's screenshots, each pixel
// the nearest picture pixel) or the card's own pixels (640 x 350, 640 x 200 in mode 8).
enum class DumpAspect { kDisplay, kNative };
// Blinking text in a dump's picture: as at the moment of the dump, or always shown or hidden.
enum class DumpBlink { kLive, kOn, kOff };

struct DumpLook {
  DumpAspect aspect = DumpAspect::kDisplay;
  DumpBlink blink = DumpBlink::kLive;
};

// The frame of a 4:3 dump picture, the size of the window's screenshots.
inline constexpr int kDisplayDumpWidth = 1280;
inline constexpr int kDisplayDumpHeight = 960;

// The picture a dump holds.
Picture DumpPicture(const Console& con, const DumpLook& look);

// The state a dump records. index and key name the delivered key (0 and "" for the final one).
nlohmann::ordered_json ScreenState(const Console& con, int index, const std::string& key);

// Writes DIR/NAME.json and DIR/NAME.png. Returns false with a reason on failure.
bool WriteDump(const Console& con, const std::string& dir, const std::string& name, int index,
               const std::string& key, const DumpLook& look, std::string* error);

}  // namespace kx
