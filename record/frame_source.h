// The picture a recording is made of: the display's picture of the machine's screen at each
// frame, with the frame's own blink phase, and which of its pixel rows changed since the
// frame before.
#pragma once

#include <cstdint>

#include "../console/change_reader.h"
#include "../console/console.h"
#include "../display/render.h"

namespace kx {

// Source pixel rows first to last changed; none when last < first.
struct FrameChange {
  int first = 0;
  int last = -1;
  bool Any() const { return last >= first; }
};

// What a recording's files take from the screen: its pixels; its text (the pixels only in the
// graphics modes, where the text view shows them too); or nothing but the passing frames.
enum class FrameNeed { kPixels, kText, kNone };

class FrameSource {
 public:
  explicit FrameSource(FrameNeed need = FrameNeed::kPixels) : need_(need) {}

  // Brings the picture up to date with the machine's screen now, redrawing only what the
  // machine's changes since the source last looked (its own reader of them) and the blink
  // phase say may have changed. Where the text is all that is needed, a text screen is not
  // drawn: the change is then every row, whenever the changes or the blink phase say
  // something may have changed. Where nothing is needed, no frame changes.
  FrameChange Update(const Console& con);

  const Picture& picture() const { return shown_; }
  bool blink_visible() const { return blink_; }

 private:
  FrameChange Compare(const Picture& drawn, int first, int last);
  bool Drawn(const Console& con) const;

  FrameNeed need_;
  ChangeReader changes_;
  Picture work_;
  Picture shown_;
  bool started_ = false;
  bool blink_ = true;
  int mode_ = -1;
  bool stale_ = false;  // the picture was left behind while the text was all that counted
};

}  // namespace kx
