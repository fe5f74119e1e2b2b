// Bytes the terminal front end writes per second while the title screen's lights run,
// against the bytes the changed cells alone need.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo/demo.h"
#include "display/render.h"
#include "terminal/screen.h"

namespace {

// Encodes each frame the console hands it and adds up three byte counts: what the encoder wrote,
// what the changed cells need, and the same with each run placed. It ends the run itself by
// throwing from OnFrame.
class CountingHost : public kx::Host {
 public:
  CountingHost(const kx::TerminalCaps& caps, double seconds)
      : encoder_(caps), end_(kx::UnitsFromSeconds(seconds)) {}
  void OnFrame(kx::Console& con) override {
    std::string out;
    // Encoded on every frame, counted or not, so that the one encoder sees the whole run and the
    // first counted frame is not its first.
    encoder_.Encode(con, kx::BlinkVisible(con.frame_count()), {80, 43}, out);
    if (measuring_) {
      written_ += out.size();
      cells_ += encoder_.changed_cell_bytes();
      placed_ += encoder_.changed_cells_placed_bytes();
    }
    // Set after the counting above, so the frame that first reaches start_ is left out and
    // counting begins with the next.
    if (con.now() >= start_ && !measuring_) measuring_ = true;
    // end_ is a length, not a moment: with 30 seconds asked for, the run stops at 35 s of console
    // time, and that last frame is still counted.
    if (con.now() >= start_ + end_) throw kx::StopRun{0, "done"};
  }
  std::size_t written_ = 0;
  std::size_t cells_ = 0;
  std::size_t placed_ = 0;  // the glyphs, each run placed with a cursor move

 private:
  kx::TextScreenEncoder encoder_;
  int64_t start_ = kx::UnitsFromSeconds(5);  // the screen is built by then
  int64_t end_;
  bool measuring_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
  for (const kx::ColourDepth depth :
       {kx::ColourDepth::kTrue, kx::ColourDepth::k256, kx::ColourDepth::kAnsi16}) {
    kx::Console con;
    // A new console and host for each depth, so the counts and the encoder start afresh.
    CountingHost host(kx::TerminalCaps{depth, true, false, false}, seconds);
    con.SetHost(&host);
    try {
      kx::Demo demo(con);
      demo.PlayScene(1);
    } catch (const kx::StopRun&) {
    }
    const char* name = depth == kx::ColourDepth::kTrue  ? "24-bit"
                       : depth == kx::ColourDepth::k256 ? "256"
                                                        : "16";
    std::printf(
        "%-6s colours: %6.0f bytes/s written; changed cells: %6.0f bytes/s of glyphs (ratio %.2f), "
        "%6.0f with each run placed (ratio %.2f)\n",
        name, host.written_ / seconds, host.cells_ / seconds,
        static_cast<double>(host.written_) / static_cast<double>(host.cells_),
        host.placed_ / seconds,
        static_cast<double>(host.written_) / static_cast<double>(host.placed_));
  }
  return 0;
}
