// Kelvorantix Effects: a console shown in a window. Including it brings in none of SDL's
// headers.
#pragma once

#include "window/view.h"
