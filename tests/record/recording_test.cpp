// Recordings made by the real program, read back through the FFmpeg libraries and compared
// with the machine's own pictures, sound and text screen.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/machine.h"
#include "app/session.h"
#include "console/cp437.h"
#include "demo/demo.h"
#include "display/render.h"
#include "record/gif_writer.h"
#include "record/partial_name.h"
#include "record/scaler.h"
#include "record/video_writer.h"
#include "sound/speaker.h"
#include "support/process.h"
#include "tests/record/decode.h"
#include "tests/record/terminal_model.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Runs made from kRun name no --record-size, so these must equal the program's own default size:
// the reference pictures are scaled to them and the GIF test asserts them on each frame.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// Scene 19 to the end: graphics and text modes, a 2000 Hz tone, about 11 s.
const std::vector<std::string> kRun = {"--frontend", "headless", "--scene", "19",
                                       "--keys",     "Space@1",  "--clock", "10:00:00"};

// The standard library's hash, built optimised: the tests' own code is not, and a picture is
// almost a million bytes.
uint64_t Hash(const std::vector<uint8_t>& bytes) {
  // The value is compared only with other hashes made in this same process, which is all that
  // std::hash promises; it must not be stored as an expected constant.
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The same run in this process: every frame's picture as the recordings must show it.
struct Reference {
  int64_t frames = 0;  // the recording's frame count
  int64_t samples = 0;
  // A hash stands in for each picture because a picture is 640 * 480 * 3 = 921600 bytes, and some
  // 800 of them would take over 700 MB. Equal hashes are read as pictures equal in every byte.
  std::vector<uint64_t> nearest;                    // hash of each frame, nearest scaling
  // Keyed by frame number, 25, 75, 125 and so on. Whole pictures are kept here, since a lossy
  // video can only be compared by how far each byte is off.
  std::map<int64_t, std::vector<uint8_t>> blended;  // some frames, blended scaling
  std::vector<std::u32string> text;                 // the last screen's rows
};

// Follows the demonstration as its host and fills a Reference. SceneChanged sets the origin and
// takes frame 0, OnFrame takes the frames after it, and End, called once after the run, takes the
// last screen and works out the totals. Before the origin is set no frame is captured.
class ReferenceHost : public Session {
 public:
  ReferenceHost(const RunOptions& options, Reference& out) : Session(options), out_(out) {}
  void OnFrame(Console& con) override {
    if (started_) Capture(con, (con.now() - origin_) / kUnitsPerFrame);
  }
  void End(Console& con) {
    // The screen left at the end gets a frame of its own after the last one captured. Capture
    // moves last_ on, so the next line counts it too: with last_ at 799 this takes frame 800, and
    // frames becomes 801.
    Capture(con, last_ + 1);
    out_.frames = last_ + 1;
    SpeakerSynth synth(48000);
    // A frame is 48000 / 70, about 685.7 samples, not a whole number. The count is therefore the
    // difference of two positions on the machine's own time line and not frames times a rounded
    // length.
    out_.samples =
        synth.SamplesUntil(origin_ + out_.frames * kUnitsPerFrame) - synth.SamplesUntil(origin_);
    // The same blink phase that Capture drew the last picture with, so the text and the picture
    // agree on which blinking cells are blank.
    const bool visible = BlinkVisible(con.frame_count());
    for (int row = 0; row < con.rows(); ++row) {
      std::u32string line;
      for (int column = 0; column < con.columns(); ++column) {
        // A cell is two bytes, the character and then its attribute: row 1, column 2 of an
        // 80-column screen is at (80 + 2) * 2 = 164, with its attribute at 165. Bit 7 of the
        // attribute marks a blinking cell.
        const int offset = (row * con.columns() + column) * 2;
        const bool hidden = (con.video(offset + 1) & 0x80) != 0 && !visible;
        line += hidden ? U' ' : Cp437ToUnicode(con.video(offset));
      }
      out_.text.push_back(line);
    }
  }

 protected:
  // Only the first change that arrives while live() holds starts the recording's time; later
  // changes return at once, so the origin stays put.
  void SceneChanged(Console& con, int) override {
    if (started_ || !live()) return;
    // Rounded down to a whole frame, so that frame numbers count from a frame boundary. A change 3
    // units into frame 5 puts the origin at the start of frame 5, and another capture within that
    // frame is still number 0.
    origin_ = con.now() / kUnitsPerFrame * kUnitsPerFrame;
    started_ = true;
    Capture(con, 0);
  }

 private:
  void Capture(Console& con, int64_t index) {
    RenderScreen(con, BlinkVisible(con.frame_count()), picture_);
    nearest_.Scale(picture_, rgb_);
    // A second capture with the same index replaces the first, so the latest picture of a frame
    // wins. An index that was passed over would keep the hash 0.
    out_.nearest.resize(static_cast<std::size_t>(index + 1));
    out_.nearest[static_cast<std::size_t>(index)] = Hash(rgb_);
    // One frame in 50 is enough for the video comparison and keeps memory small: about 16 pictures
    // for a run of some 800 frames.
    if (index % 50 == 25) blended_.Scale(picture_, out_.blended[index]);
    last_ = index;
  }

  // Owned by the caller and written to until End returns, so the Reference must outlive this host.
  Reference& out_;
  SharpScaler nearest_{kWidth, kHeight, false};
  SharpScaler blended_{kWidth, kHeight, true};
  Picture picture_;
  std::vector<uint8_t> rgb_;
  int64_t origin_ = 0;
  int64_t last_ = 0;
  bool started_ = false;
};

// Repeats kRun by hand as options: scene 19, Space at 1, and 10 * 3600 seconds for 10:00:00. A
// change to one must be made to the other, or the recordings are compared with a different run.
Reference MakeReference() {
  RunOptions options;
  options.frontend = FrontendKind::kHeadless;
  options.start_scene = 19;
  std::string error;
  options.keys = *ParseKeyScript("Space@1", &error);
  options.clock = 10 * 3600.0;
  Machine machine;
  EXPECT_TRUE(OpenMachine(options, machine, &error)) << error;
  Reference reference;
  ReferenceHost host(options, reference);
  machine.con->SetHost(&host);
  EXPECT_EQ(RunDemonstration(*machine.con, nullptr, &host), 0);
  // The host is declared after the machine and so is destroyed before it; detaching it leaves the
  // console no pointer to a dead object. End needs only the console, which is still whole.
  machine.con->SetHost(nullptr);
  host.End(*machine.con);
  return reference;
}

// The frequency with the most power in the loudest 0.1 s of the sound, 25 Hz apart.
double PeakFrequency(const std::vector<float>& sound, int rate) {
  // At 48000 Hz the window is 4800 samples and moves on by 1200 at a time, so a tone that
  // straddles two windows still fills most of one in between.
  const std::size_t window = static_cast<std::size_t>(rate / 10);
  std::size_t loudest = 0;
  // Below any real energy, so that even complete silence, with energy 0, selects the first window.
  double best_energy = -1;
  for (std::size_t at = 0; at + window <= sound.size(); at += window / 4) {
    double energy = 0;
    for (std::size_t i = 0; i < window; ++i) energy += sound[at + i] * sound[at + i];
    if (energy > best_energy) best_energy = energy, loudest = at;
  }
  double peak = 0, best_power = -1;
  // Each candidate is measured by a direct Fourier sum over the window. 2000 Hz is itself one of
  // the steps, 200 + 72 * 25, so the tests' tolerance of 30 Hz accepts it and one step to either
  // side.
  for (double hz = 200; hz <= 8000; hz += 25) {
    std::complex<double> sum = 0;
    for (std::size_t i = 0; i < window; ++i) {
      // Each sample is multiplied by a unit vector turning at the candidate frequency. Sound of
      // that frequency adds up in one direction, while other frequencies largely cancel; std::norm
      // then gives the squared length of the sum.
      sum += static_cast<double>(sound[loudest + i]) *
             std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
    }
    if (std::norm(sum) > best_power) best_power = std::norm(sum), peak = hz;
  }
  return peak;
}

// Records the run into the named files of a fresh folder.
struct Recorded {
  // The whole run happens in the constructor, so a Recorded object that exists has its files
  // ready. Failures here are EXPECTs and do not stop the test; the tests assert for themselves
  // that a file opened.
  explicit Recorded(const std::vector<std::string>& names) : dir("record") {
    std::vector<std::string> args = kRun;
    for (const std::string& name : names) {
      args.push_back("--record");
      args.push_back(dir / name);
    }
    run = test::RunDemo(args, 240);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");  // no progress line when standard error is no terminal
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      found.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so both lists are sorted before they are
    // compared.
    std::sort(found.begin(), found.end());
    std::vector<std::string> wanted = names;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(found, wanted);  // nothing else, no temporary file
  }
  std::string File(const std::string& name) const { return dir / name; }

  // The machine's own run, made once a process and only by the tests that compare with it.
  static const Reference& reference() {
    // Made on the first call, so a failed EXPECT inside MakeReference is reported under whichever
    // test asked first.
    static const Reference made = MakeReference();
    return made;
  }

  TempDir dir;
  test::ProcessResult run;
};

// The extension of the file decides the container; codec is the name the decoder must report, and
// it also ends the test's name.
struct VideoCase {
  std::string file;
  std::string codec;
};

// GoogleTest finds this through the parameter's namespace and prints the file name in messages;
// without it a failure would show the struct's raw bytes.
void PrintTo(const VideoCase& c, std::ostream* out) {
  *out << c.file;
}

class RecordedVideo : public testing::TestWithParam<VideoCase> {};

TEST_P(RecordedVideo, FramesTimingAndSoundMatchTheMachine) {
  const Recorded recorded({GetParam().file});
  const Reference& ref = recorded.reference();
  const double length = static_cast<double>(ref.frames) / 70;
  std::map<int64_t, double> errors;
  // Each chosen frame is compared once, with the decoded frame on screen at its time: the
  // latest one that began at or before it.
  std::vector<uint8_t> on_screen;
  // Minus one means that no frame has been decoded yet; it also lets frame 0 pass the order check
  // below.
  int64_t on_screen_from = -1;
  // Compares the chosen frames from on_screen_from up to, but not including, end with the picture
  // held in on_screen. With decoded frames at 20, 60 and 100, the arrival of 60 compares frame 25
  // with picture 20, and the arrival of 100 compares frame 75 with picture 60.
  const auto compare_until = [&](int64_t end) {
    if (on_screen_from < 0) return;
    for (auto it = ref.blended.lower_bound(on_screen_from);
         it != ref.blended.end() && it->first < end; ++it) {
      double sum = 0;
      for (std::size_t i = 0; i < on_screen.size(); ++i) {
        sum += std::abs(static_cast<int>(on_screen[i]) - static_cast<int>(it->second[i]));
      }
      // The mean difference per colour byte, on a scale of 0 to 255. The encoders are lossy, so
      // the check at the end allows a mean below 3 and does not ask for equality.
      errors[it->first] = sum / static_cast<double>(on_screen.size());
    }
  };
  double start = -1;  // a container may begin the whole file a few milliseconds late
  const auto decoded =
      test::Decode(recorded.File(GetParam().file), [&](const test::DecodedFrame& frame) {
        if (start < 0) start = frame.seconds;
        // Rounding to a millisecond moves a time by up to 0.5 ms, which is 0.035 of a frame and
        // just inside the 0.04 allowed. Frame 1, due at 14.286 ms, is stored as 14 ms, which gives
        // 0.98 and rounds to 1.
        const double units = (frame.seconds - start) * 70;
        // WebM counts milliseconds.
        EXPECT_NEAR(units, std::round(units), 0.04) << "a frame off the 1/70 s grid";
        const auto index = static_cast<int64_t>(std::lround(units));
        EXPECT_LT(index, ref.frames);
        EXPECT_GT(index, on_screen_from) << "frames out of order";
        // Must come before the new picture is stored: the chosen frames up to this one belong to
        // the picture still on screen.
        compare_until(index);
        on_screen = frame.rgb;
        on_screen_from = index;
      });
  // The last decoded picture stays up to the end, so the chosen frames after it are compared with
  // it here.
  compare_until(std::numeric_limits<int64_t>::max());
  ASSERT_TRUE(decoded.opened);
  EXPECT_EQ(decoded.video_codec, GetParam().codec);
  // Colour is kept at full resolution; formats that share colour between neighbouring pixels would
  // smear the one-pixel edges of text.
  EXPECT_EQ(decoded.pixel_format, "yuv444p");
  EXPECT_GT(decoded.frames, 10);
  // Fewer frames than the machine made are allowed, since a picture that does not change need not
  // be stored again.
  EXPECT_LE(decoded.frames, ref.frames);
  EXPECT_NEAR(decoded.duration, length, 0.03);
  EXPECT_LT(start, 0.01);
  EXPECT_NEAR(decoded.video_end - start, length, 1.0 / 70 + 1e-3);
  // A chosen frame that was never compared has no entry in errors, and the loop below would pass
  // without noticing it.
  ASSERT_EQ(errors.size(), ref.blended.size());
  for (const auto& [index, error] : errors) EXPECT_LT(error, 3.0) << "frame " << index;
  // Sound as long as the picture, with the big letters' 2000 Hz tone at its pitch.
  EXPECT_NEAR(static_cast<double>(decoded.sound.size()) / 48000, length, 0.03);
  EXPECT_NEAR(PeakFrequency(decoded.sound, 48000), 2000, 30);
}

// The codec serves as the name because GoogleTest accepts only letters, digits and underscores
// there, and the file name has a dot.
INSTANTIATE_TEST_SUITE_P(Formats, RecordedVideo,
                         testing::Values(VideoCase{"a.mp4", "h264"}, VideoCase{"a.webm", "vp9"}),
                         [](const auto& info) { return info.param.codec; });

// Drives the video writer directly, without the program, so that it can hold one picture still for
// longer than the recorded scene lasts.
class StillScreen : public testing::TestWithParam<VideoCase> {};

// A picture that stays still for 25 s is sent again every 10 s as a keyframe, so that a
// player can start anywhere in it, and costs only those few frames.
TEST_P(StillScreen, HasAKeyframeAtLeastEveryTenSeconds) {
  const TempDir dir("still");
  const std::string path = dir / GetParam().file;
  Picture picture{640, 350, std::vector<uint8_t>(640 * 350 * 3, 0)};
  // Seven shares no factor with the three bytes of a pixel, so the marks fall on red, green and
  // blue in turn and the picture has fine detail in all three.
  for (std::size_t i = 0; i < picture.rgb.size(); i += 7) picture.rgb[i] = 0xAA;
  constexpr int64_t kFrames = 25 * 70;
  {
    // The inner block destroys the writer, after its Close, before the file is read back.
    const VideoKind kind =
        fs::path(path).extension() == ".mp4" ? VideoKind::kMp4 : VideoKind::kWebm;
    const auto writer = OpenVideoWriter(path, GetParam().file, kind, kWidth, kHeight);
    for (int64_t index = 0; index < kFrames; ++index) {
      // Only the first frame reports changed rows, 0 to 349, the full height of the picture. The
      // others report none, which is what lets the writer leave them out.
      const FrameChange change = index == 0 ? FrameChange{0, 349} : FrameChange{};
      writer->Frame({index, nullptr, &picture, true, change});
    }
    // 1750 frames of 1/70 s are 1750 * 48000 / 70 = 1200000 samples, exactly 25 s.
    writer->Close(kFrames, kFrames * 48000 / 70);
  }
  std::vector<double> keys;
  const auto decoded = test::Decode(path, [&](const test::DecodedFrame& frame) {
    if (frame.key) keys.push_back(frame.seconds);
  });
  ASSERT_TRUE(decoded.opened);
  ASSERT_FALSE(keys.empty());
  EXPECT_LT(keys.front(), 0.01);
  // The end of the recording is added as if it were a keyframe, so the stretch after the last real
  // one is checked too. Keyframes at 0, 10 and 20 s give gaps of 10, 10 and 5.
  keys.push_back(static_cast<double>(kFrames) / 70);
  for (std::size_t i = 1; i < keys.size(); ++i) {
    EXPECT_LE(keys[i] - keys[i - 1], 10.0 + 1e-3) << "no keyframe after " << keys[i - 1] << " s";
  }
  // Three frames, at 0, 10 and 20 s, satisfy the rule; the limit leaves room for two more, where
  // storing every frame would give 1750.
  EXPECT_LE(decoded.frames, 5);
}

INSTANTIATE_TEST_SUITE_P(Formats, StillScreen,
                         testing::Values(VideoCase{"still.mp4", "h264"},
                                         VideoCase{"still.webm", "vp9"}),
                         [](const auto& info) { return info.param.codec; });

TEST(Recording, GifFramesAreTheMachinesPicturesExactly) {
  const Recorded recorded({"a.gif"});
  const Reference& ref = recorded.reference();
  int checked = 0;
  double last_time = -1;
  const auto decoded = test::Decode(recorded.File("a.gif"), [&](const test::DecodedFrame& frame) {
    // A failed ASSERT inside this callback leaves only the callback, so decoding goes on with the
    // next frame.
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    // At most 33 frames a second, each showing one of the machine's frames of its time.
    const auto hundredths = std::lround(frame.seconds * 100);
    EXPECT_EQ(hundredths % GifWriter::kSlotHundredths, 0);
    EXPECT_GT(frame.seconds, last_time);
    last_time = frame.seconds;
    // The machine makes 70 frames a second and a GIF at most 33, so about two machine frames share
    // a slot. Either may be the one shown, but it must match in every byte; a slot with no machine
    // frame has no candidates and fails.
    std::set<uint64_t> candidates;
    for (int64_t n = 0; n < ref.frames; ++n) {
      if (GifWriter::SlotOf(n) == hundredths / GifWriter::kSlotHundredths) {
        candidates.insert(ref.nearest[static_cast<std::size_t>(n)]);
      }
    }
    EXPECT_TRUE(candidates.count(Hash(frame.rgb))) << "GIF frame at " << frame.seconds << " s";
    ++checked;
  });
  ASSERT_TRUE(decoded.opened);
  EXPECT_GT(checked, 10);
  EXPECT_NEAR(decoded.duration, static_cast<double>(ref.frames) / 70, 0.02);
}

TEST(Recording, WavHoldsEverySampleAndTheTone) {
  const Recorded recorded({"a.wav"});
  const auto decoded = test::Decode(recorded.File("a.wav"), [](const test::DecodedFrame&) {});
  ASSERT_TRUE(decoded.opened);
  EXPECT_EQ(decoded.sample_rate, 48000);
  // Sound in a WAV file is stored unpacked, so the count must be exact here, where the videos are
  // allowed 0.03 s.
  EXPECT_EQ(static_cast<int64_t>(decoded.sound.size()), recorded.reference().samples);
  EXPECT_NEAR(PeakFrequency(decoded.sound, 48000), 2000, 30);
  const std::string bytes = test::ReadFile(recorded.File("a.wav"));
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // The plain RIFF header has its fields at fixed places: the channel count at byte 22 and the
  // bits per sample at byte 34. Both are little-endian, so the low byte comes first and is enough
  // for these values.
  EXPECT_EQ(bytes[22], 1);   // mono
  EXPECT_EQ(bytes[34], 16);  // 16-bit
}

// A recording draws and synthesises only what its files hold; a file comes out the same
// whether recorded alone or beside files that need the pictures or the sound.
TEST(Recording, AFileIsTheSameAloneAndBesideOthers) {
#ifdef KX_SANITIZED
  GTEST_SKIP() << "a comparison of whole runs, made by the normal build";
#endif
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a.wav", "b.gif"}, {"a.wav", "b.cast"}, {"a.gif", "b.wav"}};
  for (const auto& [file, beside] : cases) {
    SCOPED_TRACE(file + " beside " + beside);
    const Recorded alone({file});
    const Recorded together({file, beside});
    const std::string bytes = test::ReadFile(alone.File(file));
    // Two empty files would also be equal, so the size is checked first. The comparison itself is
    // an EXPECT_TRUE because EXPECT_EQ would print both files on a failure.
    EXPECT_GT(bytes.size(), 1000u);
    EXPECT_TRUE(bytes == test::ReadFile(together.File(file)));
  }
}

TEST(Recording, CastReplaysToTheMachinesLastScreen) {
  const Recorded recorded({"a.cast"});
  std::istringstream lines(test::ReadFile(recorded.File("a.cast")));
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  const auto header = nlohmann::json::parse(line);
  EXPECT_EQ(header["version"], 2);
  EXPECT_EQ(header["title"], "Kelvorantix Effects");
  const int width = header["width"], height = header["height"];
  EXPECT_GE(width, 80);
  EXPECT_GE(height, 25);
  const std::string palette = header["theme"]["palette"];
  // Each colour is written as seven characters and a colon, so 24 characters cover the first
  // three. The 15 colons counted below separate 16 colours.
  EXPECT_EQ(palette.substr(0, 24), "#000000:#aa0000:#00aa00:");  // ANSI order, EGA colours
  EXPECT_NE(palette.find("#aa5500"), std::string::npos);         // brown, not dark yellow
  EXPECT_EQ(std::count(palette.begin(), palette.end(), ':'), 15);
  test::TerminalModel terminal(width, height);
  double last = 0;
  int events = 0;
  // After the header each line is one event: the time in seconds, the kind and the text. All the
  // text is fed to the terminal model in order, so its final state is what a player would show
  // last.
  while (std::getline(lines, line)) {
    const auto event = nlohmann::json::parse(line);
    ASSERT_EQ(event.size(), 3u);
    const double time = event[0];
    EXPECT_GE(time, last);
    last = time;
    EXPECT_EQ(event[1], "o");
    terminal.Feed(event[2].get<std::string>());
    ++events;
  }
  EXPECT_GT(events, 10);
  // The reference run ends with the last screen's own frame, so no event may be later than its
  // length.
  EXPECT_LE(last, static_cast<double>(recorded.reference().frames) / 70);
  const auto& text = recorded.reference().text;
  for (std::size_t row = 0; row < text.size(); ++row) {
    std::u32string shown;
    for (std::size_t column = 0; column < text[row].size(); ++column) {
      // Only the machine's own rows and columns are read, as the cast's terminal may be larger.
      // Blinking characters that were in their dark phase are blanks in the reference, so the cast
      // must have drawn them as blanks too.
      shown += terminal.At(static_cast<int>(row), static_cast<int>(column));
    }
    EXPECT_TRUE(shown == text[row]) << "row " << row;
  }
}

// The lowest-numbered processor this process may run on.
int FirstAllowedCpu() {
  // Processor 0 may be closed to this process, in a container for example, and taskset would then
  // fail; so the first one in the allowed set is used. If the set cannot be read, 0 is the
  // fallback.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) return cpu;
  }
  return 0;
}

