// The live terminal view: a console's screen in the terminal on standard input and output,
// local or over SSH, text modes cell for cell and graphics modes as pictures, keys from the
// keyboard, the speaker through the sound card. A program runs in it through a frame loop,
// which paces it by the wall clock:
//
//   auto view = kx::TerminalView::Open({}, &error);
//   kx::FrameLoop loop(con, view.get());
//   loop.Run(program);
//
// Keys while it runs: Ctrl+C ends the run (StopRun, exit code 130), as SIGINT, SIGTERM,
// SIGHUP and SIGQUIT do at the next frame; Ctrl+S or Pause freeze the machine until the next
// key. A terminal that goes away ends the run with exit code 129. Destroying the view gives
// the terminal back as it was; a crash does too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../live/frame_loop.h"
#include "../live/frame_view.h"

namespace kx {

struct TerminalViewOptions {
  std::string title = "Kelvorantix Effects";
  bool mute = false;     // no sound device at all
  bool verbose = false;  // let the sound libraries tell their troubles on standard error
  // Inline: instead of the alternate screen, rows inline_first to inline_first +
  // inline_rows - 1 (from 1) of the text screen are drawn in the normal screen, from the
  // cursor's line down, and what they show last stays there, the cursor on the line below.
  // The terminal's title and the status row are left alone; graphics modes show nothing.
  int inline_first = 1;
  int inline_rows = 0;  // 0: the alternate screen
  // Inline, cells on this attribute's background are shown on the terminal's own background,
  // and text on them in its foreground in the terminal's own text colour (unless
  // inline_keep_fore): rows drawn on a cleared screen's light grey on black sit on a light
  // theme as on a dark one. -1: every cell in the machine's colours.
  int inline_ground = -1;
  bool inline_keep_fore = false;
  // Inline, the rows in the middle of a terminal wider than the screen rather than at its
  // left. A terminal narrower than the screen holds the machine still until it is wide
  // enough again, the rows then drawn afresh.
  bool inline_centred = false;
};

// Standard input and output are a terminal that can show a console.
bool TerminalAvailable();

class TerminalView : public FrameView {
 public:
  // Takes over the terminal (raw keys, the alternate screen, no cursor) and opens the sound
  // device unless muted. Returns nullptr with a one-line reason when the terminal cannot be
  // had.
  [[nodiscard]] static std::unique_ptr<TerminalView> Open(const TerminalViewOptions& options,
                                                          std::string* error);
  ~TerminalView() override;

  std::string InitialTitle() const override;
  SoundOutput& speaker() override;
  void Wait(int timeout_ms, std::vector<ViewInput>& inputs) override;
  bool Draw(const Console& con, bool afresh, const ViewChrome& chrome) override;
  void ShowChrome(const Console& con, const ViewChrome& chrome) override;
  void Suspend() override;

  // One-line notices for the user (no sound device, for one), gathered while the terminal
  // is the view's: shown on it they would vanish with the alternate screen, so a program
  // tells them once the view is gone.
  const std::vector<std::string>& notices() const;

  struct Impl;

 private:
  explicit TerminalView(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace kx
