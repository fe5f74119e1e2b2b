// Records a short run of its own, stepped through a player, into the files it is given,
// with nothing but the installed recorder and what it builds on.
#include <kelvorantix/player.h>
#include <kelvorantix/record.h>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: recorder FILE...\n";
    return 2;
  }
  kx::Recorder recorder({.files = {argv + 1, argv + argc}, .size = {320, 240}});
  if (!recorder.ok()) {
    std::cerr << "recorder: " << recorder.error() << "\n";
    return 2;
  }
  kx::Console con;
  kx::Player player(con, [](kx::Console& c) {
    for (int16_t row = 1; row <= 5; ++row) {
      c.LocateCursor(row, row);
      c.PutText("Hello");
      c.WaitSeconds(1);
    }
  });
  while (!player.done()) {
    player.StepFrame();
    recorder.Frame(con);
  }
  std::string error;
  if (!recorder.Finish(con, &error)) {
    std::cerr << "recorder: " << error << "\n";
    return 1;
  }
  std::cout << "recorded " << recorder.seconds() << " s\n";
  return 0;
}
