// The heading records of the water-allocation tables.
#pragma once

#include "output/landscape/lsout_frame.h"

namespace allocation_files {

// Column and units records over the items of the data lines, with `sources` source groups.
lsout::HeadingRecord water_allo_columns(int sources);
lsout::HeadingRecord water_allo_units(int sources);
// The most sources any demand of any water-allocation object has.
int most_sources();

}  // namespace allocation_files
