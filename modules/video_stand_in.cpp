// The programs' MP4 and WebM writers: the video module's.
#include "modules/loader.h"
#include "modules/tables.h"
#include "record/video_writer.h"

namespace kx {

std::unique_ptr<FormatWriter> OpenVideoWriter(const std::string& path,
                                              const std::string& shown_name, VideoKind kind,
                                              int width, int height) {
  return ModuleTable<VideoModule>("video").open_writer(path, shown_name, kind, width, height);
}

}  // namespace kx
