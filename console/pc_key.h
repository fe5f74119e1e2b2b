// A key as the PC keyboard delivers it.
#pragma once

#include <cstdint>

namespace kx {

// Extended keys have ascii 0 and their scan code; keys that put nothing into the buffer
// (Shift) have buffered false.
struct PcKey {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  bool buffered = true;
  bool operator==(const PcKey&) const = default;
};

}  // namespace kx
