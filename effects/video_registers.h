// The register record the routines hand to the video BIOS. It is one variable of the program,
// kept from call to call on each machine, so what a routine leaves in a register is what the
// next routine finds there (the rows a move brings in take the BH an earlier call left).
#pragma once

#include "../console/console.h"

namespace kx {

Regs& VideoRegisters(Console& con);

}  // namespace kx
