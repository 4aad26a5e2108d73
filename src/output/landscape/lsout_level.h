// The families of one kind of landscape table at each object level.
#pragma once

#include "output/landscape/lsout_files.h"

namespace lsout {

// Name prefix, unit base, category and print row of one level's family of a table kind.
struct LevelFamily {
  const char* name;
  int base;
  const char* category;
  basin_module::PRINT_PERIOD_SWITCHES basin_module::BASIN_PRINT_CODES::*row;
};

// Opens the periods first..last of the family with the shared heading records.
void open_level_family(const LevelFamily& lf, const HeadingRecord& columns, const HeadingRecord& units,
                       int first, int last);

}  // namespace lsout
