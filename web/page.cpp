// The demonstration in a web page. The program runs as one straight run, as it does
// natively; each time emulated time has caught up with the browser's clock the page view
// shows the frame, queues its sound and waits for the next animation frame, which suspends
// the run (Asyncify) until the browser calls back. While the program only waits for a key
// and the screen stands still, the page sleeps instead until the next moment anything could
// change (a key, the blink's next phase, a scripted key, the longest sleep's end).
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "console/change_reader.h"
#include "console/cost_model.h"
#include "console/exit_code.h"
#include "console/keys.h"
#include "console/shown_text.h"
#include "demo/demo.h"
#include "display/render.h"
#include "live/live_view.h"
#include "sound/speaker.h"

// The page's side, in page_library.js.
extern "C" {
// Waits for the next animation frame and returns its time in milliseconds; the time comes
// back negative when emulated time must start afresh from it (after a pause or a hidden tab).
// A wake_ms above 0 (on the frames' clock) lets the page sleep until then with no animation
// frames, unless a key comes first; the time that comes back is then the timer's.
double kx_page_next_frame(double wake_ms);
// Lets the browser run its events while unseen scenes run through.
void kx_page_yield();
// Copies the name of the next key the page took (as key scripts name keys) into name and
// returns its length, or -1 when no key is waiting.
int kx_page_take_key(char* name, int size);
// Tells the page a scripted key has gone in; returns nonzero when the page has paused there
// (it does when asked to, so the picture of that moment can be read off the canvas).
int kx_page_scripted_key(int scene, int keys);
// Puts pixel rows top to bottom (not included) of the picture on the canvas; frame is the
// emulated frame the picture belongs to.
void kx_page_draw(const uint8_t* rgba, int width, int height, int top, int bottom, int frame);
void kx_page_title(const char* title);
// The sound's sample rate, or 0 while the page has no sound.
int kx_page_sample_rate();
void kx_page_play(const float* samples, int count);
void kx_page_report(double busy_ms, int frames_shown, int scene);
// Tells the page the run has ended and returns when the viewer asks to play it again.
void kx_page_ended(int code, const char* message);
void kx_page_refuse(const char* message);
}

namespace kx {

namespace {

constexpr double kMaxLagSeconds = 0.25;  // behind the browser by more: let the time go
constexpr double kYieldMs = 50;          // longest stretch without the browser's events
// A still screen's longest sleep: the run wakes now and then even with nothing to come, so
// that the frames it goes through on waking stay few.
constexpr double kLongestSleepSeconds = 1.0;
// Blinking cells show for 16 frames and hide for 16 (BlinkVisible).
constexpr int64_t kBlinkFrames = 16;

// The page's view of the run: the canvas, the sound and the browser's frame clock.
class PageView : public LiveView {
 public:
  PageView() { last_yield_ = emscripten_get_now(); }

  void OnFrame(Console& con) override;
  void SetTitle(const std::string& title) override { kx_page_title(title.c_str()); }
  void SetFastForward(Console& con, bool on) override;
  void set_muted(bool muted) { muted_ = muted; }
  // The scene the frames reported from now on belong to.
  void set_scene(int scene) { scene_ = scene; }
  // A scripted key has just gone in and the program has not seen it yet.
  void ScriptedKey(Console& con, int scene);
  // The program waits for a key and nothing but a key can end the wait before quiet_until
  // (a scripted key's moment, or never).
  void NoteKeyWait(const Console& con, int64_t quiet_until);

 private:
  void TakeKeys(Console& con);
  int64_t StillUntil(const Console& con) const;
  double WallMs(int64_t units) const;
  void Show(Console& con);
  void Sound(Console& con);
  void WaitForBrowser(Console& con);
  void Anchor(double ms, int64_t units);

  bool fast_forward_ = false;
  bool muted_ = false;
  Picture picture_;
  std::vector<uint8_t> rgba_;
  ChangeReader changes_;
  bool dirty_ = true;
  bool shown_blink_ = true;
  std::optional<SpeakerSynth> synth_;
  std::vector<float> samples_;
  bool anchored_ = false;
  double anchor_ms_ = 0;
  int64_t anchor_units_ = 0;
  int64_t due_units_ = 0;  // emulated time the browser's clock has reached
  double last_yield_ = 0;
  double resumed_ms_ = 0;
  double busy_ms_ = 0;
  int frames_shown_ = 0;
  int scripted_keys_ = 0;
  int scene_ = 0;
  // The latest key wait: its moment, the screen's generation then, and its quiet end.
  int64_t wait_at_ = -1;
  uint64_t wait_generation_ = 0;
  int64_t quiet_until_ = 0;
  // After a sleep the keys wait until the run is a frame short of the browser's present
  // moment, so that the answer to one begins where it is seen, not in frames that pass
  // unshown, and is shown at the frame that ends the sleep.
  int64_t keys_from_ = 0;
  int64_t slept_frames_ = 0;
};

// The session tells the view when a scripted key goes in, so that the page can stop at it.
class PageSession : public Session {
 public:
  PageSession(const RunOptions& options, PageView& view) : Session(options, &view), view_(view) {}

