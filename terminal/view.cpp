#include "terminal/view.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "console/change_reader.h"
#include "console/time_units.h"
#include "display/render.h"
#include "live/picture_hold.h"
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

// What the terminal shows of a machine, and how: the cells or the picture, the too-small
// notice, the title and the status row.
class TerminalScreen {
 public:
  using Clock = PictureHold<std::string>::Clock;

  TerminalScreen(TerminalTty& tty, const TerminalCaps& caps, bool inline_place)
      : tty_(tty),
        caps_(caps),
        text_(caps),
        picture_(caps, ChoosePictureKind(caps)),
        size_(tty.Size()),
        inline_(inline_place) {}
  ~TerminalScreen() { ShowAll(); }
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Draws the rows inline from the cursor's line down (see TerminalViewOptions).
  void SetInline(int first_row, int rows, bool centred, int ground, bool keep_fore) {
    text_.SetInline(first_row - 1, rows, centred);
    text_.SetInlineGround(ground, keep_fore);
  }

  // False while the terminal is too small to show the screen (the notice says so). What the
  // frame sends the terminal waits `hold` first, for the frame's sound.
  bool Draw(const Console& con, bool afresh, const ViewChrome& chrome,
            std::chrono::microseconds hold) {
    ShowDue();
    chrome_ = chrome;
    if (afresh) {
      text_.Invalidate();
      picture_.Invalidate();
    }
    if (tty_.TakeResized()) Resize();
    // Inline rows cut by a narrow terminal would pile up in its last column.
    if (inline_ && size_.columns < NeededSize(con).columns) return false;
    std::string out;
    const ScreenLook look =
        inline_ ? ScreenLook::kText : LookFor(con.mode(), size_, NeededSize(con));
    if (look == ScreenLook::kNotice) {
      DrawNotice(con, out);
    } else if (con.mode() == 0 && look == ScreenLook::kText) {
      DrawText(con, out);
    } else {
      DrawPicture(con, out);
    }
    if (!out.empty()) held_.Hold(std::move(out), Clock::now() + hold);
    UpdateChrome(con);
    ShowDue();
    return !notice_shown_;
  }

  // Sends what is due of the frames held back.
  void ShowDue() {
    held_.ShowDue(Clock::now(), [this](const std::string& bytes) { tty_.Write(bytes); });
  }
  void ShowAll() {
    held_.ShowAll([this](const std::string& bytes) { tty_.Write(bytes); });
  }
  std::optional<Clock::time_point> WakeBefore(Clock::time_point end) const {
    return held_.WakeBefore(end);
  }

  void ShowChrome(const Console& con, const ViewChrome& chrome) {
    chrome_ = chrome;
    UpdateChrome(con);
  }

  // Back from the shell: the title and the status row are written again.
  void Returned() {
    title_shown_.clear();
    status_shown_.clear();
  }

 private:
  void Resize() {
    size_ = tty_.Size();
    text_.Invalidate();
    picture_.Invalidate();
    picture_due_ = true;
    notice_shown_ = false;
  }

  // The title and the status row go with the frame they were drawn after, so the terminal
  // takes everything in the order it was made.
  void Send(const std::string& bytes) {
    if (std::string* newest = held_.newest()) {
      *newest += bytes;
    } else {
      tty_.Write(bytes);
    }
  }

  void UpdateChrome(const Console& con) {
    if (inline_) return;  // the terminal's title and rows are the shell's
    UpdateTitle();
    UpdateStatus(con);
  }

  // What the title says after the program's name (the scene), or the whole title.
  std::string SceneText() const {
    const auto dash = chrome_.title.find(" - ");
    return dash == std::string::npos ? chrome_.title : chrome_.title.substr(dash + 3);
  }

  // The terminal's title: the program's own, and a pause, as the window's.
  void UpdateTitle() {
    const std::string title = chrome_.Caption();
    if (title == title_shown_) return;
    title_shown_ = title;
    Send("\x1b]2;" + title + "\x1b\\");
  }

