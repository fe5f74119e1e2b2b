#include "sound/speaker_output.h"

#include <SDL.h>

namespace kx {

namespace {

std::string SdlError(const char* fallback) {
  const char* error = SDL_GetError();
  return error != nullptr && *error != '\0' ? error : fallback;
}

}  // namespace

SpeakerOutput::SpeakerOutput() : synth_(kSampleRate) {}

SpeakerOutput::~SpeakerOutput() {
  Close();
}

bool SpeakerOutput::Open() {
  Close();
  error_.clear();
  // Hosts keep their own signal handlers (the terminal's put the terminal back).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_ClearError();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SdlError("the sound system did not start");
    return false;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kDeviceSamples;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    error_ = SdlError("the device did not open");
    Close();
    return false;
  }
  paused_ = false;
  starting_ = true;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SpeakerOutput::Close() {
  // A host that shut all of SDL down first has closed the device with it.
  const bool running = SDL_WasInit(SDL_INIT_AUDIO) != 0;
  if (device_ != 0 && running) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystem_ && running) SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
  if (overfull) SDL_ClearQueuedAudio(device_);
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
  if (SDL_QueueAudio(device_, samples_.data(),
                     static_cast<Uint32>(samples_.size() * sizeof(float))) == 0) {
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
  SDL_PauseAudioDevice(device_, 1);
  SDL_ClearQueuedAudio(device_);
}

void SpeakerOutput::Resume() {
  paused_ = false;
  starting_ = true;
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

double SpeakerOutput::QueuedSeconds() const {
  if (device_ == 0) return 0;
  return SDL_GetQueuedAudioSize(device_) / (sizeof(float) * double{kSampleRate});
}

}  // namespace kx
