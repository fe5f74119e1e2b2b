// The few calls the speaker makes of SDL's audio, kept apart from what it does with them, so
// that a program can bring SDL in only when a speaker first opens (a module of its own).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kx {

// Starts SDL's audio and opens the default device for mono float samples, `period` samples a
// take, playing. Returns the device, or 0 with the reason when there is none.
uint32_t OpenAudioDevice(int rate, int period, std::string* error);
// Closes the device and lets SDL's audio go, unless a host shut all of SDL down first.
void CloseAudioDevice(uint32_t device);
void PauseAudioDevice(uint32_t device, bool paused);
bool QueueAudio(uint32_t device, const float* samples, std::size_t count);
void ClearQueuedAudio(uint32_t device);
std::size_t QueuedAudioBytes(uint32_t device);

}  // namespace kx
