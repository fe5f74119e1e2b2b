/*
 * Feeds one console's picture and sound to several output files at once. Start or Observe fixes
 * the time origin and opens the writers; after that Frame renders the sound up to now, takes the
 * picture's change and passes both on. Finish adds a last frame, closes the writers and only then
 * commits the files. The first RecordError stays in error_, and from then on Each calls no writer.
 */
#include "record/recording.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "console/shown_text.h"
#include "record/cast_writer.h"
#include "record/gif_writer.h"
#include "record/video_writer.h"
#include "record/wav_writer.h"

namespace kx {

namespace {

std::string Extension(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return ext;
}

// What the files take from the run: nothing is drawn or synthesised that no file holds.
FrameNeed NeedOf(const std::vector<std::string>& files) {
  // The need only rises, so the order of the files does not matter: a cast lifts none to text, and
  // after a GIF it leaves pixels alone.
  FrameNeed need = FrameNeed::kNone;
  for (const std::string& file : files) {
    const std::optional<RecordFormat> format = FormatOfPath(file);
    if (format == RecordFormat::kCast && need == FrameNeed::kNone) need = FrameNeed::kText;
    if (format == RecordFormat::kMp4 || format == RecordFormat::kWebm ||
        format == RecordFormat::kGif) {
      need = FrameNeed::kPixels;
    }
  }
  return need;
}

bool HoldsSound(const std::vector<std::string>& files) {
  return std::any_of(files.begin(), files.end(), [](const std::string& file) {
    const std::optional<RecordFormat> format = FormatOfPath(file);
    return format == RecordFormat::kMp4 || format == RecordFormat::kWebm ||
           format == RecordFormat::kWav;
  });
}

}  // namespace

std::optional<RecordFormat> FormatOfPath(const std::string& path) {
  const std::string ext = Extension(path);
  if (ext == ".mp4") return RecordFormat::kMp4;
  if (ext == ".webm") return RecordFormat::kWebm;
  if (ext == ".gif") return RecordFormat::kGif;
  if (ext == ".wav") return RecordFormat::kWav;
  if (ext == ".cast") return RecordFormat::kCast;
  return std::nullopt;
}

// Digits only: no sign, no blank, nothing after.
std::optional<RecordSize> ParseRecordSize(const std::string& text) {
  const auto number = [](std::string_view digits) -> std::optional<int> {
    // Four digits at most keep value at 9999 or less, so it cannot overflow.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int value = 0;
    for (const char ch : digits) {
      if (ch < '0' || ch > '9') return std::nullopt;
      value = value * 10 + (ch - '0');
    }
    if (value < 16 || value > 3840 || value % 2 != 0) return std::nullopt;
    return value;
  };
  // Splits at the first x, so a second one lands in the height and is refused: 64x48x2 fails
  // there, and 640x fails on an empty height.
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto width = number(std::string_view(text).substr(0, x));
  const auto height = number(std::string_view(text).substr(x + 1));
  if (!width || !height) return std::nullopt;
  return RecordSize{*width, *height};
}

bool CheckRecordOptions(const RecordOptions& options, std::string* error) {
  std::string unwanted;  // a null error means the reason is not wanted
  if (error == nullptr) error = &unwanted;
  for (const std::string& file : options.files) {
    if (!FormatOfPath(file)) {
      *error = "--record: '" + ShownText(file) + "' does not end in .mp4, .webm, .gif, .wav or .cast";
      return false;
    }
    std::string why;
    if (!OutputFile::Check(file, &why)) {
      *error = "--record: " + why;
      return false;
    }
  }
  for (std::size_t i = 0; i < options.files.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (OutputFile::Same(options.files[i], options.files[j])) {
        *error = "--record: '" + ShownText(options.files[i]) + "' is given twice";
        return false;
      }
    }
  }
  return true;
}

// Members are built in the order the class declares them, so options_ is filled before sound_ and
// source_ read its files.
Recording::Recording(RecordOptions options)
    : options_(std::move(options)),
      sound_(HoldsSound(options_.files)),
      source_(NeedOf(options_.files)) {}

Recording::~Recording() = default;

// One writer's RecordError ends the loop, so the writers after it miss this call. The test at the
// top keeps a later error from replacing the first.
template <typename Call>
void Recording::Each(Call call) {
  if (failed()) return;
  try {
    for (auto& writer : writers_) call(*writer);
  } catch (const RecordError& e) {
    error_ = e.what();
  }
}

