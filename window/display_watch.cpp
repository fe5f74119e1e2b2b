#include "window/display_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cerrno>
#include <cstdio>

namespace kx {

namespace {

// The library's own handler prints a line of its own before the program can say anything.
int QuietIoError(Display*) {
  return 0;
}

void NoteLost(Display*, void* lost) {
  *static_cast<bool*>(lost) = true;
}

// SDL wakes its own wait for events with a message to the window, sent over a second
// connection; the server may take it after the window is gone, at the end of the run, and
// answer with an error. Any other failed request is told, and the run goes on: nothing the
// window does is worth ending the demonstration for.
int TellError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  // The view serves any program, so the line names whichever one runs it.
  std::fprintf(stderr, "%s: the display refused a request (%s, request %d)\n",
               program_invocation_short_name, text, error->request_code);
  return 0;
}

}  // namespace

struct DisplayWatch::Handlers {
  XIOErrorHandler io_error = nullptr;
  XErrorHandler error = nullptr;
};

DisplayWatch::DisplayWatch() : previous_(std::make_unique<Handlers>()) {
  previous_->io_error = XSetIOErrorHandler(QuietIoError);
  previous_->error = XSetErrorHandler(TellError);
}

void DisplayWatch::Watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorExitHandler(info.info.x11.display, NoteLost, &lost_);
}

DisplayWatch::~DisplayWatch() {
  XSetIOErrorHandler(previous_->io_error);
  XSetErrorHandler(previous_->error);
}

}  // namespace kx
