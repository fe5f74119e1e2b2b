// The recorder of console operations for tests that check what a routine did and in what
// order. Each operation reads as a short line such as "LocateCursor(5,30)" or "PutText(\"T\")":
// a left-out argument shows as "-", a real as the shortest "%g" form, a text between quotes.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace kx::test {

struct Op {
  double seconds = 0;
  std::string name;
  std::vector<TraceValue> args;
  TraceValue result;
};

// A video BIOS call: its registers and the screen as the call found it, which the
// operation's own record cannot hold.
struct BiosCall {
  uint16_t ax, bx, cx, dx;
  std::array<uint8_t, Console::kVideoBytes> screen;
};

inline std::string Show(const TraceValue& value) {
  switch (value.kind) {
    case TraceValue::Kind::kNone:
      return "-";
    case TraceValue::Kind::kInt:
      return std::to_string(value.i);
    case TraceValue::Kind::kReal: {
      char text[32];
      std::snprintf(text, sizeof text, "%g", value.r);
      return text;
    }
    case TraceValue::Kind::kText:
      return "\"" + value.s + "\"";
  }
  return "?";
}

inline std::string Show(const Op& op) {
  std::string line = op.name + "(";
  for (std::size_t i = 0; i < op.args.size(); ++i) line += (i ? "," : "") + Show(op.args[i]);
  return line + ")";
}

// Records every operation of the console from its construction to its end.
class OpRecorder : public Tracer {
 public:
  explicit OpRecorder(Console& con) : con_(con) { con.SetTracer(this); }
  ~OpRecorder() override { con_.SetTracer(nullptr); }
  OpRecorder(const OpRecorder&) = delete;
  OpRecorder& operator=(const OpRecorder&) = delete;

  void Record(double seconds, std::string_view op, const std::vector<TraceValue>& args,
              const TraceValue& result) override {
    ops.push_back({seconds, std::string(op), args, result});
    ++counts_[ops.back().name];
    if (op == "CallVideoBios") {
      calls.push_back(
          {Reg(args[0]), Reg(args[1]), Reg(args[2]), Reg(args[3]), con_.video_memory()});
    }
    if (on_op) on_op(ops.back());
  }

  // Every operation, in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const Op& op : ops) lines.push_back(Show(op));
    return lines;
  }

  // The operations with the given names, in order. A run of clock readings (a Delay, or
  // the seed of the random source) shows as the one line "Clock" when "Clock" is asked for.
  std::vector<std::string> Lines(const std::set<std::string>& names) const {
    std::vector<std::string> lines;
    bool in_clock = false;
    for (const Op& op : ops) {
      const bool clock = op.name == "ClockSeconds";
      if (clock && names.count("Clock") && !in_clock) lines.push_back("Clock");
      in_clock = clock;
      if (!clock && names.count(op.name)) lines.push_back(Show(op));
    }
    return lines;
  }

  std::vector<const Op*> Named(const std::string& name) const {
    std::vector<const Op*> found;
    for (const Op& op : ops) {
      if (op.name == name) found.push_back(&op);
    }
    return found;
  }

  // How many operations of that name so far; cheap enough to ask at every frame.
  int Count(const std::string& name) const {
    const auto found = counts_.find(name);
    return found == counts_.end() ? 0 : found->second;
  }

  // The waits of a given pause, told apart by the clock readings as a wait consumes them: the
  // first reading is its start and the first one past start + pause its end.
  int Waits(float pause) const {
    int waits = 0;
    bool waiting = false;
    float start = 0;
    for (const Op* op : Named("ClockSeconds")) {
      const auto reading = static_cast<float>(op->result.r);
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

  std::vector<Op> ops;
  std::vector<BiosCall> calls;  // every CallVideoBios, in order
  // Called with each operation as it is recorded, to look at the console at that moment.
  std::function<void(const Op&)> on_op;

 private:
  static uint16_t Reg(const TraceValue& value) { return static_cast<uint16_t>(value.i); }
  Console& con_;
  std::map<std::string, int> counts_;
};

}  // namespace kx::test
