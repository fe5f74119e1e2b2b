// Kelvorantix Effects: a console's text screen as printable text, and texts between UTF-8 and
// the PC's code page 437.
#pragma once

#include "console/cp437.h"
#include "text/screen_text.h"
