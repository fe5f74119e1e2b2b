#include "record/frame_source.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kx {

// A text screen is drawn only for the files that show pixels.
bool FrameSource::Drawn(const Console& con) const {
  return need_ == FrameNeed::kPixels || (need_ == FrameNeed::kText && con.mode() != 0);
}

FrameChange FrameSource::Update(const Console& con) {
  if (need_ == FrameNeed::kNone) return {};
  const bool blink = BlinkVisible(con.frame_count());
  const ScreenChangeSet changes = changes_.Take(con);
  const bool moved = !started_ || changes.whole || blink != blink_ || con.mode() != mode_;
  started_ = true;
  blink_ = blink;
  mode_ = con.mode();
  if (!Drawn(con)) {
    stale_ = true;
    if (!moved && changes.Empty()) return {};
    return {0, con.pixel_height() - 1};
  }
  if (moved || work_.width == 0 || stale_) {
    RenderScreen(con, blink, work_);
    const FrameChange change = Compare(work_, 0, work_.height - 1);
    // The frame before was not drawn, so the picture held is older than it.
    const bool stale = std::exchange(stale_, false);
    return stale ? FrameChange{0, work_.height - 1} : change;
  }
  if (changes.Empty()) return {};
  // The rows between two changed spans are drawn along: one band, as the comparison takes it.
  const PixelArea area =
      RenderRows(con, blink, changes.rows.front().first, changes.rows.back().last, work_);
  if (area.Empty()) return {};
  return Compare(work_, area.y, area.y + area.height - 1);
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
