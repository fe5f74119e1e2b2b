// The routines and the console operations with arbitrary arguments on a fresh machine. The
// only way out allowed is the fatal error. A host presses Esc whenever the program waits for
// a key, stops the input after a minute of emulated time, and aborts when one input takes
// more of the host's time than its budget: a call must cost host time in proportion to the
// work it models.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "effects/effects.h"
#include "input.h"

namespace kx {
namespace {

// Counted in the units of con.now(), which OnFrame compares it with.
constexpr int64_t kEmulatedLimit = 60 * kUnitsPerSecond;

// The variable must hold a plain number of milliseconds: atoll turns other text into 0, which
// leaves an input no time at all.
int64_t BudgetMs() {
  const char* text = std::getenv("KX_FUZZ_BUDGET_MS");
  return text != nullptr ? std::atoll(text) : 3000;
}

// Keeps a run finite from two sides: OnFrame ends it by emulated time, and OnIdlePoll answers a
// wait with a key so that the program goes on. Both also check the processor time spent.
class FuzzHost : public Host {
 public:
  // The budget counts from construction, so each input needs a host of its own.
  FuzzHost() : started_(ThreadCpu()) {}
  void OnFrame(Console& con) override {
    // The exception unwinds out of whatever routine is running and is caught in
    // LLVMFuzzerTestOneInput as a normal end.
    if (con.now() > kEmulatedLimit) throw StopRun{0, "emulated time is up"};
    CheckBudget();
  }
  void OnIdlePoll(Console& con, bool) override {
    CheckBudget();
    con.PressKey(PcKey{27, 1, true});
  }
  void CheckBudget() const {
    // The thread's own processor time: fuzzers sharing a small machine each get a share of
    // its cores, and an input is too slow only for the work it makes.
    const auto spent = ThreadCpu() - started_;
    if (spent > std::chrono::milliseconds(BudgetMs())) {
      std::fprintf(stderr, "one input took more than %lld ms of processor time\n",
                   static_cast<long long>(BudgetMs()));
      // This must be an abort: a StopRun would be caught below and the slow input would pass
      // unnoticed.
      std::abort();
    }
  }

 private:
  // This clock advances only while the thread is running, so time spent sleeping or waiting for a
  // core is not counted.
  static std::chrono::nanoseconds ThreadCpu() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  }

