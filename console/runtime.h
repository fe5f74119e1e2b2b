// Language run-time pieces shared by the console, the routines and the demonstration:
// the fatal run-time error and bounds-checked arrays with explicit index ranges.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

enum class FatalKind { kIllegalFunctionCall, kSubscriptOutOfRange };

// Thrown by any operation handed a value it refuses. It unwinds to the top of the program,
// where the fatal error report is shown and the program ends with exit code 255.
// what() names the error, the operation and the value it refused, for example
// "Illegal function call: LocateCursor row 0 (rows 1 to 25)"; name() is the error alone, as
// the report on the emulated screen shows it.
class FatalError : public std::exception {
 public:
  explicit FatalError(FatalKind kind, std::string where = {})
      : kind_(kind), where_(std::move(where)), message_(name()) {
    if (!where_.empty()) message_ += ": " + where_;
  }
  FatalKind kind() const { return kind_; }
  const char* name() const noexcept {
    return kind_ == FatalKind::kIllegalFunctionCall ? "Illegal function call"
                                                    : "Subscript out of range";
  }
  // The operation and the refused value ("LocateCursor row 0 (rows 1 to 25)").
  const std::string& where() const { return where_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  FatalKind kind_;
  std::string where_;
  std::string message_;
};

[[noreturn]] inline void IllegalFunctionCall(std::string where = {}) {
  throw FatalError(FatalKind::kIllegalFunctionCall, std::move(where));
}

[[noreturn]] inline void SubscriptOutOfRange(std::string where = {}) {
  throw FatalError(FatalKind::kSubscriptOutOfRange, std::move(where));
}

// The text of a refusal: "op what value (allowed)", for example "PokeVideo offset -1 (0 to
// 65535)".
template <std::integral Number>
std::string Refusal(std::string_view op, std::string_view what, Number value,
                    std::string_view allowed) {
  std::string text(op);
  text += ' ';
  text += what;
  text += ' ';
  text += std::to_string(value);
  text += " (";
  text += allowed;
  text += ')';
  return text;
}

// The same for a real value, written as briefly as it reads exactly enough.
inline std::string Refusal(std::string_view op, std::string_view what, double value,
                           std::string_view allowed) {
  char number[32];
  std::snprintf(number, sizeof number, "%.9g", value);
  std::string text(op);
  text += ' ';
  text += what;
  text += ' ';
  text += number;
  text += " (";
  text += allowed;
  text += ')';
  return text;
}

// "low to high".
inline std::string Range(long long low, long long high) {
  return std::to_string(low) + " to " + std::to_string(high);
}

// An array with an inclusive index range lower..upper, as the program declares it.
// Every access is checked; an index outside the range is "Subscript out of range".
template <class T>
class BasicArray {
 public:
  BasicArray(int lower, int upper) : lower_(lower), items_(Size(lower, upper)) {}

  int Lower() const { return lower_; }
  int Upper() const { return lower_ + static_cast<int>(items_.size()) - 1; }

  T& operator[](int index) { return items_[Slot(index)]; }
  const T& operator[](int index) const { return items_[Slot(index)]; }

  // Every element back to its zero value; the bounds stay.
  void Reset() {
    for (T& item : items_) item = T{};
  }

  // Resets every element and gives its storage back; the bounds stay.
  void Erase() {
    std::vector<T> fresh(items_.size());
    items_.swap(fresh);
  }

 private:
  static std::size_t Size(int lower, int upper) {
    return upper >= lower ? static_cast<std::size_t>(upper - lower + 1) : 0;
  }
  std::size_t Slot(int index) const {
    if (index < lower_ || index > Upper()) {
      SubscriptOutOfRange(Refusal("array", "index", index, Range(lower_, Upper())));
    }
    return static_cast<std::size_t>(index - lower_);
  }

  int lower_;
  std::vector<T> items_;
};

}  // namespace kx
