// An asciicast (version 2) of what the terminal view shows: the terminal's own encoders make
// the bytes, for a terminal with the 16 ANSI colours set to the EGA's, as the header's theme
// says. The screen sits at the top left of a terminal as large as the largest screen of the
// run; graphics modes come as block symbols, at most ten pictures a second.
// The events go to a journal as they come: the recording's own file, under a header of the
// screen the run began with, so a run killed midway leaves a cast of what it showed until
// then. At the end the file is made again with the header of the whole run.
#pragma once

#include <string>

#include "record/line_journal.h"
#include "record/writer.h"
#include "terminal/picture.h"
#include "terminal/screen.h"

namespace kx {

class CastWriter : public FormatWriter {
 public:
  static constexpr int kPictureFrames = kRecordFramesPerSecond / 10;

  // A direct file (a device or a pipe) cannot be read back: its journal is unnamed.
  CastWriter(const std::string& path, const std::string& shown_name, std::string title,
             bool direct);
  void Frame(const RecordedFrame& frame) override;
  void Close(int64_t frames, int64_t samples) override;

  // The header's theme: foreground, background and the 16 colours in ANSI order.
  static std::string ThemeJson();
  static std::string JsonString(const std::string& text);

 private:
  std::string Header(const char* duration) const;

  std::string path_;
  std::string shown_name_;
  LineJournal journal_;
  int64_t journal_header_ = -1;  // the length of the journal's own header, once written
  std::string title_;
  TextScreenEncoder text_;
  PictureEncoder picture_;
  void Event(int64_t index, const std::string& out);

  RecordedFrame last_;
  int mode_ = -1;
  bool picture_due_ = false;
  int64_t last_picture_ = -kPictureFrames;
  TermSize largest_{0, 0};
};

}  // namespace kx
