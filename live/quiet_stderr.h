// Libraries that open displays and sound devices tell their troubles on standard error in
// their own words; the program tells what matters in its own. While one of these is alive,
// standard error goes nowhere (unless it is made with quiet false, for --verbose).
#pragma once

namespace kx {

class QuietStderr {
 public:
  explicit QuietStderr(bool quiet = true);
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;  // the real standard error while it is silenced
};

}  // namespace kx
