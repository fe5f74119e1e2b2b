// The terminal key decoder on any bytes arriving at any times: it never reads outside what
// it was given and always settles what is pending.
#include <vector>

#include "input.h"
#include "terminal/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kx::fuzz::Input in(data, size);
  kx::KeyDecoder decoder;
  std::vector<kx::TermInput> out;
  int64_t now = 0;
  while (!in.empty()) {
    const std::size_t length = in.Byte() % 64;
    std::string bytes;
    for (std::size_t i = 0; i < length && !in.empty(); ++i) bytes += static_cast<char>(in.Byte());
    now += in.Byte();
    decoder.Feed(bytes, now, out);
    if (in.Byte() % 4 == 0) decoder.Expire(now + kx::KeyDecoder::kEscTimeoutMs, out);
  }
  decoder.Expire(now + kx::KeyDecoder::kEscTimeoutMs, out);
  if (decoder.Deadline()) __builtin_trap();
  return 0;
}
