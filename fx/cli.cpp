/*
 * Turns the command line, and standard input when it holds the text, into checked Options, or into
 * a message and an exit code. Describe binds each option either to Raw, for values that still need
 * checking, or straight to an Options object. After parsing, Finish builds a new Options from Raw,
 * ParseCommandLine copies the directly bound values across, and CheckRecording settles what
 * depends on recording. The helpers report bad input by throwing UsageError, which
 * ParseCommandLine catches.
 */
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>

#include <CLI/CLI.hpp>

#include "console/closest_name.h"
#include "console/console.h"
#include "console/exit_code.h"
#include "console/shown_text.h"
#include "fx/options.h"
#include "fx/say.h"
#include "fx/text.h"
#include "runner/exit_codes_help.h"

namespace kx::fx {

namespace {

constexpr std::size_t kMaxInputBytes = 1 << 20;

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Holds the values as typed; the initialisers are the defaults for options that are not given. The
// optional members keep "not given" apart from every value a user could type.
struct Raw {
  std::vector<std::string> words;
  std::string fore = "white";
  std::string back = "blue";
  int columns = 80;
  int rows = 25;
  std::string speed = "at";
  std::string frontend = "auto";
  bool random = false;
  bool list = false;
  bool replace = false;
  std::optional<double> hold;
  std::optional<std::string> record_size;
  std::string colour = "auto";
};

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 can be in a plain char.
std::string Lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// Tries the names first, in any letter case, then a number: "Yellow" and "14" both give 14. The
// option's name is passed only for the error message.
int ParseColour(const std::string& option, const std::string& text) {
  const auto& names = ColourNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (Lower(text) == names[i]) return static_cast<int>(i);
  }
  int value = -1;
  std::size_t used = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // The number must use up the whole text: "7x" parses as 7 with one character used out of two, so
  // it is refused. Empty text makes stoi throw and leaves used equal to the size, but value is
  // still -1 and fails the range test.
  if (used != text.size() || value < 0 || value > 15) {
    throw UsageError(option + ": '" + ShownText(text) +
                     "' is not a colour (0 to 15, or a name such as " +
                     "black, blue, yellow or white)");
  }
  return value;
}

std::string ReadInput(std::istream& input) {
  std::string text;
  char chunk[4096];
  // The last, short read sets the fail state yet still delivers bytes, which gcount reveals. For
  // 5000 bytes the loop appends 4096, then 904. The limit is tested after each chunk, so endless
  // input stops soon after 1 MiB, while exactly 1 MiB is accepted.
  while (input.read(chunk, sizeof chunk) || input.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(input.gcount()));
    if (text.size() > kMaxInputBytes) throw UsageError("the text on standard input is over 1 MiB");
  }
  return text;
}

// Takes the effect's name off raw.words, so that what remains is the text. With --random the words
// are left alone, since all of them are text. It must therefore run once, and before GatherText.
const Effect& ChooseEffect(Raw& raw) {
  if (raw.random) {
    const auto effects = Effects();
    std::random_device device;
    // Both bounds of this distribution are inclusive, hence the - 1; the list must not be empty.
    std::uniform_int_distribution<std::size_t> pick(0, effects.size() - 1);
    return effects[pick(device)];
  }
  if (raw.words.empty()) throw UsageError("no effect given (kelvorantix-fx --list shows them)");
  const std::string name = raw.words.front();
  raw.words.erase(raw.words.begin());
  // The lookup ignores letter case, while the error message quotes the name as it was typed.
  const Effect* effect = FindEffect(Lower(name));
  if (effect) return *effect;
  std::vector<std::string> names;
  for (const Effect& known : Effects()) names.emplace_back(known.name);
  const std::string closest = ClosestName(name, names);
  throw UsageError(
      "unknown effect '" + ShownText(name) + "' (" +
      (closest.empty() ? "kelvorantix-fx --list shows them" : "did you mean " + closest + "?") +
      ")");
}

// Arguments win over standard input, which is then not read at all. Words are joined by single
// spaces, so line breaks between them come only from standard input. A terminal is refused, as the
// program would otherwise sit waiting for typing.
std::string GatherText(const Raw& raw, std::istream& input, bool input_is_terminal) {
  if (!raw.words.empty()) {
    std::string text;
    for (const std::string& word : raw.words) text += (text.empty() ? "" : " ") + word;
    return text;
  }
  if (input_is_terminal)
    throw UsageError("no text given: pass it as arguments or on standard input");
  return ReadInput(input);
}

// Describe lets only four names through, so the last return stands for "auto".
FrontendKind FrontendFrom(const std::string& name) {
  if (name == "terminal") return FrontendKind::kTerminal;
  if (name == "window") return FrontendKind::kWindow;
  if (name == "headless") return FrontendKind::kHeadless;
  return FrontendKind::kAuto;
}

