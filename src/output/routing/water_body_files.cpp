// Openers of the reservoir, HRU wetland and aquifer tables: the period tables of each family
// and the wetlands' daily water-balance table, created and headed once at set-up.
#include <string>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "output/landscape/lsout_frame.h"
#include "output/routing/routing_output_files.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

using lsout::blank_field;
using lsout::HeadingRecord;
using lsout::right_field;

// The position in this list is the key: the same index picks the unit in HYD_UNITS, and the loop
// in water_body_columns counts to a literal 17. A name added or dropped has to change both lists,
// both sizes and that loop together; with too few initialisers the last entries would be null
// pointers, from which no std::string may be built.
constexpr const char* WATER_BODY_HYD_NAMES[17] = {"flo",  "sed", "orgn", "sedp", "no3", "solp", "chla", "nh3", "no2",
                                       "cbod", "dox", "san",  "sil",  "cla", "sag",  "lag",  "grv"};
// Entry i is the unit of name i, so index 3, "kgP", stands under sedp and index 10, "kg", under
// dox.
constexpr const char* HYD_UNITS[17] = {"m^3", "tons", "kgN", "kgP",  "kgN",  "kgP",  "kg",   "kgN", "kgN",
                                       "kg",  "kg",   "tons", "tons", "tons", "tons", "tons", "tons"};

// Columns of a water body: identity, water balance, then storage, inflow and outflow.
HeadingRecord water_body_columns() {
  // These eleven fixed headings carry their padding in the literals, so their widths must be kept
  // by hand; the constituent headings that follow are padded by right_field.
  HeadingRecord r = {"  jday",          "   mon",          "   day",          "    yr",
                     "     unit",       "   gis_id",       "   name        ", "          area ",
                     "        precip ", "          evap ", "          seep "};
  // Each pass appends one group of 18 columns, 17 constituents and a "null" column, which makes 11
  // + 3 * 18 = 65 columns in all. The names come out as flo_stor, sed_stor and so on, then flo_in,
  // and last grv_out.
  for (const char* suffix : {"_stor", "_in", "_out"}) {
    for (int i = 0; i < 17; ++i)
      r.push_back(right_field(std::string(WATER_BODY_HYD_NAMES[i]) + suffix, i == 0 && suffix[1] == 's' ? 17 : 15));
    // The closing column of a group has no constituent behind it; water_body_units puts a blank
    // field at the same place.
    r.push_back(right_field("null", 15));
  }
  return r;
}

// Built in step with water_body_columns: eleven fixed fields, then three groups of 17 units and a
// blank, again 65. A column added to one function alone would shift every later unit under the
// wrong heading.
HeadingRecord water_body_units() {
  HeadingRecord r = {blank_field(6),    blank_field(6),    blank_field(6),    blank_field(6),
                     blank_field(9),    blank_field(9),    blank_field(15),   "            ha ",
                     "           m^3 ", "           m^3 ", "           m^3 "};
  for (int g = 0; g < 3; ++g) {
    for (const char* u : HYD_UNITS) r.push_back(right_field(u, 15));
    r.push_back(blank_field(15));
  }
  return r;
}

// Both records live at namespace scope because the table families keep their addresses; the
// reservoir and wetland tables share them.
const HeadingRecord water_body_column_record = water_body_columns();
const HeadingRecord water_body_unit_record = water_body_units();

const HeadingRecord aquifer_columns = {
    "  jday",          "   mon",          "   day",          "    yr",           "   unit ",        " gis_id ",
    " name           ", "            flo ", "         dep_wt ", "           stor", "          rchrg", "           seep",
    "          revap", "         no3_st", "           minp", "           orgn", "           orgp", "       no3_rchg",
    "       no3_loss", "        no3_lat", "       no3_seep", "        flo_cha", "        flo_res", "         flo_ls"};
// The 24 entries pair by position with aquifer_columns: the eighth, "mm", belongs to flo, the
// ninth, "m", to dep_wt, and the last three, "mm", to flo_cha, flo_res and flo_ls.
const HeadingRecord aquifer_units = {
    blank_field(6),     blank_field(6),     blank_field(6),     blank_field(6),     blank_field(8),
    blank_field(8),     blank_field(16),    "              mm", "              m ", "             mm",
    "             mm",  "             mm",  "             mm",  "        kg/ha_N",  "        kg/ha_P",
    "        kg/ha_N",  "        kg/ha_P",  "        kg/ha_N",  "        kg/ha_N",  "        kg/ha_N",
    "        kg/ha_N",  "             mm",  "             mm",  "             mm"};

