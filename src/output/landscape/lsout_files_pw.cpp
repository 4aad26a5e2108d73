// Plant-growth and weather tables of HRUs, hru_lte elements, landscape units and the basin:
// the 25 plant, soil-temperature and weather values after the date and object columns.
#include "output/landscape/lsout_level.h"
#include "platform/unit_numbers.h"

namespace lsout {

namespace {

using B = basin_module::BASIN_PRINT_CODES;

// Each field carries its full column width, because the text form joins fields with nothing
// between them. Field i here stands over field i of the units record and both hold 32 fields, so a
// column added, widened or moved in one needs the same change in the other.
const HeadingRecord LANDSCAPE_PW_HEADER = {
    "  jday",        "   mon",       "   day",       "    yr",       "   unit ",     " gis_id ",
    " name           ", "          lai", "       bioms", "       yield", "     residue", "     sol_tmp",
    "       strsw", "       strsa", "     strstmp", "       strsn", "       strsp", "       strss",
    "        nplt", "       percn", "       pplnt", "         tmx", "         tmn", "       tmpav",
    "     solarad", "      wndspd", "        rhum", "     phubas0", "     lai_max", "      bm_max",
    "     bm_grow", "       c_gro",
};

const HeadingRecord LANDSCAPE_PW_UNITS = {
    blank_field(6),  blank_field(6),  blank_field(6),  blank_field(6),  blank_field(8),
    blank_field(8),  blank_field(16), "    m**2/m**2", "        kgha", "        kgha",
    "        kgha",  "        degc",  "         ---",  "         ---",  "         ---",
    "         ---",  "         ---",  "         ---",  "        kgha",  "        kgha",
    "        kgha",  "        degc",  "        degc",  "        degc",  "      mj/m^2",
    "         m/s",  "        frac",  "        degc",  "   m**2/m**2",  "       kg/ha",
    "       kg/ha",  "       kg/ha",
};

// Indexed by the numeric value of Level, so the rows must keep that enum's order. The last entry
// is a pointer to member: the print switches themselves are read only when the tables are opened.
constexpr LevelFamily PW_FAMILIES[] = {
    {"hru_pw", plat::HRU_PW_BASE, "HRU", &B::hru_pw},
    {"hru-lte_pw", plat::HRU_LTE_PW_BASE, "PLOV-DEG", &B::hru_lte_pw},
    {"lsunit_pw", plat::LSUNIT_PW_BASE, "ROUTING_UNIT", &B::lsunit_pw},
    {"basin_pw", plat::BASIN_PW_BASE, "BASIN", &B::basin_pw},
};

}  // namespace

// All four periods are offered and the print row picks among them. Every level has a row here, so
// no null test comes first, unlike the nutrient-balance opener.
void open_pw_tables(Level level) {
  open_level_family(PW_FAMILIES[static_cast<int>(level)], LANDSCAPE_PW_HEADER, LANDSCAPE_PW_UNITS, day, aa);
}

}  // namespace lsout