// The order of the steps matters. The effect comes first because choosing it changes raw.words.
// Speed, colours and grid are checked before the text is gathered, so a mistake there is reported
// without waiting for a pipe to end. The effect's own check comes last because it needs the
// complete stage.
Options Finish(Raw& raw, std::istream& input, bool input_is_terminal) {
  Options options;
  options.effect = &ChooseEffect(raw);
  const auto speed = ParseSpeed(raw.speed);
  if (!speed) {
    throw UsageError("--speed: '" + ShownText(raw.speed) +
                     "' is not xt, at, 386, max or a factor from 0.01 to 100");
  }
  options.speed = *speed;
  options.frontend = FrontendFrom(raw.frontend);
  options.hold = raw.hold;
  Stage& stage = options.stage;
  stage.fore = ParseColour("--fore", raw.fore);
  stage.back = ParseColour("--back", raw.back);
  stage.columns = raw.columns;
  stage.rows = raw.rows;
  // Of the grids the options allow, the card lacks 40 x 43.
  if (!ValidGrid(0, stage.columns, stage.rows)) {
    throw UsageError("--columns " + std::to_string(stage.columns) + " --rows " +
                     std::to_string(stage.rows) + ": 43 rows need 80 columns");
  }
  std::string error;
  const auto lines =
      ConvertText(GatherText(raw, input, input_is_terminal), {.replace = raw.replace}, &error);
  if (!lines) throw UsageError(error);
  if (lines->empty()) throw UsageError("the text is empty");
  stage.lines = *lines;
  // The check returns a reason when the effect refuses this stage, and nothing when it accepts.
  if (const auto why = options.effect->check(stage)) throw UsageError(*why);
  return options;
}

// Recordings are made as fast as the machine runs, so they play headless.
void CheckRecording(const Raw& raw, Options& options) {
  // A bad size is refused even when no recording is asked for.
  if (raw.record_size) {
    const auto size = ParseRecordSize(*raw.record_size);
    if (!size) {
      throw UsageError("--record-size: '" + ShownText(*raw.record_size) +
                       "' is not WIDTHxHEIGHT with even sizes from 16 to 3840");
    }
    options.record.size = *size;
  }
  if (options.record.files.empty()) return;
  if (options.loop) throw UsageError("--loop cannot be used with --record: a recording ends");
  // Unless a view is asked for, a recording plays headless, as fast as the machine goes.
  if (options.frontend == FrontendKind::kAuto && !options.inline_rows) {
    options.frontend = FrontendKind::kHeadless;
  }
  options.record.title = std::string("kelvorantix-fx ") + options.effect->name;
  std::string error;
  // This runs last, when the size, files and title are all in place.
  if (!CheckRecordOptions(options.record, &error)) throw UsageError(error);
}

std::string EffectList() {
  std::string list;
  for (const Effect& effect : Effects()) {
    // The name is padded to nine characters so that the summaries line up. Name, summary and line
    // break together must stay below 160 characters, since snprintf cuts off the rest.
    char line[160];
    std::snprintf(line, sizeof line, "  %-9s %s\n", effect.name, effect.summary);
    list += line;
  }
  return list;
}

std::string ColourList() {
  std::string names;
  for (const std::string& name : ColourNames()) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// The parser keeps references to raw and options and writes to them during parse, so both must
// outlive that call. Values limited here by IsMember or Range are refused by the parser itself,
// before Finish sees them.
void Describe(CLI::App& app, Raw& raw, Options& options) {
  app.description(
      "Plays one of the Kelvorantix Effects routines on your own text, with the look and sound "
      "of an EGA PC.\nThe text comes from the arguments or, when there are none, from standard "
      "input (UTF-8, lines kept).");
  // All positional words land in one list; ChooseEffect later separates the effect from the text.
  app.add_option("words", raw.words, "EFFECT, then the text")->type_name("EFFECT [TEXT...]");
  app.add_flag("--list", raw.list, "List the effects and exit");
  app.add_flag("--random", raw.random, "Pick an effect at random (every argument is text)");
  app.add_option("--fore", raw.fore, "Text colour: 0 to 15 or a name (default white)");
  app.add_option("--back", raw.back, "Background colour: 0 to 15 or a name (default blue)");
  app.add_option("--columns", raw.columns, "Text screen width")->check(CLI::IsMember({40, 80}));
  app.add_option("--rows", raw.rows, "Text screen height")->check(CLI::IsMember({25, 43}));
  app.add_option("--speed", raw.speed,
                 "Machine speed: xt, at, 386, max or a factor of at from 0.01 to 100");
  app.add_flag("--loop", options.loop, "Play the effect again and again until a key");
  app.add_option("--hold", raw.hold,
                 "Seconds the final screen stays (default: until a key in full screen, none "
                 "inline or headless)")
      ->check(CLI::Range(0.0, 86400.0));
  app.add_flag("--mute", options.mute, "No sound");
  app.add_option("--frontend", raw.frontend, "Where to play: auto, terminal, window or headless")
      ->check(CLI::IsMember({"auto", "terminal", "window", "headless"}));
  app.add_flag("--inline", options.inline_rows,
               "In the terminal: play in the rows below the prompt and leave the last frame "
               "there");
  app.add_option("--color", raw.colour,
                 "Colours of the final screen printed when standard output is not a terminal: "
                 "auto (none there), always or never")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  app.add_flag("--replace", raw.replace, "Put '?' for characters code page 437 does not have");
  app.add_option("--dump", options.dump_dir, "Write DIR/final.png and DIR/final.txt at the end")
      ->type_name("DIR");
  // The list would otherwise take every word after the option as a further file. With extra
  // arguments off, "--record a.gif EFFECT text" takes one file and leaves the rest as words; more
  // files need the option again.
  app.add_option("--record", options.record.files,
                 "Record the effect to FILE (.mp4, .webm, .gif, .wav or .cast), headless unless "
                 "--frontend or --inline asks for a view; may be given more than once")
      ->type_name("FILE")
      ->allow_extra_args(false);
  app.add_option("--record-size", raw.record_size, "Size of recorded pictures, WxH (640x480)");
  app.footer(
      "Effects:\n" + EffectList() + "\nColours: " + ColourList() + "\n\n" +
      ExitCodesHelp(
          {{ExitCode::kDone, "normal end"},
           {ExitCode::kOutputFailed, "a recording or the dump could not be written"},
           {ExitCode::kUsage, "bad command line or text, or no window or terminal to show it in"},
           {ExitCode::kGoneAway, "the terminal or the display went away"},
           {ExitCode::kBreak, "broken off by the user or by a signal"},
           {ExitCode::kFatal, "a routine refused a value"}}));
}

}  // namespace

