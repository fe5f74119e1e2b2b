/*
 * Turns key scripts into lists of ScriptKeys, and key names into PcKeys and back. ParseKeyScript
 * splits the text into tokens, cuts the wait off each and looks the rest up with KeyFromName; the
 * first bad token ends the parse with a message. One table of named keys serves the lookups in
 * both directions, the list of known names and the suggestion for a misspelt one.
 * Console::QueueKeys turns a failed parse into an exception.
 */
#include "console/keys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "console/closest_name.h"
#include "console/portable.h"

#include "console/shown_text.h"

namespace kx {

namespace {

struct NamedKey {
  const char* name;
  PcKey key;
};

// The size must match the entries, since a spare slot would hold a null name that the loops below
// turn into a std::string. KnownKeysText prints in this order and needs F1 to F12 to stay
// together.
constexpr std::array<NamedKey, 28> kNamedKeys = {{
    {"Enter", {13, 28, true}}, {"Esc", {27, 1, true}},       {"Space", {32, 57, true}},
    {"Tab", {9, 15, true}},    {"Backspace", {8, 14, true}}, {"Up", {0, 72, true}},
    {"Down", {0, 80, true}},   {"Left", {0, 75, true}},      {"Right", {0, 77, true}},
    {"PgUp", {0, 73, true}},   {"PgDn", {0, 81, true}},      {"Home", {0, 71, true}},
    {"End", {0, 79, true}},    {"Ins", {0, 82, true}},       {"Del", {0, 83, true}},
    {"F1", {0, 59, true}},     {"F2", {0, 60, true}},        {"F3", {0, 61, true}},
    {"F4", {0, 62, true}},     {"F5", {0, 63, true}},        {"F6", {0, 64, true}},
    {"F7", {0, 65, true}},     {"F8", {0, 66, true}},        {"F9", {0, 67, true}},
    {"F10", {0, 68, true}},    {"F11", {0, 133, true}},      {"F12", {0, 134, true}},
    {"Shift", {0, 42, false}},
}};

std::optional<double> ParseSeconds(const std::string& text) {
  const std::optional<double> value = ParseDecimal(text);
  // ParseDecimal accepts infinity and NaN, so they are refused here. Both ends of the range, 0 and
  // 86400, are allowed.
  if (!value || !std::isfinite(*value) || *value < 0 || *value > 86400) return std::nullopt;
  return value;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The words of a script, split at blanks and line ends (streams are left out on purpose:
// they would bring the whole locale machinery into every build of the console).
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !IsBlank(text[at])) ++at;
    // After trailing blanks start equals the text's size, and this test keeps an empty token out.
    if (at > start) tokens.push_back(text.substr(start, at - start));
  }
  return tokens;
}

// Other names people give these keys.
constexpr std::array<std::pair<const char*, const char*>, 8> kOtherNames = {{
    {"pagedown", "PgDn"},
    {"pageup", "PgUp"},
    {"return", "Enter"},
    {"escape", "Esc"},
    {"delete", "Del"},
    {"insert", "Ins"},
    {"spacebar", "Space"},
    {"bs", "Backspace"},
}};

std::string UnknownKeyError(const std::string& name, const std::string& token) {
  std::string error = "unknown key '" + ShownText(name) + "'";
  // The two differ only when a wait was cut off, so "Foo@2" is reported with both the name and the
  // token.
  if (token != name) error += " in key token '" + ShownText(token) + "'";
  const std::string closest = ClosestKeyName(name);
  if (!closest.empty()) return error + " (did you mean " + closest + "?)";
  return error + " (known: " + KnownKeysText() + ")";
}

}  // namespace

std::string KnownKeysText() {
  std::string text;
  for (const NamedKey& named : kNamedKeys) {
    const std::string name = named.name;
    // F2 to F11 are skipped and F12 is joined with " to ", which makes the run read "F1 to F12".
    if (name.size() > 1 && name[0] == 'F' && name != "F1" && name != "F12") continue;
    if (!text.empty()) text += name == "F12" ? " to " : " ";
    text += name;
  }
  return text + ", or one printable character";
}

std::string ClosestKeyName(const std::string& name) {
  std::string lower = name;
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  for (const auto& [other, known] : kOtherNames) {
    // The table's spellings must be in lower case, because the name has been lowered before this
    // comparison.
    if (lower == other) return known;
  }
  std::vector<std::string> names;
  for (const NamedKey& named : kNamedKeys) names.emplace_back(named.name);
  return ClosestName(name, names);
}

std::optional<PcKey> KeyFromName(const std::string& name) {
  for (const NamedKey& named : kNamedKeys) {
    if (name == named.name) return named.key;
  }
  // Codes 33 to 126 stand for themselves, with scan code 0. A space separates tokens, so it is
  // reached only by its name in the table.
  if (name.size() == 1 && name[0] > ' ' && name[0] < 127) {
    return PcKey{static_cast<uint8_t>(name[0]), 0, true};
  }
  return std::nullopt;
}

std::string KeyName(const PcKey& key) {
  for (const NamedKey& named : kNamedKeys) {
    // The scan code takes part in the comparison: {13, 28} is "Enter", while {13, 0} matches no
    // entry and comes out as "#13".
    if (named.key == key) return named.name;
  }
  if (key.ascii > ' ' && key.ascii < 127) return std::string(1, static_cast<char>(key.ascii));
  std::string name = key.ascii != 0 ? "#" : "#0:";
  name += std::to_string(key.ascii != 0 ? key.ascii : key.scan);
  return name;
}

std::optional<std::vector<ScriptKey>> ParseKeyScript(const std::string& text, std::string* error) {
  std::vector<ScriptKey> keys;
  for (const std::string& token : Tokens(text)) {
    // A token without a wait keeps the defaults, one second from when the program first asks.
    ScriptKey entry;
    std::string name = token;
    // The last '@' separates the wait, so that "@" and "@@2" name the '@' key itself.
    if (const auto at = token.rfind('@'); at != std::string::npos && at > 0) {
      name = token.substr(0, at);
      std::string when = token.substr(at + 1);
      // "F1@=5" gives the name "F1" and the rest "=5"; the sign picks kSinceStart and is erased,
      // leaving "5" as the seconds. An empty rest, as in "F1@", fails in ParseSeconds.
      if (!when.empty() && (when[0] == '=' || when[0] == '+')) {
        entry.timing = when[0] == '=' ? KeyTiming::kSinceStart : KeyTiming::kAfterPrevious;
        when.erase(0, 1);
      }
      const auto seconds = ParseSeconds(when);
      if (!seconds) {
        if (error) {
          *error = "bad time in key token '" + ShownText(token) +
                   "' (want KEY@SECONDS, KEY@=SECONDS or KEY@+SECONDS)";
        }
        return std::nullopt;
      }
      entry.wait_seconds = *seconds;
    }
    const auto key = KeyFromName(name);
    if (!key) {
      if (error) *error = UnknownKeyError(name, token);
      return std::nullopt;
    }
    entry.key = *key;
    entry.name = name;
    keys.push_back(entry);
  }
  return keys;
}

void Console::QueueKeys(const std::string& script) {
  std::string error;
  const auto keys = ParseKeyScript(script, &error);
  // The whole script is parsed before any key is queued, so a bad token also holds back the good
  // keys ahead of it.
  if (!keys) throw std::invalid_argument(error);
  QueueKeys(*keys);
}

}  // namespace kx