  // The row under the screen, when the terminal has one to spare: the scene and the keys.
  int StatusRow(const Console& con) const {
    if (notice_shown_ || size_.rows < 2) return -1;
    if (pictured_) return size_.rows - 1;  // pictures always leave the bottom row free
    return size_.rows > NeededSize(con).rows ? size_.rows - 1 : -1;
  }

  void UpdateStatus(const Console& con) {
    const int row = StatusRow(con);
    if (row < 0) {
      status_shown_.clear();
      return;
    }
    std::string status = " " + SceneText();
    status += chrome_.paused ? "  paused: any key goes on" : "  Ctrl+S pause";
    status += "  Ctrl+Z suspend  Ctrl+C quit";
    status.resize(static_cast<std::size_t>(size_.columns), ' ');  // the rest in the border
    const bool cleared = pictured_ ? picture_.cleared() : text_.cleared();
    if (status == status_shown_ && !cleared) return;
    status_shown_ = status;
    Send("\x1b[" + std::to_string(row + 1) + "H\x1b[0;" + SgrColour(caps_.depth, 7, false) + ";" +
         SgrColour(caps_.depth, kBorderColour, true) + "m" + status);
    text_.ForgetCursor();
  }

  // The terminal is too small for anything readable: it says what it needs.
  void DrawNotice(const Console& con, std::string& out) {
    changes_.Take(con);
    if (!notice_shown_) out = TooSmallNotice(size_, kSmallestPictureTerminal, caps_.depth);
    notice_shown_ = true;
    text_.Invalidate();
    picture_.Invalidate();
    picture_due_ = true;
  }

  void DrawText(const Console& con, std::string& out) {
    changes_.Take(con);  // the cells are compared one by one with what the terminal shows
    if (notice_shown_ || last_mode_ != 0 || pictured_) text_.Invalidate();
    notice_shown_ = false;
    pictured_ = false;
    last_mode_ = 0;
    text_.Encode(con, BlinkVisible(con.frame_count()), size_, out);
  }

  // The graphics modes, and a text screen larger than the terminal, fitted to it.
  void DrawPicture(const Console& con, std::string& out) {
    if (inline_) return;
    if (last_mode_ != con.mode() || !pictured_) {
      picture_.Invalidate();
      picture_due_ = true;
      last_mode_ = con.mode();
      pictured_ = true;
    }
    notice_shown_ = false;
    const bool blink = BlinkVisible(con.frame_count());
    if (!changes_.Take(con).Empty() || palette_ != con.palette() || blink != blink_) {
      picture_due_ = true;
    }
    const int64_t now = MonotonicUs();
    if (!picture_due_ || now - last_picture_us_ < kPictureIntervalUs) return;
    picture_due_ = false;
    last_picture_us_ = now;
    palette_ = con.palette();
    blink_ = blink;
    RenderScreen(con, blink, frame_);
    const auto [cell_width, cell_height] = tty_.CellPixels();
    picture_.Encode(frame_, GridOf(con), size_, cell_width, cell_height, out);
  }

  TerminalTty& tty_;
  TerminalCaps caps_;
  TextScreenEncoder text_;
  PictureEncoder picture_;
  TermSize size_;
  ChangeReader changes_;
  ViewChrome chrome_;
  bool notice_shown_ = false;
  int last_mode_ = -1;
  bool pictured_ = false;  // the last frame went as a picture
  bool blink_ = true;
  bool picture_due_ = true;
  int64_t last_picture_us_ = 0;
  std::array<uint8_t, 16> palette_{};
  Picture frame_;
  std::string title_shown_;
  std::string status_shown_;
  bool inline_;
  PictureHold<std::string> held_;  // drawn, waiting for their sound
};