// The encoders' threads do not follow the machine: the same command gives the same file on
// one core as on all of them, with x264's frame threads and with its slices.
TEST(Recording, VideoIsTheSameOnOneCoreAsOnAll) {
#ifdef KX_SANITIZED
  GTEST_SKIP() << "a comparison of whole runs, made by the normal build";
#endif
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a.mp4", "640x480"}, {"a.mp4", "1920x1440"}, {"a.webm", "640x480"}};
  for (const auto& [file, size] : cases) {
    SCOPED_TRACE(file + " " + size);
    const TempDir dir("cores");
    std::vector<std::string> args = kRun;
    args.insert(args.end(), {"--record-size", size, "--record"});
    // taskset takes the processor list, then the program, then the program's own arguments. The
    // two runs differ only in the output name, so the files can match only if that name does not
    // reach their contents.
    std::vector<std::string> all = args, one = {"-c", std::to_string(FirstAllowedCpu()),
                                                KX_DEMO_BINARY};
    all.push_back(dir / ("all-" + file));
    one.insert(one.end(), args.begin(), args.end());
    one.push_back(dir / ("one-" + file));
    const auto on_all = test::RunDemo(all, 240);
    ASSERT_EQ(on_all.exit_code, 0) << on_all.err;
    const auto on_one = test::RunProgram("taskset", one, 240);
    ASSERT_EQ(on_one.exit_code, 0) << on_one.err;
    const std::string bytes = test::ReadFile(dir / ("all-" + file));
    EXPECT_GT(bytes.size(), 10000u);
    EXPECT_TRUE(bytes == test::ReadFile(dir / ("one-" + file)));
  }
}

