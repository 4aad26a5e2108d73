// Openers of the salt-ion output tables. Every family has a daily, monthly, yearly and
// average-annual table, each a text file headed by a title, a caption and a legend of its
// column groups, with a comma-separated twin when "print.prt" asks for csv output (the basin has
// text tables only). Column names are built from the simulated salt-ion list, so every value
// stands under a name of its own whatever the ions are.
#include "output/salt/salt_output_files.h"

#include <array>
#include <string_view>

#include "constituents/constituent_mass_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "output/landscape/lsout_frame.h"
#include "output/salt/salt_output_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace salt_files {

namespace {

// HRU legend shared by the daily, monthly and yearly text tables. Its 20 lines keep the order of
// the column groups that columns_of builds for hru: 19 terms, each repeated for the simulated
// ions, then the single dssl_total column. No code ties the two lists together, so a term added,
// dropped or moved here has to change there too. The views point at string literals, which live as
// long as the program, so nothing here needs to own text.
const std::vector<std::string_view> HRU_LEGEND = {
    "soil:         kg/ha   total salt in soil profile",
    "surq:         kg/ha   salt mass in surface runoff            (soil --> stream)",
    "latq:         kg/ha   salt mass in soil lateral flow         (soil --> stream)",
    "urbq:         kg/ha   salt mass in urban runoff              (soil --> stream)",
    "wetq:         kg/ha   salt mass in wetland runoff            (wetland --> stream)",
    "tile:         kg/ha   salt mass in tile drainage             (soil --> stream)",
    "perc:         kg/ha   salt mass in deep percolation          (soil --> aquifer)",
    "gwup:         kg/ha   salt mass from groundwater transfer    (aquifer --> soil)",
    "wtsp:         kg/ha   salt mass in wetland seepage           (wetland --> soil)",
    "irsw:         kg/ha   salt mass in surfac water irrigation   (channel --> soil)",
    "irgw:         kg/ha   salt mass in groundwater irrigation    (aquifer --> soil)",
    "irwo:         kg/ha   salt mass in outside source irrigation (outside --> soil)",
    "rain:         kg/ha   salt mass in rainfall                  (outside --> soil)",
    "dryd:         kg/ha   salt mass in dry deposition            (outside --> soil)",
    "road:         kg/ha   salt mass in applied road salt         (outside --> soil)",
    "fert:         kg/ha   salt mass in applied fertilizer        (outside --> soil)",
    "amnd:         kg/ha   salt mass in soil amendments           (outside --> soil)",
    "uptk:         kg/ha   salt mass in plant uptake              (soil --> outside)",
    "conc:         g/m3    salt concentration in soil water (averaged over soil layers)",
    "dssl:         kg/ha   salt mineral dissolution (summed over soil layers)",
};
// Average-annual counterpart of HRU_LEGEND with the same 20 terms in the same order. The fluxes
// become rates per year, while the concentration keeps g/m3, since averaging a state over time
// does not turn it into a rate.
const std::vector<std::string_view> HRU_LEGEND_AA = {
    "soil:         kg/ha/yr   total salt in soil profile",
    "surq:         kg/ha/yr   salt mass in surface runoff            (soil --> stream)",
    "latq:         kg/ha/yr   salt mass in soil lateral flow         (soil --> stream)",
    "urbq:         kg/ha/yr   salt mass in urban runoff              (soil --> stream)",
    "wetq:         kg/ha/yr   salt mass in wetland runoff            (wetland --> stream)",
    "tile:         kg/ha/yr   salt mass in tile drainage             (soil --> stream)",
    "perc:         kg/ha/yr   salt mass in deep percolation          (soil --> aquifer)",
    "gwup:         kg/ha/yr   salt mass from groundwater transfer    (aquifer --> soil)",
    "wtsp:         kg/ha/yr   salt mass in wetland seepage           (wetland --> soil)",
    "irsw:         kg/ha/yr   salt mass in surfac water irrigation   (channel --> soil)",
    "irgw:         kg/ha/yr   salt mass in groundwater irrigation    (aquifer --> soil)",
    "irwo:         kg/ha/yr   salt mass in outside source irrigation (outside --> soil)",
    "rain:         kg/ha/yr   salt mass in rainfall                  (outside --> soil)",
    "dryd:         kg/ha/yr   salt mass in dry deposition            (outside --> soil)",
    "road:         kg/ha/yr   salt mass in applied road salt         (outside --> soil)",
    "fert:         kg/ha/yr   salt mass in applied fertilizer        (outside --> soil)",
    "amnd:         kg/ha/yr   salt mass in soil amendments           (outside --> soil)",
    "uptk:         kg/ha/yr   salt mass in plant uptake              (soil --> outside)",
    "conc:         g/m3       salt concentration in soil water (averaged over soil layers)",
    "dssl:         kg/ha      salt mineral dissolution (summed over soil layers)",
};
// Routing-unit legend for the daily, monthly and yearly tables, with masses in kg rather than
// kg/ha. The total is a sum over pathways, not over ions: columns_of makes one total column per
// ion, so with so4 simulated total_so4 is captioned as perc_so4 + surq_so4 + latq_so4 + tile_so4.
const std::vector<std::string_view> RU_LEGEND = {
    "total:        kg      salt mass = perc + surq + latq + tile",
    "perc:         kg      salt mass in deep percolation          (soil --> aquifer)",
    "surq:         kg      salt mass in surface runoff            (soil --> stream)",
    "latq:         kg      salt mass in soil lateral flow         (soil --> stream)",
    "tile:         kg      salt mass in tile drainage             (soil --> stream)",
    "wtsp:         kg      salt mass in wetland seepage           (wetland --> soil)",
    "irsw:         kg      salt mass in surfac water irrigation   (channel --> soil)",
    "irgw:         kg      salt mass in groundwater irrigation    (aquifer --> soil)",
    "irwo:         kg      salt mass in outside source irrigation (outside --> soil)",
    "rain:         kg      salt mass in rainfall                  (outside --> soil)",
    "dryd:         kg      salt mass in dry deposition            (outside --> soil)",
    "road:         kg      salt mass in applied road salt         (outside --> soil)",
    "fert:         kg      salt mass in applied fertilizer        (outside --> soil)",
    "amnd:         kg      salt mass in soil amendments           (outside --> soil)",
    "uptk:         kg      salt mass in plant uptake              (soil --> outside)",
    "dssl:         kg      salt mineral dissolution (summed over soil layers)",
};
// Same 16 terms as RU_LEGEND, with the masses given as yearly rates. Keep the two in step, because
// both stand above the column names that columns_of returns for rout_unit whatever the period.
const std::vector<std::string_view> RU_LEGEND_AA = {
    "total:        kg/yr   salt mass = perc + surq + latq + tile",
    "perc:         kg/yr   salt mass in deep percolation          (soil --> aquifer)",
    "surq:         kg/yr   salt mass in surface runoff            (soil --> stream)",
    "latq:         kg/yr   salt mass in soil lateral flow         (soil --> stream)",
    "tile:         kg/yr   salt mass in tile drainage             (soil --> stream)",
    "wtsp:         kg/yr   salt mass in wetland seepage           (wetland --> soil)",
    "irsw:         kg/yr   salt mass in surfac water irrigation   (channel --> soil)",
    "irgw:         kg/yr   salt mass in groundwater irrigation    (aquifer --> soil)",
    "irwo:         kg/yr   salt mass in outside source irrigation (outside --> soil)",
    "rain:         kg/yr   salt mass in rainfall                  (outside --> soil)",
    "dryd:         kg/yr   salt mass in dry deposition            (outside --> soil)",
    "road:         kg/yr   salt mass in applied road salt         (outside --> soil)",
    "fert:         kg/yr   salt mass in applied fertilizer        (outside --> soil)",
    "amnd:         kg/yr   salt mass in soil amendments           (outside --> soil)",
    "uptk:         kg/yr   salt mass in plant uptake              (soil --> outside)",
    "dssl:         kg/yr   salt mineral dissolution (summed over soil layers)",
};
// Daily aquifer legend. Seven terms have a column per ion; the eighth, dssl, has one column for
// the ions together. The diversion term is signed, so a negative value is salt taken out of the
// aquifer and a positive one is salt put in.
const std::vector<std::string_view> AQU_LEGEND = {
    "gw:           kg      salt mass in groundwater discharge        (aquifer --> stream)",
    "rchg:         kg      salt mass in groundwater recharge         (soil --> aquifer)",
    "seep:         kg      salt mass in groundwater seepage          (aquifer --> deep)",
    "irr:          kg      salt mass in groundwater irrigation       (aquifer --> soil)",
    "div:          kg      salt mass removed (-) or added (+) via diversion",
    "mass:         kg      salt mass stored in aquifer",
    "conc:         g/m3    salt concentration in groundwater",
    "dssl:         kg      salt mass dissolved from aquifer minerals (mineral --> aquifer)",
};
// Differs from the daily aquifer legend in the mass and concentration lines, which are states and
// so are captioned as means over the month. The flux lines stay plain kg because they are totals
// of the period.
const std::vector<std::string_view> AQU_LEGEND_MON = {
    "gw:           kg      salt mass in groundwater discharge        (aquifer --> stream)",
    "rchg:         kg      salt mass in groundwater recharge         (soil --> aquifer)",
    "seep:         kg      salt mass in groundwater seepage          (aquifer --> deep)",
    "irr:          kg      salt mass in groundwater irrigation       (aquifer --> soil)",
    "div:          kg      salt mass removed (-) or added (+) via diversion",
    "mass:         kg      salt mass stored in aquifer               (averaged over month)",
    "conc:         g/m3    salt concentration in groundwater         (averaged over month)",
    "dssl:         kg      salt mass dissolved from aquifer minerals (mineral --> aquifer)",
};
// Yearly aquifer legend; the same two state lines name the year as their averaging span.
const std::vector<std::string_view> AQU_LEGEND_YR = {
    "gw:           kg      salt mass in groundwater discharge        (aquifer --> stream)",
    "rchg:         kg      salt mass in groundwater recharge         (soil --> aquifer)",
    "seep:         kg      salt mass in groundwater seepage          (aquifer --> deep)",
    "irr:          kg      salt mass in groundwater irrigation       (aquifer --> soil)",
    "div:          kg      salt mass removed (-) or added (+) via diversion",
    "mass:         kg      salt mass stored in aquifer               (averaged over year)",
    "conc:         g/m3    salt concentration in groundwater         (averaged over year)",
    "dssl:         kg      salt mass dissolved from aquifer minerals (mineral --> aquifer)",
};
// Here the aquifer fluxes turn into kg/yr, while the stored mass and the concentration keep kg and
// g/m3 as means over the years.
const std::vector<std::string_view> AQU_LEGEND_AA = {
    "gw:           kg/yr   salt mass in groundwater discharge        (aquifer --> stream)",
    "rchg:         kg/yr   salt mass in groundwater recharge         (soil --> aquifer)",
    "seep:         kg/yr   salt mass in groundwater seepage          (aquifer --> deep)",
    "irr:          kg/yr   salt mass in groundwater irrigation       (aquifer --> soil)",
    "div:          kg/yr   salt mass removed (-) or added (+) via diversion",
    "mass:         kg      salt mass stored in aquifer               (averaged over years)",
    "conc:         g/m3    salt concentration in groundwater         (averaged over years)",
    "dssl:         kg/yr   salt mass dissolved from aquifer minerals (mineral --> aquifer)",
};
// Daily channel legend. The inflow line already contains the groundwater part that the next line
// shows by itself, so adding the two would count groundwater salt twice. The channel family has no
// dissolution line and no closing total column, unlike the aquifer one.
const std::vector<std::string_view> CHA_LEGEND = {
    "in:          kg       salt mass entering channel (upstream + groundwater)",
    "gw:          kg       salt mass entering from groundwater",
    "out:         kg       salt mass leaving downstream end of channel",
    "seep:        kg       salt mass leaving channel via seepage",
    "irr:         kg       salt mass removed from channel for irrigation",
    "div:         kg       salt mass removed (-) or added (+) via diversion",
    "mass:        kg       salt mass stored in channel",
    "conc:        g/m3     salt concentration in channel water",
};
// Monthly channel legend: the last two lines, storage and concentration, are captioned as monthly
// means, and the six fluxes before them as plain masses in kg.
const std::vector<std::string_view> CHA_LEGEND_MON = {
    "in:          kg       salt mass entering channel (upstream + groundwater)",
    "gw:          kg       salt mass entering from groundwater",
    "out:         kg       salt mass leaving downstream end of channel",
    "seep:        kg       salt mass leaving channel via seepage",
    "irr:         kg       salt mass removed from channel for irrigation",
    "div:         kg       salt mass removed (-) or added (+) via diversion",
    "wat:         kg       salt mass stored in channel (averaged over month)",
    "conc:        g/m3     salt concentration in channel water (averaged over month)",
};
// Yearly channel legend, which changes just the averaging span of the two state lines.
const std::vector<std::string_view> CHA_LEGEND_YR = {
    "in:          kg       salt mass entering channel (upstream + groundwater)",
    "gw:          kg       salt mass entering from groundwater",
    "out:         kg       salt mass leaving downstream end of channel",
    "seep:        kg       salt mass leaving channel via seepage",
    "irr:         kg       salt mass removed from channel for irrigation",
    "div:         kg       salt mass removed (-) or added (+) via diversion",
    "wat:         kg       salt mass stored in channel (averaged over year)",
    "conc:        g/m3     salt concentration in channel water (averaged over year)",
};
// Average-annual channel legend: the six fluxes are yearly rates, and the two states keep their
// own units.
const std::vector<std::string_view> CHA_LEGEND_AA = {
    "in:          kg/yr    salt mass entering channel (upstream + groundwater)",
    "gw:          kg/yr    salt mass entering from groundwater",
    "out:         kg/yr    salt mass leaving downstream end of channel",
    "seep:        kg/yr    salt mass leaving channel via seepage",
    "irr:         kg/yr    salt mass removed from channel for irrigation",
    "div:         kg/yr    salt mass removed (-) or added (+) via diversion",
    "wat:         kg       salt mass stored in channel (averaged over years)",
    "conc:        g/m3     salt concentration in channel water (averaged over years)",
};
// Daily reservoir legend. The first eight lines stand for per-ion column groups, the last for the
// single vol_m3 column that columns_of appends after them, as a water volume does not depend on
// the ion.
const std::vector<std::string_view> RES_LEGEND = {
    "in:          kg       salt mass entering reservoir with inflow",
    "out:         kg       salt mass leaving reservoir with outflow",
    "seep:        kg       salt mass leaving reservoir via seepage",
    "fert:        kg       salt mass added to reservoir via fertilizer",
    "irr:         kg       salt mass removed from reservoir for irrigation",
    "div:         kg       salt mass removed (-) or added (+) via diversion",
    "mass:        kg       salt mass stored in reservoir",
    "conc:        g/m3     salt concentration in reservoir water",
    "vol_m3:      m3       volume of water stored in reservoir",
};
// Monthly reservoir legend; mass, concentration and volume are the three states and carry the
// averaging note.
const std::vector<std::string_view> RES_LEGEND_MON = {
    "in:          kg       salt mass entering reservoir with inflow",
    "out:         kg       salt mass leaving reservoir with outflow",
    "seep:        kg       salt mass leaving reservoir via seepage",
    "fert:        kg       salt mass added to reservoir via fertilizer",
    "irr:         kg       salt mass removed from reservoir for irrigation",
    "div:         kg       salt mass removed (-) or added (+) via diversion",
    "mass:        kg       salt mass stored in reservoir (averaged over month)",
    "conc:        g/m3     salt concentration in reservoir water (averaged over month)",
    "vol_m3:      m3       volume of water stored in reservoir (averaged over month)",
};
// Yearly reservoir legend, with the year as the averaging span of the three states.
const std::vector<std::string_view> RES_LEGEND_YR = {
    "in:          kg       salt mass entering reservoir with inflow",
    "out:         kg       salt mass leaving reservoir with outflow",
    "seep:        kg       salt mass leaving reservoir via seepage",
    "fert:        kg       salt mass added to reservoir via fertilizer",
    "irr:         kg       salt mass removed from reservoir for irrigation",
    "div:         kg       salt mass removed (-) or added (+) via diversion",
    "mass:        kg       salt mass stored in reservoir (averaged over year)",
    "conc:        g/m3     salt concentration in reservoir water (averaged over year)",
    "vol_m3:      m3       volume of water stored in reservoir (averaged over year)",
};
// Average-annual reservoir legend: fluxes are given per year, concentration and volume as means
// over the years.
const std::vector<std::string_view> RES_LEGEND_AA = {
    "in:          kg/yr    salt mass entering reservoir with inflow",
    "out:         kg/yr    salt mass leaving reservoir with outflow",
    "seep:        kg/yr    salt mass leaving reservoir via seepage",
    "fert:        kg/yr    salt mass added to reservoir via fertilizer",
    "irr:         kg/yr    salt mass removed from reservoir for irrigation",
    "div:         kg/yr    salt mass removed (-) or added (+) via diversion",
    "mass:        kg/yr    salt mass stored in reservoir (averaged over years)",
    "conc:        g/m3     salt concentration in reservoir water (averaged over years)",
    "vol_m3:      m3       volume of water stored in reservoir (averaged over years)",
};
// Daily wetland legend. Its terms follow the reservoir ones, since both families take their column
// names from the same branch of columns_of, but two readings differ: irrigation is salt added to a
// wetland and salt removed from a reservoir, and the wetland states are those at the beginning of
// the day.
const std::vector<std::string_view> WET_LEGEND = {
    "in:          kg       salt mass entering wetland with inflow",
    "out:         kg       salt mass leaving wetland with outflow",
    "seep:        kg       salt mass leaving wetland via seepage",
    "fert:        kg       salt mass added to wetland via fertilizer",
    "irr:         kg       salt mass added via irrigation",
    "div:         kg       salt mass removed (-) or added (+) via diversion",
    "mass:        kg       salt mass stored in wetland at beginning of day",
    "conc:        g/m3     salt concentration in wetland water at beginning of day",
    "vol_m3:      m3       volume of water stored in wetland at beginning of day",
};
// Monthly wetland legend: concentration and volume are captioned as monthly means, and the note
// about the beginning of the day no longer applies.
const std::vector<std::string_view> WET_LEGEND_MON = {
    "in:          kg       salt mass entering wetland with inflow",
    "out:         kg       salt mass leaving wetland with outflow",
    "seep:        kg       salt mass leaving wetland via seepage",
    "fert:        kg       salt mass added to wetland via fertilizer",
    "irr:         kg       salt mass added via irrigation",
    "div:         kg       salt mass removed (-) or added (+) via diversion",
    "mass:        kg       salt mass stored in wetland",
    "conc:        g/m3     salt concentration in wetland water (averaged over month)",
    "vol_m3:      m3       volume of water stored in wetland (averaged over month)",
};
// Yearly wetland legend, the monthly one with the year as averaging span.
const std::vector<std::string_view> WET_LEGEND_YR = {
    "in:          kg       salt mass entering wetland with inflow",
    "out:         kg       salt mass leaving wetland with outflow",
    "seep:        kg       salt mass leaving wetland via seepage",
    "fert:        kg       salt mass added to wetland via fertilizer",
    "irr:         kg       salt mass added via irrigation",
    "div:         kg       salt mass removed (-) or added (+) via diversion",
    "mass:        kg       salt mass stored in wetland",
    "conc:        g/m3     salt concentration in wetland water (averaged over year)",
    "vol_m3:      m3       volume of water stored in wetland (averaged over year)",
};
// Average-annual wetland legend, with the fluxes as kg/yr and the concentration and volume as
// means over the years.
const std::vector<std::string_view> WET_LEGEND_AA = {
    "in:          kg/yr    salt mass entering wetland with inflow",
    "out:         kg/yr    salt mass leaving wetland with outflow",
    "seep:        kg/yr    salt mass leaving wetland via seepage",
    "fert:        kg/yr    salt mass added to wetland via fertilizer",
    "irr:         kg/yr    salt mass added via irrigation",
    "div:         kg/yr    salt mass removed (-) or added (+) via diversion",
    "mass:        kg/yr    salt mass stored in wetland",
    "conc:        g/m3     salt concentration in wetland water (averaged over years)",
    "vol_m3:      m3       volume of water stored in wetland (averaged over years)",
};
// Daily basin legend: 24 flux lines followed by four stores, namely dissolved and mineral salt in
// the soil and in the aquifer. Each line stands for exactly one column, because basin values are
// sums over the ions. The names are the very ones that columns_of lists for basin, in the same
// order, so the two lists have to be edited together.
const std::vector<std::string_view> BSN_LEGEND = {
    "lat_kg:       kg      salt mass in soil lateral flow            (soil --> stream)",
    "gw_kg:        kg      salt mass in groundwater flow             (aquifer --> stream)",
    "sur_kg:       kg      salt mass in surface runoff               (soil --> stream)",
    "urb_kg:       kg      salt mass in urban runoff                 (soil --> stream)",
    "wet_kg:       kg      salt mass in wetland runoff               (wetland --> stream)",
    "tile_kg:      kg      salt mass in tile drain flow              (soil --> stream)",
    "perc_kg:      kg      salt mass in deep percolation             (soil --> aquifer)",
    "gwup_kg:      kg      salt mass from groundwater transfer       (aquifer --> soil)",
    "wtsp_kg:      kg      salt mass in wetland seepage              (wetland --> soil)",
    "irsw_kg:      kg      salt mass in surface water irrigation     (channel --> soil)",
    "irgw_kg:      kg      salt mass in groundwater irrigation       (aquifer --> soil)",
    "irwo_kg:      kg      salt mass in outside source irrigation    (outside --> soil)",
    "rain_kg:      kg      salt mass in rainfall                     (outside --> soil)",
    "dryd_kg:      kg      salt mass in dry deposition               (outside --> soil)",
    "road_kg:      kg      salt mass in applied road salt            (outside --> soil)",
    "fert_kg:      kg      salt mass in applied fertilizer           (outside --> soil)",
    "amnd_kg:      kg      salt mass in soil amendments              (outside --> soil)",
    "uptk_kg:      kg      salt mass in plant uptake                 (soil --> outside)",
    "ptso_kg:      kg      salt mass in watershed point sources      (outside --> channel)",
    "ptout_kg:     kg      salt mass in outside point sources        (outside --> channel)",
    "rchg_kg:      kg      salt mass in groundwater recharge         (soil --> aquifer)",
    "seep_kg:      kg      salt mass in groundwater seepage          (aquifer --> deep)",
    "dssl_kg:      kg      salt mass dissolved from soil minerals    (mineral --> soil)",
    "dsaq_kg:      kg      salt mass dissolved from aquifer minerals (mineral --> aquifer)",
    "soilds_kg:    kg      total dissolved salt mass in soil water",
    "soilmn_kg:    kg      total salt mineral mass in soil profile",
    "aquds_kg:     kg      total dissolved salt mass in groundwater",
    "aqumn_kg:     kg      total salt mineral mass in aquifer",
};
// Monthly basin legend; the four stores at the end gain the averaging note, and the 24 fluxes read
// as in the daily one.
const std::vector<std::string_view> BSN_LEGEND_MON = {
    "lat_kg:       kg      salt mass in soil lateral flow            (soil --> stream)",
    "gw_kg:        kg      salt mass in groundwater flow             (aquifer --> stream)",
    "sur_kg:       kg      salt mass in surface runoff               (soil --> stream)",
    "urb_kg:       kg      salt mass in urban runoff                 (soil --> stream)",
    "wet_kg:       kg      salt mass in wetland runoff               (wetland --> stream)",
    "tile_kg:      kg      salt mass in tile drain flow              (soil --> stream)",
    "perc_kg:      kg      salt mass in deep percolation             (soil --> aquifer)",
    "gwup_kg:      kg      salt mass from groundwater transfer       (aquifer --> soil)",
    "wtsp_kg:      kg      salt mass in wetland seepage              (wetland --> soil)",
    "irsw_kg:      kg      salt mass in surface water irrigation     (channel --> soil)",
    "irgw_kg:      kg      salt mass in groundwater irrigation       (aquifer --> soil)",
    "irwo_kg:      kg      salt mass in outside source irrigation    (outside --> soil)",
    "rain_kg:      kg      salt mass in rainfall                     (outside --> soil)",
    "dryd_kg:      kg      salt mass in dry deposition               (outside --> soil)",
    "road_kg:      kg      salt mass in applied road salt            (outside --> soil)",
    "fert_kg:      kg      salt mass in applied fertilizer           (outside --> soil)",
    "amnd_kg:      kg      salt mass in soil amendments              (outside --> soil)",
    "uptk_kg:      kg      salt mass in plant uptake                 (soil --> outside)",
    "ptso_kg:      kg      salt mass in watershed point sources      (outside --> channel)",
    "ptout_kg:     kg      salt mass in outside point sources        (outside --> channel)",
    "rchg_kg:      kg      salt mass in groundwater recharge         (soil --> aquifer)",
    "seep_kg:      kg      salt mass in groundwater seepage          (aquifer --> deep)",
    "dssl_kg:      kg      salt mass dissolved from soil minerals    (mineral --> soil)",
    "dsaq_kg:      kg      salt mass dissolved from aquifer minerals (mineral --> aquifer)",
    "soilds_kg:    kg      total dissolved salt mass in soil water   (averaged over month)",
    "soilmn_kg:    kg      total salt mineral mass in soil profile   (averaged over month)",
    "aquds_kg:     kg      total dissolved salt mass in groundwater  (averaged over month)",
    "aqumn_kg:     kg      total salt mineral mass in aquifer        (averaged over month)",
};
// Yearly basin legend, differing from the monthly one in the averaging span of the four stores.
const std::vector<std::string_view> BSN_LEGEND_YR = {
    "lat_kg:       kg      salt mass in soil lateral flow            (soil --> stream)",
    "gw_kg:        kg      salt mass in groundwater flow             (aquifer --> stream)",
    "sur_kg:       kg      salt mass in surface runoff               (soil --> stream)",
    "urb_kg:       kg      salt mass in urban runoff                 (soil --> stream)",
    "wet_kg:       kg      salt mass in wetland runoff               (wetland --> stream)",
    "tile_kg:      kg      salt mass in tile drain flow              (soil --> stream)",
    "perc_kg:      kg      salt mass in deep percolation             (soil --> aquifer)",
    "gwup_kg:      kg      salt mass from groundwater transfer       (aquifer --> soil)",
    "wtsp_kg:      kg      salt mass in wetland seepage              (wetland --> soil)",
    "irsw_kg:      kg      salt mass in surface water irrigation     (channel --> soil)",
    "irgw_kg:      kg      salt mass in groundwater irrigation       (aquifer --> soil)",
    "irwo_kg:      kg      salt mass in outside source irrigation    (outside --> soil)",
    "rain_kg:      kg      salt mass in rainfall                     (outside --> soil)",
    "dryd_kg:      kg      salt mass in dry deposition               (outside --> soil)",
    "road_kg:      kg      salt mass in applied road salt            (outside --> soil)",
    "fert_kg:      kg      salt mass in applied fertilizer           (outside --> soil)",
    "amnd_kg:      kg      salt mass in soil amendments              (outside --> soil)",
    "uptk_kg:      kg      salt mass in plant uptake                 (soil --> outside)",
    "ptso_kg:      kg      salt mass in watershed point sources      (outside --> channel)",
    "ptout_kg:     kg      salt mass in outside point sources        (outside --> channel)",
    "rchg_kg:      kg      salt mass in groundwater recharge         (soil --> aquifer)",
    "seep_kg:      kg      salt mass in groundwater seepage          (aquifer --> deep)",
    "dssl_kg:      kg      salt mass dissolved from soil minerals    (mineral --> soil)",
    "dsaq_kg:      kg      salt mass dissolved from aquifer minerals (mineral --> aquifer)",
    "soilds_kg:    kg      total dissolved salt mass in soil water   (averaged over year)",
    "soilmn_kg:    kg      total salt mineral mass in soil profile   (averaged over year)",
    "aquds_kg:     kg      total dissolved salt mass in groundwater  (averaged over year)",
    "aqumn_kg:     kg      total salt mineral mass in aquifer        (averaged over year)",
};
// Average-annual basin legend, with yearly units and the four stores captioned as averages over
// the years.
const std::vector<std::string_view> BSN_LEGEND_AA = {
    "lat_kg:       kg/yr   salt mass in soil lateral flow            (soil --> stream)",
    "gw_kg:        kg/yr   salt mass in groundwater flow             (aquifer --> stream)",
    "sur_kg:       kg/yr   salt mass in surface runoff               (soil --> stream)",
    "urb_kg:       kg/yr   salt mass in urban runoff                 (soil --> stream)",
    "wet_kg:       kg/yr   salt mass in wetland runoff               (wetland --> stream)",
    "tile_kg:      kg/yr   salt mass in tile drain flow              (soil --> stream)",
    "perc_kg:      kg/yr   salt mass in deep percolation             (soil --> aquifer)",
    "gwup_kg:      kg/yr   salt mass from groundwater transfer       (aquifer --> soil)",
    "wtsp_kg:      kg/yr   salt mass in wetland seepage              (wetland --> soil)",
    "irsw_kg:      kg/yr   salt mass in surface water irrigation     (channel --> soil)",
    "irgw_kg:      kg/yr   salt mass in groundwater irrigation       (aquifer --> soil)",
    "irwo_kg:      kg/yr   salt mass in outside source irrigation    (outside --> soil)",
    "rain_kg:      kg/yr   salt mass in rainfall                     (outside --> soil)",
    "dryd_kg:      kg/yr   salt mass in dry deposition               (outside --> soil)",
    "road_kg:      kg/yr   salt mass in applied road salt            (outside --> soil)",
    "fert_kg:      kg/yr   salt mass in applied fertilizer           (outside --> soil)",
    "amnd_kg:      kg/yr   salt mass in soil amendments              (outside --> soil)",
    "uptk_kg:      kg/yr   salt mass in plant uptake                 (soil --> outside)",
    "ptso_kg:      kg/yr   salt mass in watershed point sources      (outside --> channel)",
    "ptout_kg:     kg/yr   salt mass in outside point sources        (outside --> channel)",
    "rchg_kg:      kg/yr   salt mass in groundwater recharge         (soil --> aquifer)",
    "seep_kg:      kg/yr   salt mass in groundwater seepage          (aquifer --> deep)",
    "dssl_kg:      kg/yr   salt mass dissolved from soil minerals    (mineral --> soil)",
    "dsaq_kg:      kg/yr   salt mass dissolved from aquifer minerals (mineral --> aquifer)",
    "soilds_kg:    kg/yr   total dissolved salt mass in soil water   (averaged over years)",
    "soilmn_kg:    kg/yr   total salt mineral mass in soil profile   (averaged over years)",
    "aquds_kg:     kg/yr   total dissolved salt mass in groundwater  (averaged over years)",
    "aqumn_kg:     kg/yr   total salt mineral mass in aquifer        (averaged over years)",
};

using lsout::HeadingRecord;

// Period wording of the caption line, indexed by the same period number as FamilyText::legend.
// Period 3 of the basin family gives "Basin salt fluxes - average annual". File names do not use
// these words; they take lsout::PERIOD_NAMES.
constexpr std::array<const char*, 4> PERIOD_WORDS = {"daily", "monthly", "yearly", "average annual"};

// What sets one family's files apart: file name, unit numbers, heading texts and legends. The
// column names are not kept here because they depend on the ions known at run time; columns_of
// builds them.
struct FamilyText {
  // Start of the file name; open_salt_outputs appends an underscore, the period name and the
  // extension.
  const char* stem;
  // First of a block of eight unit numbers. Text and csv units alternate within it, so the daily
  // pair is base and base + 1 and the average-annual pair base + 6 and base + 7. Blocks of two
  // families must therefore lie at least eight apart.
  int base;
  const char* caption;  // the caption before " - <period>"
  // Written through listed, so the blank in front of it is added later and does not belong in the
  // text.
  const char* second;   // the line after "Column header units and definitions"
  // Must point at a string and never be null, because csv_heading reads its first character to
  // decide whether the line is written.
  const char* csv_units;  // units line of the csv tables ("" none)
  // One pointer per period in the order daily, monthly, yearly, average annual. The same list may
  // stand in several places, as the HRU and routing-unit rows do for their first three periods.
  std::array<const std::vector<std::string_view>*, 4> legend;
};

// One row per family. text_of picks a row by the numeric value of Family, so the rows have to
// stand in the order of that enumeration; a swapped pair would send one family's tables to the
// other's file names and units. The csv units line gives concentrations in mg/L where the legends
// say g/m3. The numbers agree, as 1 g/m3 is 1000 mg in 1000 L, that is 1 mg/L.
const std::array<FamilyText, 7> FAMILY_TEXTS = {{
    {"basin_salt", plat::BASIN_SALT_BASE, "Basin salt fluxes",
       "salt = sum of salt ion mass (so4,ca,mg,na,k,cl,co3,hco3)", "",
       {&BSN_LEGEND, &BSN_LEGEND_MON, &BSN_LEGEND_YR, &BSN_LEGEND_AA}},
      {"hru_salt", plat::HRU_SALT_BASE, "HRU salt fluxes and state variables",
       "salt ion values provided for each category", "conc = mg/L; other = kg/ha",
       {&HRU_LEGEND, &HRU_LEGEND, &HRU_LEGEND, &HRU_LEGEND_AA}},
      {"aquifer_salt", plat::AQUIFER_SALT_BASE, "Aquifer salt fluxes and state variables",
       "salt ion values provided for each category", "conc = mg/L; other = kg",
       {&AQU_LEGEND, &AQU_LEGEND_MON, &AQU_LEGEND_YR, &AQU_LEGEND_AA}},
      {"channel_salt", plat::CHANNEL_SALT_BASE, "Channel salt fluxes and state variables",
       "salt ion values provided for each category", "",
       {&CHA_LEGEND, &CHA_LEGEND_MON, &CHA_LEGEND_YR, &CHA_LEGEND_AA}},
      {"reservoir_salt", plat::RESERVOIR_SALT_BASE, "Reservoir salt fluxes and state variables",
       "salt ion values provided for each category", "",
       {&RES_LEGEND, &RES_LEGEND_MON, &RES_LEGEND_YR, &RES_LEGEND_AA}},
      {"rout_unit_salt", plat::RU_SALT_BASE, "Routing unit salt fluxes",
       "salt ion values provided for each category", "all values in kg",
       {&RU_LEGEND, &RU_LEGEND, &RU_LEGEND, &RU_LEGEND_AA}},
      {"wetland_salt", plat::WETLAND_SALT_BASE, "Wetland salt fluxes and state variables",
       "salt ion values provided for each category", "",
       {&WET_LEGEND, &WET_LEGEND_MON, &WET_LEGEND_YR, &WET_LEGEND_AA}},
}};

// The index is not checked, so a new Family value needs its row in FAMILY_TEXTS before it can be
// used here.
const FamilyText& text_of(Family f) { return FAMILY_TEXTS[static_cast<std::size_t>(f)]; }

// `text` left-aligned in at least `width` characters; a longer text is kept whole.
std::string left(std::string_view text, int width) {
  // Copies the view, since the padding needs a string of its own.
  std::string s(text);
  // The size test is what keeps long names whole: resize alone would also shorten, cutting a
  // 20-character name to 15 in a field of 15. The width is cast to an unsigned type, so it must
  // not be negative. "dssl_total" in a width of 15 gets five blanks after its ten characters.
  if (s.size() < static_cast<std::size_t>(width)) s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

// `text` right-aligned in the first `inner` characters of a field of `width`; a longer text is
// kept whole and padded to the field.
std::string right_in(std::string_view text, int inner, int width) {
  // Blanks go in front just when the text is shorter than `inner`. Testing first matters because
  // the subtraction is unsigned and would wrap to a huge count for a longer text. "gw_so4" with an
  // inner width of 9 gets three blanks in front, while "rchg_hco3" already fills the nine.
  std::string s = text.size() < static_cast<std::size_t>(inner)
                      ? std::string(static_cast<std::size_t>(inner) - text.size(), ' ') + std::string(text)
                      : std::string(text);
  // Fills the rest of the field on the right: with `inner` 9 and `width` 18, a name that fits the
  // inner part is followed by nine blanks.
  return left(s, width);
}

// The simulated salt ions, by name, in list order.
std::vector<std::string> ion_names() {
  // Read afresh on each call, so the names follow the catalog as it stands then; the constituent
  // list has to be loaded before any heading is built.
  const auto& l = constituent_mass_module::constituent_catalog.salt_list;
  std::vector<std::string> out;
  // The list counts from 1, so the upper bound is included. With no ions the result is empty and
  // the per-ion groups vanish from the heading.
  for (int i = 1; i <= l.num; ++i) {
    // An ion without a stored name gets an empty one instead of being skipped. The number of names
    // thus stays equal to the number of ions, and later columns do not slide under a wrong
    // heading.
    std::string n = l.names.in_bounds(i) ? std::string(l.names(i).view()) : std::string();
    while (!n.empty() && n.back() == ' ') n.pop_back();
    // Trailing blanks are gone at this point; otherwise they would end up inside a joined name, as
    // in "so4   _in" in place of "so4_in".
    out.push_back(n);
  }
  return out;
}

// The date, unit and GIS-id names shared by the per-object families.
HeadingRecord object_lead() { return {"  jday", "   mon", "   day", "    yr", "   unit ", " gis_id     "}; }

// Names of the per-ion groups: for each term, every simulated ion; `ion_first` puts the ion
// before the term.
std::vector<std::string> group_names(const std::vector<const char*>& terms, bool ion_first) {
  // The term is the outer loop and the ion the inner one, so the ions of one term stand side by
  // side. With ions so4 and ca and terms in and gw, `ion_first` gives so4_in, ca_in, so4_gw,
  // ca_gw; without it the names are in_so4, in_ca, gw_so4, gw_ca.
  std::vector<std::string> out;
  // Fetched once before the loops, so the catalog is not walked again for each term.
  const auto ions = ion_names();
  for (const char* t : terms)
    for (const auto& i : ions) out.push_back(ion_first ? i + "_" + t : std::string(t) + "_" + i);
  return out;
}

// Builds the column names of a family, padded to field widths, for both the text and the csv
// heading. The names carry no period, so the four tables of a family share them. The order has to
// match the order in which values are written, since a heading name and its value are related by
// position alone.
HeadingRecord columns_of(Family f) {
  // The basin has no object to identify and no per-ion groups, so it leaves before the shared lead
  // is built. Its date columns also run differently: year, month, day of the year.
  if (f == basin) {
    HeadingRecord r = {"      yr", "      mo", "    jday"};
    // 28 names in the order of BSN_LEGEND, which with the three date columns make 31. Each is
    // right-aligned in 11 characters of a 16-character field: "lat_kg" gets five blanks before it
    // and five after it.
    for (const char* k : {"lat_kg", "gw_kg", "sur_kg", "urb_kg", "wet_kg", "tile_kg", "perc_kg", "gwup_kg", "wtsp_kg",
                          "irsw_kg", "irgw_kg", "irwo_kg", "rain_kg", "dryd_kg", "road_kg", "fert_kg", "amnd_kg",
                          "uptk_kg", "ptso_kg", "ptout_kg", "rchg_kg", "seep_kg", "dssl_kg", "dsaq_kg", "soilds_kg",
                          "soilmn_kg", "aquds_kg", "aqumn_kg"})
      r.push_back(right_in(k, 11, 16));
    return r;
  }
  // The remaining families start with the same six columns, so the per-ion groups begin at the
  // seventh.
  HeadingRecord r = object_lead();
  // A new object family needs a case of its own here; without one it would silently get the
  // reservoir and wetland columns of the default branch.
  switch (f) {
    case hru:
      // 19 terms per ion, each name in a 15-character field. With eight ions that is 152 names,
      // and with the six lead columns and dssl_total the table has 159 columns.
      for (const auto& n : group_names({"soil", "surq", "latq", "urbq", "wetq", "tile", "perc", "gwup", "wtsp", "irsw",
                                        "irgw", "irwo", "rain", "dryd", "road", "fert", "amnd", "uptk", "conc"},
                                       false))
        r.push_back(left(n, 15));
      // Dissolution is one column for all ions together, so it is added after the groups rather
      // than being a term of them.
      r.push_back(left("dssl_total", 15));
      break;
    case rout_unit:
      // 15 terms, beginning with the pathway total. Eight ions give 6 + 120 + 1 = 127 columns.
      for (const auto& n : group_names({"total", "perc", "surq", "latq", "tile", "wtsp", "irsw", "irgw", "irwo", "rain",
                                        "dryd", "road", "fert", "amnd", "uptk"},
                                       false))
        r.push_back(left(n, 15));
      r.push_back(left("dssl_total", 15));
      break;
    case aquifer:
      // Aquifer names are right-aligned in the first nine characters of an 18-character field,
      // unlike the left-aligned names of the other object families. Seven terms and eight ions
      // give 6 + 56 + 1 = 63 columns.
      for (const auto& n : group_names({"gw", "rchg", "seep", "irr", "div", "mass", "conc"}, false))
        r.push_back(right_in(n, 9, 18));
      // This last name is aligned left although the groups before it are not: at ten characters it
      // would not fit the inner nine anyway, and right_in would return the same text.
      r.push_back(left("dssl_total", 18));
      break;
    case channel:
      // Channel names put the ion first, as in so4_in. Nothing follows the groups, so eight ions
      // give 6 + 64 = 70 columns.
      for (const auto& n : group_names({"in", "gw", "out", "seep", "irr", "div", "mass", "conc"}, true))
        r.push_back(left(n, 18));
      break;
    default:  // reservoir and wetland
      // Shared by reservoirs and wetlands, so a change to these terms alters the headings of both
      // and has to suit both sets of legends. Eight ions give 6 + 64 + 1 = 71 columns.
      for (const auto& n : group_names({"in", "out", "seep", "fert", "irrg", "div", "mass", "conc"}, true))
        r.push_back(left(n, 15));
      // The stored water is one value per object and is therefore added once, after the ion
      // groups.
      r.push_back(left("vol_m3", 15));
      break;
  }
  return r;
}

// A list-directed line of text items: one blank, then the items back to back.
std::string listed(std::string_view text) { return " " + std::string(text); }

// Writes one record per string, an empty string making an empty line. The unit must already be
// connected to its file, which is why open_salt_outputs opens it first.
void write_lines(int unit, const std::vector<std::string>& lines) {
  for (const auto& l : lines) plat::write_line(unit, l);
}

// Whether the family's tables are opened at all (besides the print row and the salt ions).
bool family_present(Family f) {
  // The counts are read when the function is called, so the objects have to be set up before the
  // tables are opened.
  const auto& oc = object_counts_module::object_counts;
  switch (f) {
    case aquifer: return oc.aqu > 0;
    // Channels are judged by the chandeg count and by no other channel count.
    case channel: return oc.chandeg > 0;
    case reservoir: return oc.res > 0;
    case rout_unit: return oc.ru > 0;
    case wetland: {
      // Wetland lines are written for every HRU with a wetland, whatever the reservoir count.
      const auto& h = hru_module::hru;
      // The bounds test comes before the element is read and ends the loop at the first HRU that
      // has no record, so an unallocated array yields false instead of a bad access.
      for (int j = 1; j <= oc.hru && h.in_bounds(j); ++j)
        if (h(j).db.surf_stor > 0) return true;
      // Reached when no HRU has a positive surf_stor, or when there are no HRUs; the wetland files
      // are then not created even if their print row is on.
      return false;
    }
    // Basin and HRU tables have no count to pass, so the print row and the ion list alone decide
    // about them.
    default: return true;
  }
}

// Returns a reference into the global print codes, not a copy, so the caller sees the switches as
// they are at that moment. Families are matched by name here, so this function does not depend on
// the order of FAMILY_TEXTS. A family without a case falls to the wetland row.
const basin_module::PRINT_PERIOD_SWITCHES& row_of(Family f) {
  const auto& pc = basin_module::basin_print_codes;
  switch (f) {
    case basin: return pc.basin_salt;
    case hru: return pc.hru_salt;
    case aquifer: return pc.aquifer_salt;
    case channel: return pc.channel_salt;
    case reservoir: return pc.reservoir_salt;
    case rout_unit: return pc.rout_unit_salt;
    default: return pc.wetland_salt;
  }
}

}  // namespace

// Heading of one text table, one string per line. Nine lines are fixed and the legend comes on top
// of them: 29 lines for the HRU family with its 20 legend entries, 17 for channels with eight, 37
// for the basin with 28. The values start right after the last of them, so a reader that skips a
// set number of lines depends on this count.
std::vector<std::string> text_heading(Family f, int period) {
  const FamilyText& t = text_of(f);
  std::vector<std::string> out;
  out.push_back(lsout::title_line());
  // Adds a truly empty string; listed would put a blank on the line.
  out.emplace_back();
  // The caption is turned into a string first because two character pointers cannot be joined with
  // +. The period indexes a four-element array unchecked and must lie between 0 and 3.
  out.push_back(listed(std::string(t.caption) + " - " + PERIOD_WORDS[static_cast<std::size_t>(period)]));
  out.emplace_back();
  out.push_back(listed("Column header units and definitions"));
  out.push_back(listed(t.second));
  out.emplace_back();
  // The period picks the legend, while the column names below stay the same for the four periods.
  for (const auto& l : *t.legend[static_cast<std::size_t>(period)]) out.push_back(listed(l));
  out.emplace_back();
  // The names come last so that they stand directly above the values.
  out.push_back(lsout::heading_line(columns_of(f), lsout::TableForm::txt));
  return out;
}

// The csv heading is kept short, without caption or legend: title, units if there are any, names.
// It takes no period, so the four csv tables of a family start alike and are told apart by their
// file names.
std::vector<std::string> csv_heading(Family f) {
  const FamilyText& t = text_of(f);
  std::vector<std::string> out;
  out.push_back(lsout::title_line());
  // The units line is left out entirely when its text is empty, not written as a blank line.
  // Heading length is therefore two or three lines depending on the family, and the names are the
  // last line in either case.
  if (*t.csv_units != '\0') out.push_back(listed(t.csv_units));
  out.push_back(lsout::heading_line(columns_of(f), lsout::TableForm::csv));
  return out;
}

// Text tables take the even offsets of the family's block: periods 0 to 3 give base, base + 2,
// base + 4 and base + 6. Code that writes values must use the same numbers, or its lines go to
// another table.
int txt_unit(Family f, int period) { return text_of(f).base + 2 * period; }
// The csv twin sits one above its text table, so the yearly pair (period 2) is base + 4 and base +
// 5.
int csv_unit(Family f, int period) { return text_of(f).base + 2 * period + 1; }

}  // namespace salt_files

