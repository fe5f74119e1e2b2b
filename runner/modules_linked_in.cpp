// A program that links the library's parts whole has every module's code in it already. The
// programs replace this with modules/required.cpp, which loads them.
#include "runner/modules.h"

namespace kx {

void RequireModules(const std::vector<std::string>&) {}

}  // namespace kx