  std::chrono::nanoseconds started_;
};

// Runs one console call chosen by the remainder of which. The caller passes 0 to 127, so
// remainders 0 to 7 come from five byte values and the others from four. C++ does not fix the
// order in which arguments are evaluated, so at most one read stands inside a call and earlier
// ones go into locals. That way an input means the same calls under every compiler.
void ConsoleOperation(Console& con, fuzz::Input& in, uint8_t which) {
  switch (which % 30) {
    case 0:
      con.SetScreenMode(in.I16());
      break;
    case 1: {
      // I16 takes the low byte first: the bytes 0x50 0x00 0x19 0x00 ask for 80 columns and 25
      // rows.
      const int16_t c = in.I16();
      con.SetTextSize(c, in.I16());
      break;
    }
    case 2: {
      const int16_t f = in.I16();
      con.SetColors(f, in.I16());
      break;
    }
    case 3:
      con.ClearScreen();
      break;
    case 4: {
      const int16_t r = in.I16();
      con.LocateCursor(r, in.I16());
      break;
    }
    case 5:
      con.PutText(in.Text());
      break;
    case 6:
      con.PutLine(in.Text());
      break;
    case 7:
      con.CursorRow();
      con.CursorColumn();
      break;
    case 8: {
      const int16_t r = in.I16();
      con.ScreenCharAt(r, in.I16());
      break;
    }
    case 9:
      con.PollKey();
      break;
    case 10:
      con.WaitSeconds(in.I32());
      break;
    case 11:
      con.ClockSeconds();
      break;
    case 12: {
      const int32_t f = in.I32();
      con.PlayTone(f, in.F32());
      break;
    }
    case 13:
      con.SeedRandom(in.F32());
      con.RandomUnit();
      break;
    case 14:
      con.ScreenColumns();
      con.ScreenRows();
      break;
    case 15:
      con.PeekVideo(in.I32());
      break;
    case 16: {
      const int32_t o = in.I32();
      con.PokeVideo(o, in.I32());
      break;
    }
    case 17: {
      // This is a reference, so the registers are filled in place before the call receives them.
      Regs& r = VideoRegisters(con);
      r.ax = static_cast<uint16_t>(in.I16());
      r.bx = static_cast<uint16_t>(in.I16());
      r.cx = static_cast<uint16_t>(in.I16());
      r.dx = static_cast<uint16_t>(in.I16());
      r.bp = static_cast<uint16_t>(in.I16());
      // Half of the byte values choose the console's own string segment, so that bp is tried as an
      // offset there as well as in arbitrary segments. The extra two bytes are read only in the
      // other half.
      r.es = in.Byte() < 128 ? con.StringSegment() : static_cast<uint16_t>(in.I16());
      con.CallVideoBios(r);
      break;
    }
    case 18: {
      // Declarators separated by commas are initialised from left to right, so these reads have a
      // fixed order, which they would not have as call arguments.
      const float a = in.F32(), b = in.F32(), c = in.F32(), d = in.F32();
      con.DrawLine(a, b, c, d, in.I16());
      break;
    }
    case 19: {
      const float a = in.F32(), b = in.F32(), c = in.F32(), d = in.F32();
      con.DrawBox(a, b, c, d, in.I16());
      break;
    }
    case 20: {
      const float a = in.F32(), b = in.F32(), c = in.F32(), d = in.F32();
      con.FillBox(a, b, c, d, in.I16());
      break;
    }
    case 21: {
      const float x = in.F32(), y = in.F32(), r = in.F32();
      const int16_t colour = in.I16();
      const float s = in.F32(), e = in.F32(), a = in.F32();
      con.DrawCircle(x, y, r, colour, s, e, a);
      break;
    }
    case 22: {
      const float x = in.F32(), y = in.F32();
      const int16_t f = in.I16();
      con.FloodFill(x, y, f, in.I16());
      break;
    }
    case 23:
      con.DrawTurtle(in.Text());
      break;
    case 24: {
      const int16_t a = in.I16();
      con.SetPaletteEntry(a, in.I16());
      break;
    }
    case 25:
      con.ResetPalette();
      break;
    case 26: {
      const int16_t c = in.I16();
      con.RomFontRow(c, in.I16());
      break;
    }
    case 27:
      con.StringOffset(in.Text());
      break;
    case 28:
      // Case 0 passes any 16-bit value, of which a given mode is one in 65536. This case goes
      // straight to mode 0 or 9, so that the other calls meet both often.
      con.SetScreenMode(static_cast<int16_t>(in.Byte() % 2 == 0 ? 0 : 9));
      break;
    default:
      // Only remainder 29 gets here. It picks one of two 80-column grids directly, for the same
      // reason as the case above.
      con.SetTextSize(80, static_cast<int16_t>(in.Byte() % 2 == 0 ? 25 : 43));
      break;
  }
}

// Runs one effect routine chosen by the remainder of which, here 128 to 255: 138 is 6 * 23, so it
// selects case 0. All the common parameters are read first, whichever routine follows, so changing
// only the selector byte hands the same values to another routine. Once the input has run out, the
// rest are zero or empty.
void Routine(Console& con, fuzz::Input& in, uint8_t which) {
  std::string s1 = in.Text(), s2 = in.Text(), s3 = in.Text(), s4 = in.Text();
  int16_t a = in.I16(), b = in.I16(), c = in.I16(), d = in.I16(), e = in.I16(), f = in.I16(),
          g = in.I16(), h = in.I16(), i = in.I16(), j = in.I16();
  float p = in.F32();
  switch (which % 23) {
    case 0:
      CenterPrint(con, s1, s2, s3, a, b, c);
      break;
    case 1:
      TeleType(con, s1, s2, a, b, c, d, e, f, p);
      break;
    case 2:
      ShootLetter(con, s1, s2, a, b, c, d, e, f, p);
      break;
    case 3:
      FillIt(con, s1, s2);
      break;
    case 4:
      Marquee(con, s1, a, b, c, d, e, f);
      break;
    case 5:
      ColorPrint(con, s1, s2, a, b, c, d);
      break;
    case 6:
      BlinkIt(con, s1, a, b, c, d, p);
      break;
    case 7:
      BigFont(con, s1, a, b, c, d, e, f, g, h);
      break;
    case 8:
      TextBox(con, a, b, c, d, s1, e, f, g, s2, s3, s4, h);
      break;
    case 9:
      BoxShadow(con, a, b, c, d, e, s1, f, g);
      break;
    case 10: {
      // Both arrays are filled from 1 to 10; element 0 stays as constructed.
      NumberArray colours(0, 10);
      TextArray lines(0, 10);
      for (int k = 1; k <= 10; ++k) {
        colours[k] = in.I16();
        lines[k] = in.Text();
      }
      BoxText(con, a, b, c, d, s1, colours, lines, e);
      break;
    }
    case 11:
      SaveTextArea(con, a, b, c, d, e);
      break;
    case 12:
      RestoreTextArea(con, a);
      break;
    case 13: {
      // The lower bound is 0 to 2 and the upper 0 to 39, so reversed bounds such as 2 and 0 are
      // tried too.
      TextArray lines(in.Byte() % 3, in.Byte() % 40);
      for (int k = lines.Lower(); k <= lines.Upper(); ++k) lines[k] = in.Text();
      ScrollTextWindow(con, lines, a, b, c, d, e);
      break;
    }
    case 14:
      OpenWindow(con, s1, a, b, c, d, e, p);
      break;
    case 15:
      ScrollClear(con, a, s1, b, c, d, e, f, p);
      break;
    case 16:
      SplitClear(con, a, b, c, d, e, f, g, h, i, j, p);
      break;
    case 17:
      FadeOut(con, p);
      break;
    case 18:
      SlideClear(con, s1, a, b, c, d, p);
      break;
    case 19:
      MoveText(con, s1, a, b, c, d, e, p);
      break;
    case 20:
      ScrollMessage(con, s1, a, b, c, d, p);
      break;
    case 21:
      ScrollCredits(con, p);
      break;
    default:
      Delay(con, p);
      break;
  }
}

}  // namespace
}  // namespace kx

// Each input gets a new console and host, so nothing carries over and a finding can be repeated
// from its bytes alone. A selector byte below 128 leads to a console call, any other to an effect
// routine.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kx::fuzz::Input in(data, size);
  kx::Console con;
  kx::FuzzHost host;
  con.SetHost(&host);
  // FatalError and StopRun are the accepted ends of a run. Any other exception leaves this
  // function and shows up as a crash.
  try {
    // The limit of 64 calls bounds the work of a long input; leftover bytes are ignored.
    for (int calls = 0; calls < 64 && !in.empty(); ++calls) {
      const uint8_t which = in.Byte();
      if (which < 128) {
        kx::ConsoleOperation(con, in, which);
      } else {
        kx::Routine(con, in, which);
      }
    }
  } catch (const kx::FatalError&) {
  } catch (const kx::StopRun&) {
  }
  return 0;
}
