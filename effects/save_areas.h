// The slots SaveTextArea and RestoreTextArea share: numbered copies of text video memory and
// the bounds each was taken from. They belong to the program's data, one set per machine; the
// demonstration makes them afresh at start-up.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "../console/console.h"

namespace kx {

struct SaveAreaSlots {
  static constexpr int kSlots = 7;
  static constexpr int kLastOffset = 6000;
  std::vector<int32_t> area = std::vector<int32_t>(kSlots * (kLastOffset + 1));
  std::array<int16_t, kSlots> start{};
  std::array<int16_t, kSlots> end{};
  std::array<int16_t, kSlots> col_start{};
  std::array<int16_t, kSlots> col_end{};
  float row_bytes = 0;
};

SaveAreaSlots& SaveAreas(Console& con);

}  // namespace kx
