/*
 * Looks up the shared register record by type in the console's memory.
 */
#include "effects/video_registers.h"

namespace kx {

Regs& VideoRegisters(Console& con) {
  return con.memory().Get<Regs>();
}

}  // namespace kx
