// Reading uses libpng's simplified interface, which reports errors through the image record
// instead of a longjmp; writing needs the full one, for the choice of filters and compression.
#include "display/png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>

namespace kx {

namespace {

void Report(std::string* error, const std::string& what) {
  if (error) *error = what;
}

bool Valid(const Picture& picture) {
  return picture.width > 0 && picture.height > 0 &&
         picture.rgb.size() == static_cast<std::size_t>(picture.width) * picture.height * 3;
}

}  // namespace

Picture ScalePicture(const Picture& picture, int scale) {
  if (scale < 2 || !Valid(picture)) return picture;
  Picture out;
  out.width = picture.width * scale;
  out.height = picture.height * scale;
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  const std::size_t out_row = static_cast<std::size_t>(out.width) * 3;
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* from = picture.rgb.data() + static_cast<std::size_t>(y) * picture.width * 3;
    uint8_t* to = out.rgb.data() + static_cast<std::size_t>(y) * scale * out_row;
    uint8_t* at = to;
    for (int x = 0; x < picture.width; ++x, from += 3) {
      for (int i = 0; i < scale; ++i, at += 3) std::memcpy(at, from, 3);
    }
    for (int i = 1; i < scale; ++i) std::memcpy(to + i * out_row, to, out_row);
  }
  return out;
}

namespace {

// The picture as it is to be written: palette indices packed into as few bits a pixel as hold
// its colours when it has at most 256 (every screen of the EGA has 64 at most), else its RGB
// bytes. libpng would pack indices itself, but a pixel at a time; packed here a row like the
// one above is a copy, and the 4:3 shape repeats most rows.
struct PngRows {
  int width = 0;
  int height = 0;
  int bit_depth = 8;
  int colour_type = PNG_COLOR_TYPE_RGB;
  std::size_t row_bytes = 0;
  std::vector<png_color> colours;
  PngScratch* scratch = nullptr;  // the indices and packed rows: the caller's or its own
  const uint8_t* pixels = nullptr;
};

// A pixel's colour, its bytes in the low 24 bits. Read as one word where the next pixel's
// first byte follows in the row: the loop over a row's pixels is nearly all this.
uint32_t ColourAt(const uint8_t* rgb, bool followed) {
  uint32_t word = 0;
  if (followed) {
    std::memcpy(&word, rgb, sizeof word);
  } else {
    std::memcpy(&word, rgb, 3);
  }
  if constexpr (std::endian::native == std::endian::big) return word >> 8;
  return word & 0xffffff;
}

// Palette indices for the picture's pixels; false when it has more than 256 colours. Screen
// pictures repeat rows and runs of a colour, so a row like the one above is copied and only a
// change of colour is looked up.
bool IndexColours(const Picture& picture, std::vector<uint8_t>& indices,
                  std::vector<png_color>& colours) {
  const std::size_t width = static_cast<std::size_t>(picture.width), stride = width * 3;
  indices.resize(width * static_cast<std::size_t>(picture.height));
  colours.clear();
  std::unordered_map<uint32_t, uint8_t> known;
  uint32_t last = 0xffffffff;  // no colour: every colour has 24 bits
  uint8_t index = 0;
  for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
    const uint8_t* rgb = picture.rgb.data() + y * stride;
    uint8_t* row = indices.data() + y * width;
    if (y > 0 && std::memcmp(rgb, rgb - stride, stride) == 0) {
      std::memcpy(row, row - width, width);
      continue;
    }
    for (std::size_t x = 0; x < width; ++x, rgb += 3) {
      const uint32_t colour = ColourAt(rgb, x + 1 < width);
      if (colour != last) {
        const auto [at, added] = known.try_emplace(colour, static_cast<uint8_t>(known.size()));
        if (added) {
          if (known.size() > 256) return false;
          colours.push_back(png_color{rgb[0], rgb[1], rgb[2]});
        }
        index = at->second;
        last = colour;
      }
      row[x] = index;
    }
  }
  return true;
}

int BitsFor(std::size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  return colours <= 16 ? 4 : 8;
}

