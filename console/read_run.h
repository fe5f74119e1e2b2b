// Busy-wait reads (clock readings, key polls): the run of reads the program is in, that find
// the same one after another with nothing done between. A long enough run is a wait for the
// reading to change, which the console may charge at once.
#pragma once

#include <cstdint>

namespace kx {

class ReadRun {
 public:
  enum class Read { kNone, kClock, kPoll };

  // Whether a read of this kind now goes on with the run: the machine's event count is the
  // one the run's last read left.
  bool Continues(Read read, uint64_t events) const { return read == read_ && events == events_; }
  // Notes a read that found value, with the event count it leaves. Returns whether the run
  // is long enough to be taken for a wait.
  bool Note(Read read, int64_t value, bool continues, uint64_t events);

 private:
  // Reads that find the same, one after another with nothing between, before the console
  // takes them for a wait: a wait loop may read in two places (Delay past midnight), and only
  // the third equal read shows that both places read again.
  static constexpr int64_t kReadsBeforeSkip = 3;

  Read read_ = Read::kNone;
  int64_t value_ = 0;
  int64_t length_ = 0;
  uint64_t events_ = 0;
};

inline bool ReadRun::Note(Read read, int64_t value, bool continues, uint64_t events) {
  if (continues && value == value_) {
    ++length_;
  } else {
    read_ = read;
    value_ = value;
    length_ = 1;
  }
  events_ = events;
  return read != Read::kNone && length_ >= kReadsBeforeSkip;
}

}  // namespace kx
