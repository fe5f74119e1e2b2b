// The window module: SDL's video and X11, with the window's own speaker.
#include "kelvorantix/version.h"
#include "live/stop_signals.h"
#include "modules/tables.h"
#include "window/view.h"

namespace {

const std::string& SoundNotice(const kx::WindowView& view) {
  return view.sound_notice();
}

const std::string& ScaleNotice(const kx::WindowView& view) {
  return view.scale_notice();
}

}  // namespace

extern "C" const void* kx_window_module() {
  static constexpr kx::WindowModule kTable{KX_VERSION_STRING, &kx::WindowAvailable, &kx::WindowView::Open,
                                           &SoundNotice, &ScaleNotice,
                                           &kx::StopSignals::Requested};
  return &kTable;
}
