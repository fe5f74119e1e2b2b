// The machine's clock starts at the user's own time unless a run asks for another.
#pragma once

namespace kx {

// Seconds since midnight, local time.
double LocalTimeOfDay();

}  // namespace kx
