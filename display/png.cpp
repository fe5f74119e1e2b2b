// Uses libpng's simplified interface, which reports errors through the image record instead
// of longjmp, so no C++ object is ever skipped over.
#include "display/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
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

// The picture as libpng is to write it: palette indices and their colours when it has at most
// 256 colours, as every screen of the EGA (64 colours at most) has, else its RGB bytes. A
// palette file of a screen is several times quicker to write than RGB, and smaller.
struct PngSource {
  png_image image;
  Picture scaled;
  std::vector<uint8_t> indices;
  std::vector<uint8_t> colours;  // RGB, one entry an index
  const uint8_t* pixels = nullptr;
};

// Palette indices for the picture's pixels; false when it has more than 256 colours. Screen
// pictures repeat rows and runs of a colour, so a row like the one above is copied and only a
// change of colour is looked up.
bool IndexColours(const Picture& picture, std::vector<uint8_t>& indices,
                  std::vector<uint8_t>& colours) {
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
      const uint32_t colour = uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
      if (colour != last) {
        const auto [at, added] = known.try_emplace(colour, static_cast<uint8_t>(known.size()));
        if (added) {
          if (known.size() > 256) return false;
          colours.insert(colours.end(), rgb, rgb + 3);
        }
        index = at->second;
        last = colour;
      }
      row[x] = index;
    }
  }
  return true;
}

// Pictures are written for speed, since a dump is written while the run waits: zlib's quicker
// level (and no row filters, which a palette file would not use anyway) takes two fifths less
// time than its default for two fifths more bytes, still a quarter fewer than RGB.
bool Describe(const Picture& picture, int scale, PngSource& source, std::string* error) {
  if (!Valid(picture)) {
    Report(error, "the picture has no pixels or the wrong number of bytes");
    return false;
  }
  if (scale > 1) source.scaled = ScalePicture(picture, scale);
  const Picture& shown = scale > 1 ? source.scaled : picture;
  std::memset(&source.image, 0, sizeof source.image);
  source.image.version = PNG_IMAGE_VERSION;
  source.image.width = static_cast<png_uint_32>(shown.width);
  source.image.height = static_cast<png_uint_32>(shown.height);
  source.image.flags = PNG_IMAGE_FLAG_FAST;
  if (IndexColours(shown, source.indices, source.colours)) {
    source.image.format = PNG_FORMAT_RGB_COLORMAP;
    source.image.colormap_entries = static_cast<png_uint_32>(source.colours.size() / 3);
    source.pixels = source.indices.data();
  } else {
    source.image.format = PNG_FORMAT_RGB;
    source.indices = {};
    source.colours = {};
    source.pixels = shown.rgb.data();
  }
  return true;
}

const void* Colormap(const PngSource& source) {
  return source.colours.empty() ? nullptr : source.colours.data();
}

}  // namespace

bool WritePng(const std::string& path, const Picture& picture, std::string* error, int scale) {
  PngSource source;
  if (!Describe(picture, scale, source, error)) return false;
  if (!png_image_write_to_file(&source.image, path.c_str(), 0, source.pixels, 0,
                               Colormap(source))) {
    Report(error, "cannot write " + path + ": " + source.image.message);
    png_image_free(&source.image);
    std::remove(path.c_str());
    return false;
  }
  return true;
}

bool EncodePng(const Picture& picture, std::vector<uint8_t>& bytes, std::string* error, int scale) {
  PngSource source;
  if (!Describe(picture, scale, source, error)) return false;
  // Room for the largest file the picture can make, so that it is encoded once.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(source.image);
  bytes.resize(size);
  if (png_image_write_to_memory(&source.image, bytes.data(), &size, 0, source.pixels, 0,
                                Colormap(source))) {
    bytes.resize(size);
    return true;
  }
  bytes.clear();
  Report(error, std::string("cannot encode a PNG: ") + source.image.message);
  png_image_free(&source.image);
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
