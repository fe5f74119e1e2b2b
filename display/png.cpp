// Uses libpng's simplified interface, which reports errors through the image record instead
// of longjmp, so no C++ object is ever skipped over.
#include "display/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>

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

// libpng's description of an 8-bit RGB picture, for writing it out.
png_image RgbImage(const Picture& picture) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  return image;
}

}  // namespace

bool WritePng(const std::string& path, const Picture& picture, std::string* error, int scale) {
  if (!Valid(picture)) {
    Report(error, "the picture has no pixels or the wrong number of bytes");
    return false;
  }
  const Picture scaled = ScalePicture(picture, scale);
  png_image image = RgbImage(scaled);
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, scaled.rgb.data(), 0, nullptr);
  if (!ok) {
    Report(error, "cannot write " + path + ": " + image.message);
    png_image_free(&image);
    std::remove(path.c_str());
    return false;
  }
  return true;
}

bool EncodePng(const Picture& picture, std::vector<uint8_t>& bytes, std::string* error, int scale) {
  if (!Valid(picture)) {
    Report(error, "the picture has no pixels or the wrong number of bytes");
    return false;
  }
  const Picture scaled = ScalePicture(picture, scale);
  png_image image = RgbImage(scaled);
  png_alloc_size_t size = 0;
  // The first call finds the size, the second fills the bytes.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, scaled.rgb.data(), 0, nullptr)) {
    bytes.resize(size);
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, scaled.rgb.data(), 0, nullptr)) {
      bytes.resize(size);
      return true;
    }
  }
  Report(error, std::string("cannot encode a PNG: ") + image.message);
  png_image_free(&image);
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
