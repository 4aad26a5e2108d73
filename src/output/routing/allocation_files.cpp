// The water-allocation tables: one line per demand of every water-allocation object, with the
// water asked of, taken from and missing at each of the demand's sources. The column and units
// lines are fixed text of 25 fields that always name three sources; several fields hold a tab,
// written as it is in the text and the csv files alike.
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

// A field of `width` characters: `lead`, then blanks.
std::string padded(std::string_view lead, int width) {
  std::string f(lead);
  f.resize(static_cast<std::size_t>(width), ' ');
  return f;
}

}  // namespace

namespace allocation_files {

HeadingRecord water_allo_columns() {
  HeadingRecord r = {"  jday", "\t mon ", " day  ", " yr   ", " unit   ", padded("dmd_typ", 16), "    dmd_num     ",
                     padded("drcv_typ", 16), "    rcv_num     ", "   src1_obj "};
  for (int k = 1; k <= 3; ++k) {
    const std::string s = "src" + std::to_string(k);
    r.push_back(" " + s + "_typ   ");
    r.push_back(" " + s + "_num\t  ");
    r.push_back("\t  demand      ");
    r.push_back(s + "_withdraw  ");
    r.push_back("  " + s + "_unmet");
  }
  return r;
}

HeadingRecord water_allo_units() {
  const std::string tab8 = padded("\t", 8), tab16 = padded("\t", 16), m3_15 = padded("m^3", 15);
  return {tab8,           tab8,           tab8,           tab8,           tab8,
          tab16,          blank_field(16), tab16,         blank_field(16), blank_field(12),
          padded("\t", 12), blank_field(8), m3_15,         m3_15,          padded("m^3", 9),
          blank_field(15), blank_field(15), m3_15,         m3_15,          padded("m^3", 10),
          blank_field(15), blank_field(15), m3_15,         m3_15,          padded("m^3", 10)};
}

}  // namespace allocation_files

void open_water_allo_outputs() {
  if (water_allocation_module::wallo_count >= 1) {
    const HeadingRecord columns = allocation_files::water_allo_columns();
    const HeadingRecord units = allocation_files::water_allo_units();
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
