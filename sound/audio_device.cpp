#include "sound/audio_device.h"

#include <SDL.h>

namespace kx {

namespace {

std::string SdlError(const char* fallback) {
  const char* error = SDL_GetError();
  return error != nullptr && *error != '\0' ? error : fallback;
}

}  // namespace

uint32_t OpenAudioDevice(int rate, int period, std::string* error) {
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
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    *error = SdlError("the device did not open");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  SDL_PauseAudioDevice(device, 0);
  return device;
}

void CloseAudioDevice(uint32_t device) {
  // A host that shut all of SDL down first has closed the device with it.
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) return;
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void PauseAudioDevice(uint32_t device, bool paused) {
  SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

bool QueueAudio(uint32_t device, const float* samples, std::size_t count) {
  return SDL_QueueAudio(device, samples, static_cast<Uint32>(count * sizeof(float))) == 0;
}

void ClearQueuedAudio(uint32_t device) {
  SDL_ClearQueuedAudio(device);
}

std::size_t QueuedAudioBytes(uint32_t device) {
  return SDL_GetQueuedAudioSize(device);
}

}  // namespace kx
