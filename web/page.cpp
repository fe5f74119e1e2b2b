// The demonstration in a web page, run through the same frame loop as every native view.
// The browser owns the loop: at each animation frame (or the end of a sleep) the page's
// script calls kx_page_step, which advances the loop as far as the browser's clock allows
// (the program on its player, switched by Emscripten's fibers) and returns to the browser,
// telling it when to call again. The page's view is a FrameView: its wait is the return to
// the browser, its drawing the canvas (the frame the step ends at), its sound the page's.
// While the program only waits (for a key, or a set time) and the screen stands still, the
// view lets the loop sleep until the next moment anything could change (a key, the timed
// wait's end, the blink's next phase, a scripted key, the longest sleep's end).
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/session.h"
#include "console/change_reader.h"
#include "console/cost_model.h"
#include "console/exit_code.h"
#include "console/keys.h"
#include "console/shown_text.h"
#include "console/time_units.h"
#include "demo/demo.h"
#include "display/render.h"
#include "live/frame_loop.h"
#include "live/frame_view.h"
#include "sound/sound_output.h"
#include "sound/speaker.h"

// The page's side, in page_library.js.
extern "C" {
// Has the page call kx_page_step at its next animation frame, or, with wake_ms above 0 (on
// the browser's clock, performance.now), at that moment with no animation frames between,
// unless a key comes first.
void kx_page_next_frame(double wake_ms);
// Has the page call kx_page_step again once the browser has run its events.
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
// Tells the page the run has ended; it calls kx_page_replay when the viewer asks to play it
// again.
void kx_page_ended(int code, const char* message);
void kx_page_refuse(const char* message);
}

namespace kx {

namespace {

constexpr double kYieldMs = 50;  // longest stretch without the browser's events
// A still screen's longest sleep: the run wakes now and then even with nothing to come, so
// that the frames it goes through on waking stay few.
constexpr double kLongestSleepSeconds = 1.0;
// Blinking cells show for 16 frames and hide for 16 (BlinkVisible).
constexpr int64_t kBlinkFrames = 16;
// Keys wait while the run is further than this behind the browser's clock (catching up after
// a sleep), so that the answer to one begins where it is seen, not in frames that pass
// unshown, and shows at the frame the step ends at.
constexpr std::chrono::microseconds kKeysBehind{2 * 1'000'000 / kFramesPerSecond};

// The page's sound: each step's sound is queued at its end, with the picture it goes with.
class PageSound : public SoundOutput {
 public:
  void set_muted(bool muted) { muted_ = muted; }
  void Play(const Console&) override { pending_ = true; }
  void Skip(const Console& con) override {
    pending_ = false;
    if (synth_) synth_->Skip(con.now());
  }
  void Pause() override { paused_ = true; }
  void Resume() override { paused_ = false; }
  bool paused() const override { return paused_; }
  // Queues the sound up to the machine's present moment, if a frame was played since.
  void Flush(const Console& con);

 private:
  bool muted_ = false;
  bool paused_ = false;
  bool pending_ = false;
  std::optional<SpeakerSynth> synth_;
  std::vector<float> samples_;
};

// The page's view of the run: the canvas, the keys, the sound, and the still screen's sleep.
class PageView : public FrameView {
 public:
  explicit PageView(bool muted) { sound_.set_muted(muted); }
  void set_loop(const FrameLoop* loop) { loop_ = loop; }

  std::string InitialTitle() const override { return DemoTitle(0, false); }
  SoundOutput& speaker() override { return sound_; }
  // The page never blocks: its waits are the browser's, between two steps.
  void Wait(int timeout_ms, std::vector<ViewInput>& inputs) override;
  bool Draw(const Console& con, bool afresh, const ViewChrome& chrome) override;
  void ShowChrome(const Console&, const ViewChrome& chrome) override {
    kx_page_title(chrome.title.c_str());
  }
  int64_t StillUntil(const Console& con) override;
  bool YieldNow() override { return held_ || emscripten_get_now() - step_start_ >= kYieldMs; }

