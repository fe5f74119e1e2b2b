/*
 * Loads the named modules in order, stopping at the first failure.
 */
#include "modules/loader.h"
#include "runner/modules.h"

namespace kx {

void RequireModules(const std::vector<std::string>& names) {
  for (const std::string& name : names) LoadModule(name);
}

}  // namespace kx
