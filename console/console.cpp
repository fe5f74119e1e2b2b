// The console's own work: building the machine, the clock and its frames, the host's
// notices, the keyboard's services, the clock readings, the speaker and the random source.
// The text screen's services are in text_services.cpp, the pixel screen's in
// graphics_services.cpp, drawing.cpp and flood_fill.cpp, the video BIOS in video_bios.cpp.
#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kx {

int64_t Host::IdleQuietUntil(const Console& con) {
  return con.now();
}

Console::Console(const ConsoleOptions& options)
    : font8_(options.font8),
      font14_(options.font14),
      keyboard_(options.idle_limit_seconds),
      control_codes_(options.control_codes),
      clock_(options.speed, options.start_clock) {
  if ((font8_ != nullptr && !font8_->Complete(8)) ||
      (font14_ != nullptr && !font14_->Complete(14))) {
    throw std::invalid_argument("the console needs a font of 8 rows and one of 14 rows");
  }
  SeedRandom(0);
  SetUpScreen(0, 80, 25);
}

// ---------------------------------------------------------------- keyboard

void Console::PressKey(PcKey key) {
  ++events_;
  keyboard_.Press(key);
}

std::string Console::PollKey() {
  const double t = seconds();
  const bool continues = ContinuesReads(Read::kPoll);
  Charge(Cost::kPoll);
  if (keyboard_.waiting() == 0) NotifyIdle(true);
  std::string key;
  if (const std::optional<PcKey> k = keyboard_.Take()) {
    key = k->ascii != 0 ? std::string(1, static_cast<char>(k->ascii))
                        : std::string{'\0', static_cast<char>(k->scan)};
  }
  const bool traced = Traced("PollKey");
  if (traced) tracer_->Record(t, "PollKey", {}, key);
  if (!key.empty()) {
    NoteRead(Read::kNone, 0, false);
  } else if (NoteRead(Read::kPoll, 0, continues) && !traced) {
    SkipReads(Cost::kPoll, PollQuietUntil());
  }
  return key;
}

// A poll finds a key only through a frame, the host, or the console's own queued keys.
int64_t Console::PollQuietUntil() {
  if (host_ == nullptr || in_host_ || keyboard_.queued()) return now();
  return host_->IdleQuietUntil(*this);
}

void Console::NotifyIdle(bool polling) {
  if (in_host_) return;
  if (DeliverQueuedKey()) return;
  if (host_ == nullptr) {
    keyboard_.CheckIdleLimit(now());
    return;
  }
  in_host_ = true;
  try {
    host_->OnIdlePoll(*this, polling);
  } catch (...) {
    in_host_ = false;
    throw;
  }
  in_host_ = false;
}

void Console::QueueKeys(const std::vector<ScriptKey>& keys) {
  ++events_;
  keyboard_.Queue(keys);
}

bool Console::DeliverQueuedKey() {
  const std::optional<PcKey> key = keyboard_.DueKey(now());
  if (!key) return false;
  PressKey(*key);
  return true;
}

void Console::WaitSeconds(int32_t n) {
  if (Traced("WaitSeconds")) Trace("WaitSeconds", {int64_t{n}});
  Charge(Cost::kStatement);
  if (n < 0) return;
  const int64_t presses = keyboard_.presses();
  const bool limited = n > 0;
  const int64_t ticks = int64_t{18} * n + (int64_t{n} + 2) / 5;
  const int64_t end = now() + ticks * kUnitsPerTick;
  if (limited) timed_wait_ = TimedWait{.until = end, .key_ends = true, .presses = presses};
  try {
    while (keyboard_.presses() == presses && (!limited || now() < end)) {
      AdvanceTo(limited ? std::min(end, clock_.next_frame()) : clock_.next_frame());
      if (!limited && keyboard_.presses() == presses) NotifyIdle(false);
    }
  } catch (...) {
    timed_wait_.reset();
    throw;
  }
  timed_wait_.reset();
}

int64_t Console::TimedWaitEnd() const {
  if (!timed_wait_ || (timed_wait_->key_ends && keyboard_.presses() != timed_wait_->presses)) {
    return now();
  }
  return std::max(now(), timed_wait_->until);
}

void Console::BeginClockWait(double above, int days) {
  timed_wait_ = TimedWait{.until = clock_.FirstTickAbove(above, days)};
}

