#include "demo/demo.h"

namespace kx {

void WindowIntroduction(Demo&) {}

void OpeningAndClearingWindows(Demo&) {}

void TextBoxDemonstration(Demo&) {}

void OverlappingWindows(Demo&) {}

}  // namespace kx
