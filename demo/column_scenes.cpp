#include "demo/demo.h"

namespace kx {

void ColumnSlides(Demo&) {}

void ScrollingTextWindows(Demo&) {}

}  // namespace kx
