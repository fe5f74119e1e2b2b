// The emulated PC: one object owns the whole machine, so a test can create as many as it likes.
//
// The console is the machine's face to the routines and the demonstration. It owns its parts,
// each in files of its own: the text screen (text_screen.h), the EGA's pixels and palette
// (graphics.h), the keyboard (keyboard.h), the clock (clock.h), the speaker's tone queue
// (tone_queue.h), the random source (random_source.h) and the program's own variables
// (program_memory.h). Its operations check their arguments, drive the parts, note what
// changed on the screen and charge modelled time to the clock; the machine tells its host
// each time a display frame's worth of emulated time has passed. Hosts read the machine's
// state through the inspection section at the end of the class and feed it keys with
// PressKey.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clock.h"
#include "cost_model.h"
#include "fonts.h"
#include "graphics.h"
#include "key_feeder.h"
#include "keyboard.h"
#include "pc_key.h"
#include "program_memory.h"
#include "random_source.h"
#include "read_run.h"
#include "runtime.h"
#include "screen_changes.h"
#include "text_screen.h"
#include "time_units.h"
#include "tone_queue.h"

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

// Thrown by a host to end the run at once with an exit code (exit_code.h: kBreak for a break,
// kIdleStop for a headless run that waits with no key left). A std::exception, so that a program's own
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
  static constexpr int kVideoBytes = TextScreen::kVideoBytes;
  static constexpr int kPixelWidth = Graphics::kWidth;
  static constexpr int kMaxPixelHeight = Graphics::kMaxHeight;
  static constexpr int kKeyBufferSize = static_cast<int>(Keyboard::kBufferSize);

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
  bool keys_queued() const { return keyboard_.queued(); }
  // Waits idle for a key press without charging it to any operation: the fatal error
  // report's key wait. Returns once a key was pressed.
  void WaitForAnyKeyPress();
  // A routine's busy-wait on the clock says what ends it, so that a host may sleep through
  // it: the program reads the clock until it reads above `above` in the day `days` days on
  // (0: today, when midnight ends the wait too; 1: tomorrow). Free, as EndClockWait: nothing
  // is charged or traced, and the machine runs on exactly as without them.
  void BeginClockWait(double above, int days);
  // The busy-wait has ended, however it ended.
  void EndClockWait() { timed_wait_.reset(); }

  // ---- Inspection, for hosts and tests ----
  int mode() const { return text_.mode(); }
  int columns() const { return text_.columns(); }
  int rows() const { return text_.rows(); }
  int cursor_row() const { return text_.cursor_row(); }
  int cursor_column() const { return text_.cursor_column(); }  // columns + 1 past the right edge
  int fore() const { return text_.fore(); }
  int back() const { return text_.back(); }
  uint8_t video(int offset) const { return text_.video(offset); }
  const std::array<uint8_t, kVideoBytes>& video_memory() const { return text_.video_memory(); }
  int pixel_height() const { return graphics_.height(); }
  uint8_t pixel(int x, int y) const { return graphics_.pixel(x, y); }
  const std::vector<uint8_t>& pixels() const { return graphics_.pixels(); }
  const std::array<uint8_t, 16>& palette() const { return graphics_.palette(); }
  int cell_height() const { return text_.cell_height(); }  // pixel rows of a grid's cell
  // The fonts, the default ones read at the first call: a missing font file throws
  // FontFileError (console/font_file.h) out of the operation or host call that needed a glyph.
  const Font& font8() const { return font8_ != nullptr ? *font8_ : DefaultFont8(); }
  const Font& font14() const { return font14_ != nullptr ? *font14_ : DefaultFont14(); }
  const Font& cell_font() const;  // the font of the current grid's cells
  int64_t now() const { return clock_.now(); }
  double seconds() const { return static_cast<double>(now()) / kUnitsPerSecond; }
  int64_t frame_count() const { return now() / kUnitsPerFrame; }
  const std::deque<Tone>& tones() const { return tones_.tones(); }
  int64_t tones_dropped() const { return tones_.dropped(); }
  std::size_t keys_waiting() const { return keyboard_.waiting(); }
  uint8_t bios_byte(int address) const { return text_.bios_byte(address); }
  const Speed& speed() const { return clock_.speed(); }
  // What changed since any reader's token, for as many readers as like (screen_changes.h).
  const ScreenChanges& changes() const { return changes_; }
  // The time of day in hundredths of a second since midnight, as the clock shows it now.
  int64_t DayHundredths() const { return clock_.DayHundredths(); }
  // The moment before which the program's present timed wait (WaitSeconds with a limit, a
  // clock wait begun with BeginClockWait) cannot end, or the present moment when it is in
  // none, or a key has ended it. Until then nothing the program does changes the machine.
  int64_t TimedWaitEnd() const;

  // The emulated moment that lies after everything: a host that is quiet for good says so.
  static constexpr int64_t kNever = INT64_MAX;

 private:
  static constexpr uint16_t kStringSegment = 0x3000;
  // Charges modelled time: each operation charges its own cost, nothing else does.
  void Charge(Cost cost, int64_t count = 1);
  // Hands the host its idle notice, for the waits without a time limit.
  void NotifyIdle(bool polling);
  using Read = ReadRun::Read;

  // Text screen services (text_services.cpp).
  void SetUpScreen(int mode, int columns, int rows);
  void WriteChar(uint8_t ch);
  void PutCharacter(uint8_t ch);
  void LineBreak();
  void ScrollArea();
  void ClearCells();
  void StoreCell(int row, int column, uint8_t ch, uint8_t attribute);
  void Tab();
  void MarkVideoOffset(int offset);
  void MarkTextRows(int first, int last);

  // Video BIOS services (video_bios.cpp).
  void BiosScroll(bool up, const Regs& r);
  void BiosWriteString(const Regs& r);

  // The text cells of the graphics modes over the pixels (graphics_services.cpp).
  void GfxClear();
  void GfxDrawGlyph(int row, int column, uint8_t ch, uint8_t colour, bool exclusive_or);
  void GfxScroll(int top, int left, int bottom, int right, int lines, bool up, uint8_t colour);
  uint8_t GfxCharAt(int row, int column) const;
  void SetPixel(int x, int y, uint8_t colour);
  void MarkPixelRows(int first, int last);

  // Time.
  void AdvanceTo(int64_t when);

  // Keyboard.
  bool DeliverQueuedKey();
  int64_t PollQuietUntil();

  // Busy-wait reads (clock readings, key polls): a run of them that finds the same each time.
  bool ContinuesReads(Read read) const { return reads_.Continues(read, events_); }
  bool NoteRead(Read read, int64_t value, bool continues) {
    return reads_.Note(read, value, continues, events_);
  }
  void SkipReads(Cost cost, int64_t quiet_until);

  void Trace(std::string_view op, std::vector<TraceValue> args, TraceValue result = {});
  bool Traced(std::string_view op) const { return tracer_ != nullptr && tracer_->Wants(op); }

  TextScreen text_;
  Graphics graphics_;
  const Font* font8_;  // null: the default font
  const Font* font14_;
  ScreenChanges changes_;
  Keyboard keyboard_;
  // PutText and PutLine act on control codes (ConsoleOptions::control_codes).
  bool control_codes_;
  Clock clock_;
  // What the machine has done: every charge and every change from outside adds one, so a
  // read can tell whether anything happened since the read before it.
  uint64_t events_ = 0;
  ReadRun reads_;
  ToneQueue tones_;
  RandomSource random_;
  ProgramMemory memory_;
  // The string space of the write-string service.
  std::vector<uint8_t> string_space_ = std::vector<uint8_t>(65536);
  uint32_t string_next_ = 16;

  // The timed wait the program is in: its end, and the presses before it when a key ends it.
  struct TimedWait {
    int64_t until = 0;
    bool key_ends = false;
    int64_t presses = 0;
  };
  std::optional<TimedWait> timed_wait_;

  Host* host_ = nullptr;
  Tracer* tracer_ = nullptr;
  bool in_host_ = false;
};

}  // namespace kx
