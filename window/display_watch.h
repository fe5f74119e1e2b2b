// Keeps the X library from ending the program on its own. Left to itself it does so, with
// exit code 1 and a line of its own, when the display goes away under a running program
// (its X server ends, or the connection breaks) and when an X request fails. With the watch
// in place a lost display is noted instead, every further call on the dead connection does
// nothing, and the host ends the run its own way, with the trace and the final dump whole.
#pragma once

#include <SDL.h>

#include <memory>

namespace kx {

class DisplayWatch {
 public:
  // Before SDL_Init: SDL keeps the X error handler it finds, and puts it back before it
  // closes its connections to the display.
  DisplayWatch();
  // After SDL_Quit, which closes those connections.
  ~DisplayWatch();
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;

  // Watches the display `window` is on; on displays other than X11 no loss is ever seen.
  void Watch(SDL_Window* window);
  bool lost() const { return lost_; }

 private:
  struct Handlers;  // the X library's handlers as they were

  bool lost_ = false;
  std::unique_ptr<Handlers> previous_;
};

}  // namespace kx
