// Nutrient-balance tables of HRUs, landscape units and the basin: the 19 nitrogen and
// phosphorus values after the date and object columns. hru_lte elements have none.
#include "output/landscape/lsout_level.h"
#include "platform/unit_numbers.h"

namespace lsout {

namespace {

using B = basin_module::BASIN_PRINT_CODES;

// The value names follow one, five or four blanks and are padded on the right.
const HeadingRecord LANDSCAPE_NB_HEADER = {
    " jday",          "   mon",         "   day",         "    yr",         "    unit ",
    " gis_id ",       " name           ", " grzn       ", " grzp       ", " lab_min_p  ",
    " act_sta_p  ",   "     fertn       ", "     fertp       ", "     fixn        ",
    "     denit       ", "     act_nit_n   ", "     act_sta_n   ", "     org_lab_p   ",
    "     rsd_nitorg_n", "     rsd_laborg_p", "    no3atmo      ", "    nh4atmo      ",
    "    nuptake      ", "    puptake      ", "    gwsoiln      ", "    gwsoilp      ",
};

HeadingRecord nb_units() {
  HeadingRecord r;
  for (const auto& c : LANDSCAPE_NB_HEADER) {
    if (r.size() < 7)
      r.push_back(blank_field(static_cast<int>(c.size())));
    else
      r.push_back(lead_field("kgha", static_cast<int>(c.size()), c.size() == 12 ? 1 : 6));
  }
  return r;
}

const HeadingRecord LANDSCAPE_NB_UNITS = nb_units();

constexpr LevelFamily NB_FAMILIES[] = {
    {"hru_nb", plat::HRU_NB_BASE, "HRU", &B::hru_nb},
    {"", 0, "", nullptr},  // hru_lte elements have no nutrient-balance table
    {"lsunit_nb", plat::LSUNIT_NB_BASE, "ROUTING_UNIT", &B::lsunit_nb},
    {"basin_nb", plat::BASIN_NB_BASE, "BASIN", &B::basin_nb},
};

}  // namespace

void open_nb_tables(Level level, int first, int last) {
  const auto& lf = NB_FAMILIES[static_cast<int>(level)];
  if (lf.row == nullptr) return;
  open_level_family(lf, LANDSCAPE_NB_HEADER, LANDSCAPE_NB_UNITS, first, last);
}

}  // namespace lsout
