// The programs' PNG functions: the png module's. Its errors are told as any PNG error is, so
// that a screenshot that cannot be made says why and the run goes on.
#include "display/png.h"
#include "modules/loader.h"
#include "modules/tables.h"

namespace kx {

namespace {

const PngModule* Png(std::string* error) {
  try {
    return &ModuleTable<PngModule>("png");
  } catch (const StopRun& stop) {
    if (error != nullptr) *error = stop.message;
    return nullptr;
  }
}

}  // namespace

Picture ScalePicture(const Picture& picture, int scale) {
  return ModuleTable<PngModule>("png").scale_picture(picture, scale);
}

bool WritePng(const std::string& path, const Picture& picture, std::string* error, int scale) {
  const PngModule* png = Png(error);
  return png != nullptr && png->write_png(path, picture, error, scale);
}

bool EncodePng(const Picture& picture, std::vector<uint8_t>& bytes, std::string* error,
               int scale) {
  const PngModule* png = Png(error);
  return png != nullptr && png->encode_png(picture, bytes, error, scale);
}

bool EncodeShapedPng(const Picture& picture, int width, int height, std::vector<uint8_t>& bytes,
                     std::string* error, PngScratch* scratch) {
  const PngModule* png = Png(error);
  return png != nullptr && png->encode_shaped_png(picture, width, height, bytes, error, scratch);
}

bool ReadPng(const std::string& path, Picture& picture, std::string* error) {
  const PngModule* png = Png(error);
  return png != nullptr && png->read_png(path, picture, error);
}

}  // namespace kx
