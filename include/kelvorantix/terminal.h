// Kelvorantix Effects: a console shown on a terminal, and keys from it.
#pragma once

#include "terminal/keys.h"
#include "terminal/picture.h"
#include "terminal/screen.h"
#include "terminal/tty.h"
#include "terminal/view.h"
