#include "terminal/keys.h"

#include <array>

#include "console/keys.h"

namespace kx {

namespace {

struct SequenceName {
  std::string_view sequence;  // after the Esc, with modifier parameters removed
  const char* key;
};

// xterm and VT220 send CSI or SS3 forms, rxvt its own Home/End and shifted arrows, the
// Linux console "[[A" to "[[E" for F1 to F5.
constexpr std::array<SequenceName, 54> kSequences = {{
    {"[A", "Up"},    {"[B", "Down"},  {"[C", "Right"}, {"[D", "Left"},  {"[H", "Home"},
    {"[F", "End"},   {"[1~", "Home"}, {"[2~", "Ins"},  {"[3~", "Del"},  {"[4~", "End"},
    {"[5~", "PgUp"}, {"[6~", "PgDn"}, {"[7~", "Home"}, {"[8~", "End"},  {"[11~", "F1"},
    {"[12~", "F2"},  {"[13~", "F3"},  {"[14~", "F4"},  {"[15~", "F5"},  {"[17~", "F6"},
    {"[18~", "F7"},  {"[19~", "F8"},  {"[20~", "F9"},  {"[21~", "F10"}, {"[23~", "F11"},
    {"[24~", "F12"}, {"[P", "F1"},    {"[Q", "F2"},    {"[R", "F3"},    {"[S", "F4"},
    {"[a", "Up"},    {"[b", "Down"},  {"[c", "Right"}, {"[d", "Left"},  {"[[A", "F1"},
    {"[[B", "F2"},   {"[[C", "F3"},   {"[[D", "F4"},   {"[[E", "F5"},   {"OA", "Up"},
    {"OB", "Down"},  {"OC", "Right"}, {"OD", "Left"},  {"OH", "Home"},  {"OF", "End"},
    {"OP", "F1"},    {"OQ", "F2"},    {"OR", "F3"},    {"OS", "F4"},    {"Oa", "Up"},
    {"Ob", "Down"},  {"Oc", "Right"}, {"Od", "Left"},  {"OM", "Enter"},
}};

// Longest sequence or string we keep before giving up on it as noise.
constexpr std::size_t kMaxSequence = 32;
constexpr std::size_t kMaxString = 4096;

bool IsParameter(uint8_t b) {
  return b >= 0x20 && b <= 0x3F;
}
bool IsFinal(uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}
bool IsStringIntroducer(char c) {
  return c == 'P' || c == ']' || c == '_' || c == '^' || c == 'X';
}

TermInput KeyInput(const PcKey& key) {
  return TermInput{TermInput::Kind::kKey, key, {}};
}

TermInput NamedInput(const char* name) {
  return KeyInput(*KeyFromName(name));
}

std::vector<int> Numbers(std::string_view text) {
  std::vector<int> numbers;
  int value = 0;
  bool any = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      value = value < 100000 ? value * 10 + (c - '0') : value;
      any = true;
    } else if (c == ';') {
      numbers.push_back(value);
      value = 0;
      any = false;
    }
  }
  if (any || !numbers.empty()) numbers.push_back(value);
  return numbers;
}

// Drops the modifier parameters xterm adds ("[1;5A", "[15;2~", "O5P") and turns rxvt's
// modified endings ($ ^ @) into the plain one, so the table needs only the plain forms.
std::string Normalise(std::string_view seq) {
  const char intro = seq[0];
  const char final = seq.back();
  const std::string_view params = seq.substr(1, seq.size() - 2);
  if (intro == '[' && params.size() == 1 && params[0] == '[') return std::string(seq);
  const bool tilde = final == '~' || final == '$' || final == '^' || final == '@';
  if (!tilde) return std::string{intro, final};
  const std::string_view first = params.substr(0, params.find(';'));
  std::string normal(1, intro);
  normal += first;
  normal += '~';
  return normal;
}

}  // namespace

std::optional<PcKey> SequenceKey(std::string_view sequence) {
  for (const SequenceName& entry : kSequences) {
    if (entry.sequence != sequence) continue;
    return KeyFromName(entry.key);
  }
  return std::nullopt;
}

