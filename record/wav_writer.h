// The speaker's sound alone: RIFF WAVE, 48 kHz, mono, 16-bit.
#pragma once

#include <string>

#include "record/file_sink.h"
#include "record/writer.h"

namespace kx {

class WavWriter : public FormatWriter {
 public:
  WavWriter(const std::string& path, const std::string& shown_name);
  void Frame(const RecordedFrame&) override {}
  void Sound(const std::vector<float>& samples) override;
  void Close(int64_t frames, int64_t samples) override;

 private:
  FileSink file_;
  int64_t written_ = 0;
};

}  // namespace kx
