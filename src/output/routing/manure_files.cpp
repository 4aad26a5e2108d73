/*
 * Builds the column and units records of the manure source and demand tables, then opens both
 * table families with them. The opener first sizes the month, year and whole-run source sums and
 * finds the largest source count, which sets the number of column groups in the demand heading.
 * Field widths mirror the formats of the line writers, so the two must change together.
 */
#include "output/routing/manure_files.h"

#include <algorithm>
#include <string>

#include "control/basin_module.h"
#include "input/manure_allocation_module.h"
#include "output/routing/manure_output_module.h"
#include "platform/unit_numbers.h"

namespace manure_files {

using lsout::blank_field;
using lsout::HeadingRecord;
using lsout::lead_field;
using lsout::right_field;

namespace {
HeadingRecord date_fields() {
  return {right_field("jday", 6), right_field("mon", 6), right_field("day", 6), right_field("yr", 6),
          right_field("unit", 8)};
}
HeadingRecord date_blanks() { return {blank_field(6), blank_field(6), blank_field(6), blank_field(6), blank_field(8)}; }
}  // namespace

HeadingRecord manure_source_columns() {
  HeadingRecord r = date_fields();
  // In the writers' source format, 8 is the i8 of the number, 11 is 8x plus the code, and 27 is 2x
  // plus the name.
  for (const auto& f : {right_field("src_num", 8), right_field("kind", 11), lead_field("name", 27, 2),
                        right_field("stock", 15), right_field("added", 15), right_field("applied", 15)})
    r.push_back(f);
  return r;
}

HeadingRecord manure_source_units() {
  HeadingRecord r = date_blanks();
  for (int w : {8, 11, 27, 15, 15, 15}) r.push_back(blank_field(w));
  return r;
}

HeadingRecord manure_demand_columns(int sources) {
  HeadingRecord r = date_fields();
  r.push_back(right_field("dmd_pos", 8));
  r.push_back(lead_field("dmd_typ", 15, 5));
  r.push_back(right_field("dmd_num", 13));
  // A group is 13 + 11 + 27 + 15 = 66 characters, so two sources add 132 to the 68 of the date and
  // demand fields.
  for (int k = 1; k <= sources; ++k) {
    const std::string s = "src" + std::to_string(k);
    r.push_back(right_field(s + "_num", 13));
    r.push_back(right_field(s + "_typ", 11));
    r.push_back(lead_field(s + "_name", 27, 2));
    r.push_back(right_field(s + "_applied", 15));
  }
  return r;
}

HeadingRecord manure_demand_units(int sources) {
  HeadingRecord r = date_blanks();
  for (int w : {8, 15, 13}) r.push_back(blank_field(w));
  for (int k = 1; k <= sources; ++k)
    for (int w : {13, 11, 27, 15}) r.push_back(blank_field(w));
  return r;
}

}  // namespace manure_files

void open_manure_outputs() {
  namespace ma = manure_allocation_module;
  namespace mo = manure_output_module;
  const int n = ma::manure_allo_count;
  if (n < 1) return;
  int most = 0;
  // The outer arrays come first, since the loop below allocates the inner ones inside their
  // elements.
  for (auto* sums : {&mo::manure_src_mon, &mo::manure_src_yr, &mo::manure_src_aa}) sums->allocate(1, n);
  for (int i = 1; i <= n; ++i) {
    const int s = ma::manure_allocation(i).src_count;
    // For objects of 2 and 5 sources the heading gets five groups, and lines of the first object
    // end after two.
    most = std::max(most, s);
    for (auto* sums : {&mo::manure_src_mon, &mo::manure_src_yr, &mo::manure_src_aa}) (*sums)(i).allocate(1, s);
  }

  const auto& row = basin_module::basin_print_codes.water_allo;
  const auto src_cols = manure_files::manure_source_columns();
  const auto src_units = manure_files::manure_source_units();
  const auto dmd_cols = manure_files::manure_demand_columns(most);
  const auto dmd_units = manure_files::manure_demand_units(most);
  lsout::TableFamily f;
  f.interleaved = true;
  f.category = "MANURE_ALLOCATION";
  f.name = "manure_source";
  f.base = plat::MANURE_SOURCE_BASE;
  f.columns = &src_cols;
  f.units = &src_units;
  lsout::open_family(f, row);
  // Category and interleaving carry over from the source tables.
  f.name = "manure_demand";
  f.base = plat::MANURE_DEMAND_BASE;
  f.columns = &dmd_cols;
  f.units = &dmd_units;
  lsout::open_family(f, row);
}
