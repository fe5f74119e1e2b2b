// The programs' window view: a WindowView in front of the window module's own, which it
// reaches only through the view's virtual functions and the module's table.
#include "console/exit_code.h"
#include "live/stop_signals.h"
#include "modules/loader.h"
#include "modules/tables.h"
#include "window/display_named.h"
#include "window/view.h"

namespace kx {

namespace {

const WindowModule& Window() {
  return ModuleTable<WindowModule>("window");
}

}  // namespace

struct WindowView::Impl {
  std::unique_ptr<WindowView> shown;  // the module's
};

// Without a display to open, or a video driver named, there is no window to look for and
// the module, which would load SDL to find that out, stays where it is.
bool WindowAvailable(bool verbose) {
  if (NamedDisplay().empty() && !VideoDriverNamed()) return false;
  return Window().available(verbose);
}

WindowView::WindowView(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WindowView::~WindowView() = default;

std::unique_ptr<WindowView> WindowView::Open(const WindowViewOptions& options,
                                             std::string* error) {
  std::unique_ptr<WindowView> shown;
  try {
    shown = Window().open(options, error);
  } catch (const StopRun& stop) {
    if (error != nullptr) *error = stop.message;
  }
  if (shown == nullptr) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->shown = std::move(shown);
  return std::unique_ptr<WindowView>(new WindowView(std::move(impl)));
}

std::string WindowView::InitialTitle() const {
  return impl_->shown->InitialTitle();
}

SoundOutput& WindowView::speaker() {
  return impl_->shown->speaker();
}

// A stop signal that came while the module's view held the signals is the module's request:
// it ends the run as the program's own would.
void WindowView::Wait(int timeout_ms, std::vector<ViewInput>& inputs) {
  impl_->shown->Wait(timeout_ms, inputs);
  if (const int signal = Window().stop_requested()) {
    throw StopRun{ExitCode::kBreak, StopSignals::Describe(signal)};
  }
}

bool WindowView::Draw(const Console& con, bool afresh, const ViewChrome& chrome) {
  return impl_->shown->Draw(con, afresh, chrome);
}

void WindowView::ShowChrome(const Console& con, const ViewChrome& chrome) {
  impl_->shown->ShowChrome(con, chrome);
}

const std::string& WindowView::sound_notice() const {
  return Window().sound_notice(*impl_->shown);
}

const std::string& WindowView::scale_notice() const {
  return Window().scale_notice(*impl_->shown);
}

}  // namespace kx
