// Small stand-ins for standard library pieces that not every C++ library we build with has
// yet: the console must build the same with each of them.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

namespace kx {

// The bits of one value read as another type of the same size.
template <class To, class From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs types of the same size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// A decimal number as the whole text, in the plain form a command line gives it: an optional
// minus, digits with an optional point, an optional exponent; also "inf" and "nan". No blanks,
// no plus sign, no hexadecimal. Nothing else may follow. Out-of-range values are refused.
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace kx
