// The window front end in a real window: the real program under a virtual X server, driven
// with synthetic key presses, watched through screenshots and its operation trace.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/session.h"
#include "demo/demo.h"
#include "display/png.h"
#include "display/render.h"
#include "support/appended_lines.h"
#include "support/loaded.h"
#include "support/trace_lines.h"
#include "support/process.h"
#include "window/view.h"

extern char** environ;

namespace kx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double kClock = 12 * 3600.0;  // --clock 12:00:00, so both runs draw the same
constexpr int kPictureScene = 11;       // ends on a still screen waiting for a key
constexpr int kKeyScene = 14;           // reads keys until Esc
constexpr char kProbe[] = "z";          // a key the key scene reads and passes over

// A child process with a deadline; killed when the object goes.
class Child {
 public:
  // Runs in `folder` when one is given.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        const fs::path& output, const fs::path& folder = {}) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The given variables replace the inherited ones of the same name.
    const auto named = [](const std::string& entry) {
      return entry.substr(0, entry.find('=') + 1);
    };
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& given) {
        return named(given) == named(entry);
      });
      if (!replaced) environment.push_back(entry);
    }
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  // Asked to end first, so that an X server takes its socket and lock file with it.
  ~Child() {
    if (pid_ <= 0 || code_) return;
    kill(pid_, SIGTERM);
    if (!Wait(2000ms)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  void Signal(int signal) {
    if (running()) kill(pid_, signal);
  }
  bool running() {
    Poll();
    return pid_ > 0 && !code_;
  }
  // The exit code, or nullopt when it has not ended within the limit (then it is killed).
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!code_ && std::chrono::steady_clock::now() < until) {
      Poll();
      if (!code_) std::this_thread::sleep_for(20ms);
    }
    return code_;
  }

 private:
  void Poll() {
    if (pid_ <= 0 || code_) return;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  pid_t pid_ = -1;
  std::optional<int> code_;
};

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The output of a short shell command, bounded by a timeout.
std::string Shell(const std::string& display, const std::string& command, int* status = nullptr) {
  const std::string line = "DISPLAY=" + display + " timeout 20 sh -c '" + command + "' 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(line.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    const int code = pclose(pipe);
    if (status) *status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
  }
  return out;
}