// One row of indices drawn at the row's width, each pixel the nearest picture pixel
// (columns), kDepth bits a pixel with the leftmost in the highest bits, as PNG has them. The
// depth is fixed for the loop, so a byte is a few loads and shifts.
template <std::size_t kDepth>
void PackRow(const uint8_t* from, const std::vector<std::size_t>& columns, uint8_t* to) {
  constexpr std::size_t kPerByte = 8 / kDepth;
  const std::size_t whole = columns.size() / kPerByte;
  const std::size_t* column = columns.data();
  for (std::size_t byte = 0; byte < whole; ++byte) {
    unsigned bits = 0;
    for (std::size_t i = 0; i < kPerByte; ++i) bits = bits << kDepth | from[*column++];
    to[byte] = static_cast<uint8_t>(bits);
  }
  const std::size_t rest = columns.size() - whole * kPerByte;
  if (rest == 0) return;
  unsigned bits = 0;
  for (std::size_t i = 0; i < kPerByte; ++i) bits = bits << kDepth | (i < rest ? from[*column++] : 0u);
  to[whole] = static_cast<uint8_t>(bits);
}

void PackRowAtDepth(std::size_t depth, const uint8_t* from, const std::vector<std::size_t>& columns,
                    uint8_t* to) {
  switch (depth) {
    case 1: return PackRow<1>(from, columns, to);
    case 2: return PackRow<2>(from, columns, to);
    case 4: return PackRow<4>(from, columns, to);
    default: return PackRow<8>(from, columns, to);
  }
}

// The indices at the picture's size drawn at the rows' size. A row drawn from the same
// indices as the one above is a copy of it.
void PackRows(const std::vector<uint8_t>& indices, int source_width, int source_height,
              PngRows& rows) {
  const std::size_t width = static_cast<std::size_t>(rows.width);
  const std::size_t source_row = static_cast<std::size_t>(source_width);
  const std::size_t depth = static_cast<std::size_t>(rows.bit_depth);
  rows.row_bytes = (width * depth + 7) / 8;
  std::vector<uint8_t>& packed = rows.scratch->packed;
  std::vector<std::size_t>& columns = rows.scratch->columns;
  packed.resize(rows.row_bytes * static_cast<std::size_t>(rows.height));
  columns.resize(width);
  for (std::size_t x = 0; x < width; ++x) {
    columns[x] =
        static_cast<std::size_t>(NearestSource(static_cast<int>(x), rows.width, source_width));
  }
  const uint8_t* above = nullptr;  // the picture row the row above was drawn from
  for (int y = 0; y < rows.height; ++y) {
    const std::size_t source_y =
        static_cast<std::size_t>(NearestSource(y, rows.height, source_height));
    const uint8_t* from = indices.data() + source_y * source_row;
    uint8_t* to = packed.data() + static_cast<std::size_t>(y) * rows.row_bytes;
    if (above != nullptr && (from == above || std::memcmp(from, above, source_row) == 0)) {
      std::memcpy(to, to - rows.row_bytes, rows.row_bytes);
      continue;
    }
    PackRowAtDepth(depth, from, columns, to);
    above = from;
  }
  rows.pixels = packed.data();
}

// The picture described at width x height pixels.
bool Describe(const Picture& picture, int width, int height, Picture& shaped, PngRows& rows,
              std::string* error) {
  if (!Valid(picture) || width <= 0 || height <= 0) {
    Report(error, "the picture has no pixels or the wrong number of bytes");
    return false;
  }
  rows.width = width;
  rows.height = height;
  std::vector<uint8_t>& indices = rows.scratch->indices;
  if (IndexColours(picture, indices, rows.colours)) {
    rows.colour_type = PNG_COLOR_TYPE_PALETTE;
    rows.bit_depth = BitsFor(rows.colours.size());
    PackRows(indices, picture.width, picture.height, rows);
    return true;
  }
  rows.colour_type = PNG_COLOR_TYPE_RGB;
  rows.bit_depth = 8;
  rows.colours.clear();
  const bool same = width == picture.width && height == picture.height;
  if (!same) shaped = ShapeForDisplay(picture, width, height);
  rows.row_bytes = static_cast<std::size_t>(width) * 3;
  rows.pixels = same ? picture.rgb.data() : shaped.rgb.data();
  return true;
}

