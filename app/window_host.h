// The window front end: the machine's screen in a desktop window at the monitor's 4:3 shape,
// the host keyboard as the PC keyboard, the speaker through the sound card, all at the pace
// of the wall clock.
#pragma once

#include <memory>
#include <string>

#include "display/render.h"
#include "app/session.h"

namespace kx {

// True when a desktop display can be opened (a real video driver, at least one display).
bool WindowAvailable();

// Opens the window (and the sound device unless muted). Returns nullptr with a one-line
// reason when no window can be opened. The run ends with the host: destroying it closes
// the window.
std::unique_ptr<Session> OpenWindowHost(const RunOptions& options, std::string* error);

// The name of a scene as window titles show it ("" outside the scenes).
std::string SceneTitle(int scene);

// The picture as the monitor shows it: stretched to a 4:3 frame of width x height pixels,
// each output pixel taking the nearest picture pixel. Screenshots use it.
Picture ShapeForDisplay(const Picture& picture, int width, int height);

}  // namespace kx
