// A few vk channels for the writer tests: their object records and day records, the tables
// opened by their own opener, and the writers' pass of a day as the command loop runs it.
#pragma once

#include <string>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"
#include "output/landscape_files_support.h"
#include "output/landscape_writers_support.h"
#include "output/routing/routing_output_files.h"
#include "output/routing/routing_output_writers.h"
#include "output/routing/routing_output_year_end.h"
#include "support/object_tables.h"
#include "water_bodies/vk_channel_module.h"

namespace vk_test {

// `n` vk channels "cha1".. with GIS ids 601.., all their records at zero, in a fresh folder with
// "files_out.out" open and project "proj".
class VkChannels {
 public:
  explicit VkChannels(int n) {
    test_support::ObjectCounts c;
    c.chandeg = n;
    test_support::set_object_tables(c);
    for (int i = 1; i <= n; ++i) {
      auto& o = object(i);
      o.name = "cha" + std::to_string(i);
      o.gis_id = 600 + i;
    }
    vk_channel_module::vk_channel_records_ensure(n);
  }
  static objects_module::SPATIAL_OBJECT& object(int i) {
    return objects_module::spatial_object(object_counts_module::object_counts.first_chandeg + i - 1);
  }
  std::vector<std::string> lines(const std::string& name) const { return f_.lines(name); }
  bool exists(const std::string& name) const { return f_.exists(name); }

 private:
  lsout_test::OpenerFolder f_;
};

// The output pass of a day past the warm-up: the channels' writers, the basin writers, and after
// a year's last day the year reset of the time loop.
inline void writers_pass() {
  const int n = object_counts_module::object_counts.chandeg;
  for (int i = 1; i <= n; ++i) {
    write_vk_chanmorph_outputs(i);
    write_vk_channel_outputs(i);
  }
  write_basin_vk_chamorph_outputs();
  write_basin_vk_cha_outputs();
  if (time_module::sim_time.end_yr == 1) vk_channel_output_year_reset();
}

}  // namespace vk_test
