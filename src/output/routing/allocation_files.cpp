// The water-allocation tables: one line per demand of every water-allocation object, with the
// water asked of, taken from and missing at each of the demand's sources. The column and units
// lines stand over the data: one group of source columns for every source of the demand with
// the most sources.
#include <algorithm>
#include <string>

#include "control/basin_module.h"
#include "management/water_allocation_module.h"
#include "output/landscape/lsout_frame.h"
#include "output/routing/allocation_files.h"
#include "output/routing/manure_files.h"
#include "output/routing/routing_output_files.h"
#include "platform/unit_numbers.h"

namespace {

using lsout::blank_field;
using lsout::HeadingRecord;
using lsout::lead_field;
using lsout::right_field;

// The demand with the most sources of all water-allocation objects.
int most_sources() {
  namespace wa = water_allocation_module;
  int n = 0;
  for (int i = 1; i <= wa::wallo_count; ++i) {
    const auto& w = wa::wallo(i);
    for (int j = 1; j <= w.dmd_count; ++j) n = std::max(n, w.dmd(j).src_count);
  }
  return n;
}

}  // namespace

namespace allocation_files {

HeadingRecord water_allo_columns(int sources) {
  HeadingRecord r = {right_field("jday", 6),          right_field("mon", 6),     right_field("day", 6),
                     right_field("yr", 6),            right_field("unit", 8),    right_field("dmd_pos", 8),
                     lead_field("dmd_typ", 15, 5),    right_field("dmd_num", 13), right_field("num_src", 13),
                     lead_field("drcv_typ", 15, 5),   right_field("rcv_num", 13)};
  for (int k = 1; k <= sources; ++k) {
    const std::string s = "src" + std::to_string(k);
    r.push_back(lead_field(s + "_typ", 17, 7));
    r.push_back(right_field(s + "_num", 13));
    r.push_back(right_field(s + "_demand", 15));
    r.push_back(right_field(s + "_withdraw", 15));
    r.push_back(right_field(s + "_unmet", 15));
  }
  return r;
}

HeadingRecord water_allo_units(int sources) {
  HeadingRecord r = {blank_field(6),  blank_field(6),  blank_field(6),  blank_field(6),
                     blank_field(8),  blank_field(8),  blank_field(15), blank_field(13),
                     blank_field(13), blank_field(15), blank_field(13)};
  for (int k = 1; k <= sources; ++k) {
    r.push_back(blank_field(17));
    r.push_back(blank_field(13));
    for (int v = 0; v < 3; ++v) r.push_back(right_field("m^3", 15));
  }
  return r;
}

}  // namespace allocation_files

void open_water_allo_outputs() {
  if (water_allocation_module::wallo_count >= 1) {
    const int n = most_sources();
    const HeadingRecord columns = allocation_files::water_allo_columns(n);
    const HeadingRecord units = allocation_files::water_allo_units(n);
    lsout::TableFamily f;
    f.name = "water_allo";
    f.base = plat::WATER_ALLO_BASE;
    f.columns = &columns;
    f.units = &units;
    f.category = "WATER_ALLOCATION";
    lsout::open_family(f, basin_module::basin_print_codes.water_allo);
  }
  // The manure-allocation tables share the water-allocation switches.
  open_manure_outputs();
}
