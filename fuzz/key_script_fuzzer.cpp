// The key script parser: any text is a script or a one-line error that shows no control byte.
#include <cstdlib>
#include <string>

#include "console/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto keys = kx::ParseKeyScript(text, &error);
  if (!keys) {
    if (error.empty() || error.size() > 1200) std::abort();  // two tokens cut short, escaped
    for (const char c : error) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7F) std::abort();
    }
    return 0;
  }
  for (const kx::ScriptKey& key : *keys) {
    if (!(key.wait_seconds >= 0 && key.wait_seconds <= 86400)) std::abort();
    if (kx::KeyFromName(key.name) != key.key) std::abort();
  }
  return 0;
}
