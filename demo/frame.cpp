// Start-up, the scene sequence, the end sequence and the fatal error report.
#include <array>
#include <cstdio>
#include <functional>

#include "console/exit_code.h"
#include "demo/demo.h"

namespace kx {

namespace {

using Scene = void (*)(Demo&);

// Indexed by scene number less one, so the order here is the playing order. An entry left out
// would still compile and leave a null pointer at the end of the array.
constexpr std::array<Scene, kSceneCount> kScenes = {
    TitleScreen,
    WelcomeScreen,
    BigLetterAlphabet,
    BigLetterStyles,
    TeleTypeDirections,
    TeleTypeSteps,
    EgaColoursAndBlinking,
    MovingAndShotLetters,
    WindowIntroduction,
    OpeningAndClearingWindows,
    TextBoxDemonstration,
    OverlappingWindows,
    ColumnSlides,
    ScrollingTextWindows,
    ScrollingMessages,
    RoutineList,
    Credits,
    Dedication,
    WidgetAndEndMessage,
};

constexpr const char* kModuleName = "KXEFDEMO";

}  // namespace

void Demo::Run() {
  StartUp();
  for (int n = 1; n <= kSceneCount; ++n) PlayScene(n);
  EndSequence();
}

void Demo::PlayScene(int n) {
  // The scene number is set before the scene runs, so an error thrown inside it is reported under
  // the right scene.
  EnterScene(n);
  kScenes[static_cast<std::size_t>(n - 1)](*this);
}

void Demo::StartUp() {
  state = DemoState{};
  // The save areas are reached through the console rather than held in DemoState, so resetting
  // state alone would not clear them.
  SaveAreas(con) = SaveAreaSlots{};
  con.SeedRandom(static_cast<double>(con.ClockSeconds()));
}

void Demo::EndSequence() {
  // Back to 0 first, so an error during the clean-up is not blamed on scene 19. The watcher hears
  // this 0 too.
  EnterScene(0);
  state = DemoState{};
  con.SetScreenMode(0);
  con.SetTextSize(80, 25);
  con.SetColors(7, 0);
  con.ClearScreen();
}

void Demo::EnterScene(int scene) {
  scene_ = scene;
  if (watcher_ != nullptr) watcher_->OnScene(con, scene);
}

void Demo::WaitForKey() {
  while (con.PollKey().empty()) {
  }
}

void ShowFatalReport(Console& con, const FatalError& error, int scene) {
  char address[16];
  // The segment encodes the scene: scene 13 gives 0x1000 + 0xD00, shown as 1D00. The offset is the
  // low 16 bits of the emulated clock.
  std::snprintf(address, sizeof address, "%04X:%04X",
                0x1000u + 0x100u * static_cast<unsigned>(scene),
                static_cast<unsigned>(con.now() & 0xFFFF));
  con.PutLine("");
  con.PutLine(std::string(error.name()) + " in module " + kModuleName + " at address " + address);
  con.PutLine("");
  con.PutText("Hit any key to return to system");
  float pause = 0.5f;
  Delay(con, pause);
  // Keys already waiting are thrown away first; otherwise one pressed before the error would
  // dismiss the report at once.
  while (!con.PollKey().empty()) {
  }
  while (con.PollKey().empty()) {
  }
  con.PutLine("");
}

namespace {

// demo: the demonstration the program is, whose scene the fatal report names; null for any
// other program.
int RunToExitCode(Console& con, const std::function<void()>& program, std::string* message,
                  const Demo* demo) {
  try {
    program();
    return 0;
  } catch (const FatalError& error) {
    // Stored before the report is shown, so the message survives even if the report itself is
    // stopped or fails.
    if (message != nullptr) *message = error.what();
    try {
      ShowFatalReport(con, error, demo != nullptr ? demo->scene() : 0);
    } catch (const StopRun& stop) {
      // With no key left for the report, the run still ends as a fatal error.
      if (stop.exit_code != ExitCode::kIdleStop) return stop.exit_code;
    } catch (const FatalError&) {
    }
    // Reached after a finished report, an idle stop during it, or a second fatal error; any other
    // stop has already returned its own code.
    return ExitCode::kFatal;
  } catch (const StopRun& stop) {
    if (message != nullptr) *message = stop.message;
    return stop.exit_code;
  }
}

}  // namespace

int RunDemonstration(Console& con, std::string* message, SceneWatcher* watcher) {
  // Built outside the try block in RunToExitCode, so it outlives the exception and its scene
  // number can still be read for the report.
  Demo demo(con, watcher);
  return RunToExitCode(
      con, [&demo] { demo.Run(); }, message, &demo);
}

int RunProgram(Console& con, const std::function<void()>& program, std::string* message) {
  return RunToExitCode(con, program, message, nullptr);
}

}  // namespace kx
