// A program's one-line messages on standard error, and how a run ended told once the
// terminal is back as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kx {

// How a run ended: its exit code, the reason it gave (empty when none) and what the views
// and the outputs had to say on the way.
struct RunEnd {
  int code = 0;
  std::string message;
  std::vector<std::string> notices;
};

class Teller {
 public:
  explicit Teller(std::string program) : program_(std::move(program)) {}

  // "program: message" on standard error. Names from outside reach a message from many
  // layers (a recording's file, a dump's folder), so the whole line is escaped; an escape
  // already made stays as it is.
  void operator()(std::string_view message) const;

  // The notices, then the reason of an end that was not normal: with every_end any reason,
  // otherwise only those of the ends a user would not see coming (an output not written, an
  // idle stop, a view gone away, a fatal error).
  void End(const RunEnd& end, bool every_end) const;

 private:
  std::string program_;
};

}  // namespace kx
