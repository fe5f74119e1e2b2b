/*
 * Turns recorded frames into an animated GIF, with at most one image for each slot of 3/100 s.
 * Frame scales the changed rows into rgb_, and Convert brings the colour numbers in current_ up to
 * date from them. When a frame of another slot arrives, EndSlot chooses the picture to show and
 * Store encodes its difference from emitted_ into pending_. That image waits there until the next
 * one, or Close, fixes how long it lasts, since the delay stands before the image in the file.
 */
#include "record/gif_writer.h"

#include <algorithm>
#include <cstring>

namespace kx {

namespace {

// An EGA colour's 6-bit number from its RGB: each channel is 0, 0x55, 0xAA or 0xFF.
int EgaNumber(const uint8_t* rgb) {
  // The RGB AA 55 00 gives 2 * 16 + 1 * 4 + 0 = 36; EgaNumberRgb turns 36 back into the same three
  // bytes.
  return (rgb[0] / 0x55) * 16 + (rgb[1] / 0x55) * 4 + rgb[2] / 0x55;
}

Rgb EgaNumberRgb(int number) {
  return {static_cast<uint8_t>((number >> 4) * 0x55),
          static_cast<uint8_t>(((number >> 2) & 3) * 0x55),
          static_cast<uint8_t>((number & 3) * 0x55)};
}

void Put16(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

struct Box {
  int x0, y0, x1, y1;  // inclusive; empty when x1 < x0
};

Box Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width,
               int height) {
  // Starts inside out, so the first differing row sets every edge; with no difference x1 stays -1,
  // below x0, which marks the box empty.
  Box box{width, height, -1, -1};
  for (int y = 0; y < height; ++y) {
    const uint8_t* ra = a.data() + static_cast<std::size_t>(y) * width;
    const uint8_t* rb = b.data() + static_cast<std::size_t>(y) * width;
    if (std::memcmp(ra, rb, static_cast<std::size_t>(width)) == 0) continue;
    // The rows are known to differ somewhere, so both scans stop inside the row without a bounds
    // check.
    int left = 0;
    while (ra[left] == rb[left]) ++left;
    int right = width - 1;
    while (ra[right] == rb[right]) --right;
    box.x0 = std::min(box.x0, left);
    box.x1 = std::max(box.x1, right);
    box.y0 = std::min(box.y0, y);
    box.y1 = y;
  }
  return box;
}

}  // namespace

GifWriter::GifWriter(const std::string& path, const std::string& shown_name, int width, int height)
    : file_(path, shown_name), scaler_(width, height, false) {
  default_index_.fill(-1);
  std::string head = "GIF89a";
  Put16(head, width);
  Put16(head, height);
  head += static_cast<char>(0xF3);  // a global table of 16 colours
  head += '\0';                     // background colour 0
  head += '\0';                     // square pixels
  for (int colour = 0; colour < 16; ++colour) {
    const Rgb rgb = TextRgb(colour);
    head.append(reinterpret_cast<const char*>(rgb.data()), 3);
    default_index_[static_cast<std::size_t>(EgaNumber(rgb.data()))] = static_cast<int8_t>(colour);
  }
  // Played over and over.
  head += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
  Put16(head, 0);
  head += '\0';
  file_.Write(head);
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  current_.assign(pixels, 0);
  emitted_.assign(pixels, 0xFF);  // nothing shown yet: every pixel differs
}

void GifWriter::Convert(int first, int last) {
  const int width = scaler_.width();
  for (int y = first; y <= last; ++y) {
    const uint8_t* rgb = rgb_.data() + static_cast<std::size_t>(y) * width * 3;
    uint8_t* out = current_.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x, rgb += 3) out[x] = static_cast<uint8_t>(EgaNumber(rgb));
  }
}

void GifWriter::Frame(const RecordedFrame& frame) {
  const int64_t slot = SlotOf(frame.index);
  // The old slot has to end before this frame's rows are converted, because EndSlot reads current_
  // as that slot's last picture.
  if (any_ && slot != slot_) EndSlot();
  any_ = true;
  slot_ = slot;
  if (!frame.change.Any()) return;
  int first = 0, last = -1;
  scaler_.ScaleRows(*frame.picture, frame.change.first, frame.change.last, rgb_, &first, &last);
  if (last < first) return;
  Convert(first, last);
  changed_in_slot_ = true;
  if (current_ != emitted_) {
    flash_ = current_;
    flashed_ = true;
  }
}

