// The window front end: the machine's screen in a desktop window at the monitor's 4:3 shape,
// the host keyboard as the PC keyboard, the speaker through the sound card, all at the pace
// of the wall clock.
#pragma once

#include <memory>
#include <string>

#include "app/session.h"

namespace kx {

// True when a desktop display can be opened (a real video driver, at least one display).
bool WindowAvailable();

// Opens the window (and the sound device unless muted). Returns nullptr with a one-line
// reason when no window can be opened. The run ends with the host: destroying it closes
// the window.
std::unique_ptr<Session> OpenWindowHost(const RunOptions& options, std::string* error);


}  // namespace kx