// The wetlands' daily water-balance table: a legend of its terms, then its column line.
constexpr const char* WETLAND_LEGEND[] = {
    "hydrologic components for wetlands",
    "all flux values in m3",
    "",
    "area_ha:      ha      wetland surface area",
    "depth:        m       wetland water depth at the end of the day",
    "vol_beg:      m3      wetland water volume at the beginning of the day",
    "vol_end:      m3      wetland water volume at the end of the day",
    "precip:       m3      precip added to the wetland",
    "irrig:        m3      applied irrigation to the wetland",
    "us_inflow:    m3      upstream flow added to the wetland",
    "gw_inflow:    m3      groundwater discharge to the wetland",
    "overbank:     m3      channel overbank flow added to the wetland",
    "upflow  :     m3      upflow from saturated soils",
    "evap:         m3      evaporation from the water surface",
    "outflow:      m3      outflow from the wetland (runoff)",
    "seep:         m3      seepage from wetland to underlying soil layers",
    "",
};
// This table gets no units record; its units are given in the legend above the headings.
const HeadingRecord wetland_balance_columns = {
    "  jday",          "   mon",          "   day",          "    yr",          "     unit",
    "   gis_id",       "     name    ",   "           area", "           depth    ", "      vol_beg       ",
    " vol_end       ", " precip        ", " irrig         ", " inflow        ", " gw_inflow     ",
    " overbank      ", " upflow        ", " evap          ", " outflow       ", " seepage       "};

// Gathers what open_family needs to know about one set of period tables, so that the openers
// differ only in their arguments.
lsout::TableFamily family(const char* name, int base, const HeadingRecord& columns, const HeadingRecord& units,
                          const char* category) {
  lsout::TableFamily f;
  f.name = name;
  f.base = base;
  // Only the addresses are stored, so the records passed in must outlive the family; a temporary
  // would compile but leave a dangling pointer.
  f.columns = &columns;
  f.units = &units;
  f.category = category;
  return f;
}

// The lines are written in file order: title, legend, then headings. The unit has to be opened
// before the first of them.
void open_wetland_balance() {
  const int u = plat::WETLAND_BALANCE_UNIT;
  lsout::open_output_file(u, "wetland_balance_day.txt");
  plat::write_line(u, lsout::title_line());
  // An empty legend line stays empty; every other line has its leading blank.
  for (const char* text : WETLAND_LEGEND) plat::write_line(u, text[0] ? std::string(" ") + text : std::string());
  plat::write_line(u, lsout::heading_line(wetland_balance_columns, lsout::TableForm::txt));
}

}  // namespace

void open_aquifer_outputs() {
  // Without an aquifer in the run the function returns before any aquifer table is opened.
  if (object_counts_module::object_counts.aqu < 1) return;
  lsout::open_family(family("aquifer", plat::AQUIFER_BASE, aquifer_columns, aquifer_units, "AQUIFER"),
                     basin_module::basin_print_codes.aquifer);
}

void open_reservoir_outputs() {
  if (object_counts_module::object_counts.res < 1) return;
  lsout::open_family(family("reservoir", plat::RESERVOIR_BASE, water_body_column_record, water_body_unit_record,
                            "RES"),
                     basin_module::basin_print_codes.reservoir);
}

// The wetland tables follow the reservoir row whether or not any HRU has a wetland.
void open_wetland_outputs() {
  // The row is the one open_reservoir_outputs uses, but no object count is tested here, so these
  // tables can be opened in a run with no reservoirs.
  const auto& row = basin_module::basin_print_codes.reservoir;
  const auto f = family("wetland", plat::WETLAND_BASE, water_body_column_record, water_body_unit_record, "RES_WET");
  // The family is opened in two steps, day alone and then mon to aa, which places the balance
  // table directly after the daily table and ahead of the longer periods.
  lsout::open_family(f, row, lsout::day, lsout::day);
  // The balance table has no switch of its own: with the row's daily period off it is not created,
  // so code writing to WETLAND_BALANCE_UNIT has to depend on the same condition.
  if (lsout::period_on(row, lsout::day)) open_wetland_balance();
  lsout::open_family(f, row, lsout::mon, lsout::aa);
}
