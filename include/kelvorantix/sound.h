// Kelvorantix Effects: the PC speaker's sound, synthesised and played.
#pragma once

#include "sound/speaker.h"
#include "sound/speaker_output.h"
