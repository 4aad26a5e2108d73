// The salt-ion balance of the standing water of reservoirs and HRU wetlands.
#pragma once

namespace reservoir_module {
struct WATER_BODY_DAY;
}

// The day's salt-ion balance of reservoir jres, whose day's record `day` holds its outflow water:
// the ions of the inflow join the water, and the outflow and seepage carry ions away at the
// concentration the water held before the inflow.
// A reservoir holding next to no water passes the day's salt on with its outflow, or keeps it.
// Where the gwflow reservoir exchange moves salt ions, the seepage's ions go with it instead.
void reservoir_salt_balance(const reservoir_module::WATER_BODY_DAY& day, int jres);
// The same balance for the wetland water of HRU hru (spatial object iob) on its day's record:
// the inflow is the HRU's surface inflow, the outflow salt joins the HRU's outflow and the
// seepage salt its first soil layer. A pond emptied by the day's release or seepage sends its salt with that water; a dry
// pond that loses no water keeps it.
void hru_wetland_salt(const reservoir_module::WATER_BODY_DAY& day, int iob, int hru);
