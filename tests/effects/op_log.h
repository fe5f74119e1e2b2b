// A recording tracer for the effect tests: the console operations a routine made, in order,
// as short readable lines such as "LocateCursor(5,30)" or "PutText(\"T\")".
#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"

namespace kx::test {

struct Op {
  double seconds = 0;
  std::string name;
  std::vector<TraceValue> args;
  TraceValue result;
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

class OpLog : public Tracer {
 public:
  explicit OpLog(Console& con) : con_(con) { con.SetTracer(this); }
  ~OpLog() override { con_.SetTracer(nullptr); }
  OpLog(const OpLog&) = delete;
  OpLog& operator=(const OpLog&) = delete;

  void Record(double seconds, std::string_view op, const std::vector<TraceValue>& args,
              const TraceValue& result) override {
    ops.push_back({seconds, std::string(op), args, result});
    ++counts_[ops.back().name];
  }

  // The operations with the given names, in order. A run of clock readings (a Delay, or
  // the seed of the random source) shows as the one line "Clock" when "Clock" is asked for.
  std::vector<std::string> Script(const std::set<std::string>& names) const {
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

  std::vector<Op> ops;

 private:
  Console& con_;
  std::map<std::string, int> counts_;
};

}  // namespace kx::test
