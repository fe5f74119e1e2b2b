// A Marquee banner in the terminal: lights run round a greeting until a key is pressed.
// Ctrl+C (or SIGTERM and the like) ends it early; the terminal is given back either way.
#include <kelvorantix/effects.h>
#include <kelvorantix/terminal.h>

#include <cstdio>
#include <string>

int main() {
  std::string error;
  auto view = kx::TerminalView::Open({.title = "Marquee"}, &error);
  if (!view) {
    std::fprintf(stderr, "marquee_in_terminal: %s\n", error.c_str());
    return 2;
  }
  kx::Console con;
  kx::FrameLoop loop(con, view.get());
  int code = 0;
  try {
    loop.Run([](kx::Console& c) {
      kx::CenterPrint(c, {.text = "Kelvorantix Effects", .fore = 15, .back = 1, .row = 12});
      kx::CenterPrint(c, {.text = "press any key", .fore = 7, .row = 14});
      kx::Marquee(c, {.fore = 14, .back = 1, .top = 9, .left = 22, .bottom = 16, .right = 59});
    });
  } catch (const kx::StopRun& stop) {
    code = stop.exit_code;  // Ctrl+C, a stop signal, or the terminal gone
  } catch (const kx::FatalError& e) {
    error = e.what();
    code = 1;
  }
  const auto notices = view->notices();
  view.reset();  // the terminal as it was, before anything is said on it
  for (const std::string& notice : notices)
    std::fprintf(stderr, "marquee_in_terminal: %s\n", notice.c_str());
  if (!error.empty()) std::fprintf(stderr, "marquee_in_terminal: %s\n", error.c_str());
  return code;
}
