// One routine recorded to files: the program steps it through a player in its own loop, as
// fast as the machine goes, and gives each frame to a recorder. The files' extensions choose
// their formats (.gif, .mp4, .webm, .wav, .cast); each file is whole or absent.
//
//   routine_to_file letters.gif letters.mp4
#include <kelvorantix/effects.h>
#include <kelvorantix/player.h>
#include <kelvorantix/record.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: routine_to_file FILE...\n");
    return 2;
  }
  kx::Recorder recorder({.files = {argv + 1, argv + argc}, .size = {.width = 320, .height = 240}});
  if (!recorder.ok()) {
    std::fprintf(stderr, "routine_to_file: %s\n", recorder.error().c_str());
    return 2;
  }
  kx::Console con;
  kx::Player player(con, [](kx::Console& c) {
    kx::ShootLetter(c, {.direction = kx::Direction::kUp,
                        .text = "KELVORANTIX",
                        .fore = 14,
                        .from_row = 23,
                        .to_row = 10,
                        .from_column = 30,
                        .spacing = 1,
                        .pause = 0});
    c.WaitSeconds(1);
  });
  while (!player.done() && !recorder.failed()) {
    player.StepFrame();
    recorder.Frame(con);
  }
  std::string error;
  if (!recorder.Finish(con, &error)) {
    std::fprintf(stderr, "routine_to_file: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
