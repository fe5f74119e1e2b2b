// Reading PSF font files, gzip-compressed or plain. The built-in fonts are generated at build
// time by tools/fontgen.cpp with the same format reader (psf_font.cpp), so both see the
// files alike.
#include "display/font_file.h"

#include <zlib.h>

#include <memory>
#include <stdexcept>

namespace kx {

namespace {

constexpr std::size_t kMaxFileBytes = 8u << 20;  // far above any console font

struct GzCloser {
  void operator()(gzFile_s* file) const { gzclose(file); }
};

// gzread passes plain files through unchanged, so one reader serves both kinds.
std::vector<uint8_t> ReadMaybeCompressed(const std::string& path) {
  std::unique_ptr<gzFile_s, GzCloser> file(gzopen(path.c_str(), "rb"));
  if (!file) throw std::runtime_error("cannot open font file " + path);
  std::vector<uint8_t> data;
  std::vector<uint8_t> chunk(1 << 16);
  for (;;) {
    const int got = gzread(file.get(), chunk.data(), static_cast<unsigned>(chunk.size()));
    if (got < 0) throw std::runtime_error(path + ": damaged compressed data");
    if (got == 0) break;
    data.insert(data.end(), chunk.begin(), chunk.begin() + got);
    if (data.size() > kMaxFileBytes) throw std::runtime_error(path + ": too large for a font");
  }
  int error = Z_OK;
  gzerror(file.get(), &error);
  if (error != Z_OK && error != Z_STREAM_END) {
    throw std::runtime_error(path + ": damaged compressed data");
  }
  return data;
}

}  // namespace

Font LoadPsfFont(const std::string& path) {
  return ParsePsfFont(ReadMaybeCompressed(path), path);
}

}  // namespace kx
