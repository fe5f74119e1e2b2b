#include "demo/demo.h"

namespace kx {

void TitleScreen(Demo&) {}

void WelcomeScreen(Demo&) {}

void BigLetterAlphabet(Demo&) {}

void BigLetterStyles(Demo&) {}

}  // namespace kx
