// Record counts of the input databases and lists; each reader stores its own count.
#pragma once

namespace database_counts_module {

struct DATABASE_COUNTS {
  int wetland_count = 0;  // records of "wetland.wet"
  int topography_count = 0;     // records of "topography.hyd"
  int field_count = 0;          // records of "field.fld"
  int delratio_count = 0;       // records of "delratio.del"
  int dr_om_count = 0;          // records of "dr_om.del"
  int dr_path_count = 0;        // records of "dr_path.del"
  int recall_entry_count = 0;   // largest entry number of "recall.rec"
  int aqu_cha_link_count = 0;   // largest aquifer number of "aqu_cha.lin"
  int chan_surf_link_count = 0;  // records of the channel-surface link table
  int aqu_catunit_elem_count = 0;  // elements of "aqu_catunit.ele"
};

inline DATABASE_COUNTS database_counts;

}  // namespace database_counts_module
