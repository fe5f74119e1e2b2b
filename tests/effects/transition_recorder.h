// A tracer for the screen-transition tests: it keeps the order of console operations, the
// register record handed to every video BIOS call and the screen as each call found it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "support/machine.h"

namespace kx::test {

struct BiosCall {
  uint16_t ax, bx, cx, dx;
  std::array<uint8_t, Console::kVideoBytes> screen;  // before the call
};

class TransitionRecorder : public Tracer {
 public:
  explicit TransitionRecorder(Console& con) : con_(con) { con.SetTracer(this); }
  ~TransitionRecorder() override { con_.SetTracer(nullptr); }

  void Record(double seconds, std::string_view op, const std::vector<TraceValue>& args,
              const TraceValue& result) override {
    ops.emplace_back(op);
    times.push_back(seconds);
    if (op == "ClockSeconds") clock_readings.push_back(static_cast<float>(result.r));
    if (op == "LocateCursor")
      placed.push_back({static_cast<int>(args[0].i), static_cast<int>(args[1].i)});
    if (op == "CallVideoBios") {
      calls.push_back(
          {Reg(args[0]), Reg(args[1]), Reg(args[2]), Reg(args[3]), con_.video_memory()});
    }
  }

  // The waits of a given pause, told apart by the clock readings as a wait consumes them: the
  // first reading is its start and the first one past start + pause its end.
  int Waits(float pause) const {
    int waits = 0;
    bool waiting = false;
    float start = 0;
    for (float reading : clock_readings) {
      if (!waiting) {
        start = reading;
        waiting = true;
      } else if (double{reading} > double{start} + double{pause}) {
        ++waits;
        waiting = false;
      }
    }
    return waits;
  }
  int Count(std::string_view op) const {
    int n = 0;
    for (const std::string& o : ops) n += o == op ? 1 : 0;
    return n;
  }

  std::vector<std::string> ops;
  std::vector<double> times;
  std::vector<float> clock_readings;
  std::vector<std::pair<int, int>> placed;  // row and column of every LocateCursor
  std::vector<BiosCall> calls;

 private:
  static uint16_t Reg(const TraceValue& v) { return static_cast<uint16_t>(v.i); }
  Console& con_;
};

// Each cell tells where it came from: the character names the row, the attribute the column.
inline uint8_t RowMark(int row) {
  return static_cast<uint8_t>('A' + (row - 1) % 58);
}
inline uint8_t ColumnMark(int column) {
  return static_cast<uint8_t>(column & 0x7F);
}

inline void FillMarks(Console& con) {
  for (int row = 1; row <= con.rows(); ++row) {
    for (int column = 1; column <= con.columns(); ++column) {
      const int at = CellOffset(con, row, column);
      con.PokeVideo(at, RowMark(row));
      con.PokeVideo(at + 1, ColumnMark(column));
    }
  }
}

inline uint8_t CharIn(const std::array<uint8_t, Console::kVideoBytes>& screen, int columns, int row,
                      int column) {
  return screen[static_cast<std::size_t>(((row - 1) * columns + column - 1) * 2)];
}

}  // namespace kx::test
