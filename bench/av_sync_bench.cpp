// How far the sound is from the picture in a live window: a machine flashes its screen white
// and sounds a tone at the same emulated moment, once a second, in a window with the speaker
// on the sound server; meanwhile this program watches the middle of the X screen over a
// connection of its own and records the server's sink. Each flash's sound onset less the
// moment the window turned white is one offset (positive: the sound comes after).
//   av_sync_bench [SECONDS [MONITOR]]   (defaults 20, the default sink's monitor)
// bench/sound.sh sync sets up the server, its null sink and an X server of its own.
// KX_SYNC_EACH=1 prints every flash's offset too, in order.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "live/frame_loop.h"
#include "window/view.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 48000;
constexpr int kBlock = 1024;  // the sink renders this many at a time; reads take as many

double Seconds(Clock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// The flashes: white with a tone for a third of a second, then black and silence.
void Flashes(kx::Console& con, int count) {
  con.SetColors(7, 0);
  con.ClearScreen();
  const float start = con.ClockSeconds() + 1.0f;
  for (int k = 0; k < count; ++k) {
    const float at = start + static_cast<float>(k);
    while (con.ClockSeconds() < at) {
    }
    con.SetColors(15, 15);
    con.ClearScreen();
    con.PlayTone(880, 5);
    while (con.ClockSeconds() < at + 0.33f) {
    }
    con.SetColors(7, 0);
    con.ClearScreen();
  }
}

// The moments the middle of the screen turned bright.
std::vector<double> WatchPicture(const std::atomic<bool>& stop) {
  std::vector<double> turned;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return turned;
  const Window root = DefaultRootWindow(display);
  const int x = DisplayWidth(display, DefaultScreen(display)) / 2;
  const int y = DisplayHeight(display, DefaultScreen(display)) / 2;
  bool bright = false;
  while (!stop) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    const Clock::time_point seen = Clock::now();
    if (image != nullptr) {
      const bool now_bright = (XGetPixel(image, 0, 0) & 0x808080) == 0x808080;
      if (now_bright && !bright) turned.push_back(Seconds(seen));
      bright = now_bright;
      XDestroyImage(image);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  XCloseDisplay(display);
  return turned;
}

struct Recording {
  std::vector<float> samples;
  double start = 1e300;  // the wall moment of sample 0: the earliest a block came, less its place
  std::string error;
};

Recording RecordSink(const char* monitor, const std::atomic<bool>& stop) {
  Recording rec;
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kRate, 1};
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.fragsize = kBlock * sizeof(float);
  int error = 0;
  pa_simple* in = pa_simple_new(nullptr, "av sync bench", PA_STREAM_RECORD, monitor, "watch", &spec,
                                nullptr, &attr, &error);
  if (in == nullptr) {
    rec.error = pa_strerror(error);
    return rec;
  }
  std::vector<float> block(kBlock);
  while (!stop) {
    if (pa_simple_read(in, block.data(), block.size() * sizeof(float), &error) < 0) {
      rec.error = pa_strerror(error);
      break;
    }
    const double came = Seconds(Clock::now());
    rec.start = std::min(rec.start, came - static_cast<double>(rec.samples.size()) / kRate);
    rec.samples.insert(rec.samples.end(), block.begin(), block.end());
  }
  pa_simple_free(in);
  return rec;
}

// The moments tones began: a loud sample after a tenth of a second of silence.
std::vector<double> Onsets(const Recording& rec) {
  std::vector<double> onsets;
  std::size_t quiet = 0;
  for (std::size_t i = 0; i < rec.samples.size(); ++i) {
    if (std::fabs(rec.samples[i]) > 0.05f) {
      if (quiet >= kRate / 10) onsets.push_back(rec.start + static_cast<double>(i) / kRate);
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return onsets;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
  const char* monitor = argc > 2 ? argv[2] : nullptr;
  if (seconds < 3) {
    std::fprintf(stderr, "av_sync_bench: SECONDS must be 3 or more\n");
    return 2;
  }
  std::string error;
  auto view = kx::WindowView::Open({.title = "sync", .scale = 1}, &error);
  if (view == nullptr) {
    std::fprintf(stderr, "av_sync_bench: %s\n", error.c_str());
    return 1;
  }
  std::atomic<bool> stop{false};
  std::vector<double> turned;
  Recording rec;
  std::thread picture([&] { turned = WatchPicture(stop); });
  std::thread sound([&] { rec = RecordSink(monitor, stop); });
  kx::Console con;
  kx::FrameLoop loop(con, view.get());
  loop.Run([&](kx::Console& c) { Flashes(c, seconds - 2); });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  stop = true;
  picture.join();
  sound.join();
  view.reset();
  if (!rec.error.empty()) {
    std::fprintf(stderr, "av_sync_bench: recording the sink: %s\n", rec.error.c_str());
    return 1;
  }
  const std::vector<double> onsets = Onsets(rec);
  std::vector<double> offsets;
  for (const double seen : turned) {
    const auto heard = std::lower_bound(onsets.begin(), onsets.end(), seen - 0.4);
    if (heard != onsets.end() && *heard < seen + 0.4) offsets.push_back((*heard - seen) * 1e3);
  }
  if (offsets.empty()) {
    std::fprintf(stderr, "av_sync_bench: %zu flashes seen, %zu tones heard, none paired\n",
                 turned.size(), onsets.size());
    return 1;
  }
  if (std::getenv("KX_SYNC_EACH") != nullptr) {
    for (const double ms : offsets) std::printf("%.1f ", ms);
    std::printf("\n");
  }
  std::sort(offsets.begin(), offsets.end());
  constexpr double kFrameMs = 1000.0 / 70;
  const auto within = std::count_if(offsets.begin(), offsets.end(),
                                    [](double ms) { return std::fabs(ms) <= kFrameMs; });
  std::printf(
      "sound after picture: median %.1f ms, from %.1f to %.1f ms over %zu flashes; %td within "
      "one frame (%.1f ms)\n",
      offsets[offsets.size() / 2], offsets.front(), offsets.back(), offsets.size(), within,
      kFrameMs);
  return 0;
}
