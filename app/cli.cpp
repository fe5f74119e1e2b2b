/*
 * Turns the arguments into a checked RunOptions, or into a message and an exit code. CLI11 writes
 * simple values straight into RunOptions, while text that needs further parsing lands in Raw. Once
 * the parse has succeeded, Finish converts Raw and checks the options against each other. Problems
 * found there travel as UsageError and, like CLI11's own errors, end as one line on standard
 * error. Fonts, trace and dump folder are opened later, by OpenMachine.
 */
#include "app/cli.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/session.h"
#include "console/exit_code.h"
#include "console/keys.h"
#include "console/shown_text.h"
#include "runner/exit_codes_help.h"

namespace kx {

namespace {

// The names --trace-ops accepts, matched exactly and with case. The set is built on the first call
// and shared by reference afterwards.
const std::set<std::string>& ConsoleOperations() {
  static const std::set<std::string> ops = {
      "SetScreenMode", "SetTextSize",   "SetColors",       "ClearScreen",  "LocateCursor",
      "PutText",       "PutLine",       "CursorRow",       "CursorColumn", "ScreenCharAt",
      "PollKey",       "WaitSeconds",   "ClockSeconds",    "PlayTone",     "SeedRandom",
      "RandomUnit",    "ScreenColumns", "ScreenRows",      "PeekVideo",    "PokeVideo",
      "CallVideoBios", "DrawLine",      "DrawBox",         "FillBox",      "DrawCircle",
      "FloodFill",     "DrawTurtle",    "SetPaletteEntry", "ResetPalette", "RomFontRow"};
  return ops;
}

// HH:MM:SS, HH:MM:SS.c or HH:MM:SS.cc, a time of day, digits exactly where they belong.
std::optional<double> ParseClock(const std::string& text) {
  const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  // Reads two digits as a number, "07" giving 7. It checks nothing itself, so both places must
  // have passed digit() before.
  const auto number = [&](std::size_t i) { return (text[i] - '0') * 10 + (text[i + 1] - '0'); };
  // The length is settled first because the checks below index the text directly. Nine characters,
  // a point with no digit after it, are refused here.
  if (text.size() != 8 && text.size() != 10 && text.size() != 11) return std::nullopt;
  for (const std::size_t i : {0, 1, 3, 4, 6, 7}) {
    if (!digit(i)) return std::nullopt;
  }
  if (text[2] != ':' || text[5] != ':') return std::nullopt;
  double hundredths = 0;
  if (text.size() > 8) {
    if (text[8] != '.' || !digit(9) || (text.size() == 11 && !digit(10))) return std::nullopt;
    // A single decimal is tenths: ".5" gives 50 hundredths, while ".05" gives 5.
    hundredths = text.size() == 11 ? number(9) : (text[9] - '0') * 10;
  }
  const int h = number(0), m = number(3), s = number(6);
  // The latest time accepted is 23:59:59.99; 24:00:00 and a leap second's 60 are refused.
  if (h > 23 || m > 59 || s > 59) return std::nullopt;
  // Seconds since midnight: "01:02:03.5" gives 3600 + 120 + 3 + 0.5 = 3723.5.
  return h * 3600.0 + m * 60.0 + s + hundredths / 100.0;
}

// Option values as typed, until Finish converts them. The defaults take the same path as typed
// values, so each must be one that Finish accepts. The flags tell an option given with an empty
// value from one left out, which the strings alone cannot.
struct Raw {
  std::string frontend = "auto";
  std::string keys;
  std::string clock;
  std::string speed = "at";
  std::string trace_ops;
  std::string dump_aspect = "display";
  std::string dump_blink = "live";
  std::string record_size;
  bool clock_given = false;
  bool dump_given = false;
  bool trace_ops_given = false;
  bool record_size_given = false;
};

// Carries a finished message, naming its option, from Finish or ReadKeyFile to the handler in
// ParseCommandLine.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Far more keys than anyone types into a script; it keeps a stray large file from taking
// the memory of a run.
constexpr std::size_t kMaxKeyFileBytes = 1u << 20;

// Only a regular file is read, so that a device, a pipe or a folder is refused at once
// rather than read for ever or taken as an empty script.
std::string ReadKeyFile(const std::string& path) {
  const std::string shown = "--keys: key script file '" + ShownText(path) + "'";
  std::error_code ec;
  // The error_code overload matters: the throwing one raises filesystem_error, which
  // ParseCommandLine does not catch. Links are followed, so a link to a regular file is accepted.
  const auto status = std::filesystem::status(path, ec);
  // exists() is false for a missing file and also when the status could not be found out, as with
  // a folder that may not be searched. The error code separates the two, so that the second case
  // gives its own reason.
  if (!std::filesystem::exists(status)) {
    const bool missing = !ec || ec == std::errc::no_such_file_or_directory;
    throw UsageError(shown + (missing ? " does not exist" : " cannot be read: " + ec.message()));
  }
  if (!std::filesystem::is_regular_file(status)) throw UsageError(shown + " is not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError(shown + " cannot be read");
  // One byte more than the limit, so that a file that is too large shows itself by filling the
  // buffer, and never more than that is read.
  std::string text(kMaxKeyFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the end and fail bits, which is the normal case here; only
  // the bad bit means a read error. gcount() then gives the true length.
  if (in.bad()) throw UsageError(shown + " cannot be read");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxKeyFileBytes) {
    throw UsageError(shown + " is larger than " + std::to_string(kMaxKeyFileBytes >> 10) + " KiB");
  }
  return text;
}

// Throws UsageError at the first problem, so the order of the checks decides which one the user
// hears of. The options may then be half filled; the caller discards them.
void Finish(const Raw& raw, RunOptions& options) {
  static const std::map<std::string, FrontendKind> kFrontends = {
      {"auto", FrontendKind::kAuto},
      {"headless", FrontendKind::kHeadless},
      {"window", FrontendKind::kWindow},
      {"terminal", FrontendKind::kTerminal}};
  // at() cannot miss as long as the IsMember list in ParseCommandLine and this map hold the same
  // names. A name added only there would throw std::out_of_range, which no handler in
  // ParseCommandLine catches. The blink map below depends on its list in the same way.
  options.frontend = kFrontends.at(raw.frontend);
  options.dump_look.aspect =
      raw.dump_aspect == "native" ? DumpAspect::kNative : DumpAspect::kDisplay;
  static const std::map<std::string, DumpBlink> kBlinks = {
      {"live", DumpBlink::kLive}, {"on", DumpBlink::kOn}, {"off", DumpBlink::kOff}};
  options.dump_look.blink = kBlinks.at(raw.dump_blink);
  // An empty --keys counts as none given, here and in the check against --autoplay.
  if (!raw.keys.empty()) {
    // A script that starts with the '@' key begins with a blank, as "@" alone names a file.
    const std::string script = raw.keys[0] == '@' ? ReadKeyFile(raw.keys.substr(1)) : raw.keys;
    std::string error;
    const auto keys = ParseKeyScript(script, &error);
    if (!keys) throw UsageError("--keys: " + error);
    options.keys = *keys;
  }
  if (options.autoplay && !raw.keys.empty()) {
    throw UsageError("--keys and --autoplay cannot be used together");
  }
  // Without --clock the option stays unset and OpenMachine takes the local time of day. Testing
  // the flag rather than the text makes an empty value an error instead of a silent fallback to
  // local time.
  if (raw.clock_given) {
    options.clock = ParseClock(raw.clock);
    if (!options.clock)
      throw UsageError("--clock: '" + ShownText(raw.clock) + "' is not a time HH:MM:SS[.cc]");
  }
  const auto speed = ParseSpeed(raw.speed);
  if (!speed) {
    throw UsageError("--speed: '" + ShownText(raw.speed) +
                     "' is not xt, at, 386, max or a factor from 0.01 to 100");
  }
  options.speed = *speed;
  std::stringstream ops(raw.trace_ops);
  for (std::string op; std::getline(ops, op, ',');) {
    // Doubled or trailing commas are harmless: "PutText,,PollKey," yields two names.
    if (op.empty()) continue;
    if (!ConsoleOperations().count(op))
      throw UsageError("--trace-ops: unknown operation '" + ShownText(op) + "'");
    options.trace_ops.push_back(op);
  }
  if (raw.record_size_given) {
    const auto size = ParseRecordSize(raw.record_size);
    if (!size) {
      throw UsageError("--record-size: '" + ShownText(raw.record_size) +
                       "' is not WIDTHxHEIGHT with even numbers from 16 to 3840");
    }
    options.record.size = *size;
  }
  // Comes after --record-size has been stored, so that CheckRecordOptions sees the size the user
  // asked for.
  if (!options.record.files.empty()) {
    if (options.loop) throw UsageError("--loop cannot be used with --record: a recording ends");
    std::string error;
    if (!CheckRecordOptions(options.record, &error)) throw UsageError(error);
  }
  if (raw.trace_ops_given && options.trace_file.empty()) {
    throw UsageError("--trace-ops needs --trace FILE");
  }
  // Elsewhere an empty dump_dir means that no dumps are wanted, so an empty name would otherwise
  // pass unnoticed and write nothing.
  if (raw.dump_given && options.dump_dir.empty()) throw UsageError("--dump: needs a folder name");
}

// Whatever the line holds, it reaches standard error as one line that cannot act on the
// terminal (CLI11's own messages quote arguments as given).
void SayUsageError(const std::string& message) {
  std::fprintf(stderr, "kelvorantix-demo: %s\n", ShownText(message, 400).c_str());
}

// Breaks text into lines of at most width characters at blanks.
std::string Wrap(const std::string& text, std::size_t width) {
  // Extraction splits at any white space, so line breaks and runs of blanks in the text are not
  // kept.
  std::istringstream words(text);
  std::string out, line;
  for (std::string word; words >> word;) {
    // The 1 is the joining blank. With width 10, "abcd efgh" takes 4 + 1 + 4 = 9 and stays
    // together; adding "ijk" would make 13, so it starts a new line. A word longer than the width
    // gets a line of its own, uncut.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line + "\n";
}

// What --help ends with: the keys while it runs, the key names of scripts, the exit codes.
std::string HelpFooter() {
  const std::string keys =
      "While it runs (in a window or a terminal):\n"
      "  Pause, Ctrl+S        pause; the next key goes on (and does nothing else)\n"
      "  Ctrl+C               quit (exit code 130); in a window also Ctrl+Break or\n"
      "                       closing the window\n"
      "  Ctrl+Z               in a terminal: suspend to the shell; fg goes on\n"
      "  Ctrl+F5              in a window: save a screenshot, kelvorantix-NNN.png\n"
      "  F11, Alt+Enter       in a window: full screen on or off\n";
  const std::string names = Wrap("Key names for --keys: " + KnownKeysText() +
                                     ". KEY@SECONDS: the key comes once the program has "
                                     "asked for a key for SECONDS of emulated time (default 1); "
                                     "KEY@=SECONDS: pressed at that moment since the start of "
                                     "the run; KEY@+SECONDS: that long after the key before.",
                                 78);
  const std::string codes = ExitCodesHelp(
      {{ExitCode::kDone, "normal end"},
       {ExitCode::kOutputFailed, "a recording, a dump or the trace could not be written"},
       {ExitCode::kUsage, "bad command line or key script, or no window or terminal to show it in"},
       {ExitCode::kIdleStop, "a headless run waits for a key with none left"},
       {ExitCode::kGoneAway, "the terminal or the display went away"},
       {ExitCode::kBreak, "broken off by the user"},
       {ExitCode::kFatal, "after the fatal error report"}});
  return keys + "\n" + names + "\n" + codes;
}

}  // namespace

// Binds each option to a field, parses, then lets Finish complete the result. *exit_code is
// written only when nullopt is returned; on success it keeps the caller's value.
std::optional<RunOptions> ParseCommandLine(int argc, char** argv, int* exit_code) {
  CLI::App app{"Kelvorantix Effects: the self-running demonstration of the effects library.",
               "kelvorantix-demo"};
  app.set_version_flag("--version", "kelvorantix-demo 1.0.0");
  app.footer(HelpFooter());
  // CLI11 keeps references to the fields of these two and writes to them during parse, so both
  // must stay in place until then. Fields whose options are not given keep their defaults.
  RunOptions options;
  Raw raw;
  app.add_option("--frontend", raw.frontend, "Where to show the demo")
      ->check(CLI::IsMember({"auto", "headless", "window", "terminal"}));
  app.add_option("--keys", raw.keys,
                 "Key script, or @FILE: KEY or KEY@SECONDS comes once the program has asked for "
                 "a key that long; KEY@=SECONDS is pressed at that moment since the start, "
                 "KEY@+SECONDS that long after the key before (a script that begins with the "
                 "@ key starts with a blank)");
  app.add_flag("--autoplay", options.autoplay, "Walk through the whole demo by itself");
  app.add_flag("--loop", options.loop, "Play the demo again from scene 1 after its end");
  app.add_option("--scene", options.start_scene, "Start at scene N (1 to 19)")
      ->check(CLI::Range(1, 19));
  app.add_option("--clock", raw.clock, "Starting time of day, HH:MM:SS[.cc]");
  app.add_option("--speed", raw.speed,
                 "Machine speed: xt, at, 386, max or a factor of at from 0.01 to 100");
  app.add_option("--dump", options.dump_dir, "Write the screen as JSON and PNG at each key");
  app.add_option("--dump-aspect", raw.dump_aspect,
                 "Dump pictures at the monitor's 4:3 (display) or the card's pixels (native)")
      ->check(CLI::IsMember({"display", "native"}));
  app.add_option("--dump-blink", raw.dump_blink,
                 "Blinking text in dump pictures: as at that moment (live), on or off")
      ->check(CLI::IsMember({"live", "on", "off"}));
  app.add_option("--trace", options.trace_file, "Write one JSON line per console operation");
  app.add_option("--trace-ops", raw.trace_ops, "Trace only these operations, comma-separated");
  // Only the file's existence is checked here; OpenMachine loads it and refuses glyphs that are
  // not 8 rows high, or 14 for the next option.
  app.add_option("--font8", options.font8_file, "PSF font for 8-pixel cells")
      ->check(CLI::ExistingFile);
  app.add_option("--font14", options.font14_file, "PSF font for 14-pixel cells")
      ->check(CLI::ExistingFile);
  app.add_flag("--mute", options.mute, "No sound");
  app.add_option("--scale", options.scale, "Window scale factor")->check(CLI::Range(1, 8));
  app.add_flag("--fullscreen", options.fullscreen, "Start in full screen");
  app.add_flag("--verbose", options.verbose,
               "Let the display and sound libraries tell their troubles on standard error");
  // An option bound to a list would otherwise go on taking the arguments that follow; this way
  // each --record takes one file and is repeated for more.
  app.add_option("--record", options.record.files,
                 "Record to FILE: .mp4, .webm, .gif, .wav or .cast (repeatable)")
      ->allow_extra_args(false);
  app.add_option("--record-size", raw.record_size, "Size of recorded pictures, WxH (640x480)");
  // The order of the handlers matters: CLI::Success derives from CLI::Error, so it must be caught
  // first, or --help and --version would be reported as usage errors.
  try {
    app.parse(argc, argv);
    // The counts exist only after parse, and Finish reads these flags, so they are set between the
    // two.
    raw.clock_given = app.count("--clock") > 0;
    raw.dump_given = app.count("--dump") > 0;
    raw.trace_ops_given = app.count("--trace-ops") > 0;
    raw.record_size_given = app.count("--record-size") > 0;
    Finish(raw, options);
  } catch (const CLI::Success& e) {  // --help and --version
    *exit_code = app.exit(e);
    return std::nullopt;
  } catch (const CLI::Error& e) {
    SayUsageError(e.what());
    *exit_code = ExitCode::kUsage;
    return std::nullopt;
  } catch (const UsageError& e) {
    SayUsageError(e.what());
    *exit_code = ExitCode::kUsage;
    return std::nullopt;
  }
  return options;
}

}  // namespace kx
