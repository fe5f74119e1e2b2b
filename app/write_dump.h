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

// Writes a run's dumps. Each is taken at its moment, its picture drawn and its state read
// then; its files are encoded and written on threads of their own while the run goes
// on, each file whole under its name or absent. The memory a
// dump takes is kept for the next, so that a dump at every key does not ask the system for
// it afresh.
class DumpWriter {
 public:
  DumpWriter();
  ~DumpWriter();  // waits until the dumps taken are written
  DumpWriter(const DumpWriter&) = delete;
  DumpWriter& operator=(const DumpWriter&) = delete;

  // Takes the dump DIR/NAME.json and DIR/NAME.png now, the state naming the scene playing.
  // Returns false with the reason when an earlier dump could not be written: the dumps
  // taken from then on are not written.
  bool Write(const Console& con, const std::string& dir, const std::string& name, int index,
             const std::string& key, int scene, const DumpLook& look, std::string* error);
  // True while every dump taken so far is written or on its way, without waiting; false once
  // one could not be, with the reason of the first of them, told when the writers have
  // stopped.
  bool Check(std::string* error);
  // Waits until every dump taken is written; false with the reason of the first that could
  // not be.
  bool Finish(std::string* error);

 private:
  struct Memory;
  std::unique_ptr<Memory> memory_;
};

// One dump, written as DumpWriter::Write does.
bool WriteDump(const Console& con, const std::string& dir, const std::string& name, int index,
               const std::string& key, int scene, const DumpLook& look, std::string* error);

}  // namespace kx
