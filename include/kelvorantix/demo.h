// Kelvorantix Effects: the self-running demonstration of the routines.
#pragma once

#include "demo/demo.h"
