// Record counts of the input databases and lists; each reader stores its own count.
#pragma once

namespace database_counts_module {

struct DATABASE_COUNTS {
  int wetland_count = 0;  // records of "wetland.wet"
};

inline DATABASE_COUNTS database_counts;

}  // namespace database_counts_module
