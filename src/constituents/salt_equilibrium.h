// Equilibrium chemistry of the eight salt ions with the five salt minerals and a cation
// exchanger, on the shared work record salt_module::salt_eq (molarities in mol/L).
#pragma once

#include "constituents/salt_module.h"
#include "platform/four_lanes.h"

// I = 0.5 x sum of z^2 x c over ca, so4, co3, hco3, mg, na, k (mol/L).
void salt_ionic_strength(double& I, double& ca, double& so4, double& co3, double& hco3, double& mg, double& na,
                         double& k);
// Activity coefficients of ca, so4, co3, hco3, mg, na, k from the ionic strength: extended
// Debye-Hueckel up to 0.1, Davies below 5, and from 5 on the Davies values at 0.5 (I is then set to 0.5).
void salt_activity_coef(float& I);
// One dissolution or precipitation step of a mineral with its two ions, by its conditional product.
void salt_eq_caco3();
void salt_eq_mgco3();
void salt_eq_caso4();
void salt_eq_mgso4();
void salt_eq_nacl();
// Exchange of ca, mg, na and k (the equilibrium concentrations, mg/L) with an exchanger whose
// contents are x (meq/100 g, in the order ca, mg, na, k). On success the concentrations and x take
// their new values; an exchange that would leave any of the four ions at 0 or below changes
// nothing and returns false.
bool salt_cation_exchange(float x[4]);
// Starting contents of an exchanger, meq/100 g (ca, mg, na, k); the mg of each ion per kg of
// material that 1 meq/100 g holds (ca, mg, na, k); and the factors that turn meq/100 g into mg per
// litre of water for a bulk density of 1.65 and a water content of 0.3 (ca, mg, na, k).
inline constexpr float salt_exchanger_start[4] = {13.6f, 0.17f, 0.25f, 0.18f};
inline constexpr float salt_exchanger_mg_per_kg[4] = {200.0f, 120.0f, 230.0f, 390.0f};
inline constexpr float salt_exchanger_to_conc[4] = {200.0f * 1.65f / 0.3f, 120.0f * 1.65f / 0.3f,
                                                    230.0f * 1.65f / 0.3f, 390.0f * 1.65f / 0.3f};
// The solve on the ion and mineral molarities of the work record: ionic strength, activity
// coefficients (of the five ions that the products use: those of hco3 and k are not formed),
// conditional products from ksp, then sweeps of the five mineral steps until the
// second steps of ca, so4 and co3 change them by less than 0.001 mol/L, at most 500 sweeps. The
// equilibrium concentrations (mg/L) are left in the work record. With `guarded`, a coefficient
// product that is not positive gives a conditional product of 0.
void salt_equilibrium_solve(const double ksp[5], bool guarded);

