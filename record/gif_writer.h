// Animated GIF: the display's 16 colours exactly (a frame showing other EGA colours, as a
// fade does, carries all 64 as its own table), nearest-pixel scaling, no dithering.
// GIF delays count hundredths of a second and players slow down shorter ones, so frames
// are 3/100 s apart at most 33 a second; a change shorter than that still shows for one
// GIF frame. Only the rectangle that changed is stored.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "record/file_sink.h"
#include "record/lzw.h"
#include "record/scaler.h"
#include "record/writer.h"

namespace kx {

class GifWriter : public FormatWriter {
 public:
  static constexpr int kSlotHundredths = 3;

  GifWriter(const std::string& path, const std::string& shown_name, int width, int height);
  void Frame(const RecordedFrame& frame) override;
  void Close(int64_t frames, int64_t samples) override;

  // The GIF frame (slot) a recording frame falls in.
  static int64_t SlotOf(int64_t frame) {
    return frame * 100 / (kRecordFramesPerSecond * kSlotHundredths);
  }

 private:
  void Convert(int first, int last);
  void EndSlot();
  void WritePending(int64_t until_hundredths);
  void Store(const std::vector<uint8_t>& image);

  FileSink file_;
  SharpScaler scaler_;
  GifLzw lzw_;
  std::vector<uint8_t> rgb_;      // the scaled picture
  std::vector<uint8_t> current_;  // its colour numbers (0 to 63 as EGA colours)
  std::vector<uint8_t> flash_;    // a frame of this slot that differed from the one shown
  std::vector<uint8_t> emitted_;  // what the GIF shows after its last frame
  bool flashed_ = false;
  bool changed_in_slot_ = false;
  bool in_step_ = false;  // current_ equals emitted_
  bool any_ = false;      // a frame has been given
  int64_t slot_ = 0;
  std::string pending_;                     // the last frame's image, its delay not yet known
  int64_t pending_start_ = -1;              // hundredths
  std::array<int8_t, 64> default_index_{};  // EGA colour to global table entry, -1 none
};

}  // namespace kx
