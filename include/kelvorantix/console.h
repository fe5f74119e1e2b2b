// Kelvorantix Effects: the emulated PC console, its fonts and its keys.
#pragma once

#include "console/console.h"
#include "console/console_data_fonts.h"
#include "console/font_file.h"
#include "console/keys.h"
