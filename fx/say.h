// kelvorantix-fx's one-line messages on standard error.
#pragma once

#include <string_view>

#include "runner/teller.h"

namespace kx::fx {

inline const Teller& Tell() {
  static const Teller tell("kelvorantix-fx");
  return tell;
}

inline void Say(std::string_view message) {
  Tell()(message);
}

}  // namespace kx::fx