// What the keyboard said, as the frame loop hears it; the late answers to the start-up
// questions go.
void AddInput(const TermInput& input, std::vector<ViewInput>& inputs) {
  switch (input.kind) {
    case TermInput::Kind::kBreak:
      inputs.push_back({.kind = ViewInput::Kind::kStop, .why = "broken off with Ctrl+C"});
      break;
    case TermInput::Kind::kPause:
      inputs.push_back({.kind = ViewInput::Kind::kPause});
      break;
    case TermInput::Kind::kSuspend:
      inputs.push_back({.kind = ViewInput::Kind::kSuspend});
      break;
    case TermInput::Kind::kKey:
      inputs.push_back({.kind = ViewInput::Kind::kKey, .key = input.key});
      break;
    default:
      break;
  }
}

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
  std::unique_ptr<TerminalScreen> screen;
  std::vector<TermInput> typed;  // while the start-up questions were asked
  std::string title;
  std::vector<std::string> notices;
};

TerminalView::TerminalView(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TerminalView::~TerminalView() {
  impl_->screen.reset();
  impl_->tty.Close();
}

std::unique_ptr<TerminalView> TerminalView::Open(const TerminalViewOptions& options,
                                                 std::string* error) {
  std::string unwanted;  // a null error means the reason is not wanted
  if (error == nullptr) error = &unwanted;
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
  Probe(impl->tty, caps, impl->decoder, impl->typed);
  impl->screen = std::make_unique<TerminalScreen>(impl->tty, caps, options.inline_rows > 0);
  if (options.inline_rows > 0) {
    impl->screen->SetInline(options.inline_first, options.inline_rows, options.inline_centred,
                            options.inline_ground, options.inline_keep_fore);
  }
  impl->title = options.title;
  return std::unique_ptr<TerminalView>(new TerminalView(std::move(impl)));
}

std::string TerminalView::InitialTitle() const {
  return impl_->title;
}

SoundOutput& TerminalView::speaker() {
  return impl_->speaker;
}

void TerminalView::Wait(int timeout_ms, std::vector<ViewInput>& inputs) {
  std::vector<TermInput> read;
  read.swap(impl_->typed);
  if (auto deadline = impl_->decoder.Deadline()) {
    const int until = static_cast<int>(std::max<int64_t>(0, *deadline - MonotonicMs()));
    timeout_ms = std::min(timeout_ms, until);  // an Esc alone is the Esc key once it is due
  }
  if (!read.empty()) timeout_ms = 0;
  const auto now = std::chrono::steady_clock::now();
  if (const auto wake = impl_->screen->WakeBefore(now + std::chrono::milliseconds(timeout_ms))) {
    timeout_ms = static_cast<int>(
        std::max<int64_t>(1, std::chrono::ceil<std::chrono::milliseconds>(*wake - now).count()));
  }
  std::string bytes;
  impl_->tty.Read(timeout_ms, bytes);
  impl_->screen->ShowDue();
  impl_->decoder.Feed(bytes, MonotonicMs(), read);
  if (impl_->tty.hung_up()) throw StopRun{ExitCode::kGoneAway, "the terminal has gone away"};
  for (const TermInput& input : read) AddInput(input, inputs);
}

bool TerminalView::Draw(const Console& con, bool afresh, const ViewChrome& chrome) {
  return impl_->screen->Draw(con, afresh, chrome,
                             impl_->speaker.HeardIn(con.now() - kUnitsPerFrame / 2));
}

void TerminalView::ShowChrome(const Console& con, const ViewChrome& chrome) {
  impl_->screen->ShowChrome(con, chrome);
}

// Ctrl+Z: the terminal goes back to the shell until fg.
void TerminalView::Suspend() {
  impl_->screen->ShowAll();
  impl_->tty.Suspend();
  impl_->screen->Returned();
}

const std::vector<std::string>& TerminalView::notices() const {
  return impl_->notices;
}

}  // namespace kx
