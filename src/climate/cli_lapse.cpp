#include "climate/cli_lapse.h"

#include "climate/climate_module.h"
#include "climate/weather_sta.h"
#include "control/object_counts_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"

namespace {

// Elevation the station's values refer to: its series' elevation when measured, its
// generator's when generated. A series name that no series file bears links no series, and
// the generator then supplies every day, so its elevation is the reference.
float reference_elev(const plat::Array1<climate_module::CLIMATE_MEASURED_DATA, 0>& series, int ix,
                     const plat::Chr<50>& gage, int iwgn) {
  using namespace climate_module;
  if (cli_is_sim(gage) || ix < 1) return wgn.in_bounds(iwgn) ? wgn(iwgn).elev : 0.0f;
  return series.in_bounds(ix) ? series(ix).elev : 0.0f;
}

}  // namespace

void cli_lapse_setup() {
  using namespace climate_module;
  // The terms depend only on elevations and the lapse rates: once a day is enough however
  // many channels and reservoirs ask for them.
  if (lapse_day == cli_day_count) return;
  lapse_day = cli_day_count;

  const auto& bsn = basin_module::basin_parameters;
  auto& obj = objects_module::spatial_object;
  const int n = object_counts_module::object_counts.objs;
  for (int i = 1; i <= n && i <= obj.ubound(); ++i) {
    objects_module::SPATIAL_OBJECT& ob = obj(i);
    if (!wst.in_bounds(ob.wst)) continue;
    const WEATHER_STATION& s = wst(ob.wst);
    const int iwgn = s.gage_ix.wgn;
    const float pcp_ref = reference_elev(pcp_series, s.gage_ix.pgage, s.gage_name.pgage, iwgn);
    const float tmp_ref = reference_elev(tmp_series, s.gage_ix.tgage, s.gage_name.tgage, iwgn);
    // Precipitation grows with height by plaps mm per 1000 m; temperature falls by tlaps.
    ob.pcp_lapse = (ob.elev - pcp_ref) * bsn.plaps / 1000.0f;
    ob.tmp_lapse = (tmp_ref - ob.elev) * bsn.tlaps / 1000.0f;
  }
}
