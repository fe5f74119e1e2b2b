// Screen dumps: the machine's state as JSON (and a picture beside it) at chosen moments.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "console/console.h"

namespace kx {

// The state a dump records. index and key name the delivered key (0 and "" for the final one).
nlohmann::ordered_json ScreenState(const Console& con, int index, const std::string& key);

// Writes DIR/NAME.json and DIR/NAME.png. Returns false with a reason on failure.
bool WriteDump(const Console& con, const std::string& dir, const std::string& name, int index,
               const std::string& key, std::string* error);

}  // namespace kx
