#include "app/session.h"

#include <algorithm>
#include <cstdio>

#include "app/write_dump.h"
#include "demo/demo.h"

namespace kx {

namespace {

std::string DumpName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "%03d", index);
  return name;
}

constexpr char kProgramTitle[] = "Kelvorantix Effects";

}  // namespace

std::string DemoTitle(int scene, bool live) {
  std::string title = kProgramTitle;
  const std::string name = SceneTitle(scene);
  if (live && !name.empty()) title += " - " + std::to_string(scene) + "/19 " + name;
  return title;
}

// ---------------------------------------------------------------- session

Session::Session(const RunOptions& options, LiveView* view)
    : options_(options), view_(view), live_(options.start_scene <= 1) {
  if (!options_.autoplay) feeder_.Append(options_.keys);
}

Session::~Session() = default;

void Session::SyncView(Console& con) {
  if (view_ == nullptr || view_fast_forward_ == !live_) return;
  view_fast_forward_ = !live_;
  view_->SetFastForward(con, view_fast_forward_);
}

void Session::OnFrame(Console& con) {
  // A dump written behind the run that failed stops it at the next frame, as it would have
  // at once.
  if (std::string error; !dumps_.Check(&error)) throw StopRun{ExitCode::kOutputFailed, error};
  while (const auto key = feeder_.OnTime(con.now())) Deliver(con, *key);
  if (view_ == nullptr) return;
  SyncView(con);
  view_->OnFrame(con);
}

void Session::OnIdlePoll(Console& con, bool polling) {
  if (view_ != nullptr) {
    SyncView(con);
    view_->OnIdlePoll(con, polling);
  }
  std::optional<ScriptKey> key;
  if (polling) {
    key = feeder_.OnIdlePoll(con.now());
  } else {
    feeder_.NoteIdle(con.now());
  }
  if (key) {
    Deliver(con, *key);
    return;
  }
  if (view_ == nullptr && feeder_.empty() && feeder_.IdleFor(con.now()) >= kIdleStopUnits) {
    throw StopRun{ExitCode::kIdleStop, "waited 60 s for a key with none left in the key script (scene " +
                         std::to_string(scene_) + ")"};
  }
}

// Between a scripted key and the next, and before the idle stop, an unanswered poll changes
// nothing here; the view has its say.
int64_t Session::IdleQuietUntil(const Console& con) {
  int64_t until = view_ != nullptr ? view_->IdleQuietUntil(con) : Console::kNever;
  if (const auto key = feeder_.NextKeyAt(con.now())) {
    until = std::min(until, *key);
  } else if (view_ == nullptr) {
    until = std::min(until, con.now() + kIdleStopUnits - feeder_.IdleFor(con.now()));
  }
  return until;
}

void Session::Deliver(Console& con, const ScriptKey& key) {
  ++dump_index_;
  if (!options_.dump_dir.empty()) {
    std::string error;
    if (!dumps_.Write(con, options_.dump_dir, DumpName(dump_index_), dump_index_, key.name,
                      scene_, options_.dump_look, &error))
      throw StopRun{ExitCode::kOutputFailed, error};
  }
  con.PressKey(key.key);
}

void Session::OnScene(Console& con, int scene) {
  scene_ = scene;
  if (scene >= options_.start_scene) live_ = true;
  if (scene > 0) {
    ++scenes_played_;
    LoadScriptFor(scene, con.now());
  }
  if (view_ != nullptr) {
    SyncView(con);
    view_->SetTitle(DemoTitle(scene, live_));
  }
  SceneChanged(con, scene);
}

// Scenes before the start scene always play with the autoplay keys; from there on each
// scene of an autoplay run gets its own keys, so every scene starts as in a straight run.
void Session::LoadScriptFor(int scene, int64_t now) {
  const bool fast_forward = scene < options_.start_scene;
  const bool autoplay = fast_forward || options_.autoplay;
  if (!autoplay) {
    if (scene == options_.start_scene && options_.start_scene > 1) {
      feeder_.Clear();
      feeder_.Append(options_.keys);
      feeder_.Start(now);
    }
    return;
  }
  std::string error;
  const auto keys = ParseKeyScript(AutoplayScript()[static_cast<std::size_t>(scene - 1)], &error);
  feeder_.Clear();
  if (keys) feeder_.Append(*keys);
  feeder_.Start(now);
}

bool Session::Finish(Console& con, std::string* error) {
  if (options_.dump_dir.empty()) return true;
  return dumps_.Write(con, options_.dump_dir, "final", 0, "", scene_, options_.dump_look, error) &&
         dumps_.Finish(error);
}

}  // namespace kx
