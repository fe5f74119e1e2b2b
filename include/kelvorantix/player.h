// Kelvorantix Effects: the player that steps a program frame by frame, and the screen as
// cells with the changes any number of readers follow.
#pragma once

#include "console/cells.h"
#include "console/change_reader.h"
#include "player/player.h"
