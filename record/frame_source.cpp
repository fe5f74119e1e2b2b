#include "record/frame_source.h"

#include <algorithm>
#include <cstring>

namespace kx {

FrameChange FrameSource::Update(Console& con) {
  const bool blink = BlinkVisible(con.frame_count());
  const Damage damage = con.TakeDamage();
  const bool whole =
      !started_ || damage.full || blink != blink_ || con.mode() != mode_ || work_.width == 0;
  started_ = true;
  blink_ = blink;
  mode_ = con.mode();
  if (whole) {
    RenderScreen(con, blink, work_);
    return Compare(work_, 0, work_.height - 1);
  }
  if (damage.Empty()) return {};
  const PixelArea area = RenderRows(con, blink, damage.first_row, damage.last_row, work_);
  if (area.Empty()) return {};
  return Compare(work_, area.y, area.y + area.height - 1);
}

FrameChange FrameSource::Redraw(const Console& con) {
  blink_ = BlinkVisible(con.frame_count());
  started_ = true;
  mode_ = con.mode();
  RenderScreen(con, blink_, work_);
  return Compare(work_, 0, work_.height - 1);
}

FrameChange FrameSource::Compare(const Picture& drawn, int first, int last) {
  if (drawn.width != shown_.width || drawn.height != shown_.height) {
    shown_ = drawn;
    return {0, shown_.height - 1};
  }
  FrameChange change{shown_.height, -1};
  const std::size_t stride = static_cast<std::size_t>(drawn.width) * 3;
  for (int y = std::max(first, 0); y <= std::min(last, drawn.height - 1); ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * stride;
    if (std::memcmp(drawn.rgb.data() + at, shown_.rgb.data() + at, stride) == 0) continue;
    std::memcpy(shown_.rgb.data() + at, drawn.rgb.data() + at, stride);
    change.first = std::min(change.first, y);
    change.last = std::max(change.last, y);
  }
  return change;
}

}  // namespace kx