std::optional<TermInput> PlainByte(uint8_t byte) {
  switch (byte) {
    case 0x03:
      return TermInput{TermInput::Kind::kBreak, {}, {}};
    case 0x13:
      return TermInput{TermInput::Kind::kPause, {}, {}};
    case 0x1A:
      return TermInput{TermInput::Kind::kSuspend, {}, {}};
    case 0x0D:
    case 0x0A:
      return NamedInput("Enter");
    case 0x09:
      return NamedInput("Tab");
    case 0x08:
    case 0x7F:
      return NamedInput("Backspace");
    case 0x1B:
      return NamedInput("Esc");
    case 0x20:
      return NamedInput("Space");
    default:
      break;
  }
  if (byte > 0x20 && byte < 0x7F) return KeyInput(PcKey{byte, 0, true});
  // Other control codes are what Ctrl with a letter gives on the PC too.
  if (byte > 0 && byte < 0x20) return KeyInput(PcKey{byte, 0, true});
  return std::nullopt;  // NUL and the bytes of UTF-8 text
}

void KeyDecoder::Feed(std::string_view bytes, int64_t now_ms, std::vector<TermInput>& out) {
  Expire(now_ms, out);
  now_ = now_ms;
  for (const char c : bytes) Step(static_cast<uint8_t>(c), out);
}

void KeyDecoder::Expire(int64_t now_ms, std::vector<TermInput>& out) {
  if (pending_.empty() || now_ms - pending_since_ < kEscTimeoutMs) return;
  if (pending_ == "\x1b") out.push_back(NamedInput("Esc"));
  pending_.clear();
  overlong_ = false;
}

std::optional<int64_t> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pending_since_ + kEscTimeoutMs;
}

void KeyDecoder::Step(uint8_t byte, std::vector<TermInput>& out) {
  if (pending_.empty()) {
    if (byte == 0x1B) {
      pending_.assign(1, static_cast<char>(0x1B));
      pending_since_ = now_;
      return;
    }
    if (const auto input = PlainByte(byte)) out.push_back(*input);
    return;
  }
  if (pending_.size() == 1) {
    if (byte == '[' || byte == 'O' || IsStringIntroducer(static_cast<char>(byte))) {
      pending_ += static_cast<char>(byte);
      return;
    }
    // Esc followed at once by something else: Esc pressed, then that (Alt sends this too).
    out.push_back(NamedInput("Esc"));
    pending_.clear();
    Step(byte, out);
    return;
  }
  if (IsStringIntroducer(pending_[1])) {
    StepString(byte, out);
    return;
  }
  const bool console_fkey = pending_ == "\x1b[[";
  // rxvt ends shifted keys with '$' ("[3$"); in answers ("[?2026;2$y") it is an intermediate.
  const bool rxvt_end =
      byte == '$' && pending_[1] == '[' && pending_.size() > 2 && pending_[2] != '?';
  if (pending_ == "\x1b[" && byte == '[') {
    pending_ += '[';
  } else if (!console_fkey && !rxvt_end && IsParameter(byte)) {
    if (pending_.size() < kMaxSequence) pending_ += static_cast<char>(byte);
    overlong_ = overlong_ || pending_.size() >= kMaxSequence;
  } else if (IsFinal(byte) || rxvt_end) {
    pending_ += static_cast<char>(byte);
    FinishSequence(out);
  } else {
    overlong_ = false;
    // A byte that cannot belong to a sequence breaks it off; the byte counts on its own.
    pending_.clear();
    Step(byte, out);
  }
}

// Device control, operating system command and application strings end with BEL or ST.
// A kitty graphics answer ("_G...;OK") tells that the terminal shows such images.
void KeyDecoder::StepString(uint8_t byte, std::vector<TermInput>& out) {
  const bool ends = byte == 0x07 || (byte == '\\' && pending_.back() == '\x1b');
  pending_ += static_cast<char>(byte);
  if (ends && pending_.rfind("\x1b_G", 0) == 0 && pending_.find(";OK") != std::string::npos) {
    out.push_back(TermInput{TermInput::Kind::kGraphicsReply, {}, {}});
  }
  if (ends || pending_.size() > kMaxString) pending_.clear();
}

void KeyDecoder::FinishSequence(std::vector<TermInput>& out) {
  const std::string seq = pending_.substr(1);
  pending_.clear();
  if (overlong_) {
    overlong_ = false;
    return;
  }
  if (seq.size() > 2 && seq[0] == '[' && seq[1] == '?') {
    const std::string_view body = std::string_view(seq).substr(2);
    if (body.size() >= 2 && body.substr(body.size() - 2) == "$y") {
      out.push_back(TermInput{TermInput::Kind::kModeReport, {}, Numbers(body)});
    } else if (body.back() == 'c') {
      out.push_back(TermInput{TermInput::Kind::kDeviceAttributes, {}, Numbers(body)});
    }
    return;
  }
  if (const auto key = SequenceKey(Normalise(seq))) out.push_back(KeyInput(*key));
}

}  // namespace kx
