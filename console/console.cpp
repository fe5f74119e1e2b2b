// The text screen, keyboard, clock, speaker and random source of the emulated PC.
#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "console/charge_run.h"
#include "console/portable.h"

namespace kx {

namespace {

constexpr int kBiosColumns = 0x4A;  // 0040:004A, number of text columns
constexpr int kBiosRows = 0x84;     // 0040:0084, number of text rows minus one
constexpr uint8_t kSetUpAttribute = 0x07;
constexpr int kBellFrequency = 800;
constexpr float kBellTicks = 4.5f;
constexpr double kLongestCharge = 3600.0 * kUnitsPerSecond;
constexpr std::size_t kToneLogLimit = 100'000;
// Reads that find the same, one after another with nothing between, before the console takes
// them for a wait: a wait loop may read in two places (Delay past midnight), and only the third
// equal read shows that both places read again.
constexpr int64_t kReadsBeforeSkip = 3;

// The grids a mode offers, for the refusal of any other.
std::string GridsOf(int mode) {
  if (mode == 0) return "mode 0: 80 x 25, 80 x 43 or 40 x 25";
  if (mode == 8) return "mode 8: 80 x 25";
  return "mode 9: 80 x 25 or 80 x 43";
}

// The refusal of a cell outside the grid names the coordinate that lies outside.
std::string OffGrid(const char* op, int row, int column, int rows, int columns) {
  if (row < 1 || row > rows) return Refusal(op, "row", row, "rows " + Range(1, rows));
  return Refusal(op, "column", column, "columns " + Range(1, columns));
}

[[noreturn]] void RefuseTime() {
  IllegalFunctionCall("time");
}

uint64_t SplitMix(uint64_t& state) {
  state += 0x9E3779B97F4A7C15ull;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

int64_t Host::IdleQuietUntil(const Console& con) {
  return con.now();
}

bool ValidGrid(int mode, int columns, int rows) {
  switch (mode) {
    case 0:
      return (columns == 80 && (rows == 25 || rows == 43)) || (columns == 40 && rows == 25);
    case 8:
      return columns == 80 && rows == 25;
    case 9:
      return columns == 80 && (rows == 25 || rows == 43);
    default:
      return false;
  }
}

Console::Console(const ConsoleOptions& options)
    : pixels_(static_cast<std::size_t>(kPixelWidth * kMaxPixelHeight)),
      font8_(options.font8),
      font14_(options.font14),
      speed_(options.speed) {
  idle_limit_seconds_ = options.idle_limit_seconds;
  control_codes_ = options.control_codes;
  if ((font8_ != nullptr && !font8_->Complete(8)) ||
      (font14_ != nullptr && !font14_->Complete(14))) {
    throw std::invalid_argument("the console needs a font of 8 rows and one of 14 rows");
  }
  for (std::size_t i = 0; i < single_charges_.size(); ++i) {
    single_charges_[i] = AtCost(static_cast<Cost>(i)) * 1.0 / speed_.factor;
  }
  const double day = std::clamp(options.start_clock, 0.0, 86399.99);
  start_hundredths_ = static_cast<int64_t>(std::llround(day * 100.0));
  SeedRandom(0);
  SetUpScreen(0, 80, 25);
}

// ---------------------------------------------------------------- screen set-up

void Console::SetUpScreen(int mode, int columns, int rows) {
  mode_ = mode;
  columns_ = columns;
  rows_ = rows;
  cursor_row_ = 1;
  cursor_column_ = 1;
  for (std::size_t i = 0; i < video_.size(); i += 2) {
    video_[i] = ' ';
    video_[i + 1] = kSetUpAttribute;
  }
  std::fill(pixels_.begin(), pixels_.end(), 0);
  ResetPaletteForMode();
  WriteBiosBytes();
  changes_.AddWhole();
  Charge(Cost::kModeSet);
}

void Console::WriteBiosBytes() {
  bios_[kBiosColumns] = static_cast<uint8_t>(columns_);
  bios_[kBiosRows] = static_cast<uint8_t>(rows_ - 1);
}

void Console::SetScreenMode(int16_t mode) {
  if (Traced("SetScreenMode")) Trace("SetScreenMode", {int{mode}});
  if (mode != 0 && mode != 8 && mode != 9) {
    IllegalFunctionCall(Refusal("SetScreenMode", "mode", mode, "modes 0, 8 and 9"));
  }
  if (mode == mode_) return;
  const int columns = (mode == 0 && columns_ == 40) ? 40 : 80;
  SetUpScreen(mode, columns, 25);
}

void Console::SetTextSize(int16_t columns, int16_t rows) {
  if (Traced("SetTextSize")) Trace("SetTextSize", {int{columns}, int{rows}});
  if (!ValidGrid(mode_, columns, rows)) {
    IllegalFunctionCall("SetTextSize " + std::to_string(columns) + " x " + std::to_string(rows) +
                        " (" + GridsOf(mode_) + ")");
  }
  if (columns == columns_ && rows == rows_) return;
  SetUpScreen(mode_, columns, rows);
}

void Console::SetColors(std::optional<int16_t> fore, std::optional<int16_t> back) {
  if (Traced("SetColors"))
    Trace("SetColors", {fore ? TraceValue(int{*fore}) : TraceValue(),
                        back ? TraceValue(int{*back}) : TraceValue()});
  const bool text = mode_ == 0;
  const int max_fore = text ? 31 : 15;
  const int max_back = text ? 15 : (mode_ == 9 ? 63 : 15);
  if (fore && (*fore < 0 || *fore > max_fore)) {
    IllegalFunctionCall(Refusal("SetColors", "foreground", *fore, Range(0, max_fore)));
  }
  if (back && (*back < 0 || *back > max_back)) {
    IllegalFunctionCall(Refusal("SetColors", "background", *back, Range(0, max_back)));
  }
  if (fore) fore_ = *fore;
  if (back) {
    back_ = *back;
    if (!text && palette_[0] != back_) {
      // In the graphics modes the background is the display colour of attribute 0.
      palette_[0] = static_cast<uint8_t>(back_);
      changes_.AddWhole();
    }
  }
  Charge(Cost::kStatement);
}

uint8_t Console::Attribute() const {
  return static_cast<uint8_t>((fore_ >= 16 ? 128 : 0) + (back_ % 8) * 16 + fore_ % 16);
}

void Console::ClearScreen() {
  if (Traced("ClearScreen")) Trace("ClearScreen", {});
  ClearCells();
  cursor_row_ = 1;
  cursor_column_ = 1;
  Charge(Cost::kStatement);
}

void Console::ClearCells() {
  if (mode_ != 0) {
    GfxClear();
    return;
  }
  const uint8_t attribute = Attribute();
  for (int row = 1; row <= rows_; ++row) {
    for (int column = 1; column <= columns_; ++column) StoreCell(row, column, ' ', attribute);
  }
  Charge(Cost::kCellCleared, int64_t{rows_} * columns_);
}

// ---------------------------------------------------------------- writing text

void Console::LocateCursor(int16_t row, int16_t column) {
  if (Traced("LocateCursor")) Trace("LocateCursor", {int{row}, int{column}});
  if (row < 1 || row > rows_ || column < 1 || column > columns_) {
    IllegalFunctionCall(OffGrid("LocateCursor", row, column, rows_, columns_));
  }
  cursor_row_ = row;
  cursor_column_ = column;
  Charge(Cost::kStatement);
}

void Console::PutText(const std::string& text) {
  if (Traced("PutText")) Trace("PutText", {text});
  const int room = cursor_column_ > columns_ ? 0 : columns_ - cursor_column_ + 1;
  if (static_cast<int>(text.size()) > room && cursor_column_ != 1) LineBreak();
  for (const char ch : text) PutCharacter(static_cast<uint8_t>(ch));
  Charge(Cost::kStatement);
}

void Console::PutLine(const std::string& text) {
  if (Traced("PutLine")) Trace("PutLine", {text});
  const int room = cursor_column_ > columns_ ? 0 : columns_ - cursor_column_ + 1;
  if (static_cast<int>(text.size()) > room && cursor_column_ != 1) LineBreak();
  for (const char ch : text) PutCharacter(static_cast<uint8_t>(ch));
  LineBreak();
  Charge(Cost::kStatement);
}

void Console::PutCharacter(uint8_t ch) {
  if (!control_codes_) {
    WriteChar(ch);
    return;
  }
  switch (ch) {
    case 7:
      QueueTone(kBellFrequency, static_cast<int64_t>(kBellTicks * kUnitsPerTick));
      return;
    case 9:
      Tab();
      return;
    case 10:
    case 13:
      LineBreak();
      return;
    case 11:
      cursor_row_ = 1;
      cursor_column_ = 1;
      return;
    case 12:
      ClearCells();
      cursor_row_ = 1;
      cursor_column_ = 1;
      return;
    case 28:
      cursor_column_ = std::min(cursor_column_ + 1, columns_);
      return;
    case 29:
      cursor_column_ = std::max(std::min(cursor_column_, columns_) - 1, 1);
      return;
    case 30:
      cursor_row_ = std::max(cursor_row_ - 1, 1);
      return;
    case 31:
      cursor_row_ = std::min(cursor_row_ + 1, rows_);
      return;
    default:
      WriteChar(ch);
  }
}

void Console::WriteChar(uint8_t ch) {
  if (cursor_column_ > columns_) LineBreak();
  StoreCell(cursor_row_, cursor_column_, ch, Attribute());
  ++cursor_column_;
  Charge(mode_ == 0 ? Cost::kCharacter : Cost::kGlyph);
}

void Console::Tab() {
  do {
    WriteChar(' ');
  } while ((cursor_column_ - 1) % 8 != 0 && cursor_column_ <= columns_);
}

void Console::LineBreak() {
  cursor_column_ = 1;
  if (cursor_row_ >= rows_ - 1) {
    cursor_row_ = rows_ - 1;
    ScrollArea();
  } else {
    ++cursor_row_;
  }
}

void Console::ScrollArea() {
  const int last = rows_ - 1;  // the bottom row is outside the scrolling area
  if (mode_ != 0) {
    GfxScroll(1, 1, last, columns_, 1, true, 0);
    return;
  }
  const std::size_t row_bytes = static_cast<std::size_t>(columns_) * 2;
  std::copy(
      video_.begin() + static_cast<std::ptrdiff_t>(row_bytes),
      video_.begin() + static_cast<std::ptrdiff_t>(row_bytes * static_cast<std::size_t>(last)),
      video_.begin());
  const uint8_t attribute = Attribute();
  for (int column = 1; column <= columns_; ++column) StoreCell(last, column, ' ', attribute);
  MarkTextRows(1, last);
  Charge(Cost::kCellCleared, int64_t{last} * columns_);
}

void Console::StoreCell(int row, int column, uint8_t ch, uint8_t attribute) {
  if (mode_ != 0) {
    GfxDrawGlyph(row, column, ch, static_cast<uint8_t>(fore_ & 15), false);
    return;
  }
  const auto offset = static_cast<std::size_t>(((row - 1) * columns_ + column - 1) * 2);
  video_[offset] = ch;
  video_[offset + 1] = attribute;
  MarkTextRows(row, row);
}

int16_t Console::CursorRow() {
  int row = cursor_row_;
  if (cursor_column_ > columns_) row = cursor_row_ < rows_ - 1 ? cursor_row_ + 1 : rows_ - 1;
  if (Traced("CursorRow")) Trace("CursorRow", {}, row);
  Charge(Cost::kStatement);
  return static_cast<int16_t>(row);
}

int16_t Console::CursorColumn() {
  const int column = cursor_column_ > columns_ ? 1 : cursor_column_;
  if (Traced("CursorColumn")) Trace("CursorColumn", {}, column);
  Charge(Cost::kStatement);
  return static_cast<int16_t>(column);
}

int16_t Console::ScreenCharAt(int16_t row, int16_t column) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) {
    if (Traced("ScreenCharAt")) Trace("ScreenCharAt", {int{row}, int{column}});
    IllegalFunctionCall(OffGrid("ScreenCharAt", row, column, rows_, columns_));
  }
  int code = 0;
  if (mode_ == 0) {
    code = video_[static_cast<std::size_t>(((row - 1) * columns_ + column - 1) * 2)];
  } else {
    code = GfxCharAt(row, column);
  }
  if (Traced("ScreenCharAt")) Trace("ScreenCharAt", {int{row}, int{column}}, code);
  Charge(Cost::kStatement);
  return static_cast<int16_t>(code);
}

void Console::MarkTextRows(int first, int last) {
  if (mode_ == 0) changes_.AddRows(first - 1, last - 1);
}

void Console::MarkVideoOffset(int offset) {
  const int cell = offset / 2;
  if (mode_ != 0 || cell >= columns_ * rows_) return;
  changes_.AddRows(cell / columns_, cell / columns_);
}

void Console::MarkPixelRows(int first, int last) {
  if (mode_ != 0) changes_.AddRows(first, last);
}

int Console::cell_height() const {
  if (mode_ == 8 || rows_ == 43) return 8;
  return 14;
}

const Font& Console::cell_font() const {
  return cell_height() == 8 ? font8() : font14();
}

// ---------------------------------------------------------------- keyboard

void Console::PressKey(PcKey key) {
  ++events_;
  ++key_presses_;
  if (!key.buffered) return;
  if (keys_.size() >= kKeyBufferSize) return;  // a full buffer drops the key, as the BIOS does
  keys_.push_back(key);
}

std::string Console::PollKey() {
  const double t = seconds();
  const bool continues = ContinuesReads(Read::kPoll);
  Charge(Cost::kPoll);
  if (keys_.empty()) NotifyIdle(true);
  std::string key;
  if (!keys_.empty()) {
    const PcKey k = keys_.front();
    keys_.pop_front();
    key = k.ascii != 0 ? std::string(1, static_cast<char>(k.ascii))
                       : std::string{'\0', static_cast<char>(k.scan)};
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
  if (host_ == nullptr || in_host_ || !queued_keys_.empty()) return now_;
  return host_->IdleQuietUntil(*this);
}

void Console::NotifyIdle(bool polling) {
  if (in_host_) return;
  if (DeliverQueuedKey()) return;
  if (host_ == nullptr) {
    CheckIdleLimit();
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
  queued_keys_.Append(keys);
}

// Every wait for a key counts, a poll or a wait without a time limit alike, so that no wait
// can outlast the queue.
bool Console::DeliverQueuedKey() {
  if (queued_keys_.empty()) return false;
  const std::optional<ScriptKey> key = queued_keys_.OnIdlePoll(now_);
  if (!key) return false;
  PressKey(key->key);
  return true;
}

// Nothing but the program can press a key on a console without a host, so a wait that has
// lasted the idle limit with no queued key to come would last for ever.
void Console::CheckIdleLimit() {
  if (!queued_keys_.empty()) return;
  const double limit = idle_limit_seconds_ * kUnitsPerSecond;
  const bool fresh = !waiting_since_ || key_presses_ != presses_at_wait_ ||
                     static_cast<double>(now_ - last_ask_) >= limit;
  if (fresh) {
    waiting_since_ = now_;
    presses_at_wait_ = key_presses_;
  }
  last_ask_ = now_;
  if (static_cast<double>(now_ - *waiting_since_) < limit) return;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", idle_limit_seconds_);
  throw KeyWaitTimeout(std::string("waited ") + seconds +
                       " s for a key with no host attached and no queued key left");
}

void Console::WaitSeconds(int32_t n) {
  if (Traced("WaitSeconds")) Trace("WaitSeconds", {int64_t{n}});
  Charge(Cost::kStatement);
  if (n < 0) return;
  const int64_t presses = key_presses_;
  const bool limited = n > 0;
  const int64_t ticks = int64_t{18} * n + (int64_t{n} + 2) / 5;
  const int64_t end = now_ + ticks * kUnitsPerTick;
  while (key_presses_ == presses && (!limited || now_ < end)) {
    AdvanceTo(limited ? std::min(end, next_frame_) : next_frame_);
    if (!limited && key_presses_ == presses) NotifyIdle(false);
  }
}

void Console::WaitForAnyKeyPress() {
  ++events_;
  const int64_t presses = key_presses_;
  while (key_presses_ == presses) {
    AdvanceTo(next_frame_);
    if (key_presses_ == presses) NotifyIdle(true);
  }
}

// ---------------------------------------------------------------- clock

// The clock shows the start time and moves on by whole ticks, as the time of day kept from
// the timer's tick count does.
int64_t Console::DayHundredths() const {
  constexpr int64_t kHundredthsPerDay = 8'640'000;
  const int64_t ticks = now_ / kUnitsPerTick;
  return (start_hundredths_ + ticks * 1000 / 182) % kHundredthsPerDay;
}

float Console::ClockSeconds() {
  const double t = seconds();
  const bool continues = ContinuesReads(Read::kClock);
  Charge(Cost::kClock);
  const int64_t hundredths = DayHundredths();
  const int64_t whole = hundredths / 100;
  const int64_t hours = whole / 3600;
  const int64_t minutes = whole / 60 % 60;
  const int64_t secs = whole % 60;
  const double value = static_cast<double>((hours * 60 + minutes) * 60 + secs) +
                       static_cast<double>(hundredths % 100) / 100.0;
  const auto result = static_cast<float>(value);
  const bool traced = Traced("ClockSeconds");
  if (traced) tracer_->Record(t, "ClockSeconds", {}, result);
  if (NoteRead(Read::kClock, hundredths, continues) && !traced) {
    SkipReads(Cost::kClock, (now_ / kUnitsPerTick + 1) * kUnitsPerTick);  // the next tick
  }
  return result;
}

// ---------------------------------------------------------------- busy-wait reads

// A program that reads again and again with nothing between, finding the same each time, is
// waiting for the reading to change: until the next moment it could, every read would find
// the same and the program would read again. So the console charges that whole run of reads
// at once, each as it would have been charged alone, and the first read that could find
// something new is made as ever. A traced read is made on its own, to be traced.

bool Console::ContinuesReads(Read read) const {
  return read == run_read_ && events_ == run_events_;
}

// Returns whether the run is long enough to be taken for a wait.
bool Console::NoteRead(Read read, int64_t value, bool continues) {
  if (continues && value == run_value_) {
    ++run_length_;
  } else {
    run_read_ = read;
    run_value_ = value;
    run_length_ = 1;
  }
  run_events_ = events_;
  return read != Read::kNone && run_length_ >= kReadsBeforeSkip;
}

// Charges the reads that fit before quiet_until and the next frame. An even number of them,
// so that a loop that reads in two places goes on from the same place as read by read.
void Console::SkipReads(Cost cost, int64_t quiet_until) {
  const int64_t until = std::min(quiet_until, next_frame_);
  if (in_host_ || until <= now_) return;
  const int64_t room = until - 1 - now_;
  const double units = ChargeUnits(cost, 1);
  double debt = charge_debt_;
  ChargeRun run = FitCharges(units, debt, room, kNever);
  if (run.count % 2 != 0) {
    debt = charge_debt_;
    run = FitCharges(units, debt, room, run.count - 1);
  }
  charge_debt_ = debt;
  now_ += run.units;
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
    // Silence at once: cut the sounding tone and forget the waiting one.
    while (!tones_.empty() && tones_.back().start >= now_) tones_.pop_back();
    if (!tones_.empty() && tones_.back().end > now_) tones_.back().end = now_;
    return;
  }
  while (QueuedTones() >= 2) AdvanceTo(FirstQueuedTone().end);
  QueueTone(frequency, static_cast<int64_t>(std::llround(double{duration} * kUnitsPerTick)));
}

int Console::QueuedTones() const {
  int queued = 0;
  for (auto it = tones_.rbegin(); it != tones_.rend() && it->end > now_; ++it) ++queued;
  return queued;
}

const Tone& Console::FirstQueuedTone() const {
  return tones_[tones_.size() - static_cast<std::size_t>(QueuedTones())];
}

// Tones sound one after another: a new one starts when the last queued one ends.
void Console::QueueTone(int32_t frequency, int64_t length) {
  const int64_t start = (!tones_.empty() && tones_.back().end > now_) ? tones_.back().end : now_;
  tones_.push_back({frequency, start, start + length});
  if (tones_.size() > kToneLogLimit) {
    tones_.pop_front();
    ++tones_dropped_;
  }
}

// ---------------------------------------------------------------- random source

void Console::SeedRandom(double seed) {
  if (Traced("SeedRandom")) Trace("SeedRandom", {seed});
  random_state_ = BitCast<uint64_t>(seed) ^ 0x6A09E667F3BCC908ull;
  SplitMix(random_state_);
  Charge(Cost::kRandom);
}

float Console::RandomUnit() {
  const double t = seconds();
  Charge(Cost::kRandom);
  const uint64_t bits = SplitMix(random_state_) >> 40;  // 24 bits: exact in single precision
  const float value = static_cast<float>(bits) * (1.0f / 16777216.0f);
  if (Traced("RandomUnit")) tracer_->Record(t, "RandomUnit", {}, value);
  return value;
}

// ---------------------------------------------------------------- memory

int16_t Console::ScreenColumns() {
  const int value = bios_[kBiosColumns];
  if (Traced("ScreenColumns")) Trace("ScreenColumns", {}, value);
  Charge(Cost::kStatement);
  return static_cast<int16_t>(value);
}

int16_t Console::ScreenRows() {
  const int value = bios_[kBiosRows] + 1;
  if (Traced("ScreenRows")) Trace("ScreenRows", {}, value);
  Charge(Cost::kStatement);
  return static_cast<int16_t>(value);
}

int16_t Console::PeekVideo(int32_t offset) {
  if (offset < 0 || offset >= kVideoBytes) {
    if (Traced("PeekVideo")) Trace("PeekVideo", {int64_t{offset}});
    IllegalFunctionCall(Refusal("PeekVideo", "offset", offset, Range(0, kVideoBytes - 1)));
  }
  const int value = video_[static_cast<std::size_t>(offset)];
  if (Traced("PeekVideo")) Trace("PeekVideo", {int64_t{offset}}, value);
  Charge(Cost::kVideoByte);
  return static_cast<int16_t>(value);
}

void Console::PokeVideo(int32_t offset, int32_t value) {
  if (Traced("PokeVideo")) Trace("PokeVideo", {int64_t{offset}, int64_t{value}});
  if (offset < 0 || offset >= kVideoBytes) {
    IllegalFunctionCall(Refusal("PokeVideo", "offset", offset, Range(0, kVideoBytes - 1)));
  }
  video_[static_cast<std::size_t>(offset)] = static_cast<uint8_t>(value & 0xFF);
  MarkVideoOffset(offset);
  Charge(Cost::kVideoByte);
}

uint16_t Console::StringOffset(const std::string& text) {
  if (text.empty()) return 0;
  const auto length = static_cast<uint32_t>(text.size());
  if (length > string_space_.size() - 16) {
    IllegalFunctionCall(Refusal("string space", "length", length,
                                "at most " + std::to_string(string_space_.size() - 16)));
  }
  if (string_next_ + length > string_space_.size()) string_next_ = 16;
  const uint32_t offset = string_next_;
  std::copy(text.begin(), text.end(), string_space_.begin() + offset);
  string_next_ += length;
  return static_cast<uint16_t>(offset);
}

// ---------------------------------------------------------------- time

void Console::Charge(Cost cost, int64_t count) {
  ++events_;
  if (count <= 0) return;
  if (speed_.free_screen && IsScreenWork(cost)) return;
  const double units = ChargeUnits(cost, count);
  charge_debt_ += units;
  // On a fast machine most charges are below a unit and leave the clock where it is.
  if (charge_debt_ < 1.0) return;
  // The debt is never negative, so its whole part is the truncation.
  const auto whole = static_cast<int64_t>(charge_debt_);
  charge_debt_ -= static_cast<double>(whole);
  const int64_t when = now_ + whole;
  // Nearly every charge ends inside the frame it began in.
  if (when < next_frame_) {
    now_ = when;
    return;
  }
  AdvanceTo(when);
}

double Console::ChargeUnits(Cost cost, int64_t count) const {
  const double units = count == 1 ? single_charges_[static_cast<std::size_t>(cost)]
                                  : AtCost(cost) * static_cast<double>(count) / speed_.factor;
  // No single operation of the modelled machine takes an hour; anything more (a speed
  // factor near zero, or not a number) would stop the clock or overflow it.
  if (!(units >= 0 && units <= kLongestCharge)) RefuseTime();  // also not a number
  return units;
}

void Console::AdvanceTo(int64_t when) {
  while (next_frame_ <= when) {
    now_ = next_frame_;
    next_frame_ += kUnitsPerFrame;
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
  now_ = std::max(now_, when);
}

void Console::Trace(std::string_view op, std::vector<TraceValue> args, TraceValue result) {
  if (tracer_ != nullptr) tracer_->Record(seconds(), op, args, result);
}

}  // namespace kx
