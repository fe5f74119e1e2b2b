// The picture a recording is made of: the display's picture of the machine's screen at each
// frame, with the frame's own blink phase, and which of its pixel rows changed since the
// frame before.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "display/render.h"

namespace kx {

// Source pixel rows first to last changed; none when last < first.
struct FrameChange {
  int first = 0;
  int last = -1;
  bool Any() const { return last >= first; }
};

class FrameSource {
 public:
  // Brings the picture up to date with the machine's screen now, redrawing only what the
  // machine's damage record and the blink phase say may have changed. The source then owns
  // the machine's damage record: nothing else may take it.
  FrameChange Update(Console& con);
  // The same without the damage record, which a live view takes for itself: the whole
  // screen is drawn and compared.
  FrameChange Redraw(const Console& con);

  const Picture& picture() const { return shown_; }
  bool blink_visible() const { return blink_; }

 private:
  FrameChange Compare(const Picture& drawn, int first, int last);

  Picture work_;
  Picture shown_;
  bool started_ = false;
  bool blink_ = true;
  int mode_ = -1;
};

}  // namespace kx