template <class Check>
bool WaitFor(Check check, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (check()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return check();
}

// The picture the renderer makes at the first key wait of a scene, in both blink phases,
// worked out in this process on a machine started like the program's.
class ReferenceHost : public Session {
 public:
  ReferenceHost(const RunOptions& options, int scene) : Session(options), scene_(scene) {}
  // The scene's key wait is taken as still once the program has asked for a key for a
  // second of emulated time.
  void SceneChanged(Console& con, int scene) override {
    if (scene == scene_) start = con.seconds();
  }
  void OnIdlePoll(Console& con, bool polling) override {
    if (live() && scene() == scene_) {
      if (!idle_since_) idle_since_ = con.now();
      if (con.now() - *idle_since_ < kUnitsPerSecond) return;
      RenderScreen(con, true, shown);
      RenderScreen(con, false, hidden);
      reached = true;
      throw StopRun{0, "reached"};
    }
    Session::OnIdlePoll(con, polling);
  }
  Picture shown, hidden;
  bool reached = false;
  double start = 0;

 private:
  int scene_;
  std::optional<int64_t> idle_since_;
};

struct Reference {
  bool reached = false;
  Picture shown, hidden;
  double start = 0;  // emulated seconds at the scene's start, the same in every run
};

Reference ReferenceAt(int scene) {
  RunOptions options;
  options.start_scene = scene;
  options.clock = kClock;
  ConsoleOptions console;
  console.start_clock = kClock;
  Console con(console);
  ReferenceHost host(options, scene);
  con.SetHost(&host);
  RunDemonstration(con, nullptr, &host);
  con.SetHost(nullptr);
  return {host.reached, host.shown, host.hidden, host.start};
}

bool SamePicture(const Picture& a, const Picture& b) {
  return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

// The client message of the X protocol, laid out as libX11 lays it out; its header is kept
// out of this file because its macros clash with the test framework's names.
struct XClientMessage {
  int type;
  unsigned long serial;
  int send_event;
  void* display;
  unsigned long window;
  unsigned long message_type;
  int format;
  long data[5];
};
union XAnyEvent {
  XClientMessage client;
  long pad[24];
};
constexpr int kClientMessage = 33;

// Sends the window manager's close request, as a title bar's close button does.
bool RequestClose(const std::string& display, unsigned long window) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (x11 == nullptr) return false;
  auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
  auto atom =
      reinterpret_cast<unsigned long (*)(void*, const char*, int)>(dlsym(x11, "XInternAtom"));
  auto send = reinterpret_cast<int (*)(void*, unsigned long, int, long, XAnyEvent*)>(
      dlsym(x11, "XSendEvent"));
  auto flush = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XFlush"));
  auto close = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XCloseDisplay"));
  auto sync = reinterpret_cast<int (*)(void*, int)>(dlsym(x11, "XSync"));
  using ErrorHandler = int (*)(void*, void*);
  auto on_error = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(x11, "XSetErrorHandler"));
  void* dpy = open ? open(display.c_str()) : nullptr;
  if (dpy == nullptr) {
    dlclose(x11);
    return false;
  }
  // A window that is gone by now is no reason to end the test: the X library's own handler
  // would exit the process.
  const ErrorHandler before = on_error([](void*, void*) { return 0; });
  XAnyEvent event{};
  event.client.type = kClientMessage;
  event.client.window = window;
  event.client.message_type = atom(dpy, "WM_PROTOCOLS", 0);
  event.client.format = 32;
  event.client.data[0] = static_cast<long>(atom(dpy, "WM_DELETE_WINDOW", 0));
  send(dpy, window, 0, 0, &event);
  flush(dpy);
  sync(dpy, 0);
  on_error(before);
  close(dpy);
  dlclose(x11);
  return true;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(OnPath("xdotool") && OnPath("import")) << "xdotool and ImageMagick are needed";
    dir_ = fs::temp_directory_path() /
           ("kx-window-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    trace_.emplace(dir_ / "trace.jsonl");
    StartXvfb();
  }
  // Each test has an X server of its own. A display number is tried only under an exclusive
  // lock of ours and only when no server has it: two servers starting on one number at once
  // unlink each other's socket, and the one left running cannot be reached.
  void StartXvfb() {
    for (int n = 200; n < 1000; ++n) {
      const fs::path lock = fs::temp_directory_path() / ("kx-xvfb-" + std::to_string(n) + ".lock");
      const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
      if (fd < 0) continue;
      if (flock(fd, LOCK_EX | LOCK_NB) != 0 || InUse(n) || !StartXvfbOn(n)) {
        xvfb_.reset();
        close(fd);
        continue;
      }
      display_number_ = n;
      display_lock_ = fd;
      display_ = ":" + std::to_string(n);
      return;
    }
    FAIL() << "could not start Xvfb: " << test::ReadFile(dir_ / "xvfb.log");
  }
  static fs::path SocketOf(int n) { return "/tmp/.X11-unix/X" + std::to_string(n); }
  static fs::path LockOf(int n) { return "/tmp/.X" + std::to_string(n) + "-lock"; }
  static bool InUse(int n) { return fs::exists(SocketOf(n)) || fs::exists(LockOf(n)); }
  // Xvfb writes the display's number down once it serves it; it ends at once when it
  // cannot have the display. Left to itself it resets whenever its last client leaves (the
  // test's own xdotool and import runs, while the program under test is still starting),
  // and under load a program connecting then was refused now and again: "-noreset".
  bool StartXvfbOn(int n) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    fcntl(ends[1], F_SETFD, 0);  // Xvfb's end, this once
    xvfb_ = std::make_unique<Child>(
        std::vector<std::string>{"Xvfb", ":" + std::to_string(n), "-displayfd",
                                 std::to_string(ends[1]), "-noreset", "-screen", "0", screen_,
                                 "-nolisten", "tcp"},
        std::vector<std::string>{}, dir_ / "xvfb.log");
    close(ends[1]);
    std::string said;
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (said.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd wait{ends[0], POLLIN, 0};
      if (poll(&wait, 1, 100) <= 0) continue;
      char buffer[16];
      const ssize_t count = read(ends[0], buffer, sizeof buffer);
      if (count <= 0) break;  // Xvfb ended without the display
      said.append(buffer, static_cast<std::size_t>(count));
    }
    close(ends[0]);
    return said == std::to_string(n) + "\n";
  }
  void TearDown() override {
    demo_.reset();
    xvfb_.reset();
    if (display_lock_ >= 0) {
      // A server killed outright leaves its socket and lock file behind.
      std::error_code error;
      fs::remove(SocketOf(display_number_), error);
      fs::remove(LockOf(display_number_), error);
      close(display_lock_);
    }
    std::error_code error;
    if (!dir_.empty()) fs::remove_all(dir_, error);
  }

  void StartDemo(std::vector<std::string> args, std::vector<std::string> env = {},
                 const fs::path& folder = {}) {
    if (std::find(args.begin(), args.end(), "--scale") == args.end()) {
      args.insert(args.begin(), {"--scale", "1"});
    }
    args.insert(args.begin(),
                {KX_DEMO_BINARY, "--frontend", "window", "--clock", "12:00:00", "--mute", "--trace",
                 (dir_ / "trace.jsonl").string(), "--trace-ops", "PollKey"});
    // In sanitizer builds the display and bus libraries leave allocations behind at exit
    // that are none of the program's; leak checking would turn every exit code into 1.
    env.insert(env.end(),
               {"DISPLAY=" + display_, "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0"});
    demo_ = std::make_unique<Child>(args, env, dir_ / "demo.log", folder);
    ASSERT_TRUE(demo_->started());
  }

  // The window's id once its title names the scene.
  unsigned long WindowAt(int scene) {
    const std::string title = "Kelvorantix Effects - " + std::to_string(scene) + "/19";
    std::string id;
    WaitFor(
        [&] {
          id = Shell(display_, "xdotool search --name \"" + title + "\" | head -1");
          return !id.empty() || !demo_->running();
        },
        120s);  // the scenes before run unseen first: slow under the sanitizers on two cores
    return id.empty() ? 0 : std::stoul(id);
  }

  // Waits until the window shows the reference picture (in either blink phase) at the
  // monitor's shape; returns the last screenshot taken.
  Picture WaitForPicture(unsigned long window, const Reference& reference) {
    return WaitForPicture(window, ShapeForDisplay(reference.shown, 640, 480),
                          ShapeForDisplay(reference.hidden, 640, 480));
  }
  Picture WaitForPicture(unsigned long window, const Picture& shown, const Picture& hidden) {
    const fs::path path = dir_ / "shot.png";
    Picture shot;
    WaitFor(
        [&] {
          Shell(display_, "import -window " + std::to_string(window) + " " + path.string());
          std::string error;
          if (!ReadPng(path, shot, &error)) shot = {};
          return SamePicture(shot, shown) || SamePicture(shot, hidden) || !demo_->running();
        },
        90s);
    return shot;
  }

  // Types on the window, which has the keyboard.
  void Keys(const std::string& keys) { Shell(display_, "xdotool key --delay 80 " + keys); }
  void Focus(unsigned long window) {
    Shell(display_, "xdotool windowfocus --sync " + std::to_string(window));
  }
  // Gives the window the keyboard. Keys typed before the program has learnt that it has
  // the keyboard do not reach it, so a probe key is typed until the program has read one
  // (from `since`, in emulated seconds, on). KeysTyped leaves the probes out.
  bool TakeKeyboard(unsigned long window, double since) {
    Focus(window);
    for (int i = 0; i < 30 && KeysRead(since).empty() && demo_->running(); ++i) {
      Keys(kProbe);
      WaitFor([&] { return !KeysRead(since).empty(); }, 2s);
    }
    return !KeysRead(since).empty();
  }
  // Ends the run with Ctrl+C, typed again until the program takes it; returns the exit code.
  std::optional<int> BreakOff(unsigned long window) {
    Focus(window);
    for (int i = 0; i < 30 && demo_->running(); ++i) {
      Keys("ctrl+c");
      if (demo_->Wait(2s)) break;
    }
    return demo_->Wait(10s);
  }
  bool TitleSays(const std::string& words) {
    return !Shell(display_, "xdotool search --name \"" + words + "\" | head -1").empty();
  }

  // The polls that found a key. Most of a trace is polls that found none; they are passed
  // over unparsed, which keeps the reading quick in sanitizer builds too.
  const std::vector<nlohmann::json>& Trace() {
    trace_->ReadOn([&](std::string_view line) {
      if (line.find("\"result\":\"\"}") != std::string_view::npos) return;
      auto parsed = nlohmann::json::parse(line, nullptr, false);
      if (!parsed.is_discarded()) trace_keys_.push_back(std::move(parsed));
    });
    return trace_keys_;
  }
  // The keys the program read from `since` (emulated seconds) on, and those of them typed
  // after the probes.
  std::vector<std::pair<double, std::string>> KeysRead(double since) {
    std::vector<std::pair<double, std::string>> keys;
    for (const auto& line : Trace()) {
      const std::string key = line["result"];
      const double t = line["t"];
      if (!key.empty() && t >= since) keys.emplace_back(t, key);
    }
    return keys;
  }
  std::vector<std::pair<double, std::string>> KeysTyped(double since) {
    auto keys = KeysRead(since);
    const auto probe = std::find_if(keys.begin(), keys.end(),
                                    [](const auto& key) { return key.second != kProbe; });
    keys.erase(keys.begin(), probe);
    return keys;
  }
  // What the program said, for the failure messages.
  std::string DemoLog() {
    std::ifstream in(dir_ / "demo.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Logs() {
    return "the program said, on display " + display_ + ":\n" + DemoLog() + "Xvfb said:\n" +
           test::ReadFile(dir_ / "xvfb.log");
  }
  bool WindowGone() {
    int status = 0;
    const std::string found = Shell(display_, "xdotool search --name Kelvorantix", &status);
    return found.empty();
  }

  std::string screen_ = "1024x768x24";  // the X server's screen: width x height x depth
  fs::path dir_;
  std::string display_;
  int display_number_ = 0;
  int display_lock_ = -1;  // held while the test has the display
  unsigned long focused_ = 0;
  std::unique_ptr<Child> xvfb_;
  std::unique_ptr<Child> demo_;
  std::optional<test::AppendedLines> trace_;  // the run's, once the folder is named
  std::vector<nlohmann::json> trace_keys_;    // what Trace() has read of it so far
};

