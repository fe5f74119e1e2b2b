/*
 * Sends each message through ShownText to standard error; End tells the notices whatever the code,
 * then decides whether the reason is told.
 */
#include "runner/teller.h"

#include <cstdio>

#include "console/exit_code.h"
#include "console/shown_text.h"

namespace kx {

namespace {

constexpr std::size_t kLongestLine = 1000;

bool Unforeseen(int code) {
  return code == ExitCode::kOutputFailed || code == ExitCode::kIdleStop ||
         code == ExitCode::kGoneAway || code == ExitCode::kFatal;
}

}  // namespace

void Teller::operator()(std::string_view message) const {
  std::fprintf(stderr, "%s: %s\n", program_.c_str(), ShownText(message, kLongestLine).c_str());
}

void Teller::End(const RunEnd& end, bool every_end) const {
  for (const std::string& notice : end.notices) (*this)(notice);
  // kDone keeps the reason quiet even with every_end true.
  if (end.message.empty() || end.code == ExitCode::kDone) return;
  if (every_end || Unforeseen(end.code)) (*this)(end.message);
}

}  // namespace kx
