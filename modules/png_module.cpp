// The png module: libpng and zlib.
#include "display/png.h"
#include "kelvorantix/version.h"
#include "modules/tables.h"

extern "C" const void* kx_png_module() {
  // Static, so the returned address outlives the call; the functions stand in the order of
  // PngModule's members.
  static constexpr kx::PngModule kTable{KX_VERSION_STRING, &kx::ScalePicture, &kx::WritePng,
                                        &kx::EncodePng,    &kx::EncodeShapedPng, &kx::ReadPng};
  return &kTable;
}
