#include "app/cli.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/session.h"
#include "console/keys.h"

namespace kx {

namespace {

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

// HH:MM:SS or HH:MM:SS.cc, a time of day.
std::optional<double> ParseClock(const std::string& text) {
  int h = 0, m = 0, s = 0;
  char tail[8] = {};
  int used = 0;
  if (std::sscanf(text.c_str(), "%2d:%2d:%2d%n", &h, &m, &s, &used) != 3) return std::nullopt;
  if (text.size() < 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  double hundredths = 0;
  const std::string rest = text.substr(static_cast<std::size_t>(used));
  if (!rest.empty()) {
    if (rest.size() < 2 || rest.size() > 3 || rest[0] != '.') return std::nullopt;
    for (std::size_t i = 1; i < rest.size(); ++i) {
      if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
      tail[i - 1] = rest[i];
    }
    hundredths = std::atof(tail) * (rest.size() == 2 ? 10 : 1);
  }
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
  return h * 3600.0 + m * 60.0 + s + hundredths / 100.0;
}

struct Raw {
  std::string frontend = "auto";
  std::string keys;
  std::string clock;
  std::string speed = "at";
  std::string trace_ops;
  std::string dump_aspect = "display";
  std::string dump_blink = "live";
  std::string record_size;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string ReadKeyFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw UsageError("--keys: cannot read key script file '" + path + "'");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Finish(const Raw& raw, RunOptions& options) {
  static const std::map<std::string, FrontendKind> kFrontends = {
      {"auto", FrontendKind::kAuto},
      {"headless", FrontendKind::kHeadless},
      {"window", FrontendKind::kWindow},
      {"terminal", FrontendKind::kTerminal}};
  options.frontend = kFrontends.at(raw.frontend);
  options.dump_look.aspect =
      raw.dump_aspect == "native" ? DumpAspect::kNative : DumpAspect::kDisplay;
  static const std::map<std::string, DumpBlink> kBlinks = {
      {"live", DumpBlink::kLive}, {"on", DumpBlink::kOn}, {"off", DumpBlink::kOff}};
  options.dump_look.blink = kBlinks.at(raw.dump_blink);
  if (!raw.keys.empty()) {
    const std::string script = raw.keys[0] == '@' ? ReadKeyFile(raw.keys.substr(1)) : raw.keys;
    std::string error;
    const auto keys = ParseKeyScript(script, &error);
    if (!keys) throw UsageError("--keys: " + error);
    options.keys = *keys;
  }
  if (options.autoplay && !raw.keys.empty()) {
    throw UsageError("--keys and --autoplay cannot be used together");
  }
  if (!raw.clock.empty()) {
    options.clock = ParseClock(raw.clock);
    if (!options.clock)
      throw UsageError("--clock: '" + raw.clock + "' is not a time HH:MM:SS[.cc]");
  }
  const auto speed = ParseSpeed(raw.speed);
  if (!speed)
    throw UsageError("--speed: '" + raw.speed + "' is not xt, at, 386, max or a positive number");
  options.speed = *speed;
  std::stringstream ops(raw.trace_ops);
  for (std::string op; std::getline(ops, op, ',');) {
    if (op.empty()) continue;
    if (!ConsoleOperations().count(op))
      throw UsageError("--trace-ops: unknown operation '" + op + "'");
    options.trace_ops.push_back(op);
  }
  if (!raw.record_size.empty()) {
    const auto size = ParseRecordSize(raw.record_size);
    if (!size) {
      throw UsageError("--record-size: '" + raw.record_size +
                       "' is not WIDTHxHEIGHT with even numbers from 16 to 3840");
    }
    options.record.size = *size;
  }
  if (!options.record.files.empty()) {
    if (options.loop) throw UsageError("--loop cannot be used with --record: a recording ends");
    std::string error;
    if (!CheckRecordOptions(options.record, &error)) throw UsageError(error);
  }
  if (!options.dump_dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.dump_dir, ec);
    if (ec || !std::filesystem::is_directory(options.dump_dir)) {
      throw UsageError("--dump: cannot create directory '" + options.dump_dir + "'");
    }
  }
}

// Breaks text into lines of at most width characters at blanks.
std::string Wrap(const std::string& text, std::size_t width) {
  std::istringstream words(text);
  std::string out, line;
  for (std::string word; words >> word;) {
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
                                     "asked for a key for SECONDS of emulated time (default 1).",
                                 78);
  const std::string codes =
      "Exit codes: 0 normal end; 1 a recording could not be written;\n"
      "2 bad command line or key script, or no window or terminal to show it in;\n"
      "3 a headless run waits for a key with none left; 129 the terminal or the\n"
      "display went away; 130 broken off by the user; 255 after the fatal\n"
      "error report.\n";
  return keys + "\n" + names + "\n" + codes;
}

}  // namespace

std::optional<RunOptions> ParseCommandLine(int argc, char** argv, int* exit_code) {
  CLI::App app{"Kelvorantix Effects: the self-running demonstration of the effects library.",
               "kelvorantix-demo"};
  app.set_version_flag("--version", "kelvorantix-demo 1.0.0");
  app.footer(HelpFooter());
  RunOptions options;
  Raw raw;
  app.add_option("--frontend", raw.frontend, "Where to show the demo")
      ->check(CLI::IsMember({"auto", "headless", "window", "terminal"}));
  app.add_option("--keys", raw.keys, "Key script: KEY or KEY@SECONDS tokens, or @FILE");
  app.add_flag("--autoplay", options.autoplay, "Walk through the whole demo by itself");
  app.add_flag("--loop", options.loop, "Play the demo again from scene 1 after its end");
  app.add_option("--scene", options.start_scene, "Start at scene N (1 to 19)")
      ->check(CLI::Range(1, 19));
  app.add_option("--clock", raw.clock, "Starting time of day, HH:MM:SS[.cc]");
  app.add_option("--speed", raw.speed, "Machine speed: xt, at, 386, max or a factor of at");
  app.add_option("--dump", options.dump_dir, "Write the screen as JSON and PNG at each key");
  app.add_option("--dump-aspect", raw.dump_aspect,
                 "Dump pictures at the monitor's 4:3 (display) or the card's pixels (native)")
      ->check(CLI::IsMember({"display", "native"}));
  app.add_option("--dump-blink", raw.dump_blink,
                 "Blinking text in dump pictures: as at that moment (live), on or off")
      ->check(CLI::IsMember({"live", "on", "off"}));
  app.add_option("--trace", options.trace_file, "Write one JSON line per console operation");
  app.add_option("--trace-ops", raw.trace_ops, "Trace only these operations, comma-separated");
  app.add_option("--font8", options.font8_file, "PSF font for 8-pixel cells")
      ->check(CLI::ExistingFile);
  app.add_option("--font14", options.font14_file, "PSF font for 14-pixel cells")
      ->check(CLI::ExistingFile);
  app.add_flag("--mute", options.mute, "No sound");
  app.add_option("--scale", options.scale, "Window scale factor")->check(CLI::Range(1, 8));
  app.add_flag("--fullscreen", options.fullscreen, "Start in full screen");
  app.add_flag("--verbose", options.verbose,
               "Let the display and sound libraries tell their troubles on standard error");
  app.add_option("--record", options.record.files,
                 "Record to FILE: .mp4, .webm, .gif, .wav or .cast (repeatable)")
      ->allow_extra_args(false);
  app.add_option("--record-size", raw.record_size, "Size of recorded pictures, WxH (640x480)");
  try {
    app.parse(argc, argv);
    Finish(raw, options);
  } catch (const CLI::Success& e) {  // --help and --version
    *exit_code = app.exit(e);
    return std::nullopt;
  } catch (const CLI::Error& e) {
    std::fprintf(stderr, "kelvorantix-demo: %s\n", e.what());
    *exit_code = 2;
    return std::nullopt;
  } catch (const UsageError& e) {
    std::fprintf(stderr, "kelvorantix-demo: %s\n", e.what());
    *exit_code = 2;
    return std::nullopt;
  }
  return options;
}

int Main(int argc, char** argv) {
  int exit_code = 0;
  const auto options = ParseCommandLine(argc, argv, &exit_code);
  if (!options) return exit_code;
  return RunWithHost(*options);
}

}  // namespace kx
