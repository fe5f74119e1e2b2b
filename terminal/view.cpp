#include "terminal/view.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "display/render.h"
#include "live/pacer.h"
#include "live/quiet_stderr.h"
#include "live/stop_signals.h"
#include "sound/speaker_output.h"
#include "terminal/keys.h"
#include "terminal/picture.h"
#include "terminal/probe.h"
#include "terminal/screen.h"
#include "terminal/tty.h"

namespace kx {

namespace {

// How long the start-up questions to the terminal may take to be answered.
constexpr int kProbeMs = 300;
// Graphics pictures cost far more than text cells: at most this many a second.
constexpr int64_t kPictureIntervalUs = 100'000;
// The longest wait for a key while frozen before looking again for a stop signal, or a
// resize whose signal came just before the wait.
constexpr int kFrozenWakeMs = 250;

// The kitty graphics question is an application program command. The Linux console shows
// it as text, and multiplexers keep it as the pane's title (and pass no pictures on
// anyway), so it is asked only where it can leave no trace.
bool MayAskForKittyGraphics() {
  const char* term = std::getenv("TERM");
  const char* tmux = std::getenv("TMUX");
  const std::string_view name = term != nullptr ? term : "";
  if (tmux != nullptr && *tmux != '\0') return false;
  return name != "linux" && !name.starts_with("screen") && !name.starts_with("tmux");
}

// Asks the terminal what it can do; the device attributes answer ends the wait. Keys typed
// meanwhile are kept.
void Probe(TerminalTty& tty, TerminalCaps& caps, KeyDecoder& decoder,
           std::vector<TermInput>& typed) {
  tty.Write(ProbeQuery(MayAskForKittyGraphics()));
  const int64_t end = MonotonicMs() + kProbeMs;
  for (bool answered = false; !answered;) {
    const int64_t now = MonotonicMs();
    if (now >= end) break;
    std::string bytes;
    tty.Read(static_cast<int>(end - now), bytes);
    std::vector<TermInput> inputs;
    decoder.Feed(bytes, MonotonicMs(), inputs);
    for (const TermInput& input : inputs) {
      const ProbeAnswer answer = TakeProbeAnswer(input, caps);
      if (answer == ProbeAnswer::kLast) answered = true;
      if (answer == ProbeAnswer::kNotAnAnswer) typed.push_back(input);
    }
    if (tty.hung_up()) break;
  }
}

class TerminalHost : public LiveView {
 public:
  TerminalHost(TerminalTty& tty, const TerminalCaps& caps, KeyDecoder& decoder,
               std::vector<TermInput> typed, SpeakerOutput& speaker, bool inline_place)
      : tty_(tty),
        speaker_(speaker),
        decoder_(decoder),
        caps_(caps),
        text_(caps),
        picture_(caps, ChoosePictureKind(caps)),
        size_(tty.Size()),
        waiting_(std::move(typed)),
        inline_(inline_place) {}

  // Draws the rows inline from the cursor's line down (see TerminalViewOptions).
  void SetInline(int first_row, int rows) { text_.SetInline(first_row - 1, rows); }

  void OnFrame(Console& con) override {
    StopIfSignalled();
    ReadInput(0);
    Handle(con);
    if (fast_forward_) {
      speaker_.Skip(con);  // fast-forwarding: unseen, unheard and as fast as it goes
      return;
    }
    Draw(con);
    if (Frozen()) WaitWhileFrozen(con);
    speaker_.Play(con);
    Observe(con);
    Pace(con);
  }

  void SetTitle(const std::string& title) override { title_ = title; }

  void SetFastForward(Console& con, bool on) override {
    fast_forward_ = on;
    speaker_.Skip(con);
    if (on) return;
    Anchor(con);
    text_.Invalidate();
    picture_.Invalidate();
  }

 private:
  // Paused, or the terminal is too small to show the screen: no emulated time passes.
  bool Frozen() const { return paused_ || notice_shown_; }

  void ReadInput(int timeout_ms) {
    std::string bytes;
    if (auto deadline = decoder_.Deadline()) {
      const int until = static_cast<int>(std::max<int64_t>(0, *deadline - MonotonicMs()));
      timeout_ms = timeout_ms < 0 ? until : std::min(timeout_ms, until);
    }
    tty_.Read(timeout_ms, bytes);
    decoder_.Feed(bytes, MonotonicMs(), waiting_);
    if (tty_.hung_up()) throw StopRun{kGoneAwayCode, "the terminal has gone away"};
    StopIfSignalled();
  }

