// Language run-time pieces shared by the console, the routines and the demonstration:
// the fatal run-time error and bounds-checked arrays with explicit index ranges.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace kx {

enum class FatalKind { kIllegalFunctionCall, kSubscriptOutOfRange };

// Thrown by any operation handed a value it refuses. It unwinds to the top of the program,
// where the fatal error report is shown and the program ends with exit code 255.
class FatalError : public std::exception {
 public:
  explicit FatalError(FatalKind kind, std::string where = {})
      : kind_(kind), where_(std::move(where)) {}
  FatalKind kind() const { return kind_; }
  // The operation that refused the value, for diagnostics only.
  const std::string& where() const { return where_; }
  const char* what() const noexcept override {
    return kind_ == FatalKind::kIllegalFunctionCall ? "Illegal function call"
                                                    : "Subscript out of range";
  }

 private:
  FatalKind kind_;
  std::string where_;
};

[[noreturn]] inline void IllegalFunctionCall(std::string where = {}) {
  throw FatalError(FatalKind::kIllegalFunctionCall, std::move(where));
}

[[noreturn]] inline void SubscriptOutOfRange(std::string where = {}) {
  throw FatalError(FatalKind::kSubscriptOutOfRange, std::move(where));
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
    if (index < lower_ || index > Upper()) SubscriptOutOfRange("array index");
    return static_cast<std::size_t>(index - lower_);
  }

  int lower_;
  std::vector<T> items_;
};

}  // namespace kx
