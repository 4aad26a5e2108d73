// Street-dirt build-up and wash-off of an urban HRU by sub-daily step.
#pragma once

#include "input/urban_septic_db.h"
#include "platform/farray.h"

namespace hru_module {
struct HRU_DAY;
}

// Nitrate, organic N, organic P and soluble P of the HRU's runoff, kg/ha.
struct URBAN_LOADS {
  float surqno3 = 0.0f;
  float sedorgn = 0.0f;
  float sedorgp = 0.0f;
  float surqsolp = 0.0f;
};

// Runs the day's steps (precipitation mm per step of mins minutes) on urban type u with the day's
// runoff surq (mm): dirt builds up over dry_days and wet steps wash it off into the loads.
// Returns the share of the loads held on entry that is still in them (1 when nothing washed off).
// When sweep is given it sweeps HRU sweep_hru's street at every step without wash-off and once more after the
// last step of a day with less than 0.1 mm of runoff; it acts on dry_days.
float urban_washoff_steps(const db_module::URBAN_DB& u, const plat::Array1<float>& precip_steps, float mins,
                         float surq, float& dry_days, URBAN_LOADS& loads, void (*sweep)(int) = nullptr,
                         int sweep_hru = 0);
// Whether HRU j's street is swept on a dry step today: from its sweeping day of the year on, or,
// with a heat-unit trigger, once the heat units of its growing plant's season (or the year's) pass it.
bool urban_sweep_due(int j);
// The same for the current HRU: the soil keeps the share of its own runoff and sediment N and P
// that the street dirt's loads displaced, and the dirt's N and P are booked as brought in.
void urban_subdaily_washoff(const hru_module::HRU_DAY& day);
