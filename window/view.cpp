#include "window/view.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "console/change_reader.h"
#include "console/keys.h"
#include "console/time_units.h"
#include "display/picture_patch.h"
#include "display/render.h"
#include "display/screen_picture.h"
#include "live/picture_hold.h"
#include "live/quiet_stderr.h"
#include "live/stop_signals.h"
#include "sound/speaker_output.h"
#include "window/display_named.h"
#include "window/display_watch.h"
#include "window/output.h"

namespace kx {

namespace {

double WallSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

bool RealVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string name = driver;
  return name != "dummy" && name != "offscreen" && SDL_GetNumVideoDisplays() > 0;
}

std::optional<PcKey> NamedKey(const char* name) {
  return KeyFromName(name);
}

// Keys that carry no character of their own: those the text input does not deliver.
std::optional<PcKey> KeyForKeysym(SDL_Keycode code) {
  switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return NamedKey("Enter");
    case SDLK_ESCAPE:
      return NamedKey("Esc");
    case SDLK_TAB:
      return NamedKey("Tab");
    case SDLK_BACKSPACE:
      return NamedKey("Backspace");
    case SDLK_UP:
      return NamedKey("Up");
    case SDLK_DOWN:
      return NamedKey("Down");
    case SDLK_LEFT:
      return NamedKey("Left");
    case SDLK_RIGHT:
      return NamedKey("Right");
    case SDLK_PAGEUP:
      return NamedKey("PgUp");
    case SDLK_PAGEDOWN:
      return NamedKey("PgDn");
    case SDLK_HOME:
      return NamedKey("Home");
    case SDLK_END:
      return NamedKey("End");
    case SDLK_INSERT:
      return NamedKey("Ins");
    case SDLK_DELETE:
      return NamedKey("Del");
    default:
      break;
  }
  if (code >= SDLK_F1 && code <= SDLK_F12) {
    return NamedKey(("F" + std::to_string(code - SDLK_F1 + 1)).c_str());
  }
  return std::nullopt;
}

std::optional<PcKey> KeyForText(const char* text) {
  if (text[0] == ' ' && text[1] == '\0') return NamedKey("Space");
  if (text[0] > ' ' && text[0] < 127 && text[1] == '\0') return NamedKey(text);
  return std::nullopt;
}

// Only text-mode cells with the blink bit change with the blink phase.
bool RowBlinks(const Console& con, int row) {
  const int columns = con.columns();
  for (int cell = row * columns; cell < (row + 1) * columns; ++cell) {
    if (con.video(cell * 2 + 1) & 0x80) return true;
  }
  return false;
}

int DefaultScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int scale = 1;
  while ((scale + 1) * kDisplayPictureWidth <= usable.w * 9 / 10 &&
         (scale + 1) * kDisplayPictureHeight <= usable.h * 9 / 10) {
    ++scale;
  }
  return scale;
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// The scale asked for, or the largest below it at which the window fits the desktop's usable
// area: a larger window is placed with its title bar off the screen. Says why in notice.
int FittingScale(int asked, std::string* notice) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return asked;
  int scale = asked;
  while (scale > 1 &&
         (scale * kDisplayPictureWidth > usable.w || scale * kDisplayPictureHeight > usable.h)) {
    --scale;
  }
  if (scale < asked) {
    *notice = "a window at --scale " + std::to_string(asked) + " (" +
              SizeText(asked * kDisplayPictureWidth, asked * kDisplayPictureHeight) +
              ") is larger than the desktop (" + SizeText(usable.w, usable.h) + "): scale " +
              std::to_string(scale) + " instead";
  }
  return scale;
}

}  // namespace

struct WindowView::Impl {
  using Clock = PictureHold<PicturePatch>::Clock;

  explicit Impl(const WindowViewOptions& options) : options(options) {}
  ~Impl();

  bool Open(std::string* error);
  void Wait(int timeout_ms, std::vector<ViewInput>& inputs);
  void ShowTitle(const ViewChrome& chrome);

  void CheckDisplay() const;
  void HandleEvent(const SDL_Event& event, std::vector<ViewInput>& inputs);
  void HandleKeyDown(const SDL_KeyboardEvent& key, std::vector<ViewInput>& inputs);
  void ShowPicture(const Console& con);
  void DrawFrame(const Console& con);
  void ShowDue();
  bool SoonerThanTheDisplay() const;
  void ShowHeld(Clock::time_point now, bool all);
  void TakeChanges(const Console& con);
  void AddBlinkingRows();
  void DrawPicture(const Console& con, bool blink, bool turned);
  void DrawChangedCells(const Console& con, bool blink, bool turned, int row);
  void AddArea(const PixelArea& area);
  void Repaint();
  void ToggleFullscreen();

