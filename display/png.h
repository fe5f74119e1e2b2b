// Pictures as PNG files, for the screen dumps and for looking at a frame outside the program.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The memory EncodeShapedPng works in, for a caller that encodes picture after picture: kept
// from one to the next (with the bytes' vector), a run that writes a picture at every key
// takes no fresh memory from the system, and faults none in, for each.
struct PngScratch {
  std::vector<uint8_t> indices;
  std::vector<uint8_t> packed;
  std::vector<std::size_t> columns;
};

// The PNG file's bytes of the picture as ShapeForDisplay shapes it to width x height, made
// from the picture itself: the shaped picture, several times larger, is never made. Without
// scratch, it works in memory of its own.
bool EncodeShapedPng(const Picture& picture, int width, int height, std::vector<uint8_t>& bytes,
                     std::string* error, PngScratch* scratch = nullptr);

// Reads a PNG of any colour type into an RGB picture.
bool ReadPng(const std::string& path, Picture& picture, std::string* error);

}  // namespace kx
