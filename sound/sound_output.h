// Where a live run's sound goes, as the frame loop drives it: the speaker on the sound card
// (SpeakerOutput), or whatever else a view plays it through (a web page's audio).
#pragma once

#include "../console/console.h"

namespace kx {

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;

  // Plays the machine's sound up to its present moment (a frame shown). Without a device,
  // or while paused, the sound is skipped instead.
  virtual void Play(const Console& con) = 0;
  // Passes over the sound up to the machine's present moment unheard (unseen scenes).
  virtual void Skip(const Console& con) = 0;
  // Stops the sound at once and drops what is queued (a frozen machine); Resume starts it
  // again, the next Play filling a fresh lead.
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual bool paused() const = 0;
};

}  // namespace kx