struct SizeCase {
  std::string file;
  int width;
  int height;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << c.file << " " << c.width << "x" << c.height;
}

class RecordedSize : public testing::TestWithParam<SizeCase> {};

TEST_P(RecordedSize, LargePicturesKeepTheirSizeAndLength) {
#ifdef KX_SANITIZED
  // The encoder's own work, uninstrumented, is most of it; the smaller sizes reach the same
  // code of ours.
  if (GetParam().width > 1920) GTEST_SKIP() << "the largest size is made by the normal build";
#endif
  const TempDir dir("size");
  std::vector<std::string> args = kRun;
  args.insert(args.end(),
              {"--record", dir / GetParam().file, "--record-size",
               std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height)});
  const auto result = test::RunDemo(args, 240);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  int frames = 0;
  const auto decoded = test::Decode(dir / GetParam().file, [&](const test::DecodedFrame& frame) {
    EXPECT_EQ(frame.width, GetParam().width);
    EXPECT_EQ(frame.height, GetParam().height);
    ++frames;
  });
  EXPECT_GT(frames, 10);
  // A fixed length, not taken from the reference run: about 801 frames / 70. If the scene's length
  // changes, this number has to change with it; the tolerance covers about three frames.
  EXPECT_NEAR(decoded.duration, 11.44, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordedSize,
                         testing::Values(SizeCase{"a.mp4", 1920, 1440},
                                         SizeCase{"a.mp4", 2880, 2160},
                                         SizeCase{"a.gif", 1280, 960}),
                         [](const auto& info) {
                           // Cuts the leading "a." away, so a.mp4 at 1920 becomes mp41920. A new
                           // case needs a one-letter stem for this to work.
                           return info.param.file.substr(2) + std::to_string(info.param.width);
                         });