  WindowViewOptions options;
  std::string sound_notice;
  std::string scale_notice;
  DisplayWatch watch_;  // made before SDL_Init, gone after SDL_Quit
  StopSignals stop_signals_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowOutput> output_;
  SpeakerOutput speaker_;
  Picture picture_;                 // the machine's screen as drawn
  Picture shown_;                   // as the window shows it, the held frames to come
  PictureHold<PicturePatch> held_;  // drawn, waiting for their sound
  std::vector<PixelArea> shown_areas_;
  std::string title_shown_;

  double refresh_seconds_ = 1.0 / 60;
  double last_present_ = -1;
  ChangeReader changes_;
  Damage damage_{true};               // what the window does not show yet
  std::vector<bool> blink_rows_;      // the text rows holding blinking cells
  std::vector<uint8_t> shown_cells_;  // the text cells as the picture shows them
  std::vector<PixelArea> areas_;      // the parts of the picture drawn this frame
  bool shown_blink_ = true;
};

WindowView::Impl::~Impl() {
  if (output_ != nullptr && !watch_.lost()) ShowHeld(Clock::now(), true);
  speaker_.Close();
  output_.reset();
  // SDL's teardown would close a second connection of its own to the dead display, one the
  // watch cannot reach, and the X library would end the process there. The process is
  // ending anyway: what is left goes with it.
  if (watch_.lost()) return;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool WindowView::Impl::Open(std::string* error) {
  const QuietStderr quiet(!options.verbose);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const std::string display = NamedDisplay();
  if (display.empty() && !VideoDriverNamed()) {
    *error = "cannot open a window: no display (DISPLAY is not set)";
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || !RealVideoDriver()) {
    *error = display.empty() ? std::string("cannot open a window: ") + SDL_GetError()
                             : "cannot open a window: the display " + display + " does not answer";
    return false;
  }
  const int scale = options.scale > 0 ? FittingScale(options.scale, &scale_notice) : DefaultScale();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  title_shown_ = options.title;
  window_ = SDL_CreateWindow(title_shown_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kDisplayPictureWidth * scale, kDisplayPictureHeight * scale, flags);
  std::string reason;
  if (window_ != nullptr) {
    watch_.Watch(window_);
    output_ = OpenWindowOutput(window_, &reason);
  }
  if (output_ == nullptr) {
    *error = "cannot open a window: " + (window_ != nullptr ? reason : SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kDisplayPictureWidth / 2, kDisplayPictureHeight / 2);
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
    refresh_seconds_ = 1.0 / mode.refresh_rate;
  }
  SDL_StartTextInput();
  if (!options.mute && !speaker_.Open()) sound_notice = speaker_.SilentNotice();
  return true;
}

void WindowView::Impl::ShowTitle(const ViewChrome& chrome) {
  const std::string title = chrome.Caption();
  if (title == title_shown_) return;
  title_shown_ = title;
  SDL_SetWindowTitle(window_, title.c_str());
}

// Sleeps in the event queue until something comes or the time is up, then takes everything
// that has come. A held frame that the end of the wait would show late ends it early.
void WindowView::Impl::Wait(int timeout_ms, std::vector<ViewInput>& inputs) {
  const Clock::time_point now = Clock::now();
  if (const auto wake = held_.WakeBefore(now + std::chrono::milliseconds(timeout_ms))) {
    const double present_at = output_->SyncsToDisplay() ? last_present_ + refresh_seconds_ : 0;
    const double wait =
        std::max(std::chrono::duration<double>(*wake - now).count(), present_at - WallSeconds());
    timeout_ms = std::clamp(static_cast<int>(std::ceil(wait * 1000)), 1, timeout_ms);
  }
  SDL_Event event;
  bool got =
      timeout_ms > 0 ? SDL_WaitEventTimeout(&event, timeout_ms) != 0 : SDL_PollEvent(&event) != 0;
  for (; got; got = SDL_PollEvent(&event) != 0) HandleEvent(event, inputs);
  CheckDisplay();
  ShowDue();
}

// A display that has gone away takes the window and the keyboard with it: nothing more can
// be shown or typed.
void WindowView::Impl::CheckDisplay() const {
  if (watch_.lost()) throw StopRun{ExitCode::kGoneAway, "the display closed"};
}

void WindowView::Impl::HandleEvent(const SDL_Event& event, std::vector<ViewInput>& inputs) {
  switch (event.type) {
    case SDL_QUIT:
      inputs.push_back({.kind = ViewInput::Kind::kStop, .why = "window closed"});
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key, inputs);
      break;
    case SDL_TEXTINPUT:
      if (const auto key = KeyForText(event.text.text)) {
        inputs.push_back({.kind = ViewInput::Kind::kKey, .key = *key});
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Repaint();
      }
      break;
    default:
      break;
  }
}

