// Hydraulics, bank and bed erosion and flood-plain deposition of a chandeg channel's day.
#pragma once

namespace vk_channel_module {
struct CHANNEL_DAY;
}

// Depth (m) at which a trapezoid of bottom width b and side slope z (horizontal per vertical)
// carries the flow q (m3/s) by Manning's equation with roughness n and slope s, for any
// depth: bracketed by doubling, then found to within 1e-5 of the flow. Also returns the flow
// area and hydraulic radius at that depth.
float channel_flow_depth(float q, float b, float z, float n, float s, float& area, float& radius);
// Critical velocity (m/s) of a bank of clay content clay (%) under flow depth dep (m).
float bank_critical_velocity(float clay, float dep);
// Bank erosion rate (m) of the day's peak flow `peak` (m3/s) through the flow area `area` (m2) at
// the flow depth `dep` (m) of a channel `chd` m deep with banks of clay content `clay` (%) and
// meander shape coefficient `shape_co` (at least 1.05): 0.00233 (f_b V / v_c)^2.2 for the mean
// velocity V = peak / area, the banks' critical velocity v_c and the bend factor f_b, when the
// flow is deeper than a quarter of the channel's depth; 0 otherwise.
float bank_erosion_rate(float peak, float area, float dep, float chd, float clay, float shape_co);
// Bed shear stress (N/m2) of flow depth dep (m) on slope s.
float bed_shear_stress(float dep, float s);
// The day's hydraulics, erosion and deposition of the day's channel (object iob) for its
// inflow work hydrograph ht_in: sets the flow depth, area, radius and peak rate, the erosion
// terms and the sediment leaving, and the object's "sur" outflow on an overbank day.
void channel_hydraulics(vk_channel_module::CHANNEL_DAY& day, int iob);