// ------------------------------------------------------------------ refusals and faults

std::vector<std::string> Names(const fs::path& dir) {
  // The names come in whatever order the directory gives them, so callers that expect more than
  // one sort the result.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

bool OneLine(const std::string& text) {
  // The text must end in its only newline: "a\n" passes, while "a" and "a\nb\n" do not.
  return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
}

struct RefusalCase {
  std::string name;
  std::vector<std::string> args;  // DIR stands for the test's folder
  // A piece of the error line that shows the refusal came for the intended reason, as they all
  // share exit code 2.
  std::string says;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class Refusal : public testing::TestWithParam<RefusalCase> {};

bool HasControlBytes(const std::string& line) {
  return std::any_of(line.begin(), line.end() - 1, [](char ch) {
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20; the
    // cast keeps UTF-8 text from being taken for control bytes. The line's final newline is left
    // out of the search.
    const auto byte = static_cast<unsigned char>(ch);
    return byte < 0x20 || byte == 0x7F;
  });
}

TEST_P(Refusal, BeforeTheRunInOneLineWithCode2) {
  const TempDir dir("refusal");
  // These entries set up the refusals: a folder whose name ends like a recording, a plain file
  // used as a folder, and two links that point at each other and never resolve.
  fs::create_directories(dir.path() / "folder.mp4");
  { std::ofstream(dir / "file.txt") << "x"; }
  fs::create_symlink("loop_b", dir.path() / "loop_a");
  fs::create_symlink("loop_a", dir.path() / "loop_b");
  std::vector<std::string> args = kRun;
  for (std::string arg : GetParam().args) {
    // The folder is made anew for each test, so its path cannot be in the table: "DIR/a.avi"
    // becomes the folder's path followed by "/a.avi".
    if (arg.starts_with("DIR")) arg = dir.path().string() + arg.substr(3);
    args.push_back(arg);
  }
  const auto result = test::RunDemo(args, 60);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_TRUE(OneLine(result.err)) << result.err;
  EXPECT_FALSE(HasControlBytes(result.err)) << result.err;
  EXPECT_NE(result.err.find(GetParam().says), std::string::npos) << result.err;
  auto names = Names(dir.path());
  std::sort(names.begin(), names.end());
  // Only what the test itself put there may remain, so a refusal must come before any output or
  // temporary file is left behind.
  EXPECT_EQ(names, (std::vector<std::string>{"file.txt", "folder.mp4", "loop_a", "loop_b"}));
}

INSTANTIATE_TEST_SUITE_P(
    Recording, Refusal,
    testing::Values(
        RefusalCase{"UnknownExtension", {"--record", "DIR/a.avi"}, "a.avi"},
        RefusalCase{"NoExtension", {"--record", "DIR/a"}, "does not end in"},
        RefusalCase{"MissingFolder", {"--record", "DIR/none/a.mp4"}, "none/a.mp4"},
        RefusalCase{"Folder", {"--record", "DIR/folder.mp4"}, "folder"},
        RefusalCase{"Loop", {"--loop", "--record", "DIR/a.gif"}, "--loop"},
        RefusalCase{"BadSize", {"--record", "DIR/a.gif", "--record-size", "641x480"}, "641x480"},
        RefusalCase{"EmptySize", {"--record", "DIR/a.gif", "--record-size", ""}, "''"},
        RefusalCase{"SizeAfterABlank",
                    {"--record", "DIR/a.gif", "--record-size", " 640x480"},
                    "' 640x480'"},
        RefusalCase{"SizeWithSigns",
                    {"--record", "DIR/a.gif", "--record-size", "+640x+480"},
                    "+640x+480"},
        RefusalCase{"SizeWithABlankInside",
                    {"--record", "DIR/a.gif", "--record-size", "640x 480"},
                    "640x 480"},
        RefusalCase{"SizeNotANumber", {"--record", "DIR/a.gif", "--record-size", "640x48O"}, "48O"},
        RefusalCase{"SameFileTwice", {"--record", "DIR/a.gif", "--record", "DIR/a.gif"}, "twice"},
        RefusalCase{"NewFileUnderTwoSpellings",
                    {"--record", "DIR/new.mp4", "--record", "DIR/./new.mp4"},
                    "twice"},
        RefusalCase{"NewFileThroughItsFolderAgain",
                    {"--record", "DIR/new.gif", "--record", "DIR/folder.mp4/../new.gif"},
                    "twice"},
        RefusalCase{"NameTooLong",
                    {"--record", "DIR/" + std::string(300, 'a') + ".mp4"},
                    "File name too long"},
        RefusalCase{"SymlinkLoop", {"--record", "DIR/loop_a/x.mp4"}, "Too many levels"},
        RefusalCase{"ThroughAFile", {"--record", "DIR/file.txt/x.mp4"}, "Not a directory"},
        RefusalCase{"EscapedName", {"--record", "DIR/\x1b]2;owned\x07.foo"}, "\\x1b]2;owned\\x07.foo"},
        RefusalCase{"EscapedMissingFolder",
                    {"--record", "DIR/\x1b[31m/a.wav"},
                    "\\x1b[31m/a.wav': No such file"}),
    [](const auto& info) { return info.param.name; });

TEST(RecordingFault, FullDeviceStopsTheRunWithOneLineAndCode1) {
  const TempDir dir("full");
  // /dev/full opens normally but fails each write with "no space left". The fault therefore
  // appears during the run and gives code 1, not the 2 of a refusal beforehand.
  fs::create_symlink("/dev/full", dir.path() / "full.wav");
  std::vector<std::string> args = kRun;
  args.insert(args.end(), {"--record", dir / "full.wav", "--record", dir / "a.gif"});
  const auto result = test::RunDemo(args, 120);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(OneLine(result.err)) << result.err;
  EXPECT_NE(result.err.find("full.wav"), std::string::npos) << result.err;
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"full.wav"});  // no GIF either
}

