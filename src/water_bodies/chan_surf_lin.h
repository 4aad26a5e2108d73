// Reader of the channel-surface links ("chan-surf.lin").
#pragma once

#include "objects/chan_surf_module.h"

void read_chan_surf_lin();
