// Keyboard input from a terminal: the bytes a terminal sends turned into PC keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../console/console.h"

namespace kx {

// One thing the keyboard said: a PC key, the break (Ctrl+C), the pause key (Ctrl+S), the
// suspend key (Ctrl+Z), or a terminal's answer to one of our queries.
struct TermInput {
  enum class Kind {
    kKey,
    kBreak,
    kPause,
    kSuspend,
    kModeReport,
    kDeviceAttributes,
    kGraphicsReply
  };
  Kind kind = Kind::kKey;
  PcKey key;
  std::vector<int> params;  // mode report: mode, value; device attributes: the list
  bool operator==(const TermInput&) const = default;
};

// Decodes the escape sequences of xterm, VT220, rxvt and the Linux console. An Esc that no
// sequence follows within kEscTimeoutMs is the Esc key; an unfinished sequence that times
// out, an unknown sequence and UTF-8 text give nothing.
class KeyDecoder {
 public:
  static constexpr int64_t kEscTimeoutMs = 50;

  // Decodes bytes that arrived at now_ms, appending what they say to out.
  void Feed(std::string_view bytes, int64_t now_ms, std::vector<TermInput>& out);
  // Settles a pending Esc or sequence once its time is up.
  void Expire(int64_t now_ms, std::vector<TermInput>& out);
  // When Expire has something to settle, if anything is pending.
  std::optional<int64_t> Deadline() const;

 private:
  void Step(uint8_t byte, std::vector<TermInput>& out);
  void StepString(uint8_t byte, std::vector<TermInput>& out);
  void FinishSequence(std::vector<TermInput>& out);

  std::string pending_;  // the sequence in progress, from its Esc
  int64_t pending_since_ = 0;
  bool overlong_ = false;  // the sequence outgrew any we know: drop it at its end
  int64_t now_ = 0;
};

// The PC key of one byte typed outside any sequence, if it is one.
std::optional<TermInput> PlainByte(uint8_t byte);

// The PC key a complete sequence (without its Esc, modifiers removed) stands for.
std::optional<PcKey> SequenceKey(std::string_view sequence);

}  // namespace kx