// The slot shows its last frame, or, when that is what the GIF already shows, the last of
// its frames that differed: a change never disappears between two GIF frames.
void GifWriter::EndSlot() {
  // With no change the GIF needs nothing new, unless the last slot stored flash_: then the GIF
  // still shows a passing picture and current_ has to follow it.
  if (!changed_in_slot_ && in_step_) return;
  changed_in_slot_ = false;
  const std::vector<uint8_t>* image = nullptr;
  if (current_ != emitted_) {
    image = &current_;
  } else if (flashed_) {
    image = &flash_;
  }
  flashed_ = false;
  // If the GIF shows A and the slot goes to B and back to A, B is stored and in_step_ turns false,
  // so the next slot stores A again.
  in_step_ = image != &flash_;
  if (image == nullptr) return;
  // The waiting image lasts until this slot begins: one from slot 2 starts at 6 and, ended by slot
  // 4 at 12, gets a delay of 6. This must precede Store, which clears pending_.
  WritePending(slot_ * kSlotHundredths);
  pending_start_ = slot_ * kSlotHundredths;
  Store(*image);
}

void GifWriter::Store(const std::vector<uint8_t>& image) {
  const int width = scaler_.width();
  const int height = scaler_.height();
  const Box box = Difference(image, emitted_, width, height);
  pending_.clear();
  if (box.x1 < box.x0) return;
  const int box_width = box.x1 - box.x0 + 1;
  const int box_height = box.y1 - box.y0 + 1;
  std::vector<uint8_t> pixels(static_cast<std::size_t>(box_width) * box_height);
  bool defaults = true;
  for (int y = 0; y < box_height; ++y) {
    const uint8_t* row = image.data() + static_cast<std::size_t>(box.y0 + y) * width + box.x0;
    uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * box_width;
    for (int x = 0; x < box_width; ++x) {
      const int8_t index = default_index_[row[x]];
      defaults = defaults && index >= 0;
      out[x] = index >= 0 ? static_cast<uint8_t>(index) : row[x];
    }
  }
  // Table entries and raw colour numbers cannot mix in one image, so the pixels are all copied
  // again as raw numbers, which index the 64-colour table directly.
  if (!defaults) {  // some colour outside the 16: the frame gets all 64 EGA colours
    for (int y = 0; y < box_height; ++y) {
      std::memcpy(pixels.data() + static_cast<std::size_t>(y) * box_width,
                  image.data() + static_cast<std::size_t>(box.y0 + y) * width + box.x0,
                  static_cast<std::size_t>(box_width));
    }
  }
  pending_ += '\x2C';
  Put16(pending_, box.x0);
  Put16(pending_, box.y0);
  Put16(pending_, box_width);
  Put16(pending_, box_height);
  if (defaults) {
    pending_ += '\0';
    lzw_.Encode(pixels, 4, pending_);
  } else {
    pending_ += static_cast<char>(0x85);  // a local table of 64 colours
    for (int number = 0; number < 64; ++number) {
      const Rgb rgb = EgaNumberRgb(number);
      pending_.append(reinterpret_cast<const char*>(rgb.data()), 3);
    }
    lzw_.Encode(pixels, 6, pending_);
  }
  // From here on emitted_ must match what a player shows, or the next difference would be taken
  // against the wrong picture.
  for (int y = box.y0; y <= box.y1; ++y) {
    std::memcpy(emitted_.data() + static_cast<std::size_t>(y) * width,
                image.data() + static_cast<std::size_t>(y) * width,
                static_cast<std::size_t>(width));
  }
}

void GifWriter::WritePending(int64_t until_hundredths) {
  if (pending_.empty() || pending_start_ < 0) return;
  // The delay field has 16 bits, hence the upper limit; the lower one also covers an end that
  // falls at or before the image's start.
  const int64_t delay = std::clamp<int64_t>(until_hundredths - pending_start_, 2, 65535);
  std::string control = "\x21\xF9\x04";
  control += '\x04';  // kept in place under the next frame
  Put16(control, static_cast<int>(delay));
  control += '\0';
  control += '\0';
  file_.Write(control);
  file_.Write(pending_);
  pending_.clear();
}

void GifWriter::Close(int64_t frames, int64_t samples) {
  (void)samples;
  if (any_) EndSlot();
  // A slot that showed a passing picture is followed by one of the final screen.
  if (any_ && !in_step_) {
    ++slot_;
    EndSlot();
  }
  // The last frame lasts until the recording's end.
  const int64_t end = (frames * 100 + kRecordFramesPerSecond / 2) / kRecordFramesPerSecond;
  WritePending(end);
  file_.Write(std::string(1, '\x3B'));
  file_.Close();
}

}  // namespace kx
