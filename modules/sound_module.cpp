// The sound module: the sound server's stream, or SDL's audio.
#include "kelvorantix/version.h"
#include "modules/tables.h"
#include "sound/audio_device.h"

extern "C" const void* kx_sound_module() {
  static constexpr kx::SoundModule kTable{
      KX_VERSION_STRING, &kx::OpenAudioDevice,  &kx::CloseAudioDevice, &kx::PauseAudioDevice,
      &kx::QueueAudio,   &kx::ClearQueuedAudio, &kx::QueuedAudioBytes, &kx::DeviceSeconds};
  return &kTable;
}
