// What a run tells the live run it is shown in, beside the console's host calls: a title, a
// fast-forward that passes frames over unseen, and a look at each frame shown. The frame
// loop is one (and the demonstration's session talks to it as to any other); the web page's
// view, which runs in front of the session itself, is another.
#pragma once

#include <functional>
#include <string>

#include "../console/console.h"
#include "../console/exit_code.h"

namespace kx {

class LiveView : public Host {
 public:
  // Called once for every frame the view shows, after showing it, with the machine at that
  // frame: what a recording of the view takes (the screen, and the speaker up to now).
  using FrameObserver = std::function<void(const Console&)>;

  // The program's own title (the window's caption, the terminal's title).
  virtual void SetTitle(const std::string& title) = 0;
  // While on, frames pass unseen and unheard as fast as the machine makes them, the view
  // only staying answerable; turned off, the view shows the screen whole and paces from the
  // machine's present moment.
  virtual void SetFastForward(Console& con, bool on) = 0;

  void SetFrameObserver(FrameObserver observer) { observer_ = std::move(observer); }

  // A view hears its keyboard at its frames, so polls between them mean nothing to it.
  int64_t IdleQuietUntil(const Console&) override { return Console::kNever; }

 protected:
  void Observe(const Console& con) const {
    if (observer_) observer_(con);
  }
  bool observed() const { return static_cast<bool>(observer_); }

 private:
  FrameObserver observer_;
};

}  // namespace kx