// Opens and heads the salt tables of every family whose print row asks for them, once at
// set-up. Nothing is opened without salt ions; none of these files is listed in "files_out.out".
void open_salt_outputs() {
  using namespace salt_files;
  // Leaving here also means that the code below can count on at least one ion, so no table is
  // headed with empty groups.
  if (constituent_mass_module::constituent_catalog.salt_list.num <= 0) return;
  // Asked once, so the answer is the same for all families and periods of this call.
  const bool csv = lsout::csv_on();
  // The loop names the families itself; one added to the enumeration is not opened until it is
  // listed here too.
  for (Family f : {basin, hru, aquifer, channel, reservoir, rout_unit, wetland}) {
    // Tested before the print row, so a switched-on row of an absent family leaves no file with
    // just a heading.
    if (!family_present(f)) continue;
    const FamilyText& t = text_of(f);
    for (int p = lsout::day; p <= lsout::aa; ++p) {
      // Each period has its own switch, so a family may have, say, yearly tables without daily
      // ones. The unit numbers do not close up over the gap, since they are computed from the
      // period.
      if (!lsout::period_on(row_of(f), p)) continue;
      // Stem shared by the text and csv files of this period, which differ in extension alone.
      const std::string stem = std::string(t.stem) + "_" + lsout::PERIOD_NAMES[static_cast<std::size_t>(p)];
      // The file is opened before its heading is built and written, and the heading must go out
      // now: value lines written later simply follow it on the same unit.
      lsout::open_output_file(txt_unit(f, p), stem + ".txt");
      write_lines(txt_unit(f, p), text_heading(f, p));
      // The basin is excluded although csv output may be on, so the odd offsets of its unit block
      // stay unopened by this function and must not be written to.
      if (csv && f != basin) {
        lsout::open_output_file(csv_unit(f, p), stem + ".csv");
        // Uses the same column list as the text heading, so the twins agree column by column;
        // lsout::TableForm selects how the names are laid out.
        write_lines(csv_unit(f, p), csv_heading(f));
      }
    }
  }
}
