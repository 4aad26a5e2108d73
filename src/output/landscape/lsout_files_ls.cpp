// Losses tables of HRUs, hru_lte elements, landscape units and the basin: sediment and the
// nitrogen and phosphorus carried off, the 12 losses values after the date and object columns.
// The USLE soil loss is t/ha, an area-weighted mean in the landscape-unit and basin tables, headed
// "tha" as the sediment yield beside it is; the plain heading called it "tons".
#include "output/landscape/lsout_level.h"
#include "platform/unit_numbers.h"

namespace lsout {

namespace {

using B = basin_module::BASIN_PRINT_CODES;

const HeadingRecord LANDSCAPE_LS_HEADER = {
    "  jday",       "   mon",       "   day",       "    yr",       "   unit ",     " gis_id ",
    " name           ", "      sedyld", "     sedorgn", "     sedorgp", "     surqno3", "     lat3no3",
    "    surqsolp", "        usle", "     sedminp", "     tileno3", "     lchlabp", "    tilelabp",
    "      satexn",
};

const HeadingRecord LANDSCAPE_LS_UNITS = {
    blank_field(6),  blank_field(6),  blank_field(6),  blank_field(6),  blank_field(8),
    blank_field(8),  blank_field(16), "         tha", "        kgha", "        kgha",
    "        kgha",  "        kgha",  "        kgha",  "         tha",  "        kgha",
    "        kgha",  "        kgha",  "        kgha",  "        kgha",
};

constexpr LevelFamily LS_FAMILIES[] = {
    {"hru_ls", plat::HRU_LS_BASE, "HRU", &B::hru_ls},
    {"hru-lte_ls", plat::HRU_LTE_LS_BASE, "PLOV-DEG", &B::hru_lte_ls},
    {"lsunit_ls", plat::LSUNIT_LS_BASE, "ROUTING_UNIT", &B::lsunit_ls},
    {"basin_ls", plat::BASIN_LS_BASE, "BASIN", &B::basin_ls},
};

}  // namespace

void open_ls_tables(Level level, int first, int last) {
  open_level_family(LS_FAMILIES[static_cast<int>(level)], LANDSCAPE_LS_HEADER, LANDSCAPE_LS_UNITS, first, last);
}

}  // namespace lsout
