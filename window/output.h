// Where the window's pictures go. With a graphics card SDL's renderer scales them and waits
// for the vertical sync; without one (a software OpenGL, a virtual X server) the scaling and
// the upload of just the changed rows are done here, into the window's own pixels, which
// costs a fraction of what a software OpenGL spends on each frame.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "../display/render.h"

namespace kx {

// The largest 4:3 frame inside a window, at a whole multiple of 640 x 480 when that loses
// little of the window, centred with black bars around it.
SDL_Rect Letterbox(int window_width, int window_height);

class WindowOutput {
 public:
  virtual ~WindowOutput() = default;

  // Takes the areas of the picture that changed for the next Present; a picture of another
  // size than the last is taken whole.
  virtual void Update(const Picture& picture, const std::vector<PixelArea>& areas) = 0;
  // Shows what Update took since the last Present.
  virtual void Present() = 0;
  // Draws the whole window afresh: after it was uncovered, resized or made fullscreen.
  virtual void Repaint() = 0;
  // Whether Present waits for the display's vertical sync, so that two presents within one
  // refresh stall the second.
  virtual bool SyncsToDisplay() const = 0;
  // "renderer" or "surface", for the diagnostics.
  virtual const char* kind() const = 0;
};

// Chooses the output for the window. The window surface is used when no graphics card
// accelerates SDL's renderer, unless the user named a renderer in SDL_RENDER_DRIVER.
// Returns nullptr with the reason when neither can be had.
std::unique_ptr<WindowOutput> OpenWindowOutput(SDL_Window* window, std::string* error);

}  // namespace kx