  // A step begins; fresh when emulated time starts afresh from the browser's present moment
  // (after a pause or a hidden tab).
  void BeginStep(bool fresh);
  // The step has ended: the frame it ended at is shown and heard. True when the loop sleeps
  // until its next call (StillUntil), false when it only waits for the next animation frame.
  bool EndStep(Console& con);
  bool held() const { return held_; }
  // The scene the frames reported from now on belong to.
  void set_scene(int scene) { scene_ = scene; }
  // A scripted key has just gone in and the program has not seen it yet.
  void ScriptedKey(Console& con, int scene);
  // The program waits for a key and nothing but a key can end the wait before quiet_until
  // (a scripted key's moment, or never).
  void NoteKeyWait(const Console& con, int64_t quiet_until);

 private:
  int64_t QuietUntil(const Console& con) const;
  void Show(Console& con);

  const FrameLoop* loop_ = nullptr;
  PageSound sound_;
  Picture picture_;
  std::vector<uint8_t> rgba_;
  ChangeReader changes_;
  bool dirty_ = true;
  bool shown_blink_ = true;
  bool fresh_ = false;    // the next wait tells the loop that time starts afresh
  bool held_ = false;     // paused at a scripted key: the canvas keeps that moment
  bool sleeps_ = false;   // the loop's latest wait is a still screen's sleep
  bool slept_ = false;    // the step before this one ended in such a sleep
  int frames_drawn_ = 0;  // in this step
  double step_start_ = 0;
  double busy_ms_ = 0;
  int frames_shown_ = 0;
  int scripted_keys_ = 0;
  int scene_ = 0;
  // The latest key wait: its moment, the screen's generation then, and its quiet end.
  int64_t wait_at_ = -1;
  uint64_t wait_generation_ = 0;
  int64_t quiet_until_ = 0;
};

// The session tells the view when a scripted key goes in, so that the page can stop at it.
class PageSession : public Session {
 public:
  PageSession(const RunOptions& options, LiveView& loop, PageView& view)
      : Session(options, &loop), view_(view) {}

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

void PageSound::Flush(const Console& con) {
  if (!std::exchange(pending_, false)) return;
  const int rate = muted_ || paused_ ? 0 : kx_page_sample_rate();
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

void PageView::BeginStep(bool fresh) {
  step_start_ = emscripten_get_now();
  fresh_ = fresh_ || fresh;
  held_ = false;
  sleeps_ = false;
  frames_drawn_ = 0;
}

void PageView::Wait(int, std::vector<ViewInput>& inputs) {
  if (std::exchange(fresh_, false)) inputs.push_back({.kind = ViewInput::Kind::kSuspend});
  if (loop_ != nullptr && loop_->lag() > kKeysBehind) return;
  char name[16];
  while (kx_page_take_key(name, sizeof name) >= 0) {
    if (const auto key = KeyFromName(name)) {
      inputs.push_back({.kind = ViewInput::Kind::kKey, .key = *key});
      wait_at_ = -1;  // the program has yet to see the key: the wait may be over
    }
  }
}

bool PageView::Draw(const Console&, bool afresh, const ViewChrome&) {
  dirty_ = dirty_ || afresh;
  ++frames_drawn_;
  return true;
}

bool PageView::EndStep(Console& con) {
  const bool slept = std::exchange(slept_, sleeps_);
  if (frames_drawn_ == 0 || held_) return sleeps_;
  Show(con);
  sound_.Flush(con);
  busy_ms_ += emscripten_get_now() - step_start_;
  // The frames a still screen slept through were shown too: the picture stood for them.
  frames_shown_ += slept ? frames_drawn_ : 1;
  kx_page_report(busy_ms_, frames_shown_, scene_);
  return sleeps_;
}

void PageView::ScriptedKey(Console& con, int scene) {
  ++scripted_keys_;
  dirty_ = true;
  Show(con);
  // Paused: the step ends at this frame, and the canvas keeps this moment until the page
  // resumes, when the time starts afresh.
  if (kx_page_scripted_key(scene, scripted_keys_) != 0) held_ = true;
}

void PageView::NoteKeyWait(const Console& con, int64_t quiet_until) {
  wait_at_ = con.now();
  wait_generation_ = con.changes().generation();
  quiet_until_ = quiet_until;
}

// The moment up to which nothing can change on the screen or in the speaker unless a key
// comes: the present moment unless the program is in a timed wait, or has waited for a key
// through the frame just ended with the screen as it stands, and has no tone left to play.
int64_t PageView::StillUntil(const Console& con) {
  const int64_t now = con.now();
  sleeps_ = false;
  const int64_t quiet = QuietUntil(con);
  if (quiet <= now) return now;
  if (!con.tones().empty() && con.tones().back().end > now) return now;
  int64_t until = std::min(quiet, now + UnitsFromSeconds(kLongestSleepSeconds));
  if (const RowSpan rows = BlinkingRows(con); rows.first <= rows.last) {
    const int64_t next_phase = (con.frame_count() / kBlinkFrames + 1) * kBlinkFrames;
    until = std::min(until, next_phase * kUnitsPerFrame);
  }
  sleeps_ = until > now;
  return std::max(until, now);
}

// The end of the quiet the program is in: the end of a timed wait, which nothing but its
// end can change, or of a key wait through the frame just ended with the screen as it stands.
int64_t PageView::QuietUntil(const Console& con) const {
  const int64_t now = con.now();
  if (const int64_t end = con.TimedWaitEnd(); end > now) return end;
  if (wait_at_ < now - kUnitsPerFrame || con.changes().generation() != wait_generation_) {
    return now;
  }
  return quiet_until_;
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

// The whole page's run: the machine, the view, the loop and the session, for as long as the
// page lives. Played again, the run goes on with the same console and clock, as a loop does.
class PageRun {
 public:
  explicit PageRun(const RunOptions& options)
      : options_(options),
        con_(MachineOptions(options)),
        view_(options.mute),
        loop_(con_, &view_),
        session_(options_, loop_, view_) {
    view_.set_loop(&loop_);
  }

  // The run begins, or begins again, once the browser has run its events; the scenes before
  // a start scene run unseen, so the page counts the run as started at its first frame.
  void Play() {
    message_.clear();
    con_.SetHost(&session_);
    loop_.Start([this](Console& con) {
      do {
        code_ = RunDemonstration(con, &message_, &session_);
      } while (options_.loop && code_ == ExitCode::kDone);
    });
    kx_page_yield();
  }

  void Step(bool fresh) {
    view_.BeginStep(fresh);
    loop_.Wait(0);
    int ms = FrameLoop::kDone;
    try {
      ms = loop_.Advance();
    } catch (const std::exception& error) {
      code_ = ExitCode::kFatal;
      message_ = error.what();
    }
    const bool sleeps = view_.EndStep(con_);
    if (ms == FrameLoop::kDone) {
      con_.SetHost(nullptr);
      kx_page_ended(code_, message_.c_str());
    } else if (ms == 0 && !view_.held()) {
      kx_page_yield();
    } else {
      kx_page_next_frame(sleeps ? emscripten_get_now() + ms : 0);
    }
  }

 private:
  static ConsoleOptions MachineOptions(const RunOptions& options) {
    ConsoleOptions machine;
    machine.start_clock = options.clock.value_or(0);
    machine.speed = options.speed;
    return machine;
  }

  RunOptions options_;
  Console con_;
  PageView view_;
  FrameLoop loop_;
  PageSession session_;
  int code_ = ExitCode::kDone;
  std::string message_;
};

PageRun* g_run = nullptr;

int Run(int argc, char** argv) {
  RunOptions options;
  std::string error;
  for (int i = 1; i < argc; ++i) {
    if (!ReadOption(argv[i], options, &error)) {
      kx_page_refuse(error.c_str());
      return ExitCode::kUsage;
    }
  }
  // Lives as long as the page: main returns, and the browser calls in from then on.
  g_run = new PageRun(options);
  g_run->Play();
  return ExitCode::kDone;
}

}  // namespace

}  // namespace kx

// The page's calls in (page_library.js).
extern "C" {
// At an animation frame or a sleep's end: ms is the browser's clock, negative when emulated
// time starts afresh from it.
EMSCRIPTEN_KEEPALIVE void kx_page_step(double ms) {
  kx::g_run->Step(ms < 0);
}

EMSCRIPTEN_KEEPALIVE void kx_page_replay() {
  kx::g_run->Play();
}
}

int main(int argc, char** argv) {
  return kx::Run(argc, argv);
}
