/*
 * Runs the demonstration on a new console, ignoring the command-line arguments.
 */
#include "frontends/cli.h"

#include "demo/demo.h"

namespace kx {

int Main(int, char**) {
  Console con;
  return RunDemonstration(con);
}

}  // namespace kx
