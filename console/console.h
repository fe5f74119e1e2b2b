// The emulated PC: one object owns the whole machine, so a test can create as many as it likes.
//
// The console offers the operations the routines and the demonstration use (text screen,
// keyboard, clock, speaker, random source, text video memory, the video BIOS through Regs,
// the EGA pixel screen and the ROM font). Every operation charges modelled time to the
// emulated clock, and the machine tells its host each time a display frame's worth of
// emulated time has passed. Hosts read the machine's state through the inspection section
// at the end of the class and feed it keys with PressKey.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cost_model.h"
#include "fonts.h"
#include "key_feeder.h"
#include "pc_key.h"
#include "program_memory.h"
#include "runtime.h"
#include "screen_changes.h"
#include "time_units.h"

namespace kx {

// The register record every video BIOS call passes through; input and output at once.
struct Regs {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t bp = 0;
  uint16_t si = 0;
  uint16_t di = 0;
  uint16_t flags = 0;
  uint16_t ds = 0;
  uint16_t es = 0;
  bool operator==(const Regs&) const = default;
};

// One tone of the speaker, in emulated time units. Frequency 0 is a rest.
struct Tone {
  int32_t frequency = 0;
  int64_t start = 0;
  int64_t end = 0;
};

class Console;

// The front end that shows the machine. All calls come from inside console operations;
// a host may inspect the machine and press keys, but must not call operations that
// charge time. A host ends the run by throwing StopRun.
class Host {
 public:
  virtual ~Host() = default;
  // Emulated time has reached the next display frame (70 per emulated second).
  virtual void OnFrame(Console&) {}
  // The program asked for a key and found none. polling is false when the program waits
  // without a time limit in some other way (WaitSeconds 0, the fatal report's key wait).
  virtual void OnIdlePoll(Console&, bool polling) { (void)polling; }
  // Asked right after OnIdlePoll was told of an unanswered poll: the first moment of emulated
  // time at which another such notice could do more than note the wait (press a key, end the
  // run). Until then the console may let the program's further unanswered polls go by
  // without a word. A host that counts polls, or cannot tell, answers the present moment,
  // as the default does, and hears of every poll.
  virtual int64_t IdleQuietUntil(const Console& con);
};

// Thrown by a host to end the run at once with an exit code (130 for a break, 3 for a
// headless run that waits with no key left). A std::exception, so that a program's own
// catch of those also sees a break; what() is the message, which may be empty.
class StopRun : public std::exception {
 public:
  StopRun(int code, std::string text) : exit_code(code), message(std::move(text)) {}
  const char* what() const noexcept override { return message.c_str(); }

