// The heading records of the water-allocation tables.
#pragma once

#include "output/landscape/lsout_frame.h"

namespace allocation_files {

// Column and units records for demands of up to `sources` sources.
lsout::HeadingRecord water_allo_columns(int sources);
lsout::HeadingRecord water_allo_units(int sources);

}  // namespace allocation_files
