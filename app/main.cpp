#include "app/cli.h"
#include "app/machine.h"
#include "runner/modules.h"

int main(int argc, char** argv) {
  int exit_code = 0;
  const auto options = kx::ParseCommandLine(argc, argv, &exit_code);
  if (!options) return exit_code;
  // A module that a run needs and cannot load ends the program before the run, or, for one
  // only a front end's choice asks for, before that front end opens.
  try {
    kx::RequireModules(kx::ModulesFor(options->record, !options->dump_dir.empty()));
    return kx::RunWithHost(*options);
  } catch (const kx::StopRun& stop) {
    kx::Tell()(stop.message);
    return stop.exit_code;
  }
}
