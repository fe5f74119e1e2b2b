// Kelvorantix Effects: a console shown in a window.
#pragma once

#include "window/output.h"
#include "window/view.h"