// The solve of `count` waters in turn (the reacting layers of one soil): each water's ion and
// mineral molarities in, its molarities and equilibrium concentrations (mg/L) out, each exactly as
// salt_equilibrium_solve leaves them in the work record for that water alone. The work record is
// not used.
struct SALT_EQ_WATER {
  double ion[8];
  double mineral[5];
  double conc_eq[8];
};
void salt_equilibrium_solve_waters(SALT_EQ_WATER* w, int count, const double ksp[5], bool guarded);
// Lower bounds of the conditional products of salt_ksp_soil (guarded) that hold at every
// single-precision ionic strength of I's binade (from 0 for the lowest; a negative strength
// takes those of 0): the five bounds, or null for a NaN strength. The solve reads a water whose
// mineral pairs lie at or below them as within every solubility, without forming the products.
const double* salt_soil_product_floor(float I);
// Whether a water whose mineral pairs `pair` (mol^2/L^2: CaCO3, MgCO3, CaSO4, MgSO4, NaCl) lie
// within solubility at the guarded soil products kp of single-precision ionic strength I_kp (no
// pair above kp x (1 + 1e-4)) is known to lie within it at the products of strength I too,
// without forming them: by how far the products can move between the two strengths (false: not
// known, also across the ranges of the coefficients). The solve asks it at the end of a pass.
bool salt_soil_pairs_stay_within(const double pair[5], const double kp[5], float I_kp, float I);
// The settling of a soil water after the day's movement: whether some mineral's pair of the
// water lies above its guarded soil product (salt_ksp_soil) at the water's ionic strength; when
// one does, the molarities of the layer's minerals (percent, with bulk density bd and water
// content theta) by salt_layer_ions::mineral_moles into to_mol and w.mineral, and the solve of
// the water over them, with the bits that salt_equilibrium_solve leaves in the work record for
// that water. Returns whether the water was supersaturated; w.mineral and to_mol are set only then.
bool salt_soil_water_settle(SALT_EQ_WATER& w, const float* minerals, float bd, float theta, float to_mol[5]);
// salt_cation_exchange on the concentrations c (mg/L, as conc_eq of the work record) for an
// exchanger that holds mass[n] kg of ca, mg, na, k on `material` kg of soil or aquifer material,
// with kg_per_l kg of material per litre of water: its contents
// (meq/100 g) are the masses over what 1 meq/100 g weighs on the material, its factors to the
// water's concentration (in place of salt_exchanger_to_conc) salt_exchanger_mg_per_kg x kg_per_l.
// On success x takes the new contents.
bool salt_cation_exchange_store(double c[8], const double mass[4], double material, float kg_per_l, float x[4]);

// Conversion of ion i (1..8) from mg/L to mol/L; mol per mg of so4, ca, mg, na, k, cl, co3,
// hco3 (single-precision quotients).
inline constexpr float salt_mol_per_mg[8] = {1.0f / 96060.f, 1.0f / 40078.f, 1.0f / 24305.f, 1.0f / 23000.f,
                                             1.0f / 39000.f, 1.0f / 35450.f, 1.0f / 60010.f, 1.0f / 61010.f};
inline double salt_mol_from_mg(int i, float conc) { return static_cast<double>(conc * salt_mol_per_mg[i - 1]); }
// The water of a soil layer of area a (ha) whose water v (m3) holds the ions salt (kg/ha): the
// masses cut below at +0 (kg: (salt < 0) ? +0 : salt), kg x a (ka), the concentrations
// ka x 1000 / v (conc, mg/L) and their molarities salt_mol_from_mg (ion), four ions at a time with
// the operations of the one-by-one form, each rounded in turn.
inline void salt_layer_water(const float* salt, float a, float v, float* kg, float* ka, float* conc, double* ion) {
  for (int h = 0; h < 8; h += 4) {
    const plat::Float4 k = plat::max_zero(plat::load4(salt + h));
    plat::store4(kg + h, k);
    const plat::Float4 m = k * a;
    plat::store4(ka + h, m);
    const plat::Float4 c = m * 1000.0f / v;
    plat::store4(conc + h, c);
    const plat::Float4 mol = c * plat::load4(salt_mol_per_mg + h);
    const plat::Double4 d = __builtin_convertvector(mol, plat::Double4);
    plat::store4(ion + h, d);
  }
}
// Molar masses of the five minerals, g/mol.
using salt_module::salt_mineral_g_per_mol;

// The most salt a litre of soil water holds, mg/L of all ions together: a saturated halite brine
// (360 g of salt per litre of water), the most soluble of the five minerals.
inline constexpr float salt_brine_limit = 3.6e5f;
// The n concentrations (mg/L) of one water, brought down together, in their proportions, to what a
// saturated brine holds when they hold more; returns whether they were brought down. The salt
// beyond them is not in the water: a drying soil layer holds it as a crust until it wets again.
bool salt_hold_in_brine(float* conc, int n);
// salt_hold_in_brine with the sum of the concentrations that are above 0 (added in order) given.
bool salt_hold_sum_in_brine(float* conc, int n, float sum);
