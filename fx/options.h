// The command line of kelvorantix-fx.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/cost_model.h"
#include "fx/effects.h"
#include "record/recording.h"

namespace kx::fx {

enum class Frontend { kAuto, kTerminal, kWindow, kHeadless };

struct Options {
  const Effect* effect = nullptr;
  Stage stage;
  Speed speed;
  Frontend frontend = Frontend::kAuto;
  bool loop = false;
  std::optional<double> hold;  // seconds; nullopt: the front end's default
  bool mute = false;
  bool inline_rows = false;  // --inline
  std::string dump_dir;
  RecordOptions record;  // files to record, made in a headless run
};

// Parses the command line, reading the text from `input` when none is given. On --help,
// --list or a bad command line returns nullopt with the exit code set (and, for a bad one, a
// one-line error on standard error).
std::optional<Options> ParseCommandLine(int argc, char** argv, std::istream& input, int* exit_code);

// The colour names --fore and --back take, in colour number order.
const std::vector<std::string>& ColourNames();

}  // namespace kx::fx
