// The manure-allocation tables: the stock, additions and applications of every source, and the
// manure every demand drew from each source.
#pragma once

#include "output/landscape/lsout_frame.h"

// Opens and heads the tables that print.prt's water-allocation row asks for, when manure
// allocation objects exist; sizes the period sums of the sources.
void open_manure_outputs();

namespace manure_files {

lsout::HeadingRecord manure_source_columns();
lsout::HeadingRecord manure_source_units();
// Column and units records for objects of up to `sources` sources.
lsout::HeadingRecord manure_demand_columns(int sources);
lsout::HeadingRecord manure_demand_units(int sources);

}  // namespace manure_files
