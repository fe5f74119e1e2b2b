// Kelvorantix Effects: a console's screen as an EGA picture and PNG files.
#pragma once

#include "display/png.h"
#include "display/render.h"
#include "display/screen_picture.h"
