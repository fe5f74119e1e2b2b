#include "sound/audio_device.h"

#include <SDL.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "sound/pulse_device.h"

namespace kx {

namespace {

// The devices opened on the sound server directly. Their handles have the top bit set,
// which SDL's device ids (small counts) never have.
constexpr uint32_t kPulseHandle = 0x80000000u;

class PulseDevices {
 public:
  uint32_t Add(std::unique_ptr<PulseDevice> device) {
    const std::lock_guard lock(mutex_);
    const uint32_t handle = kPulseHandle | next_++;
    devices_.emplace(handle, std::move(device));
    return handle;
  }
  // The device behind a handle of ours, or null for SDL's.
  PulseDevice* Find(uint32_t handle) {
    if ((handle & kPulseHandle) == 0) return nullptr;
    const std::lock_guard lock(mutex_);
    const auto found = devices_.find(handle);
    return found == devices_.end() ? nullptr : found->second.get();
  }
  void Remove(uint32_t handle) {
    std::unique_ptr<PulseDevice> device;
    const std::lock_guard lock(mutex_);
    const auto found = devices_.find(handle);
    if (found == devices_.end()) return;
    device = std::move(found->second);
    devices_.erase(found);
  }

 private:
  std::mutex mutex_;
  uint32_t next_ = 1;
  std::map<uint32_t, std::unique_ptr<PulseDevice>> devices_;
};

PulseDevices& Pulse() {
  static PulseDevices devices;
  return devices;
}

// The period each of SDL's devices was given, which SDL does not tell once it is open.
class SdlPeriodList {
 public:
  void Set(uint32_t device, double seconds) {
    const std::lock_guard lock(mutex_);
    seconds_[device] = seconds;
  }
  double Get(uint32_t device) {
    const std::lock_guard lock(mutex_);
    const auto found = seconds_.find(device);
    return found == seconds_.end() ? 0 : found->second;
  }
  void Remove(uint32_t device) {
    const std::lock_guard lock(mutex_);
    seconds_.erase(device);
  }

 private:
  std::mutex mutex_;
  std::map<uint32_t, double> seconds_;
};

SdlPeriodList& SdlPeriods() {
  static SdlPeriodList periods;
  return periods;
}

// The server is asked directly unless SDL has been told to use another driver first.
bool ServerWanted() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (driver == nullptr || *driver == '\0') return true;
  const std::string_view drivers = driver;
  return drivers.substr(0, drivers.find(',')) == "pulseaudio";
}

std::string SdlError(const char* fallback) {
  const char* error = SDL_GetError();
  return error != nullptr && *error != '\0' ? error : fallback;
}

// SDL's own thread hands the server a period whenever the server has room for one, and the
// server's sink holds a quarter period more: on the average a sample SDL has taken is heard
// three quarters of a period later.
constexpr double kSdlPeriodsHeld = 0.75;

uint32_t OpenSdlDevice(int rate, int period, std::string* error) {
  // Hosts keep their own signal handlers (the terminal's put the terminal back).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_ClearError();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SdlError("the sound system did not start");
    return 0;
  }
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = static_cast<Uint16>(period);
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device == 0) {
    *error = SdlError("the device did not open");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  SDL_PauseAudioDevice(device, 0);
  SdlPeriods().Set(device, static_cast<double>(got.samples) / got.freq);
  return device;
}

}  // namespace

uint32_t OpenAudioDevice(int rate, int period, std::string* error) {
  if (ServerWanted()) {
    std::string server_error;
    if (auto device = PulseDevice::Open(rate, period, &server_error)) {
      return Pulse().Add(std::move(device));
    }
  }
  return OpenSdlDevice(rate, period, error);
}

void CloseAudioDevice(uint32_t device) {
  if (Pulse().Find(device) != nullptr) {
    Pulse().Remove(device);
    return;
  }
  SdlPeriods().Remove(device);
  // A host that shut all of SDL down first has closed the device with it.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return;
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void PauseAudioDevice(uint32_t device, bool paused) {
  if (PulseDevice* pulse = Pulse().Find(device)) {
    pulse->Pause(paused);
    return;
  }
  SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

bool QueueAudio(uint32_t device, const float* samples, std::size_t count) {
  if (PulseDevice* pulse = Pulse().Find(device)) return pulse->Queue(samples, count);
  return SDL_QueueAudio(device, samples, static_cast<Uint32>(count * sizeof(float))) == 0;
}

void ClearQueuedAudio(uint32_t device) {
  if (PulseDevice* pulse = Pulse().Find(device)) {
    pulse->Clear();
    return;
  }
  SDL_ClearQueuedAudio(device);
}

std::size_t QueuedAudioBytes(uint32_t device) {
  if (PulseDevice* pulse = Pulse().Find(device)) return pulse->QueuedBytes();
  return SDL_GetQueuedAudioSize(device);
}

double DeviceSeconds(uint32_t device) {
  if (PulseDevice* pulse = Pulse().Find(device)) return pulse->SinkSeconds();
  return kSdlPeriodsHeld * SdlPeriods().Get(device);
}

}  // namespace kx
