// The terminal's answers to the start-up questions, whatever the terminal (or a program
// pretending to be one) sends back.
#include <vector>

#include "terminal/keys.h"
#include "terminal/probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kx::KeyDecoder decoder;
  std::vector<kx::TermInput> inputs;
  decoder.Feed(std::string_view(reinterpret_cast<const char*>(data), size), 0, inputs);
  decoder.Expire(kx::KeyDecoder::kEscTimeoutMs, inputs);
  kx::TerminalCaps caps;
  for (const kx::TermInput& input : inputs) kx::TakeProbeAnswer(input, caps);
  return 0;
}
