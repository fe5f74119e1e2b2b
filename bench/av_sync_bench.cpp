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
// The reference: a short loud click every 0.7 s, through a stream of the bench's own whose
// latency the server reports, so that the recording's clock can be set by what the server
// says of its own playing. Its short latency also keeps the sink at a desktop's 21 ms.
constexpr int kReferencePeriod = kRate * 7 / 10;
constexpr int kClickSamples = kRate / 1000;
constexpr float kClick = 0.8f;
constexpr float kLoudest = 0.6f;  // louder is a click: the speaker peaks near 0.25
constexpr int kWrite = kRate / 100;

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
  double start = 1e300;  // about the wall moment of sample 0; the reference sets it exactly
  std::string error;
};

// A stream of mono float samples at the speaker's rate; the server's own words when refused.
pa_simple* OpenStream(pa_stream_direction_t direction, const char* device, const char* name,
                      const pa_buffer_attr& attr, std::string& why) {
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, kRate, 1};
  int error = 0;
  pa_simple* stream = pa_simple_new(nullptr, "av sync bench", direction, device, name, &format,
                                    nullptr, &attr, &error);
  if (stream == nullptr) why = pa_strerror(error);
  return stream;
}

Recording RecordSink(const char* monitor, const std::atomic<bool>& stop) {
  Recording rec;
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.fragsize = kWrite * sizeof(float);
  pa_simple* in = OpenStream(PA_STREAM_RECORD, monitor, "watch", attr, rec.error);
  if (in == nullptr) return rec;
  int error = 0;
  std::vector<float> part(kWrite);
  while (!stop) {
    if (pa_simple_read(in, part.data(), part.size() * sizeof(float), &error) < 0) {
      rec.error = pa_strerror(error);
      break;
    }
    const double came = Seconds(Clock::now());
    rec.start = std::min(rec.start, came - static_cast<double>(rec.samples.size()) / kRate);
    rec.samples.insert(rec.samples.end(), part.begin(), part.end());
  }
  pa_simple_free(in);
  return rec;
}

// The recording's moments (seconds from its start) where a sound began: a sample louder than
// `from` (and no louder than `to`) after a tenth of a second of nothing that loud. The
// reference's clicks are louder than any tone and count as silence between tones.
std::vector<double> Onsets(const Recording& rec, float from, float to) {
  std::vector<double> onsets;
  std::size_t quiet = 0;
  for (std::size_t i = 0; i < rec.samples.size(); ++i) {
    const float level = std::fabs(rec.samples[i]);
    if (level > from && level <= to) {
      if (quiet >= kRate / 10) onsets.push_back(static_cast<double>(i) / kRate);
      quiet = 0;
    } else if (level <= from) {
      ++quiet;
    }
  }
  return onsets;
}

// Plays the clicks and notes when the server says each is heard: after each write, what it
// reports as the latency of the last sample written places every sample before it.
struct Reference {
  std::vector<double> heard;  // wall moments, one a click
  std::string error;
};

Reference PlayReference(const std::atomic<bool>& stop) {
  Reference ref;
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.tlength = 2 * kWrite * sizeof(float);
  attr.prebuf = static_cast<uint32_t>(-1);
  attr.minreq = static_cast<uint32_t>(-1);
  pa_simple* out = OpenStream(PA_STREAM_PLAYBACK, nullptr, "reference", attr, ref.error);
  if (out == nullptr) return ref;
  int error = 0;
  std::vector<float> part(kWrite);
  std::vector<std::vector<double>> guesses;  // of each click's moment, from later writes
  int64_t written = 0;
  while (!stop) {
    for (int i = 0; i < kWrite; ++i) {
      const int64_t at = (written + i) % kReferencePeriod;
      part[static_cast<std::size_t>(i)] = at < kClickSamples ? kClick : 0.0f;
    }
    if (pa_simple_write(out, part.data(), part.size() * sizeof(float), &error) < 0) {
      ref.error = pa_strerror(error);
      break;
    }
    written += kWrite;
    const pa_usec_t latency = pa_simple_get_latency(out, &error);
    const double last = Seconds(Clock::now()) + static_cast<double>(latency) / 1e6;
    const int64_t clicks = (written + kReferencePeriod - 1) / kReferencePeriod;
    guesses.resize(static_cast<std::size_t>(clicks));
    for (int64_t click = std::max<int64_t>(0, clicks - 10); click < clicks; ++click) {
      const double before = static_cast<double>(written - click * kReferencePeriod) / kRate;
      guesses[static_cast<std::size_t>(click)].push_back(last - before);
    }
  }
  pa_simple_free(out);
  for (std::vector<double>& guess : guesses) {
    std::sort(guess.begin(), guess.end());
    ref.heard.push_back(guess[guess.size() / 2]);
  }
  return ref;
}

// Where the recording's sample 0 was heard: the reference's clicks as the server places them,
// against where they are in the recording.
double RecordingStart(const Recording& rec, const Reference& ref) {
  std::vector<double> starts;
  for (const double at : Onsets(rec, kLoudest, 2.0f)) {
    const double rough = rec.start + at;
    const auto click = std::lower_bound(ref.heard.begin(), ref.heard.end(), rough - 0.3);
    if (click != ref.heard.end() && *click < rough + 0.3) starts.push_back(*click - at);
  }
  if (starts.empty()) return rec.start;
  std::sort(starts.begin(), starts.end());
  return starts[starts.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
  const char* monitor = argc > 2 ? argv[2] : nullptr;
  if (seconds < 3) {
    std::fprintf(stderr, "av_sync_bench: SECONDS must be 3 or more\n");
    return 2;
  }
  // The reference plays first, as a desktop's other sound would.
  std::atomic<bool> stop{false};
  std::vector<double> turned;
  Recording rec;
  Reference ref;
  std::thread sound([&] { rec = RecordSink(monitor, stop); });
  std::thread reference([&] { ref = PlayReference(stop); });
  std::thread picture([&] { turned = WatchPicture(stop); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::string error;
  auto view = kx::WindowView::Open({.title = "sync", .scale = 1}, &error);
  if (view == nullptr) {
    stop = true;
    picture.join();
    sound.join();
    reference.join();
    std::fprintf(stderr, "av_sync_bench: %s\n", error.c_str());
    return 1;
  }
  kx::Console con;
  kx::FrameLoop loop(con, view.get());
  loop.Run([&](kx::Console& c) { Flashes(c, seconds - 2); });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  stop = true;
  picture.join();
  sound.join();
  reference.join();
  view.reset();
  if (!rec.error.empty() || !ref.error.empty()) {
    std::fprintf(stderr, "av_sync_bench: %s: %s\n",
                 rec.error.empty() ? "playing the reference" : "recording the sink",
                 (rec.error.empty() ? ref.error : rec.error).c_str());
    return 1;
  }
  const double start = RecordingStart(rec, ref);
  std::vector<double> onsets = Onsets(rec, 0.05f, kLoudest);
  for (double& at : onsets) at += start;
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
  std::printf("the reference's %zu clicks set the recording's clock %.1f ms from its first reads\n",
              ref.heard.size(), (start - rec.start) * 1e3);
  std::printf(
      "sound after picture: median %.1f ms, from %.1f to %.1f ms over %zu flashes; %td within "
      "one frame (%.1f ms)\n",
      offsets[offsets.size() / 2], offsets.front(), offsets.back(), offsets.size(), within,
      kFrameMs);
  return 0;
}
