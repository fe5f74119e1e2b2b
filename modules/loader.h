// The programs' modules: each a shared object in the programs' own folder (NAME.so), loaded
// when a run first needs what it holds and kept for the rest of the process.
#pragma once

#include <string>

namespace kx {

// The module's table (see modules/tables.h), loaded once. A module that cannot be loaded, or
// is of another version, ends the run: StopRun kUsage "cannot load the NAME module: why".
const void* LoadModule(const std::string& name);

template <class Table>
const Table& ModuleTable(const std::string& name) {
  return *static_cast<const Table*>(LoadModule(name));
}

// The folder the modules are looked for in: kelvorantix-modules beside the program where
// there is one (the build tree), otherwise the installed folder relative to it.
std::string ModuleFolder();

}  // namespace kx
