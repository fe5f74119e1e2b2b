// What a program that runs the demonstration hears of its scenes.
#pragma once

#include "../console/console.h"

namespace kx {

class SceneWatcher {
 public:
  virtual ~SceneWatcher() = default;
  // The demonstration begins a scene (1 to 19), or leaves the scenes (0), before the scene's
  // first operation on the machine.
  virtual void OnScene(Console& con, int scene) = 0;
};

}  // namespace kx
