// Pictures as PNG files, for the screen dumps and for looking at a frame outside the program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render.h"

namespace kx {

// Each pixel becomes a square of scale x scale pixels; a scale below 2 copies the picture.
Picture ScalePicture(const Picture& picture, int scale);

// Writes the picture as a PNG, enlarged by scale (see ScalePicture): a palette PNG when it has
// at most 256 colours (every screen picture has), else 8-bit RGB. On failure returns false
// and, when error is given, tells why; a partly written file is removed.
bool WritePng(const std::string& path, const Picture& picture, std::string* error, int scale = 1);

// The PNG file's bytes, as WritePng would write them.
bool EncodePng(const Picture& picture, std::vector<uint8_t>& bytes, std::string* error,
               int scale = 1);

// The PNG file's bytes of the picture as ShapeForDisplay shapes it to width x height, made
// from the picture itself: the shaped picture, several times larger, is never made.
bool EncodeShapedPng(const Picture& picture, int width, int height, std::vector<uint8_t>& bytes,
                     std::string* error);

// Encodes pictures one after another as EncodeShapedPng does, keeping its working memory
// from one to the next: a run that writes a picture at every key then takes no fresh memory
// from the system (and faults none in) for each.
class PngEncoder {
 public:
  PngEncoder();
  ~PngEncoder();
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;

  // bytes keeps its capacity too when the caller keeps the vector.
  bool EncodeShaped(const Picture& picture, int width, int height, std::vector<uint8_t>& bytes,
                    std::string* error);

 private:
  struct Rows;
  std::unique_ptr<Rows> rows_;
};

// Reads a PNG of any colour type into an RGB picture.
bool ReadPng(const std::string& path, Picture& picture, std::string* error);

}  // namespace kx