TEST(RecordingFault, FailureLineShowsTheNameEscaped) {
  const TempDir dir("escaped");
  // Printed raw, this name would set a terminal's window title. A hex escape takes in all the hex
  // digits that follow it, so it matters that "]" and "x" are not hex digits.
  const std::string name = "\x1b]2;owned\x07x.wav";
  fs::create_symlink("/dev/full", dir.path() / name);
  std::vector<std::string> args = kRun;
  args.insert(args.end(), {"--record", dir / name});
  const auto result = test::RunDemo(args, 120);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(OneLine(result.err)) << result.err;
  EXPECT_FALSE(HasControlBytes(result.err)) << result.err;
  EXPECT_NE(result.err.find("\\x1b]2;owned\\x07x.wav': No space"), std::string::npos)
      << result.err;
}

// A small file system of its own where the process may mount one.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& path) : path_(path) {
    fs::create_directories(path);
    // Mounting needs root and can be denied even then, so a failure is only remembered and the
    // test skips itself. 64 KB holds about 0.7 s of 16-bit mono sound at 48000 Hz, so a run of
    // about 11 s is sure to fill it.
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount(path_.c_str());
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path path_;
  bool mounted_ = false;
};

TEST(RecordingFault, FullDiskLeavesNoHalfWrittenFile) {
  const TempDir dir("disk");
  // Declared after dir and so destroyed first: the file system is unmounted before the folder
  // holding it goes away.
  const SmallDisk disk(dir.path() / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  std::vector<std::string> args = kRun;
  args.insert(args.end(), {"--record", dir / "disk/a.wav"});
  const auto result = test::RunDemo(args, 120);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(OneLine(result.err)) << result.err;
  EXPECT_NE(result.err.find("No space"), std::string::npos) << result.err;
  EXPECT_TRUE(Names(dir.path() / "disk").empty());
}

// ------------------------------------------------------------------ broken off

pid_t Spawn(const std::vector<std::string>& args, const std::string& err_file) {
  // The child replaces itself with the program, which keeps its process number, so the number
  // returned here is also the one in the partial files' names. If execv fails, _exit(127) ends the
  // child without running the test program's exit handlers. A failed fork returns -1, which
  // callers check for.
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen("/dev/null", "r", stdin);
    // With standard error in a file and not on a terminal, no progress line is written and the
    // test can show the text on a failure.
    std::freopen(err_file.c_str(), "w", stderr);
    std::vector<char*> argv{const_cast<char*>(KX_DEMO_BINARY)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(KX_DEMO_BINARY, argv.data());
    ::_exit(127);
  }
  return pid;
}

// Waits up to `seconds` for the condition, looking every few milliseconds.
bool WaitFor(const std::function<bool()>& condition, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // One last look after the deadline, in case the condition came true during the final sleep or
  // this thread was held up.
  return condition();
}

// The exit code, or -1 after killing a process that did not end in time.
int Reap(pid_t pid, int seconds) {
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child runs and its number once it has ended. WaitFor
  // stops at that first success, which matters because a reaped child cannot be waited for again.
  if (!WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, seconds)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
  }
  // A process ended by a signal has no exit code and gives -1 as well, so an expected 130 shows
  // that the program caught the signal and left by itself.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class BrokenOff : public testing::TestWithParam<int> {};

TEST_P(BrokenOff, FinishesPlayableFilesAndExits130) {
  const TempDir dir("break");
  const pid_t pid = Spawn({"--frontend", "headless", "--autoplay", "--clock", "10:00:00",
                           "--record", dir / "a.mp4", "--record", dir / "a.gif"},
                          dir / "err");
  ASSERT_GT(pid, 0);
  const auto partial = dir.path() / (".a.mp4.partial-" + std::to_string(pid));
  // Once a second of the recording is written, the run is well under way.
  const bool going = WaitFor(
      [&] {
        std::error_code ec;
        // The file does not exist at first, and file_size then returns the largest possible value,
        // which passes the size test. The error code, set by the call on the left, is what rejects
        // it.
        return fs::file_size(partial, ec) > 20000 && !ec;
      },
      120);
  ::kill(pid, GetParam());
  // Checked only after the signal has been sent, so a run that was too slow is still stopped and
  // then collected by Reap.
  EXPECT_TRUE(going);
  EXPECT_EQ(Reap(pid, 120), 130) << test::ReadFile(dir.path() / "err");
  for (const char* name : {"a.mp4", "a.gif"}) {
    const auto decoded = test::Decode(dir / name, [](const test::DecodedFrame&) {});
    EXPECT_TRUE(decoded.opened) << name;
    EXPECT_GT(decoded.frames, 0) << name;
    EXPECT_GT(decoded.duration, 0.5) << name;
  }
  auto names = Names(dir.path());
  std::sort(names.begin(), names.end());
  // No partial file may be left: both recordings were finished under their real names.
  EXPECT_EQ(names, (std::vector<std::string>{"a.gif", "a.mp4", "err"}));
}

INSTANTIATE_TEST_SUITE_P(Signals, BrokenOff, testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? "CtrlC" : "Term"; });

