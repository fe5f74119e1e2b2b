// The modules a run is sure to need, loaded before it starts: one that cannot be loaded ends
// the program at once with its one line and kUsage, before any file is made. The programs load
// them (modules/); a program with their code linked in, as most test programs are, has nothing
// to load.
#pragma once

#include <string>
#include <vector>

#include "record/recording.h"

namespace kx {

// Throws StopRun kUsage "cannot load the NAME module: why".
void RequireModules(const std::vector<std::string>& names);

// Those of a run with these recordings, and PNG pictures written when pictures is true.
std::vector<std::string> ModulesFor(const RecordOptions& record, bool pictures);

}  // namespace kx
