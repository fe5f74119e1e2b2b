// The demonstration as programs: the whole of it, or one scene with the scenes before it
// played unseen on their autoplay keys, as kelvorantix-demo's --scene plays them.
#include <pybind11/stl.h>

#include <memory>
#include <string>

#include "binding.h"
#include "demo/demo.h"
#include "console/keys.h"
#include "demo/scene_watcher.h"

namespace kx::python {

namespace {

// Thrown from the watcher when the scene asked for is over, to end the program there.
struct SceneOver {};

// Follows the scenes: each gets its autoplay keys when the run is an autoplay or the scene
// comes before the one asked for, the view runs those unseen, and the program ends when the
// scene asked for is over.
class Scenes : public SceneWatcher {
 public:
  Scenes(int only, bool autoplay, const RunContext& run, std::shared_ptr<int> current)
      : only_(only), autoplay_(autoplay), run_(run), current_(std::move(current)) {}

  void OnScene(Console& con, int scene) override {
    if (only_ > 0 && *current_ == only_) throw SceneOver{};
    *current_ = scene;
    if (scene > 0 && (autoplay_ || scene < only_) && run_.keys != nullptr) {
      std::string error;
      const auto keys =
          ParseKeyScript(AutoplayScript()[static_cast<std::size_t>(scene - 1)], &error);
      if (keys) run_.keys->Load(*keys, con.now());
    }
    if (run_.view != nullptr) {
      run_.view->SetFastForward(con, scene < only_);
      run_.view->SetTitle(SceneTitle(scene).empty() ? "Kelvorantix Effects" : SceneTitle(scene));
    }
  }

 private:
  int only_;
  bool autoplay_;
  RunContext run_;
  std::shared_ptr<int> current_;
};

Program DemonstrationProgram(int only, bool autoplay) {
  auto current = std::make_shared<int>(0);
  Program program{
      .name = only > 0 ? "scene(" + std::to_string(only) + ")" : "demonstration()",
      .body = [only, autoplay, current](Console& con, const RunContext& run) {
        *current = 0;
        Scenes scenes(only, autoplay, run, current);
        Demo demo(con, &scenes);
        try {
          demo.Run();
        } catch (const SceneOver&) {
        }
      }};
  if (only > 0) program.showing = [only, current] { return *current >= only; };
  return program;
}

}  // namespace

void BindDemonstration(py::module_& m) {
  m.def(
      "demonstration", [](bool autoplay) { return DemonstrationProgram(0, autoplay); },
      py::kw_only(), py::arg("autoplay") = false,
      "The whole demonstration, its 19 scenes and its end, as a Program. With autoplay each "
      "scene gets the built-in keys that walk through it; without, the keys are yours.");
  m.def(
      "scene",
      [](int n, bool autoplay) {
        if (n < 1 || n > kSceneCount) {
          throw py::value_error("scene: " + std::to_string(n) + " is outside scenes 1 to " +
                                std::to_string(kSceneCount));
        }
        return DemonstrationProgram(n, autoplay);
      },
      py::arg("n"), py::kw_only(), py::arg("autoplay") = false,
      "Scene n (1 to 19) of the demonstration as a Program: the scenes before it run unseen "
      "on their autoplay keys (no frames of theirs are given, a live view fast-forwards "
      "them), and the program ends with the scene. With autoplay the scene gets its own "
      "built-in keys too.");
  m.def(
      "scene_title", [](int n) { return SceneTitle(n); }, py::arg("n"),
      "The name of scene n as titles show it ('' outside 1 to 19).");
  m.def(
      "autoplay_keys",
      [](std::optional<int> n) {
        const auto& script = AutoplayScript();
        if (!n) {
          std::string all;
          for (const std::string& keys : script) all += (all.empty() ? "" : " ") + keys;
          return all;
        }
        if (*n < 1 || *n > kSceneCount) {
          throw py::value_error("autoplay_keys: " + std::to_string(*n) +
                                " is outside scenes 1 to " + std::to_string(kSceneCount));
        }
        return script[static_cast<std::size_t>(*n - 1)];
      },
      py::arg("n") = py::none(),
      "The built-in key script that walks through scene n, or through every scene.");
  m.attr("SCENE_COUNT") = kSceneCount;
}

}  // namespace kx::python
