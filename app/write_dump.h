// Writing a screen dump and how its picture looks, as the session asks for it; kept apart
// from the dump's contents so the session needs no JSON or PNG library to be built.
#pragma once

#include <memory>
#include <string>

#include "console/console.h"

namespace kx {

// The shape of a dump's picture: the monitor's 4:3 (as the window's screenshots, each pixel
// the nearest picture pixel) or the card's own pixels (640 x 350, 640 x 200 in mode 8).
enum class DumpAspect { kDisplay, kNative };
// Blinking text in a dump's picture: as at the moment of the dump, or always shown or hidden.
enum class DumpBlink { kLive, kOn, kOff };

struct DumpLook {
  DumpAspect aspect = DumpAspect::kDisplay;
  DumpBlink blink = DumpBlink::kLive;
};

// Writes a run's dumps one after another, keeping the memory a picture takes from one dump
// to the next, so that a dump at every key does not ask the system for it afresh.
class DumpWriter {
 public:
  DumpWriter();
  ~DumpWriter();
  DumpWriter(const DumpWriter&) = delete;
  DumpWriter& operator=(const DumpWriter&) = delete;

  // Writes DIR/NAME.json and DIR/NAME.png, the state naming the scene playing. Returns false
  // with a reason on failure.
  bool Write(const Console& con, const std::string& dir, const std::string& name, int index,
             const std::string& key, int scene, const DumpLook& look, std::string* error);

 private:
  struct Memory;
  std::unique_ptr<Memory> memory_;
};

// One dump, written as DumpWriter::Write does.
bool WriteDump(const Console& con, const std::string& dir, const std::string& name, int index,
               const std::string& key, int scene, const DumpLook& look, std::string* error);

}  // namespace kx
