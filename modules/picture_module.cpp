// The picture module: chafa, and glib under it.
#include "kelvorantix/version.h"
#include "modules/tables.h"
#include "terminal/picture_printer.h"

extern "C" const void* kx_picture_module() {
  static constexpr kx::PictureModule kTable{KX_VERSION_STRING, &kx::OpenPicturePrinter};
  return &kTable;
}