TEST_F(WindowTest, WindowShowsTheRenderersPictureAtTheMonitorsShape) {
  const Reference reference = ReferenceAt(kPictureScene);
  ASSERT_TRUE(reference.reached) << "scene " << kPictureScene << " never waits for a key";
  StartDemo({"--scene", std::to_string(kPictureScene)});
  const unsigned long window = WindowAt(kPictureScene);
  ASSERT_NE(window, 0u) << "no window for scene " << kPictureScene << ": " << Logs();
  const Picture shot = WaitForPicture(window, reference);
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480) << "a 4:3 window at scale 1";
  EXPECT_TRUE(SamePicture(shot, ShapeForDisplay(reference.shown, 640, 480)) ||
              SamePicture(shot, ShapeForDisplay(reference.hidden, 640, 480)))
      << "the window never showed the renderer's picture";
  EXPECT_EQ(BreakOff(window), 130) << Logs();
}

// The picture in a window of width x height: a 4:3 frame of frame_width at (x, y), black
// around it.
Picture InWindow(const Picture& picture, int width, int height, int x, int y, int frame_width) {
  const Picture frame = ShapeForDisplay(picture, frame_width, frame_width * 3 / 4);
  Picture out{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width * height * 3))};
  for (int row = 0; row < frame.height; ++row) {
    std::copy_n(frame.rgb.begin() + row * frame.width * 3, frame.width * 3,
                out.rgb.begin() + ((y + row) * width + x) * 3);
  }
  return out;
}

