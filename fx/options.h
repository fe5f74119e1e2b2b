// The command line of kelvorantix-fx.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/cost_model.h"
#include "fx/effects.h"
#include "record/recording.h"
#include "runner/frontend_kind.h"

namespace kx::fx {

struct Options {
  const Effect* effect = nullptr;
  Stage stage;
  Speed speed;
  FrontendKind frontend = FrontendKind::kAuto;
  bool loop = false;
  std::optional<double> hold;  // seconds; nullopt: the front end's default
  bool mute = false;
  bool inline_rows = false;  // --inline
  std::string dump_dir;
  // The final screen printed on standard output: when that is not a terminal (auto), always
  // or never; coloured when --color says so.
  enum class Colour { kAuto, kAlways, kNever } colour = Colour::kAuto;
  bool own_fore = false;  // --fore or --back given: inline and printed, the colours as asked
  bool own_back = false;
  RecordOptions record;  // files to record, made in a headless run
};

// Parses the command line, reading the text from `input` when none is given. On --help,
// --list or a bad command line returns nullopt with the exit code set (and, for a bad one, a
// one-line error on standard error).
std::optional<Options> ParseCommandLine(int argc, char** argv, std::istream& input, int* exit_code);

// The colour names --fore and --back take, in colour number order.
const std::vector<std::string>& ColourNames();

}  // namespace kx::fx
