// The programs' terminal pictures: the picture module's, loaded at the first picture, so that
// a run shown as text never loads chafa or glib.
#include "modules/loader.h"
#include "modules/tables.h"
#include "terminal/picture_printer.h"

namespace kx {

std::unique_ptr<PicturePrinter> OpenPicturePrinter(const TerminalCaps& caps, PictureKind kind) {
  return ModuleTable<PictureModule>("picture").open_printer(caps, kind);
}

}  // namespace kx
