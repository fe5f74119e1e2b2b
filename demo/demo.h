// The self-running demonstration: start-up, the state it owns, the 19 scenes and the end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../console/console.h"
#include "../console/runtime.h"
#include "../effects/effects.h"
#include "scene_watcher.h"

namespace kx {

// The demonstration's constant text table: the 20 help lines, then the routine names.
// A read cursor starts at the first item and only moves forward.
class DemoTexts {
 public:
  DemoTexts();
  // The next item; names are cut out of their comma-separated lines and trimmed.
  std::string Read();
  int items_read() const { return read_; }

 private:
  std::vector<std::string> items_;
  int read_ = 0;
};

// The wording that is ours to choose, at the lengths the screens were laid out for.
struct OwnWords {
  static const char* const kAuthorLine;      // 26 characters, title screen
  static const char* const kPresenterShort;  // 8 characters, big letters
  static const char* const kPresenterFull;   // 36 characters, typed out
  static const char* const kDedication[3];   // 19, 34 and 35 characters
  static const char* const kAttribution;     // 61 characters, under the widget
};

// Everything the demonstration owns from start-up to its end.
struct DemoState {
  TextArray HelpText{0, 20};
  TextArray SubList{0, 23};
  NumberArray BoxLineClr{0, 10};
  TextArray BoxLineText{0, 10};
  DemoTexts texts;
};

class Demo {
 public:
  // The watcher, when given, hears each scene begin.
  explicit Demo(Console& console, SceneWatcher* watcher = nullptr)
      : con(console), watcher_(watcher) {}

  // Start-up, the 19 scenes in order, the end sequence. Throws FatalError or StopRun.
  void Run();
  // Runs only scene n (1 to 19); for tests and the scene sequence.
  void PlayScene(int n);
  // Polls the keyboard until a key arrives; the key is discarded.
  void WaitForKey();
  // The scene playing (1 to 19), 0 before the first and after the last.
  int scene() const { return scene_; }

  Console& con;
  DemoState state;

 private:
  void StartUp();
  void EndSequence();
  void EnterScene(int scene);

  int scene_ = 0;
  SceneWatcher* watcher_;
};

inline constexpr int kSceneCount = 19;

// One function per scene, in the order they play.
void TitleScreen(Demo& demo);                // 1
void WelcomeScreen(Demo& demo);              // 2
void BigLetterAlphabet(Demo& demo);          // 3
void BigLetterStyles(Demo& demo);            // 4
void TeleTypeDirections(Demo& demo);         // 5
void TeleTypeSteps(Demo& demo);              // 6
void EgaColoursAndBlinking(Demo& demo);      // 7
void MovingAndShotLetters(Demo& demo);       // 8
void WindowIntroduction(Demo& demo);         // 9
void OpeningAndClearingWindows(Demo& demo);  // 10
void TextBoxDemonstration(Demo& demo);       // 11
void OverlappingWindows(Demo& demo);         // 12
void ColumnSlides(Demo& demo);               // 13
void ScrollingTextWindows(Demo& demo);       // 14
void ScrollingMessages(Demo& demo);          // 15
void RoutineList(Demo& demo);                // 16
void Credits(Demo& demo);                    // 17
void Dedication(Demo& demo);                 // 18
void WidgetAndEndMessage(Demo& demo);        // 19

// The name of a scene as titles show it ("" outside the scenes).
std::string SceneTitle(int scene);

// Runs the demonstration on a machine and turns its end into an exit code: 0 for a normal
// end, 255 after the fatal error report, or the code of a StopRun from the host. The
// watcher, when given, hears each scene begin.
int RunDemonstration(Console& con, std::string* message = nullptr, SceneWatcher* watcher = nullptr);
// The same for any program body run on the machine.
int RunProgram(Console& con, const std::function<void()>& program, std::string* message = nullptr);

// Shows the fatal error report and waits for its key, as the program's last act. The report's
// address tells the scene the error came in (0 outside the scenes).
void ShowFatalReport(Console& con, const FatalError& error, int scene = 0);

// The built-in key script that walks through the whole demonstration: for each scene,
// the keys it needs, in the --keys token format.
const std::vector<std::string>& AutoplayScript();

}  // namespace kx