// Where libpng's output goes. An allocation that fails is remembered and told to libpng once
// the exception is over, since libpng's way out is a longjmp.
struct Sink {
  std::vector<uint8_t>* bytes;
  bool out_of_memory = false;
};

void Append(png_structp png, png_bytep data, png_size_t size) {
  Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
  try {
    sink->bytes->insert(sink->bytes->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    sink->out_of_memory = true;
  }
  if (sink->out_of_memory) png_error(png, "out of memory");
}

void Flush(png_structp) {}

constexpr std::size_t kMessageSize = 128;

// libpng's messages: the error is kept for the caller, warnings are not shown.
void KeepError(png_structp png, png_const_charp message) {
  auto* kept = static_cast<char*>(png_get_error_ptr(png));
  std::snprintf(kept, kMessageSize, "%s", message);
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Pictures are written for speed, since a dump is written while the run waits: no row filters
// (a palette picture gains little from them) and zlib's level 3, where the long runs of a screen
// cost fewest steps, with a small hash table (kMemLevel): zlib walks the whole table each time
// its window moves on, every 32 KiB of rows, and a screen's repeated rows find their matches
// in a small one as well. libpng ends an error by a longjmp back here, so between the setjmp and
// the end only plain values and libpng's own structures live: no C++ object is skipped.
constexpr int kMemLevel = 5;

bool Compress(const PngRows& rows, Sink& sink, char* message) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, message, KeepError,
                                            IgnoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width),
               static_cast<png_uint_32>(rows.height), rows.bit_depth, rows.colour_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!rows.colours.empty()) {
    png_set_PLTE(png, info, rows.colours.data(), static_cast<int>(rows.colours.size()));
  }
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 3);
  png_set_compression_mem_level(png, kMemLevel);
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_set_compression_buffer_size(png, 1 << 16);
  png_write_info(png, info);
  for (int y = 0; y < rows.height; ++y) {
    png_write_row(png, rows.pixels + static_cast<std::size_t>(y) * rows.row_bytes);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EncodeShapedPng(const Picture& picture, int width, int height, std::vector<uint8_t>& bytes,
                     std::string* error, PngScratch* scratch) {
  Picture shaped;
  PngScratch own;
  PngRows rows;
  rows.scratch = scratch != nullptr ? scratch : &own;
  bytes.clear();
  if (!Describe(picture, width, height, shaped, rows, error)) return false;
  Sink sink{&bytes};
  char message[kMessageSize] = "libpng failed";
  if (Compress(rows, sink, message)) return true;
  bytes.clear();
  Report(error, std::string("cannot encode a PNG: ") + message);
  return false;
}

bool EncodePng(const Picture& picture, std::vector<uint8_t>& bytes, std::string* error, int scale) {
  scale = std::max(scale, 1);
  return EncodeShapedPng(picture, picture.width * scale, picture.height * scale, bytes, error);
}

bool WritePng(const std::string& path, const Picture& picture, std::string* error, int scale) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(picture, bytes, error, scale)) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    Report(error, "cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int saved = errno;
  if (std::fclose(file) == 0 && written) return true;
  Report(error, "cannot write " + path + ": " + std::strerror(written ? errno : saved));
  std::remove(path.c_str());
  return false;
}

bool ReadPng(const std::string& path, Picture& picture, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    Report(error, "cannot read " + path + ": " + image.message);
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  Picture read;
  read.width = static_cast<int>(image.width);
  read.height = static_cast<int>(image.height);
  read.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, read.rgb.data(), 0, nullptr)) {
    Report(error, "cannot decode " + path + ": " + image.message);
    png_image_free(&image);
    return false;
  }
  picture = std::move(read);
  return true;
}

}  // namespace kx
