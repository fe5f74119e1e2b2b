#include "app/machine.h"

#include <filesystem>

#include "console/exit_code.h"
#include "console/font_file.h"
#include "console/shown_text.h"
#include "demo/demo.h"
#include "runner/time_of_day.h"

namespace kx {

namespace {

// Long enough for a font file's whole path and what to install.
constexpr std::size_t kShownFontError = 400;

}  // namespace

bool OpenMachine(const RunOptions& options, Machine& machine, std::string* error) {
  std::string unwanted;  // a null error means the reason is not wanted
  if (error == nullptr) error = &unwanted;
  const auto load = [error](const char* option, const std::string& path, int height,
                            std::optional<Font>& font) {
    if (path.empty()) return true;
    try {
      font = LoadPsfFont(path);
    } catch (const std::exception& e) {
      *error = std::string(option) + ": " + ShownText(e.what(), 200);
      return false;
    }
    if (font->height == height) return true;
    *error = std::string(option) + ": " + ShownText(path) + ": glyphs are " +
             std::to_string(font->height) + " rows high, " + std::to_string(height) + " are needed";
    return false;
  };
  if (!load("--font8", options.font8_file, 8, machine.font8) ||
      !load("--font14", options.font14_file, 14, machine.font14)) {
    return false;
  }
  ConsoleOptions console;
  console.start_clock = options.clock ? *options.clock : LocalTimeOfDay();
  console.speed = options.speed;
  if (machine.font8) console.font8 = &*machine.font8;
  if (machine.font14) console.font14 = &*machine.font14;
  machine.con = std::make_unique<Console>(console);
  // The demonstration draws text in the graphics modes, so it always needs both fonts; a
  // missing font file is told before anything is shown or written.
  try {
    machine.con->font8();
    machine.con->font14();
  } catch (const FontFileError& e) {
    *error = ShownText(e.what(), kShownFontError);
    return false;
  }
  if (!options.trace_file.empty()) {
    machine.trace = TraceWriter::Open(options.trace_file, options.trace_ops, error);
    if (!machine.trace) return false;
  }
  if (!options.dump_dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options.dump_dir, ec);
    if (ec || !std::filesystem::is_directory(options.dump_dir)) {
      *error = "--dump: cannot create folder '" + ShownText(options.dump_dir) + "'";
      return false;
    }
  }
  machine.con->SetTracer(machine.trace.get());
  return true;
}

int FinishOutputs(Session& session, Machine& machine, int code, std::vector<std::string>& notices) {
  std::string error;
  // After a failed write the run ended at once: no final dump is attempted.
  bool written = code == ExitCode::kOutputFailed || session.Finish(*machine.con, &error);
  if (!written) notices.push_back(error);
  if (machine.trace && !machine.trace->Close(&error)) {
    written = false;
    notices.push_back(error);
  }
  // A normal end and a script that ran out are the ends a caller takes for success.
  return !written && (code == ExitCode::kDone || code == ExitCode::kIdleStop)
             ? ExitCode::kOutputFailed
             : code;
}

void RunOnMachine(Machine& machine, Session& session, FrameLoop& frames, bool loop, RunEnd& end) {
  Console& con = *machine.con;
  con.SetHost(&session);
  frames.Run([&](Console& running) {
    do {
      end.code = RunDemonstration(running, &end.message, &session);
    } while (loop && end.code == ExitCode::kDone);
  });
  con.SetHost(nullptr);
  const int ended = FinishOutputs(session, machine, end.code, end.notices);
  if (ended != end.code) end.message.clear();  // the failed output's reason says it all
  if (ended == ExitCode::kFatal && !end.message.empty()) {
    end.message += " (scene " + std::to_string(session.scene()) + ")";
  }
  end.code = ended;
}

const Teller& Tell() {
  static const Teller tell("kelvorantix-demo");
  return tell;
}

}  // namespace kx
