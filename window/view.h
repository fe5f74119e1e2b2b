// The live window view: a console's screen in a desktop window at the monitor's 4:3 shape,
// sharply scaled, the host keyboard as the PC keyboard, the speaker through the sound card,
// all at the pace of the wall clock. A program runs in it through a frame loop:
//
//   auto view = kx::WindowView::Open({.title = "Banner"}, &error);
//   kx::FrameLoop loop(con, view.get());
//   loop.Run(program);
//
// Keys while it runs: Pause or Ctrl+S freeze the machine until the next key; Ctrl+C,
// Ctrl+Break and closing the window end the run (StopRun, exit code 130), as SIGINT,
// SIGTERM, SIGHUP and SIGQUIT do at the next frame; Ctrl+F5 saves a screenshot in the
// current folder; F11 and Alt+Enter switch to and from fullscreen. When the display goes
// away (its X server ends) the run ends at the next frame with StopRun ExitCode::kGoneAway
// "the display closed". Destroying the view closes the window and the sound device.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../live/frame_loop.h"
#include "../live/frame_view.h"

namespace kx {

struct WindowViewOptions {
  std::string title = "Kelvorantix Effects";
  int scale = 0;  // times 640 x 480, at most what fits the desktop; 0: the largest that fits well
  bool fullscreen = false;
  bool mute = false;     // no sound device at all
  bool verbose = false;  // let SDL and the drivers tell their troubles on standard error
};

// True when a desktop display can be opened (a real video driver, at least one display).
bool WindowAvailable(bool verbose = false);

class WindowView : public FrameView {
 public:
  // Opens the window (and the sound device unless muted). Returns nullptr with a one-line
  // reason when no window can be opened; without a sound device it runs silent.
  [[nodiscard]] static std::unique_ptr<WindowView> Open(const WindowViewOptions& options,
                                                        std::string* error);
  ~WindowView() override;

  std::string InitialTitle() const override;
  SoundOutput& speaker() override;
  void Wait(int timeout_ms, std::vector<ViewInput>& inputs) override;
  bool Draw(const Console& con, bool afresh, const ViewChrome& chrome) override;
  void ShowChrome(const Console& con, const ViewChrome& chrome) override;

  // Why the run is silent when sound was asked for and no device could be had; else "".
  const std::string& sound_notice() const;
  // Why the window is smaller than the scale asked for (it would not fit the desktop); else "".
  const std::string& scale_notice() const;

  struct Impl;

 private:
  explicit WindowView(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace kx
