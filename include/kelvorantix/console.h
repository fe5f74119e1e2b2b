// Kelvorantix Effects: the emulated PC console, its fonts and its keys.
#pragma once

#include "console/console.h"
#include "console/keys.h"
