// Small numeric routines shared by the process routines. All reals are single
// precision; the random generators advance a seed that the caller owns.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

// Temperature factor of soil carbon and nitrogen cycling: 0 at and below -5 deg C and at and
// above 50 deg C, 1 at 35 deg C.
float cardinal_temp_factor(float t);
// Manning's equation: area x radius^0.6666 x sqrt(slope) / (n + 0.001).
float manning_flow(float area, float radius, float n, float slope);
// Minimal standard generator (multiplier 16807, modulus 2^31 - 1); a deviate in (0, 1).
float rand_uniform(int& seed);
// One standard normal deviate from two uniform deviates (Box-Muller).
float rand_normal(float u1, float u2);
// Splits a carbon flow leaving a source into the nitrogen moved with it and the nitrogen
// immobilised or mineralised to meet the receiving pool's C:N ratio. The fifth argument is
// not used.
void cbn_flow_partition(float c_src, float n_src, float cn_rcv, float c_flow, float, float& n_moved,
                        float& n_immob, float& n_miner);
// Triangular deviate scaled by its mean, limited to [0.001, 0.99] at the ends.
float rand_triangular(float lower, float mode, float upper, int& seed);
// Binary search of a name in names(1..count), sorted ascending by character code with
// trailing blanks ignored; a list out of order is then scanned from its start. index
// receives the position found and is untouched otherwise.
void name_binary_search(const plat::Array1<plat::Chr<50>>& names, int count, const plat::Chr<50>& name,
                        int& index);
// Plant nutrient stress factor (1 = no stress) from the actual and optimal amounts.
void nutrient_stress_curve(float actual, float optimal, float& stress);
// Coefficients of y = x / (x + exp(b1 - b2 x)) through (x1, y1) and (x2, y2).
void scurve_coefficients(float y1, float y2, float x1, float x2, float& b1, float& b2);
// Rate at a temperature from the rate at 20 deg C: rate x theta^(temp - 20).
float theta_temp_adjust(float rate, float theta, float temp);
// New value of a parameter changed by "absval", "abschg", "pctchg" or "relchg", then kept
// within [absmin, absmax]. An unknown change type leaves the value and is reported once a run.
float chg_par_value(float current, const plat::Chr<16>& chg_typ, float chg_val, float absmin, float absmax);
// Forgets the change types reported so far.
void reset_numeric_routines();
// Exponential store of in-stream water quality at the end of a step of length t.
float exp_storage_update(float a, float t, float b, float c, float y0, float s);
// Companion value of the exponential store over the step.
float exp_storage_mean(float a, float t, float c, float y0, float s);
// Dissolved-oxygen saturation of fresh water at one atmosphere (mg/L) at temperature t (deg C),
// by the standard oxygen-solubility equation.
float oxygen_saturation(float t);
// Water temperature (deg C) of a stream, and of the soil, tile and aquifer water that feeds it,
// from the mean air temperature of the day (deg C): 5 + 0.75 x the air temperature, floored at
// 0.1 deg C, since flowing water is not below 0 (the linear relation alone gives -8 deg C at
// -17 deg C of air).
// The one place this relation is written.
float channel_water_temp(float tave);
// Saturation vapour pressure (kPa) at temperature t (deg C).
float sat_vapor_pressure(float t);