// A name as long as a file name may be is recorded to like any other: its temporary name
// is cut short to fit, and two such names stay apart.
TEST(RecordingNames, LongestNamesAreRecorded) {
  const TempDir dir("longname");
  // 251 characters and the extension make 255, the usual limit for a name on Linux. A full
  // temporary name would add a dot, ".partial-" and the number, so it has to be cut.
  const std::string wav = std::string(251, 'w') + ".wav";
  const std::string gif = std::string(251, 'w') + ".gif";
  std::vector<std::string> args = kRun;
  args.insert(args.end(), {"--record", dir / wav, "--record", dir / gif});
  const auto result = test::RunDemo(args, 120);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  auto names = Names(dir.path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{gif, wav}));
  EXPECT_GT(fs::file_size(dir.path() / wav), 100000u);
  // With a seven-digit process number the uncut name would have 1 + 255 + 9 + 7 = 272 characters.
  // The two names differ only in their last three letters, so cutting the end alone would make
  // them the same.
  const std::string a = PartialPath(dir / wav, 4194304);
  const std::string b = PartialPath(dir / gif, 4194304);
  EXPECT_LE(fs::path(a).filename().string().size(), 255u);
  EXPECT_NE(a, b);
  EXPECT_EQ(fs::path(a).parent_path(), dir.path());
}

