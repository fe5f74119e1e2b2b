// One routine played in a window: letters shot up into place one by one, then the
// window waits for a key. Closing the window or Ctrl+C ends it early.
#include <kelvorantix/effects.h>
#include <kelvorantix/window.h>

#include <cstdio>
#include <string>

int main() {
  std::string error;
  auto view = kx::WindowView::Open({.title = "ShootLetter"}, &error);
  if (!view) {
    std::fprintf(stderr, "routine_in_window: %s\n", error.c_str());
    return 2;
  }
  if (!view->sound_notice().empty()) {
    std::fprintf(stderr, "routine_in_window: %s\n", view->sound_notice().c_str());
  }
  kx::Console con;
  kx::FrameLoop loop(con, view.get());
  int code = 0;
  try {
    loop.Run([](kx::Console& c) {
      kx::ShootLetter(c, {.direction = kx::Direction::kUp,
                          .text = "KELVORANTIX",
                          .fore = 14,
                          .from_row = 23,
                          .to_row = 10,
                          .from_column = 30,
                          .spacing = 1,
                          .pause = 0});
      kx::CenterPrint(c, {.text = "press any key", .fore = 7, .row = 20});
      c.WaitSeconds(0);  // until a key
    });
  } catch (const kx::StopRun& stop) {
    code = stop.exit_code;  // the window closed, Ctrl+C or a stop signal
  } catch (const kx::FatalError& e) {
    std::fprintf(stderr, "routine_in_window: %s\n", e.what());
    code = 1;
  }
  return code;
}
