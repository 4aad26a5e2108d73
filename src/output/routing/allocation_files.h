// The heading records of the water-allocation tables.
#pragma once

#include "output/landscape/lsout_frame.h"

namespace allocation_files {

// Column and units records: 25 fixed fields each, naming three sources.
lsout::HeadingRecord water_allo_columns();
lsout::HeadingRecord water_allo_units();

}  // namespace allocation_files
