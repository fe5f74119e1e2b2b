#include "demo/demo.h"

namespace kx {

void ScrollingMessages(Demo&) {}

void RoutineList(Demo&) {}

void Credits(Demo&) {}

void Dedication(Demo&) {}

void WidgetAndEndMessage(Demo&) {}

}  // namespace kx
