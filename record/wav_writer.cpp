/*
 * Streams samples to a file whose header needs sizes known only at the end. The constructor writes
 * that header with a data size of zero, Sound appends samples and counts them in written_, and
 * Close pads the sound and patches the header in place.
 */
#include "record/wav_writer.h"

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

void Put(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Header(uint32_t data_bytes) {
  std::string out = "RIFF";
  // 36 is the rest of the header after this field: 100 samples, 200 data bytes, give 236.
  Put(out, 36 + data_bytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);  // integer PCM
  Put(out, 1, 2);  // mono
  Put(out, kRecordSampleRate, 4);
  Put(out, kRecordSampleRate * 2, 4);
  Put(out, 2, 2);
  Put(out, 16, 2);
  out += "data";
  Put(out, data_bytes, 4);
  return out;
}

}  // namespace

WavWriter::WavWriter(const std::string& path, const std::string& shown_name)
    : file_(path, shown_name) {
  file_.Write(Header(0));
}

void WavWriter::Sound(const std::vector<float>& samples) {
  std::string bytes;
  bytes.reserve(samples.size() * 2);
  for (const float sample : samples) {
    const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
    Put(bytes, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(value))), 2);
  }
  file_.Write(bytes);
  written_ += static_cast<int64_t>(samples.size());
}

void WavWriter::Close(int64_t frames, int64_t samples) {
  (void)frames;
  // Missing samples become silence: 900 written of 1000 adds 100 zeros, which Sound counts before
  // the header is rebuilt.
  if (written_ < samples) Sound(std::vector<float>(static_cast<std::size_t>(samples - written_)));
  file_.Patch(0, Header(static_cast<uint32_t>(written_ * 2)));
  file_.Close();
}

}  // namespace kx
