// The effects kelvorantix-fx plays: each one puts the player's lines on a fresh screen with
// one or more of the library's routines.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/console.h"

namespace kx::fx {

// What an effect works with: the lines (code page 437), their colours and the text grid.
struct Stage {
  std::vector<std::string> lines;
  int fore = 15;
  int back = 1;
  int columns = 80;
  int rows = 25;
  // Inline: the effect keeps to as few rows as it can (a credits roll ends on its last line).
  bool inline_rows = false;
};

// Rows of the text screen, 1-based and inclusive.
struct RowSpan {
  int first = 1;
  int last = 1;
};

struct Effect {
  const char* name;
  const char* summary;
  // For an effect that runs until a key (its routine waits for one): how many times it may
  // look for a key in a run with no keyboard before the key comes. 0 for the others.
  int (*watch_polls)(const Stage&);
  // Why the text does not fit, or nullopt when it does.
  std::optional<std::string> (*check)(const Stage&);
  void (*play)(Console&, const Stage&);
  // The rows the effect draws in, which --inline shows; nullopt for the graphics effects,
  // which need the whole screen.
  std::optional<RowSpan> (*rows)(const Stage&);
  // The attribute of the screen's empty ground, what the effect clears it to.
  int (*ground)(const Stage&);
};

// Every effect, in the order --list shows them.
std::span<const Effect> Effects();
const Effect* FindEffect(const std::string& name);

}  // namespace kx::fx