// A key with a character of its own comes again as text, which is what reaches the machine;
// its key press still ends a pause.
void WindowView::Impl::HandleKeyDown(const SDL_KeyboardEvent& key, std::vector<ViewInput>& inputs) {
  const SDL_Keycode code = key.keysym.sym;
  const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if (ctrl && (code == SDLK_c || code == SDLK_PAUSE || code == SDLK_CANCEL)) {
    inputs.push_back({.kind = ViewInput::Kind::kStop, .why = "break"});
    return;
  }
  if ((alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER)) || code == SDLK_F11) {
    if (!key.repeat) ToggleFullscreen();
    return;
  }
  if (ctrl && code == SDLK_F5) {
    if (!key.repeat) inputs.push_back({.kind = ViewInput::Kind::kScreenshot});
    return;
  }
  if (code == SDLK_PAUSE || (ctrl && code == SDLK_s)) {
    inputs.push_back({.kind = ViewInput::Kind::kPause});
    return;
  }
  const bool shift = code == SDLK_LSHIFT || code == SDLK_RSHIFT;
  if (shift || code == SDLK_LCTRL || code == SDLK_RCTRL || code == SDLK_LALT || code == SDLK_RALT) {
    ViewInput alone{.kind = ViewInput::Kind::kKey, .modifier = true};
    if (shift && !key.repeat) alone.key = PcKey{0, 0, false};
    inputs.push_back(alone);
    return;
  }
  inputs.push_back({.kind = ViewInput::Kind::kKey, .key = KeyForKeysym(code)});
}

void WindowView::Impl::ShowPicture(const Console& con) {
  DrawFrame(con);
  ShowDue();
}

// Draws what changed into the picture and holds it back until the frame's sound is heard.
void WindowView::Impl::DrawFrame(const Console& con) {
  TakeChanges(con);
  const bool blink = BlinkVisible(con.frame_count());
  const bool blink_turned =
      blink != shown_blink_ &&
      std::find(blink_rows_.begin(), blink_rows_.end(), true) != blink_rows_.end();
  if (damage_.Empty() && !blink_turned) return;
  const bool turned = blink != shown_blink_;
  if (turned) AddBlinkingRows();
  shown_blink_ = blink;
  DrawPicture(con, blink, turned);
  // The frame shows what its middle moment made.
  held_.Hold(TakePatch(picture_, areas_),
             Clock::now() + speaker_.HeardIn(con.now() - kUnitsPerFrame / 2));
}

bool WindowView::Impl::SoonerThanTheDisplay() const {
  return output_->SyncsToDisplay() && WallSeconds() - last_present_ < refresh_seconds_ * 0.9;
}

void WindowView::Impl::ShowDue() {
  ShowHeld(Clock::now(), false);
}

// Frames due together go to the window as one. A present sooner than the display can show it
// would only stall on the vertical sync: the frames then wait for the next wake.
void WindowView::Impl::ShowHeld(Clock::time_point now, bool all) {
  if (!all && SoonerThanTheDisplay()) return;
  shown_areas_.clear();
  const auto show = [this](const PicturePatch& patch) { ApplyPatch(patch, shown_, shown_areas_); };
  if (all) {
    held_.ShowAll(show);
  } else {
    held_.ShowDue(now, show);
  }
  if (shown_areas_.empty()) return;
  output_->Update(shown_, shown_areas_);
  output_->Present();
  last_present_ = WallSeconds();
}

// Keeps the blinking rows up to date with the video memory as it changes.
void WindowView::Impl::TakeChanges(const Console& con) {
  const ScreenChangeSet taken = changes_.Take(con);
  damage_.full = damage_.full || taken.whole;
  for (const RowSpan& span : taken.rows) damage_.AddRows(span.first, span.last);
  if (con.mode() != 0) {
    blink_rows_.clear();
    return;
  }
  const auto rows = static_cast<std::size_t>(con.rows());
  std::vector<RowSpan> spans = taken.rows;
  if (damage_.full || blink_rows_.size() != rows) {
    blink_rows_.assign(rows, false);
    spans = {{0, con.rows() - 1}};
  }
  for (const RowSpan& span : spans) {
    for (int row = std::max(span.first, 0); row <= std::min(span.last, con.rows() - 1); ++row) {
      blink_rows_[static_cast<std::size_t>(row)] = RowBlinks(con, row);
    }
  }
}