void Console::WaitForAnyKeyPress() {
  ++events_;
  const int64_t presses = keyboard_.presses();
  while (keyboard_.presses() == presses) {
    AdvanceTo(clock_.next_frame());
    if (keyboard_.presses() == presses) NotifyIdle(true);
  }
}

// ---------------------------------------------------------------- clock

float Console::ClockSeconds() {
  const double t = seconds();
  const bool continues = ContinuesReads(Read::kClock);
  Charge(Cost::kClock);
  const int64_t hundredths = DayHundredths();
  const float result = ClockReading(hundredths);
  const bool traced = Traced("ClockSeconds");
  if (traced) tracer_->Record(t, "ClockSeconds", {}, result);
  if (NoteRead(Read::kClock, hundredths, continues) && !traced) {
    SkipReads(Cost::kClock, (now() / kUnitsPerTick + 1) * kUnitsPerTick);  // the next tick
  }
  return result;
}

// ---------------------------------------------------------------- busy-wait reads

// A program that reads again and again with nothing between, finding the same each time, is
// waiting for the reading to change: until the next moment it could, every read would find
// the same and the program would read again. So the console charges that whole run of reads
// at once, each as it would have been charged alone, and the first read that could find
// something new is made as ever. A traced read is made on its own, to be traced. The reads
// skipped end before the next frame, which the host hears of as ever.
void Console::SkipReads(Cost cost, int64_t quiet_until) {
  if (in_host_) return;
  clock_.SkipEvenCharges(clock_.Units(cost, 1), std::min(quiet_until, clock_.next_frame()));
}

// ---------------------------------------------------------------- speaker

void Console::PlayTone(int32_t frequency, float duration) {
  if (Traced("PlayTone")) Trace("PlayTone", {int64_t{frequency}, duration});
  if (!(duration >= 0.0f) || duration >= 65536.0f) {
    IllegalFunctionCall(Refusal("PlayTone", "duration", duration, "0 to below 65536 ticks"));
  }
  if (frequency != 0 && (frequency < 37 || frequency > 32767)) {
    IllegalFunctionCall(Refusal("PlayTone", "frequency", frequency, "0, or 37 to 32767"));
  }
  Charge(Cost::kTone);
  if (duration == 0.0f) {
    tones_.Silence(now());
    return;
  }
  // The speaker holds the sounding tone and one more; the program waits for room.
  while (tones_.Queued(now()) >= 2) AdvanceTo(tones_.FirstQueuedEnd(now()));
  tones_.Queue(frequency, static_cast<int64_t>(std::llround(double{duration} * kUnitsPerTick)),
               now());
}

// ---------------------------------------------------------------- random source

void Console::SeedRandom(double seed) {
  if (Traced("SeedRandom")) Trace("SeedRandom", {seed});
  random_.Seed(seed);
  Charge(Cost::kRandom);
}

float Console::RandomUnit() {
  const double t = seconds();
  Charge(Cost::kRandom);
  const float value = random_.NextUnit();
  if (Traced("RandomUnit")) tracer_->Record(t, "RandomUnit", {}, value);
  return value;
}

// ---------------------------------------------------------------- time

void Console::Charge(Cost cost, int64_t count) {
  ++events_;
  if (count <= 0) return;
  if (clock_.speed().free_screen && IsScreenWork(cost)) return;
  if (!clock_.Owe(clock_.Units(cost, count))) return;
  const int64_t when = now() + clock_.TakeWholeUnits();
  // Nearly every charge ends inside the frame it began in.
  if (when < clock_.next_frame()) {
    clock_.MoveTo(when);
    return;
  }
  AdvanceTo(when);
}

void Console::AdvanceTo(int64_t when) {
  while (clock_.next_frame() <= when) {
    clock_.EnterNextFrame();
    if (host_ != nullptr && !in_host_) {
      in_host_ = true;
      try {
        host_->OnFrame(*this);
      } catch (...) {
        in_host_ = false;
        throw;
      }
      in_host_ = false;
    }
  }
  clock_.MoveTo(std::max(now(), when));
}

void Console::Trace(std::string_view op, std::vector<TraceValue> args, TraceValue result) {
  if (tracer_ != nullptr) tracer_->Record(seconds(), op, args, result);
}

}  // namespace kx
