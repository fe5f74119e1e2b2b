// The command line of kelvorantix-demo.
#pragma once

namespace kx {

int Main(int argc, char** argv);

}  // namespace kx
