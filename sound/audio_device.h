// The few calls the speaker makes of a sound device, kept apart from what it does with them,
// so that a program can bring the sound libraries in only when a speaker first opens (a
// module of its own). The device is the user's sound server, spoken to directly, unless
// SDL_AUDIODRIVER names another driver first or there is none; else SDL's audio.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kx {

// Opens the default device for mono float samples, `period` samples a take, playing. Returns
// the device, or 0 with the reason when there is none (SDL's, once the server was not to be
// had).
uint32_t OpenAudioDevice(int rate, int period, std::string* error);
// Closes the device; SDL's lets SDL's audio go, unless a host shut all of SDL down first.
void CloseAudioDevice(uint32_t device);
void PauseAudioDevice(uint32_t device, bool paused);
bool QueueAudio(uint32_t device, const float* samples, std::size_t count);
void ClearQueuedAudio(uint32_t device);
std::size_t QueuedAudioBytes(uint32_t device);
// What to add to the seconds QueuedAudioBytes counts for when a sample queued now is heard,
// as near as the device can tell: what it holds past its queue, less what it has taken of the
// queue unsaid. The sound server's from its sink's latency and its own requests; SDL's,
// which does not tell, from its period.
double DeviceSeconds(uint32_t device);

}  // namespace kx
