// Kelvorantix Effects: the 23 effect routines, with the console they run on, in both faces.
#pragma once

#include "effects/effects.h"
#include "effects/options.h"
