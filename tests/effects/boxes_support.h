// Helpers shared by the tests of the box and window routines: a recorder of console
// operations and screen painting.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "effects/effects.h"

namespace kx::boxes_test {

// Records each console operation as a line such as "LocateCursor(5,10)". A left-out colour
// shows as "-"; texts show as their character codes joined by " ".
class OpRecorder : public Tracer {
 public:
  void Record(double, std::string_view op, const std::vector<TraceValue>& args,
              const TraceValue&) override {
    std::string line(op);
    line += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (i > 0) line += ',';
      line += Show(args[i]);
    }
    line += ')';
    ops.push_back(line);
  }
  // The operations whose names are among names, in order.
  std::vector<std::string> Only(std::initializer_list<std::string_view> names) const {
    std::vector<std::string> kept;
    for (const std::string& line : ops) {
      for (std::string_view name : names) {
        if (line.compare(0, name.size() + 1, std::string(name) + "(") == 0) kept.push_back(line);
      }
    }
    return kept;
  }
  int Count(std::string_view name) const { return static_cast<int>(Only({name}).size()); }
  std::vector<std::string> ops;

 private:
  static std::string Show(const TraceValue& value) {
    switch (value.kind) {
      case TraceValue::Kind::kNone:
        return "-";
      case TraceValue::Kind::kInt:
        return std::to_string(value.i);
      case TraceValue::Kind::kReal:
        return std::to_string(value.r);
      case TraceValue::Kind::kText: {
        std::string codes = "\"";
        for (std::size_t i = 0; i < value.s.size(); ++i) {
          if (i > 0) codes += ' ';
          codes += std::to_string(static_cast<uint8_t>(value.s[i]));
        }
        return codes + "\"";
      }
    }
    return "?";
  }
};

// A text written as the recorder shows it.
inline std::string Codes(const std::string& text) {
  std::string codes = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0) codes += ' ';
    codes += std::to_string(static_cast<uint8_t>(text[i]));
  }
  return codes + "\"";
}

// Text built from character codes.
inline std::string Text(std::initializer_list<int> codes) {
  std::string text;
  for (int code : codes) text += static_cast<char>(static_cast<uint8_t>(code));
  return text;
}

// Puts a letter in every cell, varying with the position, in one attribute.
inline void PaintCells(Console& con, uint8_t attribute) {
  for (int row = 1; row <= con.rows(); ++row) {
    for (int column = 1; column <= con.columns(); ++column) {
      const int offset = ((row - 1) * con.columns() + column - 1) * 2;
      con.PokeVideo(offset, 'a' + (row * 3 + column) % 26);
      con.PokeVideo(offset + 1, attribute);
    }
  }
}

// Fills video memory from offset 0 to last with bytes that differ from their neighbours.
inline void PaintBytes(Console& con, int last, int seed) {
  for (int offset = 0; offset <= last; ++offset) con.PokeVideo(offset, (offset * 7 + seed) & 0xFF);
}

inline FatalKind FatalKindOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const FatalError& error) {
    return error.kind();
  }
  ADD_FAILURE() << "no fatal error";
  return FatalKind::kIllegalFunctionCall;
}

}  // namespace kx::boxes_test
