// Kelvorantix Effects: what the live views share, the wall-clock pacing and the stop signals.
#pragma once

#include "live/live_view.h"
#include "live/pacer.h"
#include "live/stop_signals.h"
