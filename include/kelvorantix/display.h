// Kelvorantix Effects: a console's screen as an EGA picture, PNG files, PSF font files.
#pragma once

#include "display/font_file.h"
#include "display/png.h"
#include "display/render.h"
#include "display/screen_picture.h"
