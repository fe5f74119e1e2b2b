// What a view gives the frame loop that runs a program in it: its input, its drawing and
// its sleep. Everything a live run does beyond them (pacing, pause, fast-forward, the
// too-small freeze, stop signals, the title, the sound, screenshots, recordings) is the
// loop's, the same for every view.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "../console/console.h"
#include "../console/pc_key.h"

namespace kx {

class SoundOutput;

// One thing the user did, as the view read it.
struct ViewInput {
  enum class Kind {
    kKey,         // a key went down; `key` is what reaches the machine, if anything
    kPause,       // Pause or Ctrl+S
    kStop,        // Ctrl+C, the window closed: the run ends as a break, `why` says how
    kSuspend,     // Ctrl+Z: the view goes away for a while
    kScreenshot,  // Ctrl+F5
  };
  Kind kind = Kind::kKey;
  std::optional<PcKey> key{};
  // A shift, control or alt key alone: it reaches the machine but ends no pause.
  bool modifier = false;
  std::string why{};
};

// What the view shows around the screen: the program's title, a pause, a passing notice.
struct ViewChrome {
  std::string title;
  bool paused = false;
  std::string notice;  // a screenshot's name, for a few seconds
  // The title with what the view adds to it: " (paused)", " - notice".
  std::string Caption() const;
};

class FrameView {
 public:
  virtual ~FrameView() = default;

  // The title the view was opened with.
  virtual std::string InitialTitle() const = 0;
  // Where the sound goes: the sound device, open or silent, or the view's own.
  virtual SoundOutput& speaker() = 0;

  // Input and sleep: waits up to timeout_ms (0: not at all) for the user to do something
  // and adds what came, in order, to inputs. A view whose terminal or display has gone away
  // throws StopRun (ExitCode::kGoneAway).
  virtual void Wait(int timeout_ms, std::vector<ViewInput>& inputs) = 0;
  // Drawing: shows the machine's screen as it is now, everything anew when afresh (the
  // frames before went unseen). False when the view cannot show the screen (a terminal too
  // small for it): the machine then stands still until a later Draw can.
  virtual bool Draw(const Console& con, bool afresh, const ViewChrome& chrome) = 0;
  // The chrome changed between two draws.
  virtual void ShowChrome(const Console& con, const ViewChrome& chrome) = 0;
  // Ctrl+Z: gives the screen back until the user brings the program back.
  virtual void Suspend() {}

  // Asked when the loop is about to wait for the machine's next frame: the moment of emulated
  // time up to which the view knows that nothing will change on the screen or in the speaker
  // unless the user does something, so that the wait may last until that moment is due.
  // The frames up to it then run through at once when the wait ends, and being late for
  // them is no lag. A view that sleeps no longer than a frame answers the present moment.
  virtual int64_t StillUntil(const Console& con) { return con.now(); }
  // Asked after every frame: true when the loop's owner must have control back now, before
  // the next frame runs (a browser's page, whose events wait while the loop runs).
  virtual bool YieldNow() { return false; }
};

}  // namespace kx