  void Handle(Console& con) {
    std::vector<TermInput> inputs;
    inputs.swap(waiting_);
    for (const TermInput& input : inputs) {
      switch (input.kind) {
        case TermInput::Kind::kBreak:
          throw StopRun{130, "broken off with Ctrl+C"};
        case TermInput::Kind::kPause:
          paused_ = true;
          break;
        case TermInput::Kind::kSuspend:
          Suspend(con);
          break;
        case TermInput::Kind::kKey:
          if (paused_) {
            paused_ = false;  // the key that ends the pause does nothing else
          } else if (!notice_shown_) {
            con.PressKey(input.key);  // a hidden screen takes no keys: they would act unseen
          }
          break;
        default:
          break;  // late answers to the start-up questions
      }
    }
    if (!fast_forward_) UpdateChrome(con);
  }

  // Ctrl+Z: the terminal goes back to the shell until fg. The machine stands still
  // meanwhile, so emulated time goes on from where it stopped.
  void Suspend(Console& con) {
    const bool sounding = !speaker_.paused();
    if (sounding) speaker_.Pause();
    tty_.Suspend();
    title_shown_.clear();
    status_shown_.clear();
    if (sounding) speaker_.Resume();
    Anchor(con);
  }

  // The machine stands still until a key ends the pause and the terminal fits the screen.
  // The wait wakes now and then, so that no resize can be missed.
  void WaitWhileFrozen(Console& con) {
    speaker_.Pause();
    while (Frozen()) {
      ReadInput(kFrozenWakeMs);
      if (tty_.TakeResized()) Resize(con);
      Handle(con);
      if (!paused_ && notice_shown_) Draw(con);  // the notice goes when the screen fits
    }
    speaker_.Resume();
    Anchor(con);
  }

  void Anchor(const Console& con) { pacer_.Anchor(con.now()); }

  // Sleeps until the wall clock has caught up with the machine, taking keys as they come.
  void Pace(Console& con) {
    for (int ms = pacer_.MillisecondsUntil(con.now()); ms > 0;
         ms = pacer_.MillisecondsUntil(con.now())) {
      ReadInput(ms);
      Handle(con);
      if (tty_.TakeResized()) Resize(con);
      if (Frozen()) WaitWhileFrozen(con);
    }
  }

  void Resize(Console& con) {
    size_ = tty_.Size();
    text_.Invalidate();
    picture_.Invalidate();
    picture_due_ = true;
    notice_shown_ = false;
    Draw(con);
  }

  void Draw(Console& con) {
    if (tty_.TakeResized()) {
      Resize(con);
      return;
    }
    std::string out;
    if (con.mode() == 0) {
      DrawText(con, out);
    } else {
      DrawPicture(con, out);
    }
    if (!out.empty()) tty_.Write(out);
    UpdateChrome(con);
  }

  void UpdateChrome(const Console& con) {
    if (inline_) return;  // the terminal's title and rows are the shell's
    UpdateTitle();
    UpdateStatus(con);
  }

  // What the title says after the program's name (the scene), or the whole title.
  std::string SceneText() const {
    const auto dash = title_.find(" - ");
    return dash == std::string::npos ? title_ : title_.substr(dash + 3);
  }

  // The terminal's title: the program's own, and a pause, as the window's.
  void UpdateTitle() {
    std::string title = title_;
    if (paused_) title += " (paused)";
    if (title == title_shown_) return;
    title_shown_ = title;
    tty_.Write("\x1b]2;" + title + "\x1b\\");
  }

  // The row under the screen, when the terminal has one to spare: the scene and the keys.
  int StatusRow(const Console& con) const {
    if (notice_shown_ || size_.rows < 2) return -1;
    if (con.mode() != 0) return size_.rows - 1;  // pictures always leave the bottom row free
    return size_.rows > NeededSize(con).rows ? size_.rows - 1 : -1;
  }

  void UpdateStatus(const Console& con) {
    const int row = StatusRow(con);
    if (row < 0) {
      status_shown_.clear();
      return;
    }
    std::string status = " " + SceneText();
    status += paused_ ? "  paused: any key goes on" : "  Ctrl+S pause";
    status += "  Ctrl+Z suspend  Ctrl+C quit";
    status.resize(static_cast<std::size_t>(size_.columns), ' ');  // the rest in the border
    const bool cleared = con.mode() == 0 ? text_.cleared() : picture_.cleared();
    if (status == status_shown_ && !cleared) return;
    status_shown_ = status;
    tty_.Write("\x1b[" + std::to_string(row + 1) + "H\x1b[0;" + SgrColour(caps_.depth, 7, false) +
               ";" + SgrColour(caps_.depth, kBorderColour, true) + "m" + status);
    text_.ForgetCursor();
  }

