// Video with sound through the FFmpeg libraries: MP4 (H.264 High 4:4:4 and AAC) or WebM
// (VP9 profile 1 and Opus). Full chroma keeps the display's one-pixel colour edges sharp.
// Frames go to the encoder only when the picture changed, and a still picture again every
// 10 s as a keyframe: each frame's time stamp is its own 1/70 s, so the timing stays exact
// and a still screen costs almost nothing.
#pragma once

#include <memory>
#include <string>

#include "record/writer.h"

namespace kx {

enum class VideoKind { kMp4, kWebm };

std::unique_ptr<FormatWriter> OpenVideoWriter(const std::string& path,
                                              const std::string& shown_name, VideoKind kind,
                                              int width, int height);

}  // namespace kx