  int exit_code;
  std::string message;
};

// One traced value: a number, a text, or nothing.
struct TraceValue {
  enum class Kind { kNone, kInt, kReal, kText } kind = Kind::kNone;
  int64_t i = 0;
  double r = 0;
  std::string s;
  TraceValue() = default;
  TraceValue(int v) : kind(Kind::kInt), i(v) {}
  TraceValue(int64_t v) : kind(Kind::kInt), i(v) {}
  TraceValue(double v) : kind(Kind::kReal), r(v) {}
  TraceValue(float v) : kind(Kind::kReal), r(v) {}
  TraceValue(std::string v) : kind(Kind::kText), s(std::move(v)) {}
};

// Receives one record per console operation when tracing is on.
class Tracer {
 public:
  virtual ~Tracer() = default;
  // Lets the machine skip building the record of an operation nobody wants.
  virtual bool Wants(std::string_view op) const {
    (void)op;
    return true;
  }
  virtual void Record(double seconds, std::string_view op, const std::vector<TraceValue>& args,
                      const TraceValue& result) = 0;
};

// Thrown by a console with no host when the program has waited for a key, with no queued
// key left to come, for the console's idle limit (ConsoleOptions::idle_limit_seconds) of
// emulated time. Without it a routine that returns only on a key (Marquee, BlinkIt,
// ScrollMessage, ScrollTextWindow) would wait for ever on a machine nobody can type on.
class KeyWaitTimeout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ConsoleOptions {
  // Time of day at start-up, in seconds since midnight.
  double start_clock = 0;
  Speed speed;
  // Other fonts for the console; it keeps the pointers. Without them it takes DefaultFont8()
  // and DefaultFont14() at the first glyph it needs, so text mode needs no font at all.
  const Font* font8 = nullptr;
  const Font* font14 = nullptr;
  // With no host attached: how long the program may wait for a key, in emulated seconds,
  // once no queued key is left to come, before the console throws KeyWaitTimeout. The wait
  // counts from the first unanswered ask for a key; a key press ends it, and so does a stretch
  // this long without any ask. 0 gives up at the first unanswered ask; infinity never does.
  double idle_limit_seconds = 60;
  // PutText and PutLine act on the control codes 7, 9 to 13 and 28 to 31 (a bell, a tab,
  // line breaks, cursor moves, a clear), as a program's PRINT does. Off, every code is
  // drawn as its glyph: for text that comes from a user, where ♪ or • is a character to show.
  bool control_codes = true;
};

// Whether a screen mode (0 text, 8 or 9 graphics) has a grid of that many text columns and rows.
[[nodiscard]] bool ValidGrid(int mode, int columns, int rows);

class Console {
 public:
  static constexpr int kVideoBytes = 65536;
  static constexpr int kPixelWidth = 640;
  static constexpr int kMaxPixelHeight = 350;
  static constexpr int kKeyBufferSize = 15;

  explicit Console(const ConsoleOptions& options = {});

  // ---- Text screen and console services ----
  void SetScreenMode(int16_t mode);
  void SetTextSize(int16_t columns, int16_t rows);
  void SetColors(std::optional<int16_t> fore, std::optional<int16_t> back = std::nullopt);
  void ClearScreen();
  void LocateCursor(int16_t row, int16_t column);
  void PutText(const std::string& text);
  void PutLine(const std::string& text);
  int16_t CursorRow();
  int16_t CursorColumn();
  int16_t ScreenCharAt(int16_t row, int16_t column);
  std::string PollKey();
  void WaitSeconds(int32_t n);
  float ClockSeconds();
  void PlayTone(int32_t frequency, float duration);
  void SeedRandom(double seed);
  float RandomUnit();
  int16_t ScreenColumns();
  int16_t ScreenRows();
  int16_t PeekVideo(int32_t offset);
  void PokeVideo(int32_t offset, int32_t value);

  // ---- Video BIOS register calls ----
  // Interrupt 10h with the record; the registers come back into it.
  void CallVideoBios(Regs& regs);
  // Where a text's characters lie for the write-string service: the segment of the
  // program's string space and the offset at which the text's characters are now stored.
  uint16_t StringSegment() const { return kStringSegment; }
  uint16_t StringOffset(const std::string& text);

  // ---- Graphics-mode services ----
  void DrawLine(float x1, float y1, float x2, float y2, int16_t colour);
  void DrawBox(float x1, float y1, float x2, float y2, int16_t colour);
  void FillBox(float x1, float y1, float x2, float y2, int16_t colour);
  void DrawCircle(float cx, float cy, float radius, int16_t colour,
                  std::optional<float> start = std::nullopt,
                  std::optional<float> end = std::nullopt,
                  std::optional<float> aspect = std::nullopt);
  void FloodFill(float x, float y, int16_t fill, int16_t border);
  void DrawTurtle(const std::string& commands);
  void SetPaletteEntry(int16_t attribute, int16_t colour);
  void ResetPalette();
  int16_t RomFontRow(int16_t code, int16_t row);

  // ---- The program's own variables, in the machine's memory ----
  ProgramMemory& memory() { return memory_; }
  const ProgramMemory& memory() const { return memory_; }

