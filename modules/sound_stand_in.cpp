// The programs' sound device: the sound module's, loaded when a speaker first opens; a speaker
// never opened calls none of the others.
#include "modules/loader.h"
#include "modules/tables.h"
#include "sound/audio_device.h"

namespace kx {

namespace {

const SoundModule& Sound() {
  return ModuleTable<SoundModule>("sound");
}

}  // namespace

uint32_t OpenAudioDevice(int rate, int period, std::string* error) {
  return Sound().open(rate, period, error);
}

void CloseAudioDevice(uint32_t device) {
  Sound().close(device);
}

void PauseAudioDevice(uint32_t device, bool paused) {
  Sound().pause(device, paused);
}

bool QueueAudio(uint32_t device, const float* samples, std::size_t count) {
  return Sound().queue(device, samples, count);
}

void ClearQueuedAudio(uint32_t device) {
  Sound().clear(device);
}

std::size_t QueuedAudioBytes(uint32_t device) {
  return Sound().queued_bytes(device);
}

double DeviceSeconds(uint32_t device) {
  return Sound().device_seconds(device);
}

}  // namespace kx
