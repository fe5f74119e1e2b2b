#include "sound/speaker_output.h"

#include <algorithm>
#include <cmath>

#include "console/time_units.h"
#include "sound/audio_device.h"

namespace kx {

SpeakerOutput::SpeakerOutput() : synth_(kSampleRate) {}

SpeakerOutput::~SpeakerOutput() {
  Close();
}

bool SpeakerOutput::Open() {
  Close();
  error_.clear();
  device_ = OpenAudioDevice(kSampleRate, kDeviceSamples, &error_);
  if (device_ == 0) return false;
  subsystem_ = true;
  paused_ = false;
  starting_ = true;
  return true;
}

void SpeakerOutput::Close() {
  if (device_ != 0) CloseAudioDevice(device_);
  device_ = 0;
  subsystem_ = false;
}

std::string SpeakerOutput::SilentNotice() const {
  return "no sound device (" + (error_.empty() ? std::string("not opened") : error_) +
         "); running silent";
}

void SpeakerOutput::Play(const Console& con) {
  if (device_ == 0 || paused_) {
    Skip(con);
    return;
  }
  const double queued = QueuedSeconds();
  const bool overfull = queued > kMaxLead;
  if (overfull) ClearQueuedAudio(device_);
  samples_.clear();
  if (NeedsLead(queued == 0, con.now()) || overfull) {
    samples_.assign(static_cast<std::size_t>(kLead * kSampleRate), 0.0f);
  }
  synth_.Render(con.tones(), con.tones_dropped(), con.now(), samples_);
  Queue();
}

// The device takes a whole period at a time, so the queue dips by that much at each take and
// is empty only when the device has run dry. Starting, it needs a lead of silence first. After
// a stall the frames the view catches up on refill the queue at once, and a lead would only
// put the sound further behind the picture; a queue that runs dry again within a few periods
// has fallen out of step (the view let the lost time go), and gets a fresh lead.
bool SpeakerOutput::NeedsLead(bool dry, int64_t now) {
  if (!dry) {
    starting_ = false;
    return false;
  }
  const bool again = dry_at_ && now - *dry_at_ <= kDryAgain;
  if (starting_ || again) {
    starting_ = false;
    dry_at_.reset();
    return true;
  }
  dry_at_ = now;
  return false;
}

void SpeakerOutput::Queue() {
  if (samples_.empty()) return;
  if (QueueAudio(device_, samples_.data(), samples_.size())) {
    samples_queued_ += static_cast<int64_t>(samples_.size());
  }
}

void SpeakerOutput::Skip(const Console& con) {
  synth_.Skip(con.now());
  starting_ = true;
}

void SpeakerOutput::Pause() {
  paused_ = true;
  if (device_ == 0) return;
  PauseAudioDevice(device_, true);
  ClearQueuedAudio(device_);
}

void SpeakerOutput::Resume() {
  paused_ = false;
  starting_ = true;
  if (device_ != 0) PauseAudioDevice(device_, false);
}

double SpeakerOutput::QueuedSeconds() const {
  if (device_ == 0) return 0;
  return QueuedAudioBytes(device_) / (sizeof(float) * double{kSampleRate});
}

// A queue run dry starts again behind a fresh lead. The sound of a moment before the speaker's
// position waits in the queue already, as much before its end.
std::chrono::microseconds SpeakerOutput::HeardIn(int64_t moment) const {
  if (device_ == 0 || paused_) return std::chrono::microseconds{0};
  const double queued = QueuedSeconds();
  const double from_end =
      static_cast<double>(moment - position()) / static_cast<double>(kUnitsPerSecond);
  const double seconds = (queued > 0 ? queued : kLead) + DeviceSeconds(device_) + from_end;
  return std::chrono::microseconds{std::max<int64_t>(std::llround(seconds * 1e6), 0)};
}

}  // namespace kx
