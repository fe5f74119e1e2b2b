#include "terminal/probe.h"

#include <algorithm>

namespace kx {

namespace {

constexpr int kSynchronizedMode = 2026;
// In the device attributes list the first number is the terminal's class and the others
// its features; feature 4 is sixel graphics.
constexpr int kSixelFeature = 4;

}  // namespace

std::string ProbeQuery(bool ask_kitty_graphics) {
  std::string query = "\x1b[?2026$p";
  if (ask_kitty_graphics) query += "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  query += "\x1b[c";
  return query;
}

ProbeAnswer TakeProbeAnswer(const TermInput& input, TerminalCaps& caps) {
  switch (input.kind) {
    case TermInput::Kind::kModeReport:
      if (input.params.size() == 2 && input.params[0] == kSynchronizedMode) {
        caps.synchronized = input.params[1] == 1 || input.params[1] == 2;
      }
      return ProbeAnswer::kTaken;
    case TermInput::Kind::kGraphicsReply:
      caps.kitty = true;
      return ProbeAnswer::kTaken;
    case TermInput::Kind::kDeviceAttributes:
      if (input.params.size() > 1 && std::find(input.params.begin() + 1, input.params.end(),
                                               kSixelFeature) != input.params.end()) {
        caps.sixel = true;
      }
      return ProbeAnswer::kLast;
    default:
      return ProbeAnswer::kNotAnAnswer;
  }
}

}  // namespace kx
