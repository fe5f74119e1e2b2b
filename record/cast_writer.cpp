/*
 * Writes a run as an asciicast: Frame turns screens into terminal bytes, Event stores them in the
 * journal as timed JSON lines, and Close builds the final file from a fresh header and the
 * journal's events. The final header has to wait for Close, since the largest screen and the
 * duration are not known before. Frames are expected in rising index order, as picture pacing
 * compares the index with that of the last picture drawn.
 */
#include "record/cast_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace kx {

namespace {

constexpr TerminalCaps kCastTerminal{ColourDepth::kAnsi16, false, false, false};

// The PC orders blue before red, ANSI red before blue; the exchange is its own inverse.
constexpr std::array<int, 8> kPcOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Hex(const Rgb& rgb) {
  // Room for '#', six digits and the ending zero, which holds while each part is 0 to 255.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return text;
}

}  // namespace

CastWriter::CastWriter(const std::string& path, const std::string& shown_name, std::string title,
                       bool direct)
    : path_(path),
      shown_name_(shown_name),
      journal_(direct ? "" : path, shown_name),
      title_(std::move(title)),
      text_(kCastTerminal),
      picture_(kCastTerminal, PictureKind::kSymbols) {}

std::string CastWriter::JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string CastWriter::ThemeJson() {
  std::string palette;
  for (int ansi = 0; ansi < 16; ++ansi) {
    if (ansi > 0) palette += ':';
    // The low three bits pick the hue and bit 3 the brightness: ANSI 1 takes PC colour 4, ANSI 9
    // takes 4 + 8 = 12.
    palette += Hex(TextRgb(kPcOfAnsi[static_cast<std::size_t>(ansi & 7)] + (ansi & 8)));
  }
  return "{\"fg\": \"" + Hex(TextRgb(7)) + "\", \"bg\": \"" + Hex(TextRgb(0)) +
         "\", \"palette\": \"" + palette + "\"}";
}

void CastWriter::Frame(const RecordedFrame& frame) {
  const Console& con = *frame.con;
  const TermSize size = NeededSize(con);
  largest_ = {std::max(largest_.columns, size.columns), std::max(largest_.rows, size.rows)};
  if (journal_header_ < 0) {
    journal_.Append(Header(nullptr));
    journal_header_ = journal_.size();
  }
  const bool switched = con.mode() != mode_;
  mode_ = con.mode();
  std::string out;
  if (mode_ == 0) {
    picture_due_ = false;
    if (switched) text_.Invalidate();
    if (switched || frame.change.Any()) text_.Encode(con, frame.blink_visible, size, out);
  } else {
    if (switched) picture_.Invalidate();
    // A change inside the rate limit stays due until a later frame may draw it, or Close does.
    // last_picture_ starts at -kPictureFrames, so a picture at index 0 is not delayed.
    picture_due_ = picture_due_ || switched || frame.change.Any();
    if (picture_due_ && frame.index - last_picture_ >= kPictureFrames) {
      picture_.Encode(*frame.picture, PictureGrid{}, size, 0, 0, out);
      picture_due_ = false;
      last_picture_ = frame.index;
    }
  }
  last_ = frame;
  Event(frame.index, out);
}

void CastWriter::Event(int64_t index, const std::string& out) {
  if (out.empty()) return;
  char time[32];
  std::snprintf(time, sizeof time, "%.6f", static_cast<double>(index) / kRecordFramesPerSecond);
  journal_.Append("[" + std::string(time) + ", \"o\", " + JsonString(out) + "]\n");
}

void CastWriter::Close(int64_t frames, int64_t samples) {
  (void)samples;
  // A picture held back by the rate limit still shows the run's last screen.
  if (picture_due_ && last_.picture != nullptr) {
    std::string out;
    picture_.Encode(*last_.picture, PictureGrid{}, NeededSize(*last_.con), 0, 0, out);
    Event(last_.index, out);
  }
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.6f",
                static_cast<double>(frames) / kRecordFramesPerSecond);
  // FileSink opens the same path and empties it, so the journal has to let go of the name first.
  journal_.Unname();
  FileSink file(path_, shown_name_);
  file.Write(Header(duration));
  // Skips the journal's own header; with no frame recorded the length is still -1 and becomes 0.
  journal_.CopyTo(file, std::max<int64_t>(journal_header_, 0));
  file.Close();
}

// Without a duration, the header of a cast still being made.
std::string CastWriter::Header(const char* duration) const {
  // At least 1 x 1, as a run without frames leaves largest_ at 0 x 0.
  return "{\"version\": 2, \"width\": " + std::to_string(std::max(largest_.columns, 1)) +
         ", \"height\": " + std::to_string(std::max(largest_.rows, 1)) +
         (duration != nullptr ? std::string(", \"duration\": ") + duration : "") +
         ", \"title\": " + JsonString(title_) +
         ", \"env\": {\"TERM\": \"xterm-256color\"}, \"theme\": " + ThemeJson() + "}\n";
}

}  // namespace kx
