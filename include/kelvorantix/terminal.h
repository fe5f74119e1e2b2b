// Kelvorantix Effects: a console shown on a terminal, and its screen as terminal text.
#pragma once

#include "terminal/screen.h"
#include "terminal/view.h"
