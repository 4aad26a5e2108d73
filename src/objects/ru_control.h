// The daily step of routing units.
#pragma once

#include "hru/unit_hydrograph.h"
#include "objects/hydrograph.h"
#include "platform/farray.h"

// The day of the routing unit iru (object icmd).
void ru_control();