  void DrawText(Console& con, std::string& out) {
    con.TakeDamage();
    const TermSize needed = NeededSize(con);
    if (!inline_ && (size_.columns < needed.columns || size_.rows < needed.rows)) {
      if (!notice_shown_ || !(needed == notice_for_)) {
        out = TooSmallNotice(size_, needed, caps_.depth);
      }
      notice_shown_ = true;
      notice_for_ = needed;
      text_.Invalidate();
      return;
    }
    if (notice_shown_ || last_mode_ != 0) text_.Invalidate();
    notice_shown_ = false;
    last_mode_ = 0;
    text_.Encode(con, BlinkVisible(con.frame_count()), size_, out);
  }

  void DrawPicture(Console& con, std::string& out) {
    if (inline_) return;
    if (last_mode_ != con.mode()) {
      picture_.Invalidate();
      picture_due_ = true;
      last_mode_ = con.mode();
    }
    notice_shown_ = false;
    if (!con.TakeDamage().Empty() || palette_ != con.palette()) picture_due_ = true;
    const int64_t now = MonotonicUs();
    if (!picture_due_ || now - last_picture_us_ < kPictureIntervalUs) return;
    picture_due_ = false;
    last_picture_us_ = now;
    palette_ = con.palette();
    RenderScreen(con, BlinkVisible(con.frame_count()), frame_);
    const auto [cell_width, cell_height] = tty_.CellPixels();
    picture_.Encode(frame_, size_, cell_width, cell_height, out);
  }

  TerminalTty& tty_;
  SpeakerOutput& speaker_;
  KeyDecoder& decoder_;
  TerminalCaps caps_;
  TextScreenEncoder text_;
  PictureEncoder picture_;
  TermSize size_;
  std::vector<TermInput> waiting_;
  bool paused_ = false;
  bool fast_forward_ = false;
  WallClockPacer pacer_;
  bool notice_shown_ = false;
  TermSize notice_for_;
  int last_mode_ = -1;
  bool picture_due_ = true;
  int64_t last_picture_us_ = 0;
  std::array<uint8_t, 16> palette_{};
  Picture frame_;
  std::string title_;
  std::string title_shown_;
  std::string status_shown_;
  bool inline_;
};

}  // namespace

bool TerminalAvailable() {
  const char* term = std::getenv("TERM");
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1 && term != nullptr &&
         *term != '\0' && std::string_view(term) != "dumb";
}

struct TerminalView::Impl {
  // Held while the terminal is the view's, so a stop signal ends the run the usual way.
  StopSignals stop_signals;
  TerminalTty tty;
  SpeakerOutput speaker;
  KeyDecoder decoder;
  std::unique_ptr<TerminalHost> host;
  std::vector<std::string> notices;
};

TerminalView::TerminalView(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  impl_->host->SetFrameObserver([this](const Console& con) { Observe(con); });
}

TerminalView::~TerminalView() {
  impl_->host.reset();
  impl_->tty.Close();
}

std::unique_ptr<TerminalView> TerminalView::Open(const TerminalViewOptions& options,
                                                 std::string* error) {
  if (!TerminalAvailable()) {
    *error = "the terminal view needs a terminal on standard input and output";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  if (!impl->tty.Open(error, options.inline_rows)) return nullptr;
  if (!options.mute) {
    const QuietStderr quiet(!options.verbose);
    if (!impl->speaker.Open()) impl->notices.push_back(impl->speaker.SilentNotice());
  }
  TerminalCaps caps = CapsFromEnvironment([](const char* name) { return std::getenv(name); });
  std::vector<TermInput> typed;
  Probe(impl->tty, caps, impl->decoder, typed);
  impl->host = std::make_unique<TerminalHost>(impl->tty, caps, impl->decoder, std::move(typed),
                                              impl->speaker, options.inline_rows > 0);
  if (options.inline_rows > 0) impl->host->SetInline(options.inline_first, options.inline_rows);
  impl->host->SetTitle(options.title);
  return std::unique_ptr<TerminalView>(new TerminalView(std::move(impl)));
}

void TerminalView::OnFrame(Console& con) {
  impl_->host->OnFrame(con);
}

void TerminalView::SetTitle(const std::string& title) {
  impl_->host->SetTitle(title);
}

void TerminalView::SetFastForward(Console& con, bool on) {
  impl_->host->SetFastForward(con, on);
}

const std::vector<std::string>& TerminalView::notices() const {
  return impl_->notices;
}

}  // namespace kx
