// What each of the programs' modules gives: a table of the functions that stand for the heavy
// part of a library part, returned by the module's one C entry, kx_NAME_module (declared
// `extern "C" const void* kx_NAME_module()`, so that the loader calls every entry through one
// function type and takes the table back as its own). A table's first
// member is the version it was built with; a program takes only a module of its own version,
// since the table's types are the library's own classes, laid out as that version lays them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/png.h"
#include "display/render.h"
#include "record/video_writer.h"
#include "terminal/picture.h"
#include "window/view.h"

namespace kx {

class PicturePrinter;

// libpng and zlib: display/png.h.
struct PngModule {
  const char* version;
  Picture (*scale_picture)(const Picture& picture, int scale);
  bool (*write_png)(const std::string& path, const Picture& picture, std::string* error, int scale);
  bool (*encode_png)(const Picture& picture, std::vector<uint8_t>& bytes, std::string* error,
                     int scale);
  bool (*encode_shaped_png)(const Picture& picture, int width, int height,
                            std::vector<uint8_t>& bytes, std::string* error, PngScratch* scratch);
  bool (*read_png)(const std::string& path, Picture& picture, std::string* error);
};

// SDL's audio: sound/audio_device.h.
struct SoundModule {
  const char* version;
  uint32_t (*open)(int rate, int period, std::string* error);
  void (*close)(uint32_t device);
  void (*pause)(uint32_t device, bool paused);
  bool (*queue)(uint32_t device, const float* samples, std::size_t count);
  void (*clear)(uint32_t device);
  std::size_t (*queued_bytes)(uint32_t device);
  double (*device_seconds)(uint32_t device);
};

// chafa and glib: terminal/picture_printer.h.
struct PictureModule {
  const char* version;
  std::unique_ptr<PicturePrinter> (*open_printer)(const TerminalCaps& caps, PictureKind kind);
};

// FFmpeg's libraries: record/video_writer.h.
struct VideoModule {
  const char* version;
  std::unique_ptr<FormatWriter> (*open_writer)(const std::string& path,
                                               const std::string& shown_name, VideoKind kind,
                                               int width, int height);
};

// SDL's video and X11: window/view.h. The view a module opens is its own WindowView, reached
// only through its virtual functions and these. The module has its own copy of the library,
// and so of the stop signals' request: its view's guard takes the signals while it is open.
struct WindowModule {
  const char* version;
  bool (*available)(bool verbose);
  std::unique_ptr<WindowView> (*open)(const WindowViewOptions& options, std::string* error);
  const std::string& (*sound_notice)(const WindowView& view);
  const std::string& (*scale_notice)(const WindowView& view);
  int (*stop_requested)();  // StopSignals::Requested
};

}  // namespace kx