// The position in the list is the colour number, so the order must not change. The names must stay
// in lower case, because ParseColour compares them with lowered text.
const std::vector<std::string>& ColourNames() {
  static const std::vector<std::string> names = {
      "black",    "blue",         "green",    "cyan",      "red",        "magenta",
      "brown",    "lightgray",    "darkgray", "lightblue", "lightgreen", "lightcyan",
      "lightred", "lightmagenta", "yellow",   "white"};
  return names;
}

// Returns the options when there is something to play and leaves exit_code untouched. Otherwise it
// returns nothing and has set exit_code, which is also how --help, --version and --list end.
std::optional<Options> ParseCommandLine(int argc, char** argv, std::istream& input,
                                        int* exit_code) {
  CLI::App app("kelvorantix-fx", "kelvorantix-fx");
  app.set_version_flag("--version", "kelvorantix-fx 1.0.0");
  Raw raw;
  Options options;
  Describe(app, raw, options);
  // CLI::Success derives from CLI::ParseError, so its handler must stand first; otherwise --help
  // would be reported as a usage error.
  try {
    app.parse(argc, argv);
    // Handled before Finish, which would complain that no effect was given.
    if (raw.list) {
      std::fputs(EffectList().c_str(), stdout);
      *exit_code = ExitCode::kDone;
      return std::nullopt;
    }
    Options parsed = Finish(raw, input, isatty(STDIN_FILENO) == 1);
    // Finish started from a fresh Options, so each value the parser wrote directly into options
    // has to be copied over. A newly bound option needs its own line here, or it is silently lost.
    parsed.loop = options.loop;
    parsed.mute = options.mute;
    parsed.inline_rows = options.inline_rows;
    parsed.stage.inline_rows = options.inline_rows;
    // Counting the option tells a chosen colour from the default: "--fore white" counts as the
    // user's own although white is the default anyway.
    parsed.own_fore = app.count("--fore") > 0;
    parsed.own_back = app.count("--back") > 0;
    parsed.colour = raw.colour == "always"  ? Options::Colour::kAlways
                    : raw.colour == "never" ? Options::Colour::kNever
                                            : Options::Colour::kAuto;
    parsed.dump_dir = options.dump_dir;
    parsed.record.files = options.record.files;
    // Tested before CheckRecording, which may switch the frontend to headless itself and has its
    // own message for --loop with --record.
    if (parsed.loop && parsed.frontend == FrontendKind::kHeadless) {
      throw UsageError("--loop needs a terminal or a window to watch it in");
    }
    CheckRecording(raw, parsed);
    // An effect whose rows come back empty or zero cannot be played inline.
    if (parsed.inline_rows && !parsed.effect->rows(parsed.stage)) {
      throw UsageError(std::string("--inline: ") + parsed.effect->name +
                       " is drawn in graphics and needs the whole screen");
    }
    // CheckRecording leaves the frontend on auto when --inline is given, so recording and playing
    // inline can be combined.
    if (parsed.inline_rows && parsed.frontend != FrontendKind::kAuto &&
        parsed.frontend != FrontendKind::kTerminal) {
      throw UsageError("--inline plays in the terminal, not with --frontend " + raw.frontend);
    }
    return parsed;
  } catch (const CLI::Success& e) {  // --help or --version
    *exit_code = app.exit(e);
  } catch (const CLI::ParseError& e) {  // its messages quote the command line
    // Quoted arguments can hold control characters or be very long, so the message goes through
    // ShownText with a limit of 200.
    Say(ShownText(e.what(), 200));
    *exit_code = ExitCode::kUsage;
  } catch (const UsageError& e) {
    Say(e.what());
    *exit_code = ExitCode::kUsage;
  }
  return std::nullopt;
}

}  // namespace kx::fx