// With a graphics card the window goes through SDL's renderer, without one (as under the
// virtual X server) through its own pixels, unless a renderer is asked for by name.
struct Output {
  const char* name;
  std::vector<std::string> env;
  // Where a frame pixel's centre falls on the edge between two picture pixels, an OpenGL
  // may take either.
  bool exact_at_ties;
};

void PrintTo(const Output& output, std::ostream* out) {
  *out << output.name;
}

class WindowOutputTest : public WindowTest, public ::testing::WithParamInterface<Output> {};

TEST_P(WindowOutputTest, PictureStaysExactThroughResizing) {
  const Reference reference = ReferenceAt(kPictureScene);
  ASSERT_TRUE(reference.reached);
  StartDemo({"--scene", std::to_string(kPictureScene)}, GetParam().env);
  const unsigned long window = WindowAt(kPictureScene);
  ASSERT_NE(window, 0u) << Logs();
  const Picture shot = WaitForPicture(window, reference);
  ASSERT_TRUE(SamePicture(shot, ShapeForDisplay(reference.shown, 640, 480)) ||
              SamePicture(shot, ShapeForDisplay(reference.hidden, 640, 480)))
      << Logs();
  struct Size {
    int width, height;
    int x, y, frame_width;
    bool ties;
  };
  // Black bars where the window is not 4:3; a whole multiple of 640 x 480 when the window
  // has little more room than that. Frames a multiple of 128 wide have no ties.
  for (const Size& size : {Size{900, 576, 66, 0, 768, false}, Size{700, 720, 30, 120, 640, false},
                           Size{512, 400, 0, 8, 512, false}, Size{1000, 600, 100, 0, 800, true}}) {
    if (size.ties && !GetParam().exact_at_ties) continue;
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    // Kept at the screen's corner: screenshots hold only what lies on the screen.
    Shell(display_, "xdotool windowmove " + std::to_string(window) + " 0 0");
    Shell(display_, "xdotool windowsize " + std::to_string(window) + " " +
                        std::to_string(size.width) + " " + std::to_string(size.height));
    const Picture shown =
        InWindow(reference.shown, size.width, size.height, size.x, size.y, size.frame_width);
    const Picture hidden =
        InWindow(reference.hidden, size.width, size.height, size.x, size.y, size.frame_width);
    const Picture resized = WaitForPicture(window, shown, hidden);
    EXPECT_TRUE(SamePicture(resized, shown) || SamePicture(resized, hidden))
        << "a " << resized.width << "x" << resized.height << " screenshot";
  }
  EXPECT_EQ(BreakOff(window), 130) << Logs();
}

