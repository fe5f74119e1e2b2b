// Reads the autoplay key tokens the way the key-script format defines them, so the demo's
// tests can check the script and play it without the front ends.
#pragma once

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"

namespace kx::test {

struct ScriptedKey {
  std::string name;
  PcKey key;
  // Stays 1.0 for a token without an '@' part; ParseScriptKeys overwrites it otherwise, and
  // accepts zero.
  double wait = 1.0;
};

inline std::optional<PcKey> PcKeyNamed(const std::string& name) {
  struct Named {
    const char* name;
    PcKey key;
  };
  static const Named kKeys[] = {
      {"Enter", {13, 28, true}}, {"Esc", {27, 1, true}},       {"Space", {32, 57, true}},
      {"Tab", {9, 15, true}},    {"Backspace", {8, 14, true}}, {"Up", {0, 72, true}},
      {"Down", {0, 80, true}},   {"Left", {0, 75, true}},      {"Right", {0, 77, true}},
      {"PgUp", {0, 73, true}},   {"PgDn", {0, 81, true}},      {"Home", {0, 71, true}},
      {"End", {0, 79, true}},    {"Ins", {0, 82, true}},       {"Del", {0, 83, true}},
      {"Shift", {0, 42, false}},
  };
  for (const Named& named : kKeys) {
    if (name == named.name) return named.key;
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    const int n = std::atoi(name.c_str() + 1);
    // Building the name again from n turns away spellings that atoi lets through, such as "F01" or
    // "F1x", which both give 1.
    if (n >= 1 && n <= 12 && name == "F" + std::to_string(n)) {
      // The second value runs from 59 to 68 for F1 to F10, then jumps to 133 and 134 for F11 and
      // F12.
      return PcKey{0, static_cast<uint8_t>(n <= 10 ? 58 + n : 122 + n), true};
    }
  }
  if (name.size() == 1 && name[0] > 32 && name[0] < 127) {
    return PcKey{static_cast<uint8_t>(name[0]), 0, true};
  }
  return std::nullopt;
}

// The keys of one scene's tokens; nullopt when a token is malformed.
inline std::optional<std::vector<ScriptedKey>> ParseScriptKeys(const std::string& text) {
  std::vector<ScriptedKey> keys;
  std::istringstream tokens(text);
  std::string token;
  while (tokens >> token) {
    ScriptedKey scripted;
    const auto at = token.find('@');
    scripted.name = token.substr(0, at);
    if (at != std::string::npos) {
      const std::string seconds = token.substr(at + 1);
      char* end = nullptr;
      scripted.wait = std::strtod(seconds.c_str(), &end);
      // An empty number needs its own test, as strtod would end on '\0' there. The negated
      // comparison refuses NaN as well as negatives.
      if (seconds.empty() || *end != '\0' || !(scripted.wait >= 0)) return std::nullopt;
    }
    const auto key = PcKeyNamed(scripted.name);
    if (!key) return std::nullopt;
    scripted.key = *key;
    keys.push_back(scripted);
  }
  // Text with no tokens gives an empty list, not nullopt.
  return keys;
}

}  // namespace kx::test