  void OnIdlePoll(Console& con, bool polling) override {
    const std::size_t before = con.keys_waiting();
    Session::OnIdlePoll(con, polling);
    if (live() && con.keys_waiting() > before) view_.ScriptedKey(con, scene());
    // A wait without a time limit (a wait of 0 seconds) ends only with a key.
    if (!polling && con.keys_waiting() == before) view_.NoteKeyWait(con, IdleQuietUntil(con));
  }

  // The console asks this only in a run of polls that found no key with nothing between:
  // the program waits for a key.
  int64_t IdleQuietUntil(const Console& con) override {
    const int64_t until = Session::IdleQuietUntil(con);
    view_.NoteKeyWait(con, until);
    return until;
  }

 protected:
  void SceneChanged(Console&, int scene) override { view_.set_scene(scene); }

 private:
  PageView& view_;
};

void PageView::SetFastForward(Console& con, bool on) {
  fast_forward_ = on;
  if (on) return;
  dirty_ = true;
  anchored_ = false;
  if (synth_) synth_->Skip(con.now());
}

void PageView::OnFrame(Console& con) {
  if (fast_forward_) {
    const double now = emscripten_get_now();
    if (now - last_yield_ >= kYieldMs) {
      kx_page_yield();
      last_yield_ = emscripten_get_now();
    }
    return;
  }
  if (con.now() >= keys_from_) TakeKeys(con);
  // The next frame would come after the browser's present moment: this one is shown now.
  if (!anchored_ || con.now() + kUnitsPerFrame > due_units_) WaitForBrowser(con);
}

void PageView::ScriptedKey(Console& con, int scene) {
  ++scripted_keys_;
  dirty_ = true;
  Show(con);
  if (kx_page_scripted_key(scene, scripted_keys_) == 0) return;
  // Paused: the run stays here until the page resumes, and the time starts afresh then.
  const double ms = kx_page_next_frame(0);
  Anchor(ms < 0 ? -ms : ms, con.now());
  due_units_ = con.now();
}

void PageView::NoteKeyWait(const Console& con, int64_t quiet_until) {
  wait_at_ = con.now();
  wait_generation_ = con.changes().generation();
  quiet_until_ = quiet_until;
}

// The moment up to which nothing can change on the screen or in the speaker unless a key
// comes: the present moment unless the program has waited for a key through the frame just
// ended with the screen as it stands and no tone left to play.
int64_t PageView::StillUntil(const Console& con) const {
  const int64_t now = con.now();
  if (!anchored_ || wait_at_ < now - kUnitsPerFrame ||
      con.changes().generation() != wait_generation_) {
    return now;
  }
  if (!con.tones().empty() && con.tones().back().end > now) return now;
  int64_t until = std::min(quiet_until_, now + UnitsFromSeconds(kLongestSleepSeconds));
  if (const RowSpan rows = BlinkingRows(con); rows.first <= rows.last) {
    const int64_t next_phase = (con.frame_count() / kBlinkFrames + 1) * kBlinkFrames;
    until = std::min(until, next_phase * kUnitsPerFrame);
  }
  return std::max(until, now);
}

// When emulated time `units` is due on the browser's frame clock.
double PageView::WallMs(int64_t units) const {
  return anchor_ms_ + static_cast<double>(units - anchor_units_) * 1000.0 / kUnitsPerSecond;
}

void PageView::TakeKeys(Console& con) {
  char name[16];
  while (kx_page_take_key(name, sizeof name) >= 0) {
    if (const auto key = KeyFromName(name)) {
      con.PressKey(*key);
      wait_at_ = -1;  // the program has yet to see the key: the wait may be over
    }
  }
}

void PageView::Anchor(double ms, int64_t units) {
  anchored_ = true;
  anchor_ms_ = ms;
  anchor_units_ = units;
}

// Emulated time never runs ahead of the browser's clock: the run stays suspended until the
// next frame is due.
void PageView::WaitForBrowser(Console& con) {
  Show(con);
  Sound(con);
  if (anchored_) {
    busy_ms_ += emscripten_get_now() - resumed_ms_;
    // The frames a still screen slept through were shown too: the picture stood for them.
    frames_shown_ += static_cast<int>(slept_frames_) + 1;
    slept_frames_ = 0;
    kx_page_report(busy_ms_, frames_shown_, scene_);
  }
  const int64_t still_until = StillUntil(con);
  const bool sleeps = still_until > con.now();
  do {
    const double ms = kx_page_next_frame(sleeps ? WallMs(still_until) : 0);
    resumed_ms_ = emscripten_get_now();
    if (ms < 0 || !anchored_) Anchor(ms < 0 ? -ms : ms, con.now());
    const double elapsed_ms = (ms < 0 ? -ms : ms) - anchor_ms_;
    due_units_ = anchor_units_ + static_cast<int64_t>(elapsed_ms * kUnitsPerSecond / 1000.0);
    // A sleep's own length is no lag: the run catches up through frames that change nothing.
    if (due_units_ - std::max(con.now(), still_until) > UnitsFromSeconds(kMaxLagSeconds)) {
      Anchor(ms < 0 ? -ms : ms, con.now());
      due_units_ = con.now() + kUnitsPerFrame;
    }
    if (!sleeps) TakeKeys(con);
  } while (con.now() + kUnitsPerFrame > due_units_);
  if (sleeps) {
    keys_from_ = due_units_ - 2 * kUnitsPerFrame;
    slept_frames_ = (due_units_ - con.now()) / kUnitsPerFrame;
  }
}

void PageView::Show(Console& con) {
  const ScreenChangeSet damage = changes_.Take(con);
  const bool blink = BlinkVisible(con.frame_count());
  const bool changed = dirty_ || !damage.Empty();
  const RowSpan blinking = blink != shown_blink_ && !changed ? BlinkingRows(con) : RowSpan{};
  if (!changed && blinking.first > blinking.last) return;
  dirty_ = false;
  shown_blink_ = blink;
  // A phase turn alone redraws only the rows it changes.
  PixelArea area{0, 0, 0, 0};
  if (changed) {
    RenderScreen(con, blink, picture_);
    area = {0, 0, picture_.width, picture_.height};
  } else {
    area = RenderRows(con, blink, blinking.first, blinking.last, picture_);
  }
  const std::size_t width = static_cast<std::size_t>(picture_.width);
  rgba_.resize(picture_.rgb.size() / 3 * 4);
  const std::size_t end = static_cast<std::size_t>(area.y + area.height) * width;
  for (std::size_t i = static_cast<std::size_t>(area.y) * width; i < end; ++i) {
    rgba_[i * 4] = picture_.rgb[i * 3];
    rgba_[i * 4 + 1] = picture_.rgb[i * 3 + 1];
    rgba_[i * 4 + 2] = picture_.rgb[i * 3 + 2];
    rgba_[i * 4 + 3] = 255;
  }
  kx_page_draw(rgba_.data(), picture_.width, picture_.height, area.y, area.y + area.height,
               static_cast<int>(con.frame_count()));
}
void PageView::Sound(Console& con) {
  const int rate = muted_ ? 0 : kx_page_sample_rate();
  if (rate == 0) {
    synth_.reset();
    return;
  }
  if (!synth_ || synth_->sample_rate() != rate) {
    synth_.emplace(rate);
    synth_->Skip(con.now());
    return;
  }
  samples_.clear();
  synth_->Render(con.tones(), con.tones_dropped(), con.now(), samples_);
  if (!samples_.empty()) kx_page_play(samples_.data(), static_cast<int>(samples_.size()));
}

// The page's query options come as NAME or NAME=VALUE arguments; the page has already
// turned the clock into seconds.
bool ReadOption(const std::string& arg, RunOptions& options, std::string* error) {
  const std::size_t equals = arg.find('=');
  const std::string name = arg.substr(0, equals);
  const std::string value = equals == std::string::npos ? "" : arg.substr(equals + 1);
  if (name == "autoplay") {
    options.autoplay = true;
  } else if (name == "loop") {
    options.loop = true;
  } else if (name == "mute") {
    options.mute = true;
  } else if (name == "scene") {
    char* end = nullptr;
    const long scene = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || scene < 1 || scene > kSceneCount) {
      *error = "scene: '" + ShownText(value) + "' is not a scene number 1 to 19";
      return false;
    }
    options.start_scene = static_cast<int>(scene);
  } else if (name == "clock") {
    options.clock = std::strtod(value.c_str(), nullptr);
  } else if (name == "speed") {
    const auto speed = ParseSpeed(value);
    if (!speed) {
      *error = "speed: '" + ShownText(value) +
               "' is not xt, at, 386, max or a factor from 0.01 to 100";
      return false;
    }
    options.speed = *speed;
  }
  return true;
}

int Run(int argc, char** argv) {
  RunOptions options;
  std::string error;
  for (int i = 1; i < argc; ++i) {
    if (!ReadOption(argv[i], options, &error)) {
      kx_page_refuse(error.c_str());
      return ExitCode::kUsage;
    }
  }
  ConsoleOptions console;
  console.start_clock = options.clock.value_or(0);
  console.speed = options.speed;
  Console con(console);
  PageView view;
  view.set_muted(options.mute);
  PageSession session(options, view);
  // Played again, the run goes on with the same console and clock, as a loop does.
  for (;;) {
    con.SetHost(&session);
    int code = 0;
    std::string message;
    do {
      code = RunDemonstration(con, &message, &session);
    } while (options.loop && code == ExitCode::kDone);
    con.SetHost(nullptr);
    kx_page_ended(code, message.c_str());
  }
}

}  // namespace

}  // namespace kx

int main(int argc, char** argv) {
  return kx::Run(argc, argv);
}