void Recording::Open() {
  try {
    for (const std::string& path : options_.files) {
      files_.push_back(std::make_unique<OutputFile>(path));
      const std::string& out = files_.back()->write_path();
      const RecordSize size = options_.size;
      // The options must have passed CheckRecordOptions, since the format is dereferenced here
      // without a test.
      switch (*FormatOfPath(path)) {
        case RecordFormat::kMp4:
          writers_.push_back(OpenVideoWriter(out, path, VideoKind::kMp4, size.width, size.height));
          break;
        case RecordFormat::kWebm:
          writers_.push_back(OpenVideoWriter(out, path, VideoKind::kWebm, size.width, size.height));
          break;
        case RecordFormat::kGif:
          writers_.push_back(std::make_unique<GifWriter>(out, path, size.width, size.height));
          break;
        case RecordFormat::kWav:
          writers_.push_back(std::make_unique<WavWriter>(out, path));
          break;
        case RecordFormat::kCast:
          writers_.push_back(
              std::make_unique<CastWriter>(out, path, options_.title, files_.back()->direct()));
          break;
      }
    }
  } catch (const RecordError& e) {
    error_ = e.what();
  }
}

void Recording::Begin(const Console& con, int64_t earlier) {
  started_ = true;
  // Rounds now down to a frame boundary, then goes back by earlier, but never before 0. At 5.4
  // frames the origin is frame 5, or frame 4 when earlier is one frame.
  origin_ = std::max<int64_t>(0, con.now() / kUnitsPerFrame * kUnitsPerFrame - earlier);
  synth_.Skip(origin_);
  first_sample_ = synth_.SamplesUntil(origin_);
  Open();
}

void Recording::Start(const Console& con) {
  if (started_) return;
  Begin(con, 0);
  Emit(con, source_.Update(con), 0);
}

void Recording::Sound(const Console& con, int64_t until) {
  if (!sound_) {
    synth_.Skip(until);
    return;
  }
  samples_.clear();
  synth_.Render(con.tones(), con.tones_dropped(), until, samples_);
  if (samples_.empty()) return;
  Each([this](FormatWriter& writer) { writer.Sound(samples_); });
}

// index must not be below frames_. With frames_ at 3 and index at 5, frames 3 and 4 go out with an
// empty change, 5 carries the real one and frames_ becomes 6. source_ is already updated by then,
// so only the empty change marks a repeat.
void Recording::Emit(const Console& con, FrameChange change, int64_t index) {
  // A frame the host did not report (it never happens with a steady host) repeats the one
  // before, so time stays exact.
  for (; frames_ < index; ++frames_) {
    RecordedFrame same{frames_, &con, &source_.picture(), source_.blink_visible(), {}};
    Each([&same](FormatWriter& writer) { writer.Frame(same); });
  }
  RecordedFrame frame{index, &con, &source_.picture(), source_.blink_visible(), change};
  Each([&frame](FormatWriter& writer) { writer.Frame(frame); });
  frames_ = index + 1;
}

void Recording::Frame(const Console& con) {
  if (!started_ || finished_) return;
  Sound(con, con.now());
  const int64_t index = (con.now() - origin_) / kUnitsPerFrame;
  const FrameChange change = source_.Update(con);
  if (index < frames_) return;  // the frame the recording started in
  Emit(con, change, index);
}

void Recording::Observe(const Console& con) {
  if (finished_) return;
  if (!started_) {
    // A view shows its first frame at the frame boundary after the run became live: the
    // recording begins a frame earlier, where a headless one begins, and shows that frame
    // from there.
    Begin(con, kUnitsPerFrame);
    // If the first call comes at boundary 5, the origin is boundary 4 and frames 0 and 1 both show
    // this screen. The next call, at 6, gets index 2 in Frame and follows on without a gap.
    Emit(con, source_.Update(con), 0);
    Emit(con, {}, 1);
    return;
  }
  Frame(con);
}

bool Recording::Finish(Console& con, std::string* error) {
  std::string unwanted;  // a null error means the reason is not wanted
  if (error == nullptr) error = &unwanted;
  if (finished_) return error_.empty();
  // A live run broken off before its view showed a frame still leaves its files: the
  // screen as the run left it.
  if (!started_ && !failed()) Start(con);
  finished_ = true;
  if (started_ && !failed()) {
    // The screen as the run left it is the last frame.
    Emit(con, source_.Update(con), frames_);
    // The sound runs to the end of the last frame, not just to now, so that it lasts as long as
    // the picture.
    const int64_t end = origin_ + frames_ * kUnitsPerFrame;
    Sound(con, end);
    // first_sample_ is taken off because the synthesis's count also covers the time skipped before
    // the origin.
    const int64_t samples = synth_.SamplesUntil(end) - first_sample_;
    const int64_t frames = frames_;
    Each([frames, samples](FormatWriter& writer) { writer.Close(frames, samples); });
  }
  // The writers are destroyed before any Commit, so that none still holds its output open when the
  // file is committed.
  writers_.clear();
  // One failed writer keeps all the files from being committed, even those whose own writer did
  // well.
  if (!failed()) {
    try {
      for (auto& file : files_) file->Commit();
    } catch (const RecordError& e) {
      error_ = e.what();
    }
  }
  files_.clear();
  if (failed()) *error = error_;
  return !failed();
}

}  // namespace kx
