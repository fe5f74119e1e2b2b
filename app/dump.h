// Screen dumps: the machine's state as JSON (and a picture beside it) at chosen moments.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/write_dump.h"
#include "console/console.h"
#include "display/render.h"

namespace kx {

// The frame of a 4:3 dump picture, the size of the window's screenshots.
inline constexpr int kDisplayDumpWidth = 1280;
inline constexpr int kDisplayDumpHeight = 960;

// The picture a dump holds.
Picture DumpPicture(const Console& con, const DumpLook& look);

// The state a dump records. index and key name the delivered key (0 and "" for the final one);
// scene is the demonstration's scene at the dump.
nlohmann::ordered_json ScreenState(const Console& con, int index, const std::string& key,
                                   int scene);

}  // namespace kx