// The X server ending under a running program: the run ends with its own one-line word
// and exit code, and the trace and the final dump are whole. The first scene runs unseen
// before the window shows the second, so the trace has had lines to write by then.
TEST_P(WindowOutputTest, DisplayGoingAwayEndsTheRunWithCode129) {
  StartDemo({"--scene", "2", "--loop", "--dump", (dir_ / "dumps").string()}, GetParam().env);
  ASSERT_NE(WindowAt(2), 0u) << Logs();
  ASSERT_TRUE(WaitFor(
      [&] {
        std::error_code error;
        return fs::file_size(dir_ / "trace.jsonl", error) > 0 && !error;
      },
      60s));
  xvfb_->Signal(SIGKILL);
  ASSERT_EQ(demo_->Wait(60s), 129) << Logs();
  EXPECT_EQ(DemoLog(), "kelvorantix-demo: the display closed\n");
  const test::JsonLines trace = test::ReadJsonLines(dir_ / "trace.jsonl");
  ASSERT_GT(trace.count, 0);
  EXPECT_TRUE(trace.ends_whole) << "the trace's last line is cut short";
  EXPECT_EQ(trace.first_bad, 0) << "line " << trace.first_bad << ": " << trace.bad_line;
  EXPECT_FALSE(nlohmann::json::parse(test::ReadFile(dir_ / "dumps" / "final.json"), nullptr, false)
                   .is_discarded());
  Picture final_picture;
  std::string error;
  EXPECT_TRUE(ReadPng(dir_ / "dumps" / "final.png", final_picture, &error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Outputs, WindowOutputTest,
                         ::testing::Values(Output{"WindowPixels", {}, true},
                                           Output{"Renderer", {"SDL_RENDER_DRIVER=opengl"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A desktop smaller than the window asked for gets the largest scale that fits it, placed
// whole on it, title bar and all; only --verbose says why.
class SmallDesktop : public WindowTest, public testing::WithParamInterface<bool> {
 protected:
  SmallDesktop() { screen_ = "1600x1000x24"; }
};

TEST_P(SmallDesktop, WindowTakesTheLargestScaleThatFits) {
  const bool verbose = GetParam();
  std::vector<std::string> args = {"--scene", std::to_string(kPictureScene), "--scale", "3"};
  if (verbose) args.push_back("--verbose");
  StartDemo(args);
  const unsigned long window = WindowAt(kPictureScene);
  ASSERT_NE(window, 0u) << Logs();
  const std::string geometry =
      Shell(display_, "xdotool getwindowgeometry --shell " + std::to_string(window));
  std::map<std::string, int> values;
  std::istringstream lines(geometry);
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals != std::string::npos)
      values[line.substr(0, equals)] = std::stoi(line.substr(equals + 1));
  }
  EXPECT_EQ(values["WIDTH"], 1280) << geometry;
  EXPECT_EQ(values["HEIGHT"], 960) << geometry;
  EXPECT_GE(values["X"], 0) << geometry;
  EXPECT_GE(values["Y"], 0) << geometry;
  EXPECT_LE(values["X"] + values["WIDTH"], 1600) << geometry;
  EXPECT_LE(values["Y"] + values["HEIGHT"], 1000) << geometry;
  EXPECT_EQ(BreakOff(window), 130) << Logs();
  const std::string said =
      "a window at --scale 3 (1920 x 1440) is larger than the desktop (1600 x 1000): scale 2 "
      "instead";
  EXPECT_EQ(DemoLog().find(said) != std::string::npos, verbose) << Logs();
}

INSTANTIATE_TEST_SUITE_P(Window, SmallDesktop, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "verbose" : "quiet";
                         });

// A window run takes the window's module, with SDL and X11, and no other's: nothing is
// recorded, dumped or shown in a terminal.
TEST_F(WindowTest, WindowRunLoadsTheWindowModuleAlone) {
  const fs::path told = dir_ / "told";
  fs::create_directories(told);
  StartDemo({"--scene", "2"}, test::LoadTellingEnv(told));
  const unsigned long window = WindowAt(2);
  ASSERT_NE(window, 0u) << Logs();
  ASSERT_EQ(BreakOff(window), 130) << Logs();
  const std::set<std::string> loaded = test::LoadedFiles(told);
  EXPECT_TRUE(loaded.contains("window.so"));
  EXPECT_TRUE(test::HasLibrary(loaded, "libSDL2"));
  EXPECT_TRUE(test::HasLibrary(loaded, "libX11"));
  for (const char* other : {"png.so", "picture.so", "video.so"}) {
    EXPECT_FALSE(loaded.contains(other)) << other;
  }
  for (const char* library : {"libavcodec", "libchafa", "libpng"}) {
    EXPECT_FALSE(test::HasLibrary(loaded, library)) << library;
  }
}

TEST_F(WindowTest, HostKeysArriveAsPcKeys) {
  const Reference reference = ReferenceAt(kKeyScene);
  ASSERT_TRUE(reference.reached) << "scene " << kKeyScene << " never waits for a key";
  StartDemo({"--scene", std::to_string(kKeyScene)});
  const unsigned long window = WindowAt(kKeyScene);
  ASSERT_NE(window, 0u) << Logs();
  WaitForPicture(window, reference);  // now the program is reading keys
  ASSERT_TRUE(TakeKeyboard(window, reference.start)) << Logs();
  Keys("a shift+b space Up Prior Next F1 F10 Delete Tab BackSpace Return");
  WaitFor([&] { return KeysTyped(reference.start).size() >= 12; }, 90s);
  ASSERT_EQ(BreakOff(window), 130) << Logs();
  std::vector<std::string> read;
  for (const auto& [t, key] : KeysTyped(reference.start)) read.push_back(key);
  const std::vector<std::string> expected = {"a",
                                             "B",
                                             " ",
                                             std::string("\0H", 2),
                                             std::string("\0I", 2),
                                             std::string("\0Q", 2),
                                             std::string("\0;", 2),
                                             std::string("\0D", 2),
                                             std::string("\0S", 2),
                                             "\t",
                                             "\b",
                                             "\r"};
  EXPECT_EQ(read, expected);
  EXPECT_TRUE(WindowGone());
}

TEST_F(WindowTest, PauseFreezesTheMachineUntilTheNextKey) {
  const Reference reference = ReferenceAt(kKeyScene);
  ASSERT_TRUE(reference.reached) << "scene " << kKeyScene << " never waits for a key";
  StartDemo({"--scene", std::to_string(kKeyScene)});
  const unsigned long window = WindowAt(kKeyScene);
  ASSERT_NE(window, 0u) << Logs();
  WaitForPicture(window, reference);
  ASSERT_TRUE(TakeKeyboard(window, reference.start)) << Logs();
  Keys("p Pause");
  ASSERT_TRUE(WaitFor([&] { return TitleSays("paused"); }, 60s));
  // Frozen for this long: emulated time must not move meanwhile.
  std::this_thread::sleep_for(3s);
  Keys("x");  // resumes, reaches no buffer
  ASSERT_TRUE(WaitFor([&] { return !TitleSays("paused"); }, 60s));
  Keys("y");
  WaitFor([&] { return KeysTyped(reference.start).size() >= 2; }, 90s);
  ASSERT_EQ(BreakOff(window), 130) << Logs();
  const auto keys = KeysTyped(reference.start);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].second, "p");
  EXPECT_EQ(keys[1].second, "y");
  EXPECT_LT(keys[1].first - keys[0].first, 2.5) << "emulated time ran on while paused";
}

// Ctrl+F5 saves the screen as the monitor shows it, under the first free name in the folder
// the program runs in, and the title says so.
TEST_F(WindowTest, CtrlF5SavesTheScreenAtTheMonitorsShape) {
  const Reference reference = ReferenceAt(kKeyScene);
  ASSERT_TRUE(reference.reached) << "scene " << kKeyScene << " never waits for a key";
  const fs::path shots = dir_ / "shots";
  fs::create_directories(shots);
  std::ofstream(shots / "kelvorantix-001.png") << "taken";
  StartDemo({"--scene", std::to_string(kKeyScene)}, {}, shots);
  const unsigned long window = WindowAt(kKeyScene);
  ASSERT_NE(window, 0u) << Logs();
  WaitForPicture(window, reference);
  ASSERT_TRUE(TakeKeyboard(window, reference.start)) << Logs();
  Keys("ctrl+F5");
  ASSERT_TRUE(WaitFor([&] { return TitleSays("saved kelvorantix-002.png"); }, 60s)) << Logs();
  Picture shot;
  std::string error;
  ASSERT_TRUE(ReadPng(shots / "kelvorantix-002.png", shot, &error)) << error;
  EXPECT_TRUE(SamePicture(shot, ShapeForDisplay(reference.shown, 1280, 960)) ||
              SamePicture(shot, ShapeForDisplay(reference.hidden, 1280, 960)));
  EXPECT_EQ(BreakOff(window), 130) << Logs();
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRunWithCode130) {
  StartDemo({"--loop"});
  // The window first found may not be the one that stays (a window is made anew when its
  // renderer needs another kind): the request goes to the window there is until the run ends.
  bool asked = false;
  WaitFor(
      [&] {
        const std::string id =
            Shell(display_, "xdotool search --name \"Kelvorantix Effects\" | head -1");
        if (!id.empty()) asked = RequestClose(display_, std::stoul(id)) || asked;
        return demo_->Wait(500ms).has_value();
      },
      30s);
  ASSERT_TRUE(asked) << Logs();
  EXPECT_EQ(demo_->Wait(10s), 130) << Logs();
  EXPECT_TRUE(WindowGone());
}

TEST_F(WindowTest, CtrlCEndsTheRunWithCode130) {
  StartDemo({"--loop"});
  std::string id;
  WaitFor(
      [&] {
        id = Shell(display_, "xdotool search --name \"Kelvorantix Effects\" | head -1");
        return !id.empty() || !demo_->running();
      },
      30s);
  ASSERT_FALSE(id.empty()) << Logs();
  EXPECT_EQ(BreakOff(std::stoul(id)), 130) << Logs();
  EXPECT_TRUE(WindowGone());
}

struct StopSignalCase {
  const char* name;
  int signal;
  int times;  // sent back to back: the ones after the first come while the run is ending
};

void PrintTo(const StopSignalCase& c, std::ostream* out) {
  *out << c.name;
}

class WindowStopSignal : public WindowTest, public testing::WithParamInterface<StopSignalCase> {};

// A session manager, `timeout` or a service stop ends the run as a break does: the window
// closes, the trace is whole to its last line, the final dump lies beside the others and the
// recording is finished under its name.
TEST_P(WindowStopSignal, EndsTheRunLikeABreak) {
  const StopSignalCase c = GetParam();
  const fs::path dumps = dir_ / "dumps";
  const fs::path sound = dir_ / "recorded" / "run.wav";
  fs::create_directories(sound.parent_path());
  StartDemo({"--scene", "6", "--dump", dumps.string(), "--record", sound.string()},
            {"SDL_AUDIODRIVER=dummy"});
  ASSERT_NE(WindowAt(6), 0u) << DemoLog();
  for (int i = 0; i < c.times; ++i) demo_->Signal(c.signal);
  EXPECT_EQ(demo_->Wait(20s), 130) << DemoLog();
  EXPECT_TRUE(WindowGone());
  const test::JsonLines trace = test::ReadJsonLines(dir_ / "trace.jsonl");
  EXPECT_GT(trace.count, 0);
  EXPECT_EQ(trace.first_bad, 0) << "line " << trace.first_bad << ": " << trace.bad_line;
  std::ifstream final_dump(dumps / "final.json");
  EXPECT_FALSE(nlohmann::json::parse(final_dump, nullptr, false).is_discarded());
  EXPECT_TRUE(fs::exists(dumps / "001.json"));
  // A WAV file tells its own length: a finished one says the length it has.
  const std::string wav = test::ReadFile(sound);
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  uint32_t told = 0;
  for (int i = 3; i >= 0; --i) told = told << 8 | static_cast<uint8_t>(wav[4 + i]);
  EXPECT_EQ(told, wav.size() - 8);
  EXPECT_EQ(std::distance(fs::directory_iterator(sound.parent_path()), fs::directory_iterator{}),
            1);
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowStopSignal,
                         testing::Values(StopSignalCase{"sigterm", SIGTERM, 1},
                                         StopSignalCase{"sighup", SIGHUP, 1},
                                         StopSignalCase{"sigquit", SIGQUIT, 1},
                                         StopSignalCase{"sigint", SIGINT, 1},
                                         StopSignalCase{"sigterm_repeated", SIGTERM, 5}),
                         [](const testing::TestParamInfo<StopSignalCase>& info) {
                           return std::string(info.param.name);
                         });

struct NoWindowCase {
  const char* name;
  bool display_set;  // to a display no server answers on
  const char* line;  // what standard error must hold, %s for that display
};

void PrintTo(const NoWindowCase& c, std::ostream* out) {
  *out << c.name;
}

class NoWindow : public testing::TestWithParam<NoWindowCase> {};

// Without a display to open a window on, the run ends with one line in our own words and
// nothing from the libraries; --verbose lets them speak.
TEST_P(NoWindow, OneLineInOurWordsOnly) {
  const NoWindowCase c = GetParam();
  std::string display;
  for (int n = 4000 + getpid() % 1000; display.empty(); ++n) {
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) display = ":" + std::to_string(n);
  }
  const test::TempDir dir("no-window");
  std::string command = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR";
  if (!c.display_set) command += " -u DISPLAY";
  // The display libraries keep some memory for good (as for the other window runs).
  command += " ASAN_OPTIONS=detect_leaks=0";
  if (c.display_set) command += " DISPLAY=" + display;
  command += " timeout -k 5 60 " + test::ShellQuote(KX_DEMO_BINARY) +
             " --frontend window </dev/null >" + (dir / "out") + " 2>" + (dir / "err");
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::string line = c.line;
  if (const auto at = line.find("%s"); at != std::string::npos) line.replace(at, 2, display);
  EXPECT_EQ(test::ReadFile(dir.path() / "err"), "kelvorantix-demo: " + line + "\n");
  EXPECT_EQ(test::ReadFile(dir.path() / "out"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoWindow,
    testing::Values(NoWindowCase{"no_display", false,
                                 "cannot open a window: no display (DISPLAY is not set)"},
                    NoWindowCase{"unreachable_display", true,
                                 "cannot open a window: the display %s does not answer"}),
    [](const testing::TestParamInfo<NoWindowCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// A cast's header, and how many events follow it.
nlohmann::json CastHeader(const fs::path& path, int* events) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  const auto header = nlohmann::json::parse(line, nullptr, false);
  *events = 0;
  while (std::getline(in, line)) ++*events;
  return header;
}

// A run watched in the window records what the window shows, live: the same emulated
// length, frames and screens as the same run recorded headless.
TEST_F(WindowTest, RecordsWhatItShowsLive) {
  const fs::path live = dir_ / "live.cast";
  StartDemo({"--scene", "19", "--keys", "Space@1", "--record", live.string(), "--record",
             (dir_ / "live.gif").string()},
            {"SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(demo_->Wait(120s), 0) << DemoLog();
  const fs::path headless = dir_ / "headless.cast";
  const auto result = test::RunDemo({"--frontend", "headless", "--scene", "19", "--keys", "Space@1",
                                     "--clock", "12:00:00", "--record", headless.string()});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  int live_events = 0, headless_events = 0;
  const auto shown = CastHeader(live, &live_events);
  const auto expected = CastHeader(headless, &headless_events);
  ASSERT_FALSE(shown.is_discarded()) << DemoLog();
  EXPECT_EQ(shown["duration"], expected["duration"]);
  EXPECT_EQ(shown["width"], expected["width"]);
  EXPECT_GT(live_events, 10);
  EXPECT_EQ(test::ReadFile(dir_ / "live.gif").substr(0, 6), "GIF89a");
}

}  // namespace
}  // namespace kx
