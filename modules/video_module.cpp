// The video module: FFmpeg's libraries.
#include "kelvorantix/version.h"
#include "modules/tables.h"
#include "record/video_writer.h"

extern "C" const void* kx_video_module() {
  static constexpr kx::VideoModule kTable{KX_VERSION_STRING, &kx::OpenVideoWriter};
  return &kTable;
}
