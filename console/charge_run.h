// A run of equal charges worked out at once, leaving the clock exactly where charging them one
// after another would: the console's busy-wait reads skip ahead this way.
#pragma once

#include <cstdint>

namespace kx {

// What a run of charges took.
struct ChargeRun {
  int64_t count = 0;  // charges
  int64_t units = 0;  // whole time units they moved the clock on
};

// Takes as many charges of `units` each as keep the whole units they move the clock on within
// `room`, at most `most` of them, starting from the carried fraction `debt`, and leaves `debt`
// as the last of them leaves it. Each charge adds `units` to the fraction and moves the clock
// on by the fraction's whole part, in double precision as the console charges one operation.
ChargeRun FitCharges(double units, double& debt, int64_t room, int64_t most);

}  // namespace kx
