// A run's recordings: every file asked for, fed from one frame source and one speaker
// synthesis so that all of them show and sound the same, sample-exact against the picture.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../console/console.h"
#include "../sound/speaker.h"
#include "frame_source.h"
#include "output_file.h"
#include "writer.h"

namespace kx {

enum class RecordFormat { kMp4, kWebm, kGif, kWav, kCast };

struct RecordSize {
  int width = 640;
  int height = 480;
};

struct RecordOptions {
  std::vector<std::string> files;
  RecordSize size;
  std::string title = "Kelvorantix Effects";
};

// The format a file name's extension asks for.
std::optional<RecordFormat> FormatOfPath(const std::string& path);
// WxH, each from 16 to 3840 and even.
std::optional<RecordSize> ParseRecordSize(const std::string& text);
// Everything that can be told before a run: known extensions, writable places. On failure
// a one-line reason.
bool CheckRecordOptions(const RecordOptions& options, std::string* error);

class Recording {
 public:
  explicit Recording(RecordOptions options);
  ~Recording();

  // The recording begins now: its first frame is the screen at this moment, its time counts
  // from the frame boundary at or before it.
  void Start(const Console& con);
  bool started() const { return started_; }
  // A display frame of the machine (a headless run's every frame), redrawn from what
  // changed since the frame before.
  void Frame(const Console& con);
  // A frame a live view has just shown (its frame observer): the recording starts with the
  // first.
  void Observe(const Console& con);
  // Ends every file with the screen as it is now, and gives them their final names.
  // Returns false with a one-line reason when something could not be written.
  bool Finish(Console& con, std::string* error);

  // A write failed during the run; the run should stop.
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // Emulated seconds recorded so far.
  double seconds() const { return static_cast<double>(frames_) / kRecordFramesPerSecond; }

 private:
  void Open();
  void Begin(const Console& con, int64_t earlier);
  void Emit(const Console& con, FrameChange change, int64_t index);
  void Sound(const Console& con, int64_t until);
  template <typename Call>
  void Each(Call call);

  RecordOptions options_;
  std::vector<std::unique_ptr<OutputFile>> files_;
  std::vector<std::unique_ptr<FormatWriter>> writers_;
  bool sound_;  // a file holds the sound
  FrameSource source_;
  SpeakerSynth synth_{kRecordSampleRate};
  std::vector<float> samples_;
  bool started_ = false;
  bool finished_ = false;
  int64_t origin_ = 0;        // emulated units of frame 0
  int64_t first_sample_ = 0;  // the synthesis's sample at the origin
  int64_t frames_ = 0;        // frames given to the writers
  std::string error_;
};

}  // namespace kx
