// Record counts of the input databases and lists; each reader stores its own count.
#pragma once

namespace database_counts_module {

struct DATABASE_COUNTS {
  int wetland_count = 0;  // records of "wetland.wet"
  int weather_sta_count = 0;  // weather stations of "weather-sta.cli"
  int wgn_count = 0;          // generator records of "weather-wgn.cli"
  int pcp_count = 0;          // precipitation series of "pcp.cli"
  int tmp_count = 0;          // temperature series of "tmp.cli"
  int slr_count = 0;          // solar-radiation series of "slr.cli"
  int hmd_count = 0;          // relative-humidity series of "hmd.cli"
  int wnd_count = 0;          // wind series of "wnd.cli"
  int pet_count = 0;          // PET series of "pet.cli"
  int atmodep_count = 0;      // deposition stations of "atmodep.cli"
};

inline DATABASE_COUNTS database_counts;

}  // namespace database_counts_module
