#include "demo/demo.h"

namespace kx {

void TeleTypeDirections(Demo&) {}

void TeleTypeSteps(Demo&) {}

void EgaColoursAndBlinking(Demo&) {}

void MovingAndShotLetters(Demo&) {}

}  // namespace kx
