#include "app/machine.h"

#include <ctime>

#include "display/font_file.h"

namespace kx {

namespace {

double LocalTimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

}  // namespace

bool OpenMachine(const RunOptions& options, Machine& machine, std::string* error) {
  const auto load = [error](const char* option, const std::string& path,
                            std::optional<Font>& font) {
    if (path.empty()) return true;
    try {
      font = LoadPsfFont(path);
      return true;
    } catch (const std::exception& e) {
      *error = std::string(option) + ": " + e.what();
      return false;
    }
  };
  if (!load("--font8", options.font8_file, machine.font8) ||
      !load("--font14", options.font14_file, machine.font14)) {
    return false;
  }
  if (!options.trace_file.empty()) {
    machine.trace = TraceWriter::Open(options.trace_file, options.trace_ops, error);
    if (!machine.trace) return false;
  }
  ConsoleOptions console;
  console.start_clock = options.clock ? *options.clock : LocalTimeOfDay();
  console.speed = options.speed;
  if (machine.font8) console.font8 = &*machine.font8;
  if (machine.font14) console.font14 = &*machine.font14;
  machine.con = std::make_unique<Console>(console);
  machine.con->SetTracer(machine.trace.get());
  return true;
}

}  // namespace kx
