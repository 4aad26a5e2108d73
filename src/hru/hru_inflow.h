// Inflows from other objects into the current HRU: run-on at the surface, lateral inflow into
// the layers, aquifer inflow into the bottom layer.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// Spreads the lateral inflow (mm) of object icmd over the layers by thickness, with the nitrate,
// ammonium and soluble P (kg/ha) and the constituents (kg) it carries in the same shares.
void hru_lat_inflow_to_layers(hru_module::HRU_DAY& day, int icmd);
// Run-on: the surface and tile inflows of object iob reach the ground of the current HRU
// (surq_runon, mm). Of the incoming sediment, what the run-on can carry passes on (day.hyd_work2,
// t), the rest deposits (day.hyd_work1, t); the organic N and sediment P on it (kg/ha) split in
// the same shares. Its nitrate (with nitrite), ammonium and soluble P (kg/ha) are kept in
// day.hyd_work1 for the surface layer; its constituents join the surface layer at once.
void hru_runon_inflow(hru_module::HRU_DAY& day, int iob);
// Adds the run-on's nitrate and ammonium and the organic N and sediment P of the sediment it
// deposited (day.hyd_work1, kg/ha) to the surface layer, the organic forms to the active humus.
// Its soluble P reaches the layer through the runoff's phosphorus step.
void hru_runon_to_surface(const hru_module::HRU_DAY& day);
// Adds the organic N and sediment P of the run-on sediment that passes (day.hyd_work2, kg/ha) to
// the HRU's sediment-attached losses of the day, which its own erosion has set.
void hru_runon_sediment_loads_pass(const hru_module::HRU_DAY& day);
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