void WindowView::Impl::AddBlinkingRows() {
  for (std::size_t row = 0; row < blink_rows_.size(); ++row) {
    if (blink_rows_[row]) damage_.AddRows(static_cast<int>(row), static_cast<int>(row));
  }
}

void WindowView::Impl::DrawPicture(const Console& con, bool blink, bool turned) {
  areas_.clear();
  const auto cell_bytes = static_cast<std::size_t>(con.columns() * con.rows() * 2);
  if (damage_.full || (con.mode() == 0 && shown_cells_.size() != cell_bytes)) {
    RenderScreen(con, blink, picture_);
    areas_.push_back({0, 0, picture_.width, picture_.height});
    const auto& video = con.video_memory();
    shown_cells_.assign(video.begin(), video.begin() + static_cast<long>(cell_bytes));
  } else if (con.mode() != 0) {
    areas_.push_back(RenderRows(con, blink, damage_.first_row, damage_.last_row, picture_));
  } else {
    for (int row = std::max(damage_.first_row, 0);
         row <= std::min(damage_.last_row, con.rows() - 1); ++row) {
      DrawChangedCells(con, blink, turned, row);
    }
  }
  damage_ = Damage{};
}

// A damaged row often changes in a few cells only (lights running round a frame, a letter
// typed): those are drawn, with short runs of unchanged cells between them drawn along.
void WindowView::Impl::DrawChangedCells(const Console& con, bool blink, bool turned, int row) {
  constexpr int kGap = 4;
  const int columns = con.columns();
  const auto& video = con.video_memory();
  int run_start = -1;
  int run_end = -1;
  for (int column = 0; column < columns; ++column) {
    const auto at = static_cast<std::size_t>((row * columns + column) * 2);
    const bool changed = video[at] != shown_cells_[at] || video[at + 1] != shown_cells_[at + 1] ||
                         (turned && (video[at + 1] & 0x80) != 0);
    if (!changed) continue;
    shown_cells_[at] = video[at];
    shown_cells_[at + 1] = video[at + 1];
    if (run_start >= 0 && column - run_end > kGap) {
      AddArea(RenderCells(con, blink, row, run_start, run_end, picture_));
      run_start = -1;
    }
    if (run_start < 0) run_start = column;
    run_end = column;
  }
  if (run_start >= 0) AddArea(RenderCells(con, blink, row, run_start, run_end, picture_));
}

// An area just below one already taken, as wide and in line with it, joins it: a column of
// changed cells goes to the display as one rectangle.
void WindowView::Impl::AddArea(const PixelArea& area) {
  if (area.Empty()) return;
  for (PixelArea& taken : areas_) {
    if (taken.x == area.x && taken.width == area.width && taken.y + taken.height == area.y) {
      taken.height += area.height;
      return;
    }
  }
  areas_.push_back(area);
}

void WindowView::Impl::Repaint() {
  output_->Repaint();
  last_present_ = WallSeconds();
}

void WindowView::Impl::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Repaint();
}

bool WindowAvailable(bool verbose) {
  // Without a display to talk to, probing the video drivers only prints their complaints.
  if (NamedDisplay().empty() && !VideoDriverNamed()) return false;
  const QuietStderr quiet(!verbose);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const bool available = RealVideoDriver();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return available;
}

WindowView::WindowView(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WindowView::~WindowView() = default;

std::unique_ptr<WindowView> WindowView::Open(const WindowViewOptions& options, std::string* error) {
  std::string unwanted;  // a null error means the reason is not wanted
  if (error == nullptr) error = &unwanted;
  auto impl = std::make_unique<Impl>(options);
  if (!impl->Open(error)) return nullptr;
  return std::unique_ptr<WindowView>(new WindowView(std::move(impl)));
}

std::string WindowView::InitialTitle() const {
  return impl_->options.title;
}

SoundOutput& WindowView::speaker() {
  return impl_->speaker_;
}

void WindowView::Wait(int timeout_ms, std::vector<ViewInput>& inputs) {
  impl_->Wait(timeout_ms, inputs);
}

bool WindowView::Draw(const Console& con, bool afresh, const ViewChrome& chrome) {
  if (afresh) impl_->damage_.full = true;
  impl_->ShowTitle(chrome);
  impl_->ShowPicture(con);
  return true;
}

void WindowView::ShowChrome(const Console&, const ViewChrome& chrome) {
  impl_->ShowTitle(chrome);
}

const std::string& WindowView::sound_notice() const {
  return impl_->sound_notice;
}

const std::string& WindowView::scale_notice() const {
  return impl_->scale_notice;
}

}  // namespace kx
