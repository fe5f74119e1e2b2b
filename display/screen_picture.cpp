/*
 * Renders the console's current screen afresh on each call, shapes it to 4:3 on request, and saves
 * through that same path.
 */
#include "display/screen_picture.h"

#include "display/png.h"

namespace kx {

Picture ScreenPicture(const Console& con, PictureAspect aspect) {
  Picture native;
  RenderScreen(con, BlinkVisible(con.frame_count()), native);
  if (aspect == PictureAspect::kNative) return native;
  // Both widths are 640, so only rows repeat: of 350, output row 479 takes row 349.
  return ShapeForDisplay(native, kDisplayPictureWidth, kDisplayPictureHeight);
}

bool SaveScreenPng(const Console& con, const std::string& path, PictureAspect aspect,
                   std::string* error) {
  return WritePng(path, ScreenPicture(con, aspect), error);
}

}  // namespace kx
