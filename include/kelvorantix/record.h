// Kelvorantix Effects: recordings of what a program's run shows, as MP4, WebM, GIF, WAV and
// asciicast files, fed from a player the program steps or from a live view.
#pragma once

#include "record/recorder.h"
#include "record/recording.h"
