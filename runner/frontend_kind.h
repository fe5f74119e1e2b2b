// The front ends a run can be shown in, as a command line names them.
#pragma once

namespace kx {

enum class FrontendKind { kAuto, kHeadless, kWindow, kTerminal };

}  // namespace kx
