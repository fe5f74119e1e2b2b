// What every recording format is given: each frame's picture with what changed in it, the
// sound, and the end. A writer that cannot write throws RecordError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "../console/console.h"
#include "../display/render.h"
#include "frame_source.h"

namespace kx {

class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A recording's frames are 1/70 s of emulated time each, counted from its start.
inline constexpr int kRecordFramesPerSecond = 70;
inline constexpr int kRecordSampleRate = 48000;

struct RecordedFrame {
  int64_t index = 0;
  const Console* con = nullptr;  // the machine at the frame, for writers of text
  const Picture* picture = nullptr;
  bool blink_visible = true;
  FrameChange change;
};

class FormatWriter {
 public:
  virtual ~FormatWriter() = default;
  // Every frame, in order, changed or not (index 0 is the first).
  virtual void Frame(const RecordedFrame& frame) = 0;
  // The speaker's samples at 48 kHz following those given before.
  virtual void Sound(const std::vector<float>& samples) { (void)samples; }
  // The recording ends after `frames` frames and `samples` samples.
  virtual void Close(int64_t frames, int64_t samples) = 0;
};

}  // namespace kx
