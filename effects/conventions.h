// What the routines have in common: texts, 16-bit arithmetic, rounding, the return
// convention and Delay.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "../console/console.h"
#include "../console/runtime.h"

namespace kx {

// ---- Texts: characters with codes 0 to 255 held in the bytes of a std::string ----

// The characters from position start (1 = first) on, at most count of them.
inline std::string Substring(const std::string& text, int start, int count) {
  if (start < 1) IllegalFunctionCall(Refusal("substring", "start", start, "1 or more"));
  if (count < 0) IllegalFunctionCall(Refusal("substring", "count", count, "0 or more"));
  const auto from = static_cast<std::size_t>(start - 1);
  if (from >= text.size()) return {};
  return text.substr(from, static_cast<std::size_t>(count));
}

inline std::string Repeat(int count, char ch) {
  if (count < 0) IllegalFunctionCall(Refusal("repeat", "count", count, "0 or more"));
  return std::string(static_cast<std::size_t>(count), ch);
}

inline std::string Spaces(int count) {
  return Repeat(count, ' ');
}

inline std::string Chr(int code) {
  if (code < 0 || code > 255) IllegalFunctionCall(Refusal("character", "code", code, "0 to 255"));
  return std::string(1, static_cast<char>(static_cast<uint8_t>(code)));
}

inline int Len(const std::string& text) {
  return static_cast<int>(text.size());
}

inline int CodeAt(const std::string& text, int position) {
  return static_cast<uint8_t>(text[static_cast<std::size_t>(position - 1)]);
}

// ---- 16-bit arithmetic ----

// Stores a result in 16 bits: the value wraps modulo 65536 into -32768..32767.
inline int16_t Wrap16(int64_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(value) & 0xFFFF));
}

inline uint16_t Low16(int64_t value) {
  return static_cast<uint16_t>(static_cast<uint64_t>(value) & 0xFFFF);
}

// A 1-based row and column packed for the BIOS as r * 256 + c - 257, in 16 bits.
inline uint16_t PackRowColumn(int row, int column) {
  return Low16(row * 256 + column - 257);
}

// Integer division and remainder truncate toward zero, as in the C++ operators; these
// helpers exist to keep the 16-bit results explicit.
inline int16_t Div16(int a, int b) {
  return Wrap16(a / b);
}
inline int16_t Mod16(int a, int b) {
  return Wrap16(a % b);
}

// Nearest integer, a value exactly halfway going to the even neighbour.
inline int RoundHalfEven(double value) {
  const double floor = std::floor(value);
  const double diff = value - floor;
  double result = floor;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0)) result = floor + 1;
  return static_cast<int>(result);
}

// Rounds a single-precision value to 16 bits as a stored integer variable would.
inline int16_t RoundTo16(double value) {
  return Wrap16(RoundHalfEven(value));
}

inline int FloorToInt(double value) {
  return static_cast<int>(std::floor(value));
}

// ---- The return convention: arguments cleared in parameter order ----

inline void ClearArgument(std::string& text) {
  text.clear();
}
template <class T>
requires std::is_arithmetic_v<T>
inline void ClearArgument(T& value) {
  value = T{};
}

template <class... Args>
inline void ClearArguments(Args&... args) {
  (ClearArgument(args), ...);
}

// The routines' closing colours.
inline void ResetColors(Console& con) {
  con.SetColors(7, 0);
}

}  // namespace kx
