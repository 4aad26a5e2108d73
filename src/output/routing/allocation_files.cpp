// The water-allocation tables: one line per demand of every water-allocation object, with the
// water asked of, taken from and missing at each of the demand's sources. The column and units
// lines name the items of the data lines, one group per source of the demand with the most.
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

// A text item's field: `lead` blanks, then the name over the item's 10 characters.
std::string text_field(std::string_view name, int lead) { return lsout::lead_field(name, lead + 10, lead); }

}  // namespace

namespace allocation_files {

// The column line names the items of the data lines, in their order and over their fields: the
// date, the demand's place, type and object, its number of sources, the receiving object, then
// type, object, demand, withdrawal and unmet demand of each source, for as many sources as the
// demand with the most has. (A fixed line of three sources would name the number of sources and
// the receiving object wrongly, and name sources that no demand has.)
HeadingRecord water_allo_columns(int sources) {
  HeadingRecord r = {lsout::right_field("jday", 5), lsout::right_field("mon", 6), lsout::right_field("day", 6),
                     lsout::right_field("yr", 6),   lsout::right_field("unit", 8), text_field("dmd_typ", 5),
                     lsout::right_field("dmd_num", 13), lsout::right_field("src_count", 13),
                     text_field("rcv_typ", 5),      lsout::right_field("rcv_num", 13)};
  for (int k = 1; k <= sources; ++k) {
    const std::string s = "src" + std::to_string(k);
    r.push_back(text_field(s + "_typ", 7));
    r.push_back(lsout::right_field(s + "_num", 13));
    r.push_back(lsout::right_field(s + "_demand", 15));
    r.push_back(lsout::right_field(s + "_withdraw", 15));
    r.push_back(lsout::right_field(s + "_unmet", 15));
  }
  return r;
}

HeadingRecord water_allo_units(int sources) {
  HeadingRecord r = {blank_field(5), blank_field(6),  blank_field(6),  blank_field(6), blank_field(8),
                     blank_field(15), blank_field(13), blank_field(13), blank_field(15), blank_field(13)};
  for (int k = 1; k <= sources; ++k) {
    r.push_back(blank_field(17));
    r.push_back(blank_field(13));
    for (int v = 0; v < 3; ++v) r.push_back(lsout::right_field("m^3", 15));
  }
  return r;
}

int most_sources() {
  namespace wa = water_allocation_module;
  int most = 0;
  for (int i = 1; i <= wa::wallo_count; ++i) {
    const auto& w = wa::wallo(i);
    for (int j = 1; j <= w.dmd_count && w.dmd.in_bounds(j); ++j) most = std::max(most, w.dmd(j).src_count);
  }
  return most;
}

}  // namespace allocation_files

void open_water_allo_outputs() {
  if (water_allocation_module::wallo_count >= 1) {
    const int sources = allocation_files::most_sources();
    const HeadingRecord columns = allocation_files::water_allo_columns(sources);
    const HeadingRecord units = allocation_files::water_allo_units(sources);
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
