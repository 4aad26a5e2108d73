// Lateral and tile inflow from other objects into the soil layers of the current HRU.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// Spreads the lateral inflow (mm) of object icmd over the layers by thickness.
void hru_lat_inflow_to_layers(hru_module::HRU_DAY& day, int icmd);
// Puts the share 1 - frac of the tile inflow of object icmd into the tile-drain layer.
void hru_tile_inflow_to_layer(const hru_module::HRU_DAY& day, int icmd, float frac);
// Run-on: the surface inflow of object iob plus the share frac of its tile inflow reach the
// ground of the current HRU (surq_runon, mm); the incoming sediment the run-on can carry passes
// on (day.hyd_work2, t), the rest deposits (day.hyd_work1, t).
void hru_runon_inflow(hru_module::HRU_DAY& day, int iob, float frac);
// Sediment (t/ha) that run-on of runon_mm can carry across an HRU of cover factor c_factor,
// slope (m/m), field width (m) and run-on coefficient dep_co.
float runon_transport_capacity(float c_factor, float runon_mm, float dep_co, float slope, float field_wid);
// Splits s t/ha of incoming sediment against a transport capacity cap (t/ha) over area_ha:
// min(s, cap) x area passes, max(0, s - cap) x area deposits (t). A negative capacity is none.
void runon_sediment_split(float s, float cap, float area_ha, float& passes, float& deposits);
// Aquifer inflow of object iob (m3 and kg) into the bottom soil layer of the current HRU (mm).
void hru_bottom_inflow_add(const hru_module::HRU_DAY& day, int iob);
// Adds t tons of sediment that leaves HRU j today with its surface runoff (run-on passing
// through, a wetland's release); in sub-daily runs the lag works on the steps, so the steps
// share it evenly.
void hru_sediment_yield_add(int j, float t);
