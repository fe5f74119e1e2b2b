// PC keys by name, as key scripts spell them, and key scripts themselves.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console.h"
#include "key_feeder.h"

namespace kx {

// Enter, Esc, Space, Tab, Backspace, Up, Down, Left, Right, PgUp, PgDn, Home, End, Ins, Del,
// F1 to F12, Shift, or a single printable character.
std::optional<PcKey> KeyFromName(const std::string& name);
// The name a script would use for the key ("Enter", "F5", "a").
std::string KeyName(const PcKey& key);
// The names of the keys that are not single characters, for people: "Enter Esc ... F1 to F12 Shift,
// or one printable character".
std::string KnownKeysText();
// The known key name an unknown one most likely meant ("PgDn" for "pgdown"), or "" when
// none is close.
std::string ClosestKeyName(const std::string& name);

// Parses tokens KEY, KEY@SECONDS, KEY@=SECONDS or KEY@+SECONDS separated by blanks or
// newlines. On a bad token returns nullopt and sets error to a one-line description naming it
// (and, for an unknown key, the closest known name or the known names).
std::optional<std::vector<ScriptKey>> ParseKeyScript(const std::string& text, std::string* error);

}  // namespace kx