  // ---- The host's side ----
  void SetHost(Host* host) { host_ = host; }
  Host* host() const { return host_; }
  void SetTracer(Tracer* tracer) { tracer_ = tracer; }
  // A key press from the keyboard. Keys beyond the 15 the buffer holds are dropped.
  void PressKey(PcKey key);
  // Keys that come as a key script brings them ("Space@2 Enter", see console/keys.h): each
  // once the program has waited for a key (polled without finding one, or waited without a
  // time limit) for the key's wait, counted from the first unanswered ask after the
  // previous key. Queued keys come whether or not a
  // host is attached, before the host hears of the wait. A bad script throws
  // std::invalid_argument naming the bad token, and queues nothing.
  void QueueKeys(const std::string& script);
  void QueueKeys(const std::vector<ScriptKey>& keys);
  // Queued keys not yet delivered.
  bool keys_queued() const { return !queued_keys_.empty(); }
  // Waits idle for a key press without charging it to any operation: the fatal error
  // report's key wait. Returns once a key was pressed.
  void WaitForAnyKeyPress();
  // Hands the host its idle notice: used by callers that wait without a time limit.
  void NotifyIdle(bool polling);

  // ---- Inspection, for hosts and tests ----
  int mode() const { return mode_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }  // columns + 1 past the right edge
  int fore() const { return fore_; }
  int back() const { return back_; }
  uint8_t video(int offset) const { return video_[static_cast<std::size_t>(offset & 0xFFFF)]; }
  const std::array<uint8_t, kVideoBytes>& video_memory() const { return video_; }
  int pixel_height() const { return mode_ == 8 ? 200 : 350; }
  uint8_t pixel(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y * kPixelWidth + x)];
  }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  const std::array<uint8_t, 16>& palette() const { return palette_; }
  int cell_height() const;  // pixel rows of a character cell in the current grid
  // The fonts, the default ones read at the first call: a missing font file throws
  // FontFileError (console/font_file.h) out of the operation or host call that needed a glyph.
  const Font& font8() const { return font8_ != nullptr ? *font8_ : DefaultFont8(); }
  const Font& font14() const { return font14_ != nullptr ? *font14_ : DefaultFont14(); }
  const Font& cell_font() const;  // the font of the current grid's cells
  int64_t now() const { return now_; }
  double seconds() const { return static_cast<double>(now_) / kUnitsPerSecond; }
  int64_t frame_count() const { return now_ / kUnitsPerFrame; }
  const std::deque<Tone>& tones() const { return tones_; }
  int64_t tones_dropped() const { return tones_dropped_; }
  std::size_t keys_waiting() const { return keys_.size(); }
  uint8_t bios_byte(int address) const {
    return bios_[static_cast<std::size_t>(address - 0x400) & 0xFF];
  }
  const Speed& speed() const { return speed_; }
  // What changed since any reader's token, for as many readers as like (screen_changes.h).
  const ScreenChanges& changes() const { return changes_; }
  // The time of day in hundredths of a second since midnight, as the clock shows it now.
  int64_t DayHundredths() const;

  // Charges modelled time; used by the routines' own pacing only through the operations.
  void Charge(Cost cost, int64_t count = 1);
  // The emulated moment that lies after everything: a host that is quiet for good says so.
  static constexpr int64_t kNever = INT64_MAX;

 private:
  static constexpr uint16_t kStringSegment = 0x3000;

  // Text screen internals.
  void SetUpScreen(int mode, int columns, int rows);
  void WriteBiosBytes();
  uint8_t Attribute() const;
  void WriteChar(uint8_t ch);
  void PutCharacter(uint8_t ch);
  void LineBreak();
  void ScrollArea();
  void ClearCells();
  void StoreCell(int row, int column, uint8_t ch, uint8_t attribute);
  void Tab();
  void MarkVideoOffset(int offset);
  void MarkTextRows(int first, int last);

  // Video BIOS internals.
  void BiosScroll(bool up, const Regs& r);
  void BiosWriteString(const Regs& r);

  // Graphics internals (graphics.cpp).
  void GfxClear();
  void GfxDrawGlyph(int row, int column, uint8_t ch, uint8_t colour, bool exclusive_or);
  void GfxScroll(int top, int left, int bottom, int right, int lines, bool up, uint8_t colour);
  uint8_t GfxCharAt(int row, int column) const;
  void SetPixel(int x, int y, uint8_t colour);
  void MarkPixelRows(int first, int last);
  void ResetPaletteForMode();

  // Time internals.
  void AdvanceTo(int64_t when);
  int QueuedTones() const;
  const Tone& FirstQueuedTone() const;
  void QueueTone(int32_t frequency, int64_t length);

  // Keyboard internals.
  bool DeliverQueuedKey();
  void CheckIdleLimit();
  int64_t PollQuietUntil();

  // Busy-wait reads (clock readings, key polls): a run of them that finds the same each time.
  enum class Read { kNone, kClock, kPoll };
  bool ContinuesReads(Read read) const;
  bool NoteRead(Read read, int64_t value, bool continues);
  void SkipReads(Cost cost, int64_t quiet_until);
  double ChargeUnits(Cost cost, int64_t count) const;

  void Trace(std::string_view op, std::vector<TraceValue> args, TraceValue result = {});
  bool Traced(std::string_view op) const { return tracer_ != nullptr && tracer_->Wants(op); }

  // Screen.
  int mode_ = 0;
  int columns_ = 80;
  int rows_ = 25;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  int fore_ = 7;
  int back_ = 0;
  std::array<uint8_t, kVideoBytes> video_{};
  std::array<uint8_t, 256> bios_{};  // the BIOS data area, 0040:0000 to 0040:00FF
  std::vector<uint8_t> pixels_;
  std::array<uint8_t, 16> palette_{};
  const Font* font8_;   // null: the default font
  const Font* font14_;
  ScreenChanges changes_;

  // Graphics pen: the current point and colour of the drawing commands.
  double pen_x_ = 0;
  double pen_y_ = 0;
  int pen_colour_ = 15;

  // Keyboard.
  std::deque<PcKey> keys_;
  int64_t key_presses_ = 0;
  KeyFeeder queued_keys_;
  // The no-host wait for a key: since when, the last ask, and the presses when it began.
  double idle_limit_seconds_;
  bool control_codes_;
  std::optional<int64_t> waiting_since_;
  int64_t last_ask_ = 0;
  int64_t presses_at_wait_ = 0;

  // Time.
  Speed speed_;
  int64_t start_hundredths_ = 0;  // the time of day at start-up
  int64_t now_ = 0;
  int64_t next_frame_ = kUnitsPerFrame;
  double charge_debt_ = 0;
  // The time of one unit of each kind of work at this speed, worked out once.
  std::array<double, static_cast<std::size_t>(Cost::kCount)> single_charges_{};
  // What the machine has done: every charge and every change from outside adds one, so a
  // read can tell whether anything happened since the read before it.
  uint64_t events_ = 0;
  // The run of equal reads the program is in: which read, what it found, how many so far,
  // and the event count the last of them left.
  Read run_read_ = Read::kNone;
  int64_t run_value_ = 0;
  int64_t run_length_ = 0;
  uint64_t run_events_ = 0;

  // Speaker.
  std::deque<Tone> tones_;
  int64_t tones_dropped_ = 0;

  // Random source.
  uint64_t random_state_ = 0;

  // Program data and the string space of the write-string service.
  ProgramMemory memory_;
  std::vector<uint8_t> string_space_ = std::vector<uint8_t>(65536);
  uint32_t string_next_ = 16;

  Host* host_ = nullptr;
  Tracer* tracer_ = nullptr;
  bool in_host_ = false;
};

}  // namespace kx
