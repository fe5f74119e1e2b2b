// The C++ side of the Python frame iterator's tests: a case's program stepped on the player
// a frame at a time, as a C++ program steps it, each frame written to a file for the test to
// compare with the frames Python gives.
//
//   python_frames_helper OUT CASE
//
// Each frame is a header of four little-endian 32-bit numbers (the console's frame count,
// the mode, columns, rows) and then the text grid's code and attribute bytes, or in a
// graphics mode the CRC-32 of its native picture as four bytes.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "app/session.h"
#include "console/cells.h"
#include "demo/demo.h"
#include "display/screen_picture.h"
#include "effects/options.h"
#include "player/player.h"

namespace {

void Put(std::ofstream& out, uint32_t value) {
  const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8),
                         static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
  out.write(bytes, 4);
}

void WriteFrame(std::ofstream& out, const kx::Console& con) {
  const kx::TextCells cells(con);
  Put(out, static_cast<uint32_t>(con.frame_count()));
  Put(out, static_cast<uint32_t>(con.mode()));
  Put(out, static_cast<uint32_t>(cells.columns()));
  Put(out, static_cast<uint32_t>(cells.rows()));
  if (con.mode() == 0) {
    out.write(reinterpret_cast<const char*>(con.video_memory().data()),
              cells.rows() * cells.columns() * 2);
    return;
  }
  const kx::Picture picture = kx::ScreenPicture(con);
  Put(out, static_cast<uint32_t>(
               crc32(0, picture.rgb.data(), static_cast<uInt>(picture.rgb.size()))));
}

// Steps the program to its end, writing every frame the step ends on while `shown` says so.
void Step(kx::Console& con, const kx::Player::Program& program, std::ofstream& out,
          const std::function<bool()>& shown = [] { return true; }) {
  kx::Player player(con, program);
  while (!player.done()) {
    player.StepFrame();
    if (shown()) WriteFrame(out, con);
  }
}

// One scene as kelvorantix-demo --scene N --autoplay plays it: the frames from the scene's
// start to the step that reaches the scene after it.
void Scene(int n, std::ofstream& out) {
  kx::RunOptions options;
  options.autoplay = true;
  options.start_scene = n;
  kx::Session session(options);
  kx::Console con;
  con.SetHost(&session);
  kx::Player player(con, [&](kx::Console& c) { kx::RunDemonstration(c, nullptr, &session); });
  while (!player.done()) {
    player.StepFrame();
    if (session.scene() != n && session.live()) break;
    if (session.scene() == n) WriteFrame(out, con);
  }
}

const std::map<std::string, std::function<void(std::ofstream&)>>& Cases() {
  static const std::map<std::string, std::function<void(std::ofstream&)>> cases = {
      {"marquee",
       [](std::ofstream& out) {
         kx::Console con;
         con.QueueKeys("x@2");
         Step(con, [](kx::Console& c) {
           kx::Marquee(c, {.direction = kx::Turn::kAnticlockwise, .top = 3, .left = 5,
                           .bottom = 20, .right = 70});
         }, out);
       }},
      {"tele_type",
       [](std::ofstream& out) {
         kx::Console con;
         Step(con, [](kx::Console& c) {
           kx::TeleType(c, {.text = "Kelvorantix — café", .fore = 14, .back = 1, .row = 5,
                            .column = 10, .pause = 0.05, .unmapped = kx::Unmapped::kReplace});
         }, out);
       }},
      {"big_font",
       [](std::ofstream& out) {
         kx::Console con;
         con.SetScreenMode(9);
         Step(con, [](kx::Console& c) {
           kx::BigFont(c, {.text = "KX", .fore = 14, .x = 40, .y = 60, .x_size = 3});
         }, out);
       }},
      {"scene_7", [](std::ofstream& out) { Scene(7, out); }},
      {"scene_3", [](std::ofstream& out) { Scene(3, out); }},
  };
  return cases;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || !Cases().contains(argv[2])) {
    std::fprintf(stderr, "usage: python_frames_helper OUT CASE (a case the tests name)\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  Cases().at(argv[2])(out);
  return out.flush() ? 0 : 1;
}
