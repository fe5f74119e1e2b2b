// The running program's own variables, kept with the machine so that every console has its
// own. A layer above keeps there what its code shares from call to call (the routines'
// register record and save areas), each under a type of its own, made at its first use.
// The machine never looks inside.
#pragma once

#include <any>
#include <deque>

namespace kx {

class ProgramMemory {
 public:
  // The variable of type T, value-initialised at the first ask. References stay good for the
  // memory's life, whatever is made after.
  template <class T>
  T& Get() {
    if (T* found = Find<T>()) return *found;
    return *std::any_cast<T>(&items_.emplace_back(std::in_place_type<T>));
  }
  // The variable of type T, or null before its first use.
  template <class T>
  T* Find() {
    for (std::any& item : items_) {
      if (T* found = std::any_cast<T>(&item)) return found;
    }
    return nullptr;
  }
  template <class T>
  const T* Find() const {
    for (const std::any& item : items_) {
      if (const T* found = std::any_cast<T>(&item)) return found;
    }
    return nullptr;
  }

 private:
  std::deque<std::any> items_;  // a deque, so that adding one moves none of the others
};

}  // namespace kx