// A process number no process has: a child's, once it has been reaped.
pid_t GonePid() {
  // The child ends at once and is then waited for, which frees its number. Linux hands numbers out
  // in rising order, so it is not soon given to another process.
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

// Killed while it records a cast, a run leaves its partial file: a cast of what it showed
// until then, every line whole. The next run of that name clears it and what other killed
// runs left under that name, but nothing else.
TEST(RecordingKilled, LeavesWholeCastLinesThatTheNextRunClears) {
  const TempDir dir("killed");
  const pid_t pid = Spawn({"--frontend", "headless", "--autoplay", "--clock", "10:00:00",
                           "--record", dir / "a.cast"},
                          dir / "err");
  ASSERT_GT(pid, 0);
  const auto partial = dir.path() / (".a.cast.partial-" + std::to_string(pid));
  const bool going = WaitFor(
      [&] {
        std::error_code ec;
        return fs::file_size(partial, ec) > 200000 && !ec;
      },
      120);
  ::kill(pid, SIGKILL);
  ASSERT_TRUE(going);
  // Until it is reaped, a killed child still holds its process number, and the run below must find
  // that number free.
  Reap(pid, 60);
  const std::string left = test::ReadFile(partial);
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(left.back(), '\n');
  std::istringstream lines(left);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  const auto header = nlohmann::json::parse(line);
  EXPECT_EQ(header["version"], 2);
  EXPECT_GE(header["width"], 80);
  int events = 0;
  for (; std::getline(lines, line); ++events) {
    const auto event = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(event.is_discarded()) << "line " << events + 2 << ": " << line.substr(0, 80);
    EXPECT_EQ(event.size(), 3u);
  }
  EXPECT_GT(events, 100);

  // What the next run must leave: a living process's file, other names, other kinds.
  const std::string gone = std::to_string(GonePid());
  const std::string long_name = dir / (std::string(250, 'c') + ".cast");
  // Each name fails the match in one way: a process that is alive, a letter after the number,
  // another recording's name, and a number written with a leading zero.
  const std::vector<std::string> kept = {".a.cast.partial-" + std::to_string(::getpid()),
                                         ".a.cast.partial-" + gone + "x",
                                         ".b.cast.partial-" + gone, ".a.cast.partial-0" + gone};
  for (const std::string& name : kept) std::ofstream(dir / name) << "x";
  // A link is left alone even though its name has the right form and a dead number; the count at
  // the end includes it.
  fs::create_symlink("err", dir.path() / (".a.cast.partial-" + std::to_string(GonePid())));
  { std::ofstream(PartialPath(long_name, std::stoi(gone))) << "x"; }
  std::vector<std::string> args = kRun;
  args.insert(args.end(), {"--record", dir / "a.cast", "--record", long_name});
  const auto result = test::RunDemo(args, 120);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_FALSE(fs::exists(PartialPath(long_name, std::stoi(gone))));
  EXPECT_TRUE(fs::exists(dir / "a.cast"));
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  // Four kept names and four others make eight, so anything extra, such as a partial file of the
  // run just made, is caught.
  EXPECT_EQ(Names(dir.path()).size(), kept.size() + 4);  // err, the link, both casts
}

// ------------------------------------------------------------------ progress line

TEST(RecordingProgress, ShownOnATerminalWithSceneSpeedAndTimeLeft) {
  const TempDir dir("progress");
  int terminal = -1;
  // The child gets the new terminal as its standard input, output and error, so the program finds
  // a terminal on standard error and shows its progress line.
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::vector<std::string> args = kRun;
    args.insert(args.end(), {"--record", dir / "a.gif"});
    std::vector<char*> argv{const_cast<char*>(KX_DEMO_BINARY)};
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(KX_DEMO_BINARY, argv.data());
    ::_exit(127);
  }
  std::string shown;
  char buffer[4096];
  WaitFor(
      [&] {
        pollfd ready{terminal, POLLIN, 0};
        // Waits up to 100 ms for output, so an idle program does not hold the loop past its
        // deadline. Reading has to go on throughout, because a program writing to a full terminal
        // buffer would block and never end.
        if (::poll(&ready, 1, 100) == 0) return false;
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got > 0) shown.append(buffer, static_cast<std::size_t>(got));
        // On Linux, reading fails once the other side of the terminal is closed, so an error
        // counts as the normal end here, as does a read of nothing.
        return got <= 0;  // the terminal closes when the program has ended
      },
      120);
  ::close(terminal);
  EXPECT_EQ(Reap(pid, 60), 0) << shown;
  EXPECT_NE(shown.find("scene 19/19 Widget and end message"), std::string::npos) << shown;
  EXPECT_NE(shown.find("x real time"), std::string::npos) << shown;
  EXPECT_NE(shown.find("left"), std::string::npos) << shown;
  // A carriage return and then the sequence that erases to the end of the line, so nothing of the
  // progress text stays on screen.
  EXPECT_NE(shown.find("\r\x1b[K"), std::string::npos) << "the line is cleared at the end";
}

}  // namespace
}  // namespace kx
