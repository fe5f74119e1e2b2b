// Kelvorantix Effects: the frame loop of every live run, what it asks of a view, and what
// the views share: the wall-clock pacing, the stop signals and the screenshots.
#pragma once

#include "live/frame_loop.h"
#include "live/frame_view.h"
#include "live/live_view.h"
#include "live/pacer.h"
#include "live/screenshot.h"
#include "live/stop_signals.h"
