/*
 * Keeps past and pending tones in one log ordered by time, so what is still queued is found by
 * walking back from the newest tone.
 */
#include "console/tone_queue.h"

namespace kx {

int ToneQueue::Queued(int64_t now) const {
  int queued = 0;
  for (auto it = tones_.rbegin(); it != tones_.rend() && it->end > now; ++it) ++queued;
  return queued;
}

int64_t ToneQueue::FirstQueuedEnd(int64_t now) const {
  // With nothing queued the index would equal size(), one past the last tone.
  return tones_[tones_.size() - static_cast<std::size_t>(Queued(now))].end;
}

void ToneQueue::Queue(int32_t frequency, int64_t length, int64_t now) {
  const int64_t start = (!tones_.empty() && tones_.back().end > now) ? tones_.back().end : now;
  tones_.push_back({frequency, start, start + length});
  if (tones_.size() > kLogLimit) {
    tones_.pop_front();
    ++dropped_;
  }
}

void ToneQueue::Silence(int64_t now) {
  while (!tones_.empty() && tones_.back().start >= now) tones_.pop_back();
  // The loop left only tones that began before now, so the cut length stays positive.
  if (!tones_.empty() && tones_.back().end > now) tones_.back().end = now;
}

}  // namespace kx
