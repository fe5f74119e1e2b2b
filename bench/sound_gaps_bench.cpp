// Compares what a sound server played with the run's own recording of the speaker: both are
// 48 kHz mono 16-bit, the server's raw (as parec writes it), the run's a WAV file. Every
// stretch of 10 ms that sounds in the recording is looked for in what was played, at the lag
// the stretch before it was found at; a stretch found only at another lag means sound was
// inserted (a gap) or lost there, and one found at no lag was broken up.
//   sound_gaps_bench PLAYED.raw RUN.wav
// prints the lag of the first sound, each change of lag, and the stretches that were not found;
// the last half second of the recording is left out, as the run ends before it is played.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr std::size_t kStretch = kRate / 100;
constexpr long kSearch = kRate / 2;  // how far a lag may move at once, in samples
constexpr int kSilent = 64;          // quieter than this is no sound
constexpr int kTolerance = 4;        // the server's conversion from float may round otherwise
// The run's last moments were still queued when it ended, and never played.
constexpr std::size_t kUnplayed = kRate / 2;

std::optional<std::vector<char>> FileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<int16_t> Samples(const char* from, std::size_t bytes) {
  std::vector<int16_t> samples(bytes / 2);
  std::memcpy(samples.data(), from, samples.size() * 2);
  return samples;
}

// The samples of a WAV file's data chunk.
std::optional<std::vector<int16_t>> WavSamples(const std::vector<char>& bytes) {
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t size = 0;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      const std::size_t length = std::min<std::size_t>(size, bytes.size() - at - 8);
      return Samples(bytes.data() + at + 8, length);
    }
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

bool Sounds(const std::vector<int16_t>& samples, std::size_t from) {
  for (std::size_t i = from; i < from + kStretch; ++i) {
    if (std::abs(samples[i]) > kSilent) return true;
  }
  return false;
}

// Whether the recording's stretch at `from` is what was played at from + lag.
bool Matches(const std::vector<int16_t>& played, const std::vector<int16_t>& recorded,
             std::size_t from, long lag) {
  const long start = static_cast<long>(from) + lag;
  if (start < 0 || static_cast<std::size_t>(start) + kStretch > played.size()) return false;
  for (std::size_t i = 0; i < kStretch; ++i) {
    if (std::abs(played[static_cast<std::size_t>(start) + i] - recorded[from + i]) > kTolerance)
      return false;
  }
  return true;
}

// The lag nearest `near` at which the stretch is found.
std::optional<long> FindLag(const std::vector<int16_t>& played,
                            const std::vector<int16_t>& recorded, std::size_t from, long near,
                            long search) {
  for (long step = 0; step <= search; ++step) {
    if (Matches(played, recorded, from, near - step)) return near - step;
    if (step > 0 && Matches(played, recorded, from, near + step)) return near + step;
  }
  return std::nullopt;
}

double Ms(long samples) {
  return 1000.0 * static_cast<double>(samples) / kRate;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sound_gaps_bench PLAYED.raw RUN.wav\n");
    return 2;
  }
  const auto played_bytes = FileBytes(argv[1]);
  const auto wav_bytes = FileBytes(argv[2]);
  if (!played_bytes || !wav_bytes) {
    std::fprintf(stderr, "sound_gaps_bench: cannot read %s\n", played_bytes ? argv[2] : argv[1]);
    return 1;
  }
  const std::vector<int16_t> played = Samples(played_bytes->data(), played_bytes->size());
  const auto recorded = WavSamples(*wav_bytes);
  if (!recorded) {
    std::fprintf(stderr, "sound_gaps_bench: %s has no data chunk\n", argv[2]);
    return 1;
  }
  std::optional<long> lag, first;
  long sounding = 0, lost = 0, moves = 0, furthest = 0;
  for (std::size_t from = 0; from + kStretch + kUnplayed <= recorded->size(); from += kStretch) {
    if (!Sounds(*recorded, from)) continue;
    ++sounding;
    if (lag && Matches(played, *recorded, from, *lag)) continue;
    // The first sound may be anywhere in what was played; later ones near the last lag.
    const long search = lag ? kSearch : static_cast<long>(played.size());
    const auto found = FindLag(played, *recorded, from, lag.value_or(0), search);
    if (!found) {
      ++lost;
      std::printf("at %.3f s: not found\n", static_cast<double>(from) / kRate);
      continue;
    }
    if (!first) {
      first = found;
      std::printf("first sound at %.3f s of the run, played %.1f ms later\n",
                  static_cast<double>(from) / kRate, Ms(*found));
    } else {
      ++moves;
      std::printf("at %.3f s: moved by %+.1f ms\n", static_cast<double>(from) / kRate,
                  Ms(*found - *lag));
    }
    furthest = std::max(furthest, std::labs(*found - *first));
    lag = found;
  }
  std::printf("%ld stretches of 10 ms sounding, %ld not found, %ld moves; furthest %.1f ms from "
              "the first lag\n",
              sounding, lost, moves, Ms(furthest));
  return lost == 0 && moves == 0 && first ? 0 : 3;
}
