// The vk-channel tables: "channel_vk" (water-body balance, storage, inflow, outflow, water
// temperature and groundwater exchange) by day, month, year and whole run, the sub-daily flow
// table of runs with more than one step a day, and the morphology table "channel_vkmorph".
#include <string>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "output/landscape/lsout_frame.h"
#include "output/routing/routing_headings.h"
#include "output/routing/routing_output_files.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

using lsout::blank_field;
using lsout::HeadingRecord;
using lsout::right_field;
using lsout::TableForm;

constexpr const char* CHANNEL_HYD_NAMES[17] = {"flo", "sed", "orgn", "sedp", "no3", "solp", "chla", "nh3", "no2",
                                       "cbod", "dox", "san", "sil", "cla", "sag", "lag", "grv"};
// Units of the 16 mass fields of a hydrograph, sed to grv.
constexpr const char* HYD_MASS_UNITS[16] = {"tons", "kgN", "kgP", "kgN",  "kgP",  "kg",   "kgN",  "kgN",
                                            "kg",   "kg",  "tons", "tons", "tons", "tons", "tons", "tons"};
constexpr const char* EXCH_NAMES[9] = {"gwsw",   "canl",   "drng",   "gwsw_n", "canl_n",
                                       "drng_n", "gwsw_p", "canl_p", "drng_p"};
constexpr const char* EXCH_UNITS[9] = {"m^3", "m^3", "m^3", "kgN", "kgN", "kgN", "kgP", "kgP", "kgP"};

// One hydrograph group of the column line: the 17 names with a suffix and "null", right-aligned
// in 15 characters, the first in `first_width`.
void add_hyd_names(HeadingRecord& r, const std::string& suffix, int first_width) {
  for (int i = 0; i < 17; ++i) r.push_back(right_field(std::string(CHANNEL_HYD_NAMES[i]) + suffix, i == 0 ? first_width : 15));
  r.push_back(right_field("null", 15));
}
// One hydrograph group of the units line: the flow unit, the mass units and a blank field.
void add_hyd_units(HeadingRecord& r, const char* flow) {
  r.push_back(right_field(flow, 15));
  for (const char* u : HYD_MASS_UNITS) r.push_back(right_field(u, 15));
  r.push_back(blank_field(15));
}

HeadingRecord vk_columns() {
  HeadingRecord r = {"  jday", "   mon", "   day", "    yr", "     unit", "   gis_id", "   name        ",
                     "          area ", "        precip ", "          evap ", "          seep "};
  add_hyd_names(r, "_stor", 17);
  add_hyd_names(r, "_in", 15);
  add_hyd_names(r, "_out", 15);
  r.push_back(right_field("water_temp", 15));
  for (const char* n : EXCH_NAMES) r.push_back(right_field(n, 15));
  return r;
}

HeadingRecord vk_units() {
  HeadingRecord r = {blank_field(6),     blank_field(6),     blank_field(6),     blank_field(6),
                     blank_field(9),     blank_field(9),     blank_field(15),    "            ha ",
                     "           m^3 ", "           m^3 ", "           m^3 "};
  add_hyd_units(r, "m^3");
  add_hyd_units(r, "m^3/s");
  add_hyd_units(r, "m^3/s");
  r.push_back(right_field("degc", 15));
  for (const char* u : EXCH_UNITS) r.push_back(right_field(u, 15));
  return r;
}

const HeadingRecord subday_columns = {"  jday", "   mon", "   day", "    yr", "   unit ", " gis_id ", "  tstep ",
                                      " name           ", "        flo_out "};
// The sub-daily flow is the step's outflow volume.
const HeadingRecord subday_units = {blank_field(6),  blank_field(6),  blank_field(6),  blank_field(6), blank_field(8),
                                    blank_field(8),  blank_field(8),  blank_field(16), "            m^3 "};

constexpr const char* VK_CATEGORY = "PLOV-DEG_CHANNEL";

}  // namespace

void open_vk_channel_outputs() {
  if (object_counts_module::object_counts.chandeg < 1) return;
  const auto& row = basin_module::basin_print_codes.channel_vk;

  if (basin_module::print_on(row.d) && time_module::sim_time.step > 1) {
    lsout::open_output_table(plat::VK_SUBDAY_UNIT, "channel_vk_subday.txt", subday_columns, subday_units,
                             TableForm::txt, VK_CATEGORY, 25);
  }

  const HeadingRecord columns = vk_columns();
  const HeadingRecord units = vk_units();
  lsout::TableFamily vk;
  vk.name = "channel_vk";
  vk.base = plat::VK_CHANNEL_BASE;
  vk.columns = &columns;
  vk.units = &units;
  vk.category = VK_CATEGORY;
  // The day table exists whenever vk channels do; its lines need the daily switch.
  basin_module::PRINT_PERIOD_SWITCHES vk_row = row;
  vk_row.d = "y";
  lsout::open_family(vk, vk_row);

  lsout::TableFamily morph;
  morph.name = "channel_vkmorph";
  morph.base = plat::VK_MORPH_BASE;
  morph.columns = &vk_morph_columns;
  morph.units = &vk_morph_units;
  morph.category = "PLOV-DEG_CHANNEL_MORPH";
  lsout::open_family(morph, row);
}
