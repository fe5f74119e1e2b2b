// The PC speaker on the host's default sound device: the user's sound server itself where
// there is one, else SDL's audio alone, no video, so any host can have it. Each frame's sound
// is queued as the frame is shown, a little ahead of the device, so what is heard keeps step
// with what is seen.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../console/console.h"
#include "sound_output.h"
#include "speaker.h"

namespace kx {

class SpeakerOutput : public SoundOutput {
 public:
  static constexpr int kSampleRate = 48000;
  // The device's period: SDL's takes this many samples at a time from the queue, and the
  // sound server wakes a few times a period; the server itself, fed directly, fetches as many
  // at a time. Either keeps the program and the server to a few percent of a core; a shorter
  // one costs the server as much again per halving.
  static constexpr int kDeviceSamples = 2048;
  // Sound queued ahead when the device starts: a period and more, so that each take finds a
  // whole period in hand even when a frame comes late. The views hold the picture back as
  // long (HeardIn).
  static constexpr double kLead = 0.09;    // seconds
  static constexpr double kMaxLead = 0.3;  // more than this queued: start afresh

  SpeakerOutput();
  ~SpeakerOutput() override;
  SpeakerOutput(const SpeakerOutput&) = delete;
  SpeakerOutput& operator=(const SpeakerOutput&) = delete;

  // Opens the default sound device and starts it. False when there is none; error() then
  // says why. The sound libraries may tell their own troubles on standard error meanwhile;
  // the views keep them quiet unless asked to be verbose (QuietStderr).
  [[nodiscard]] bool Open();
  bool is_open() const { return device_ != 0; }
  const std::string& error() const { return error_; }
  // The one line a host shows when it has to run silent.
  std::string SilentNotice() const;

  // Queues the machine's sound up to its present moment. Without a device, or while
  // paused, the sound is skipped instead.
  void Play(const Console& con) override;
  // Passes over the sound up to the machine's present moment unheard (unseen scenes).
  void Skip(const Console& con) override;
  // Stops the sound at once and drops what is queued (a frozen machine); Resume starts
  // the device again, the next Play filling a fresh lead.
  void Pause() override;
  void Resume() override;
  bool paused() const override { return paused_; }

  // Seconds of sound waiting in the device's queue.
  double QueuedSeconds() const;
  // How long from now until the sound of emulated moment `moment` is heard: what waits in the
  // device's queue, what the device holds past it, and the moments between the queue's end
  // (position) and that one. The picture of that moment shown that much later is seen as it
  // is heard. Zero without a device, while paused, or for a moment already heard.
  std::chrono::microseconds HeardIn(int64_t moment) const;
  // Samples handed to the device since it was opened, lead padding included.
  int64_t samples_queued() const { return samples_queued_; }
  // The emulated moment up to which sound has been played or skipped.
  int64_t position() const { return synth_.position(); }
  // The open device's handle (SDL's id, or one of the sound server's own), 0 when none.
  uint32_t device() const { return device_; }

  // Closes the device; a host that shuts SDL down itself calls this first.
  void Close();

 private:
  bool NeedsLead(bool dry, int64_t now);
  void Queue();

  // Run dry twice within this much emulated time: out of step (see NeedsLead).
  static constexpr int64_t kDryAgain = 4 * kUnitsPerSecond * kDeviceSamples / kSampleRate;

  uint32_t device_ = 0;
  bool subsystem_ = false;  // whether we hold a reference on SDL's audio
  bool paused_ = false;
  bool starting_ = true;           // nothing in hand since the device started or resumed
  std::optional<int64_t> dry_at_;  // the moment the queue was last found run dry
  std::string error_;
  SpeakerSynth synth_;
  std::vector<float> samples_;
  int64_t samples_queued_ = 0;
};

}  // namespace kx
