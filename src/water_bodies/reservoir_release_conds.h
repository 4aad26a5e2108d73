// Daily release chosen from a release-condition table of "res_conds.dat".
#pragma once

#include <string_view>

#include "objects/hydrograph.h"

namespace reservoir_module {
struct WATER_BODY_DAY;
}

// True when `value op limit` holds; an unknown operator never fails.
bool dtbl_res_compare(std::string_view op, float value, float limit);
bool dtbl_res_compare_int(std::string_view op, int value, int limit);

// Sets the day's res_outflow.flo (m^3) to the release of table `record`: the first condition set
// that holds names a release table, whose first holding row gives the volume (0 when none holds).
// When no set holds the release is left as it was. `storage` is the stored water after the
// day's inflow, `inflow` the day's inflow, `drought` a drought index.
void res_conds_select(reservoir_module::WATER_BODY_DAY& day, int record, const hydrograph_module::HYDROGRAPH& storage,
                      const hydrograph_module::HYDROGRAPH& inflow, float drought);
