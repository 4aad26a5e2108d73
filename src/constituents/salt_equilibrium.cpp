#include "constituents/salt_equilibrium.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "constituents/salt_layer_ions.h"
#include "constituents/salt_module.h"

namespace {

using salt_module::salt_eq;

// mg per mol of so4, ca, mg, na, k, cl, co3, hco3.
constexpr float mg_per_mol[8] = {96060.f, 40078.f, 24305.f, 23000.f, 39000.f, 35450.f, 60010.f, 61010.f};
// Their reciprocals are salt_mol_per_mg.
static_assert(salt_mol_per_mg[0] == 1.0f / mg_per_mol[0] && salt_mol_per_mg[1] == 1.0f / mg_per_mol[1] &&
              salt_mol_per_mg[2] == 1.0f / mg_per_mol[2] && salt_mol_per_mg[3] == 1.0f / mg_per_mol[3] &&
              salt_mol_per_mg[4] == 1.0f / mg_per_mol[4] && salt_mol_per_mg[5] == 1.0f / mg_per_mol[5] &&
              salt_mol_per_mg[6] == 1.0f / mg_per_mol[6] && salt_mol_per_mg[7] == 1.0f / mg_per_mol[7]);
// Charges and sizes (1e-10 m) of ca, so4, co3, hco3, mg, na, k.
constexpr float charge[7] = {2.f, -2.f, -2.f, -1.f, 2.f, 1.f, 1.f};
constexpr float size[7] = {6.f, 4.f, 4.5f, 4.f, 8.f, 4.5f, 3.f};
// Positions in the ion array.
constexpr int SO4 = 0, CA = 1, MG = 2, NA = 3, K = 4, CL = 5, CO3 = 6, HCO3 = 7;
// Positions in the coefficient array (hco3 at 3 and k at 6 enter no product).
constexpr int G_CA = 0, G_SO4 = 1, G_CO3 = 2, G_MG = 4, G_NA = 5;
// The five minerals (CaCO3, MgCO3, CaSO4, MgSO4, NaCl) by the positions of their two ions and of
// those ions' activity coefficients (halite takes sodium's for its chloride too).
struct MINERAL_IONS {
  int a, b;    // ions
  int ga, gb;  // coefficients
};
constexpr MINERAL_IONS mineral_ions[5] = {
    {CA, CO3, G_CA, G_CO3}, {MG, CO3, G_MG, G_CO3}, {CA, SO4, G_CA, G_SO4}, {MG, SO4, G_MG, G_SO4}, {NA, CL, G_NA, G_NA}};
// The product of mineral m's two ion molarities.
inline double ion_pair(const double* ion, int m) { return ion[mineral_ions[m].a] * ion[mineral_ions[m].b]; }
// mol/L of ion i (1..8) as mg/L.
inline double mg_from_mol(int i, double mol) { return mol * static_cast<double>(mg_per_mol[i - 1]); }
constexpr float stop_change = 0.001f;
constexpr int max_sweeps = 500;

// An empty mineral (m = +0 or -0) in water that is not supersaturated dissolves x only when x < 0
// (x, disc: as in mineral_step below), and the rounded root x is known to be >= 0, without its
// square root, when (q = 4(bc - kp) as rounded)
// - u = b + c (rounded) <= 0: then b + c <= 0 exactly, and sqrt(disc) >= 0 >= b + c; or
// - u^2 (rounded, s) is normal and -q >= s / 2^48: then u is normal too, disc >= s(1 + 2^-49),
//   and the rounded sqrt(disc) exceeds b + c, which is at most u(1 + 2^-53); or
// - s is infinite and so is -q x 2^48 (rounded): disc and its square root are infinite.
// In each case sqrt(disc) - b >= c before rounding, so the rounded x is >= 0 or NaN (infinite
// terms included), m > x is false, and the step is the one that gives all of m.
// q x -2^48 is exact but where it overflows, which leaves -q above every finite s / 2^48, so
// -q >= s / 2^48 is s <= q x -2^48; a NaN fails both comparisons.
inline bool root_known_not_negative(double u, double s, double q) {
  return u <= 0.0 || (s >= 0x1p-1022 && s <= q * -0x1p48);
}

// The root x of (b + x)(c + x) = kp that keeps both ions non-negative; the mineral m precipitates
// |x| from supersaturated water, or dissolves x, or all of itself when it holds less than x.
// Always inlined, as mineral_step_with: the compiler's own choice moves with the size of the unit.
[[gnu::always_inline]] inline void mineral_step(double& m, double& b, double& c, double kp) {
  const double u = b + c;
  const double s = u * u;
  const double q = 4.0 * (b * c - kp);
  if (b * c > kp) {
    const double x = (std::sqrt(std::max(0.0, s - q)) - b - c) / 2.0;
    const double p = std::min(std::fabs(x), std::min(b, c));
    m += p;
    b -= p;
    c -= p;
    return;
  }
  if (!(m == 0.0 && root_known_not_negative(u, s, q))) {
    const double x = (std::sqrt(std::max(0.0, s - q)) - b - c) / 2.0;
    if (m > x) {
      m -= x;
      b += x;
      c += x;
      return;
    }
  }
  b += m;
  c += m;
  m = 0.0;
}

// The conditional products kp from ksp and the coefficients g.
inline void conditional_products(const double* g, const double ksp[5], bool guarded, double* kp) {
  #pragma GCC unroll 5
  for (int m = 0; m < 5; ++m) {
    const double prod = g[mineral_ions[m].ga] * g[mineral_ions[m].gb];
    kp[m] = (guarded && !(prod > 0.0)) ? 0.0 : ksp[m] / prod;
  }
}

// Terms of the activity coefficients per ion: z^2, -z^2/2 and 0.33 x size.
constexpr float z_squared[7] = {charge[0] * charge[0], charge[1] * charge[1], charge[2] * charge[2],
                                charge[3] * charge[3], charge[4] * charge[4], charge[5] * charge[5],
                                charge[6] * charge[6]};
constexpr float half_z2[7] = {-0.5f * z_squared[0], -0.5f * z_squared[1], -0.5f * z_squared[2], -0.5f * z_squared[3],
                              -0.5f * z_squared[4], -0.5f * z_squared[5], -0.5f * z_squared[6]};
constexpr float size_term[7] = {0.33f * size[0], 0.33f * size[1], 0.33f * size[2], 0.33f * size[3],
                                0.33f * size[4], 0.33f * size[5], 0.33f * size[6]};

// log10 of the activity coefficient of ion n (ordered as salt_eq.gamma) at ionic strength I, s
// being the square root of I, in the precision T: extended Debye-Hueckel up to 0.1 (debye), Davies
// below 5 (davies), and from 5 on the Davies value at 0.5 (fixed). Above 0.1 the ion size does not
// enter, so the ions of one charge share one value. The solve forms them in single precision; the
// bounds of the products below in double.
template <class T>
[[gnu::always_inline]] inline T log_coefficient_debye(int n, T s) {
  return static_cast<T>(half_z2[n]) * s / (T{1} + static_cast<T>(size_term[n]) * s);
}
template <class T>
[[gnu::always_inline]] inline T log_coefficient_davies(int n, T s, T I) {
  return static_cast<T>(half_z2[n]) * (s / (T{1} + s) - static_cast<T>(0.3) * I);
}
template <class T>
[[gnu::always_inline]] inline T log_coefficient_fixed(int n) {
  return static_cast<T>(-0.13210677) * static_cast<T>(z_squared[n]);
}
// The single-precision constants are the decimal ones rounded once.
static_assert(static_cast<float>(0.3) == 0.3f && static_cast<float>(-0.13210677) == -0.13210677f);

// The coefficient of a log10 formed in single precision, as the solve takes it.
[[gnu::always_inline]] inline double coefficient_of(float lg) { return static_cast<double>(std::pow(10.0f, lg)); }

// The activity coefficient of ion n at single-precision ionic strength I.
double activity_coefficient(int n, float I) {
  if (I >= 5.0f) return coefficient_of(log_coefficient_fixed<float>(n));
  const float s = std::sqrt(std::max(I, 0.0f));
  return coefficient_of(I <= 0.1f ? log_coefficient_debye(n, s) : log_coefficient_davies(n, s, I));
}

// The activity coefficients of the ions that the mineral products use (ca, so4, co3, mg, na;
// hco3 and k enter no product) into g, each the value activity_coefficient gives it, as
// salt_activity_coef forms them; above 0.1 the ions of one charge take one value, formed once.
void product_coefficients(float& I, double* g) {
  if (!(I <= 0.1f)) {
    const double g2 = activity_coefficient(G_CA, I);
    g[G_CA] = g[G_SO4] = g[G_CO3] = g[G_MG] = g2;
    g[G_NA] = activity_coefficient(G_NA, I);
  } else {
    // activity_coefficient's extended Debye-Hueckel branch for each ion, with one square root.
    const float s = std::sqrt(std::max(I, 0.0f));
    for (const int n : {G_CA, G_SO4, G_CO3, G_MG, G_NA}) g[n] = coefficient_of(log_coefficient_debye(n, s));
  }
  if (I >= 5.0f) I = 0.5f;
}

// Mineral m's conditional product at strength I, bit for bit as product_coefficients and
// conditional_products form it; above 0.1 its two ions share one coefficient, formed once, and up
// to 0.1 the two powers' exponents are formed from one square root before either power.
inline double conditional_product(int m, float I, const double ksp[5], bool guarded) {
  const MINERAL_IONS& p = mineral_ions[m];
  double ga, gb;
  if (!(I <= 0.1f)) {
    ga = gb = activity_coefficient(p.ga == G_NA ? G_NA : G_CA, I);
  } else {
    const float s = std::sqrt(std::max(I, 0.0f));
    const float xa = log_coefficient_debye(p.ga, s);
    const float xb = log_coefficient_debye(p.gb, s);
    ga = coefficient_of(xa);
    gb = p.gb == p.ga ? ga : coefficient_of(xb);
  }
  const double prod = ga * gb;
  return (guarded && !(prod > 0.0)) ? 0.0 : ksp[m] / prod;
}


// Lower bounds of the guarded soil products (salt_ksp_soil) over the strengths of each binade of
// the single-precision ionic strength (bound e holds from 2^(e - 127) up to 2^(e - 126), bound 0
// from 0, bound 255 at infinity), so that a water whose pairs lie at or below its strength's
// bounds lies within its products without its activity coefficients. Each is ksp over the two
// ions' greatest coefficients in the binade, less a millionth; a coefficient is greatest at an
// end of each of the binade's parts of the three ranges: up to 0.1, 10^(-z^2/2 s/(1 + a s)) falls
// as the strength grows; on (0.1, 5), log10 g = -z^2/2 (s/(1 + s) - 0.3 I), whose bracket is
// concave in I (its greatest coefficient, 41.5 for a charge of 2 and 2.54 for 1, at 5); from 5
// on it is fixed. The greatest is taken a four-thousandth above, for the single-precision
// rounding of the coefficients. The tests compare the bounds with the products over the
// strengths of every binade.
struct SoilProductFloor {
  double floor[256][salt_module::salt_mineral_count];
};

// The greatest coefficient of ion n (as salt_eq.gamma) at the strengths from lo to hi.
double greatest_coefficient(int n, double lo, double hi) {
  const auto debye = [n](double I) { return std::pow(10.0, log_coefficient_debye(n, std::sqrt(I))); };
  const auto davies = [n](double I) { return std::pow(10.0, log_coefficient_davies(n, std::sqrt(I), I)); };
  double g = 0.0;
  if (lo <= 0.1) g = std::max(g, debye(lo));
  if (hi > 0.1 && lo < 5.0) g = std::max({g, davies(std::max(lo, 0.1)), davies(std::min(hi, 5.0))});
  if (hi >= 5.0) g = std::max(g, std::pow(10.0, log_coefficient_fixed<double>(n)));
  return g * (1.0 + 0x1p-12);
}

SoilProductFloor soil_product_floor_of() {
  SoilProductFloor f{};
  for (int e = 0; e < 256; ++e) {
    const double lo = e == 0 ? 0.0 : e == 255 ? std::numeric_limits<double>::infinity() : std::ldexp(1.0, e - 127);
    const double hi = e == 255 ? lo : std::ldexp(1.0, e - 126);
    double g[7];
    for (const int n : {G_CA, G_SO4, G_CO3, G_MG, G_NA}) g[n] = greatest_coefficient(n, lo, hi);
    for (int m = 0; m < 5; ++m)
      f.floor[e][m] = salt_module::salt_ksp_soil[m] / (g[mineral_ions[m].ga] * g[mineral_ions[m].gb]) * (1.0 - 0x1p-20);
  }
  return f;
}

const SoilProductFloor soil_product_floor = soil_product_floor_of();

// The bounds of soil_product_floor at single-precision strength I: those of its binade; a
// negative strength takes coefficients of 1, those of 0; none (null) for a NaN. In the solve's
// own file, so that the solve takes it in line.
inline const double* soil_product_floor_at(float I) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(I);
  const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
  if (magnitude > 0x7F800000u) return nullptr;
  return soil_product_floor.floor[(bits >> 31) != 0 ? 0 : magnitude >> 23];
}

}  // namespace

const double* salt_soil_product_floor(float I) { return soil_product_floor_at(I); }

namespace {

// The conditional products of one strength I as a solve uses them. kp[m] holds mineral m's
// product once bit m of `formed` is set; until then it holds a lower bound of it, the bound of
// I's binade, which decides each question of the sweeps that a pair at or below it answers as the
// product would (mineral_step_with, above_products, salt_soil_pairs_stay_within), and the product
// is formed, bit for bit, only for a question that the bound leaves open. Only the guarded soil products
// (salt_ksp_soil) start unformed: in a soil layer's water mostly calcite alone comes near its
// solubility, and its two coefficients are all that are formed.
struct ProductSet {
  double kp[5];
  std::uint32_t formed;  // bit m: kp[m] is mineral m's product
  float I;
};
constexpr std::uint32_t all_formed = 0x1F;

// The guarded soil products, remembered by the bits of the single-precision ionic strength that
// formed their activity coefficients: the products are a function of that strength alone, so a
// strength met before takes those it formed without their powers of ten. A place holds one
// strength's set as its solves left it, the products not formed at their bounds. Its contents
// never change a result (a place holds the strength last met there), so no reset between runs
// needs to clear it.
struct SoilProductMemo {
  // A power of two; 96 KiB, which the processor's nearer caches hold: in a watershed of varied
  // soils few strengths meet again, and eight times as many places take a few more hits at a
  // cache miss for each look.
  static constexpr int places = 2048;
  // Bits 0-31: the bits of the strength the place holds; bits 32-36: its formed products
  // (ProductSet::formed). A place never written holds the strength +0 with bounds of 0 and no
  // product formed: 0 is a lower bound of every product (none is negative), so it serves as a
  // place of +0 (the strength of pure water, which a solve does not ask) without a mark of its own.
  std::uint64_t key[places] = {};
  double kprime[places][salt_module::salt_mineral_count] = {};
};
SoilProductMemo soil_product_memo;
static_assert(salt_module::salt_ksp_soil[0] >= 0.0 && salt_module::salt_ksp_soil[1] >= 0.0 &&
              salt_module::salt_ksp_soil[2] >= 0.0 && salt_module::salt_ksp_soil[3] >= 0.0 &&
              salt_module::salt_ksp_soil[4] >= 0.0);

// The memo's place for strength I.
inline std::uint32_t soil_product_place(float I) {
  constexpr int shift = 32 - std::countr_zero(static_cast<unsigned>(SoilProductMemo::places));
  static_assert(std::has_single_bit(static_cast<unsigned>(SoilProductMemo::places)));
  return (std::bit_cast<std::uint32_t>(I) * 0x9E3779B1u) >> shift;
}

// Whether the memo's place `at` holds strength I.
inline bool memo_holds_strength(std::uint32_t at, float I) {
  return static_cast<std::uint32_t>(soil_product_memo.key[at]) == std::bit_cast<std::uint32_t>(I);
}

// Where the guarded soil products of strength I stand before any is formed: the memo's place
// when it holds I, else the bounds of I's binade with none formed (null for a NaN strength, which
// has no bound).
struct ProductView {
  const double* kp;
  std::uint32_t formed;
};
inline ProductView soil_view(float I) {
  const std::uint32_t at = soil_product_place(I);
  if (memo_holds_strength(at, I))
    return {soil_product_memo.kprime[at], static_cast<std::uint32_t>(soil_product_memo.key[at] >> 32)};
  return {soil_product_floor_at(I), 0};
}

// Whether the view alone shows that no pair lies above its product times scale: each pair at or
// below its product or bound times scale (a NaN pair lies above none).
inline bool view_within(const double* pair, const ProductView& v, double scale) {
  if (!v.kp) return false;
  #pragma GCC unroll 5
  for (int m = 0; m < 5; ++m)
    if (pair[m] > scale * v.kp[m]) return false;
  return true;
}

// The set of the guarded soil products at strength I from its view; a NaN strength forms them all.
inline void soil_set(float I, const ProductView& v, ProductSet& p) {
  p.I = I;
  if (v.kp) {
    p.formed = v.formed;
    for (int m = 0; m < 5; ++m) p.kp[m] = v.kp[m];
  } else {
    p.formed = all_formed;
    for (int m = 0; m < 5; ++m) p.kp[m] = conditional_product(m, I, salt_module::salt_ksp_soil, true);
  }
}
inline void begin_soil_set(float I, ProductSet& p) { soil_set(I, soil_view(I), p); }

// Mineral m's product in the soil set p, formed (and remembered) when p holds only its bound.
// soil_product_in_line is always compiled in place; soil_product where the compiler chooses.
[[gnu::always_inline]] inline double soil_product_in_line(ProductSet& p, int m) {
  if (p.formed >> m & 1u) return p.kp[m];
  p.kp[m] = conditional_product(m, p.I, salt_module::salt_ksp_soil, true);
  p.formed |= 1u << m;
  const std::uint32_t at = soil_product_place(p.I);
  auto& memo = soil_product_memo;
  if (memo_holds_strength(at, p.I)) {
    // The place's own formed products stay: they are the bits of the same strength's.
    memo.kprime[at][m] = p.kp[m];
    memo.key[at] |= std::uint64_t{1} << (32 + m);
  } else {
    for (int n = 0; n < 5; ++n) memo.kprime[at][n] = p.kp[n];
    memo.key[at] = std::bit_cast<std::uint32_t>(p.I) | std::uint64_t{p.formed} << 32;
  }
  return p.kp[m];
}
inline double soil_product(ProductSet& p, int m) { return soil_product_in_line(p, m); }

// The products of a water of single-precision ionic strength I, all formed, as
// product_coefficients and conditional_products form them; the guarded soil products through
// the memo.
inline void all_products(float I, const double ksp[5], bool guarded, ProductSet& p) {
  p.I = I;
  if (ksp == salt_module::salt_ksp_soil && guarded) {
    begin_soil_set(I, p);
    for (int m = 0; m < 5; ++m) soil_product(p, m);
    return;
  }
  double g[7];
  float clamped = I;
  product_coefficients(clamped, g);
  conditional_products(g, ksp, guarded, p.kp);
  p.formed = all_formed;
}

// Mineral m's step (mineral_step) with its product in p. An empty mineral whose pair lies at or
// below the product's bound is left empty as the step with the product leaves it: b x c > kp is
// false, and q = 4(bc - kp) only falls as kp rises, so the root stays known not to be negative.
// Any other step forms the product first.
[[gnu::always_inline]] inline void mineral_step_with(ProductSet& p, int mi, double& m, double& b, double& c) {
  const double kp = p.kp[mi];
  const double u = b + c;
  if (!(b * c > kp) && m == 0.0 && root_known_not_negative(u, u * u, 4.0 * (b * c - kp))) {
    b += m;
    c += m;
    m = 0.0;
    return;
  }
  if (!(p.formed >> mi & 1u)) soil_product_in_line(p, mi);
  mineral_step(m, b, c, p.kp[mi]);
}

// Whether the steps of the four minerals after calcite (MgCO3, CaSO4, MgSO4, NaCl, in turn) each
// leave their mineral empty as mineral_step_with does without its product: each mineral is 0 (of
// either sign), its pair not above kp, and the root known not to be negative, two minerals to a
// pair of lanes, each lane with the scalar operations. They are taken on the molarities before
// the four steps: a step that leaves its mineral empty adds a zero to its two ions, which changes
// at most the sign of a zero (or a subnormal that the program's mode reads as zero), and no part
// of the three conditions reads a zero's sign.
// The four minerals' pairs that the check forms (b x c: MgCO3, CaSO4, MgSO4, NaCl, each with the
// operands of ion_pair) go to pairs: where they stay empty, the pairs of the molarities the sweep
// leaves are those but in the sign of a zero.
inline bool others_stay_empty(const double* ion, const double* mineral, const double* kp, double* pairs) {
  using plat::Double2;
  const auto empty = [](Double2 b, Double2 c, Double2 k, Double2 m, double* bc_to) {
    const Double2 bc = b * c;
    std::memcpy(bc_to, &bc, sizeof bc);
    const Double2 u = b + c;
    const Double2 s = u * u;
    const Double2 q = 4.0 * (bc - k);
    return ~(bc > k) & (m == 0.0) & ((u <= 0.0) | ((s >= 0x1p-1022) & (s <= q * -0x1p48)));
  };
  const plat::Long2 both = empty(Double2{ion[MG], ion[CA]}, Double2{ion[CO3], ion[SO4]}, Double2{kp[1], kp[2]},
                                 Double2{mineral[1], mineral[2]}, pairs) &
                           empty(Double2{ion[MG], ion[NA]}, Double2{ion[SO4], ion[CL]}, Double2{kp[3], kp[4]},
                                 Double2{mineral[3], mineral[4]}, pairs + 2);
  return (both[0] & both[1]) != 0;
}

// The molarities that a sweep's change is taken from, after the steps of MgCO3 (co3), CaSO4 (ca
// and so4) and MgSO4 (so4).
struct OtherSteps {
  double co3_2, ca2, so4_1, so4_2;
};

// The steps of the four minerals after calcite in turn, each with its product, where some of them
// does not stay empty: out of line, so that the common sweep, whose four stay empty, stays small.
[[gnu::noinline]] OtherSteps other_steps(double* ion, double* mineral, ProductSet& p) {
  OtherSteps o;
  mineral_step_with(p, 1, mineral[1], ion[MG], ion[CO3]);
  o.co3_2 = ion[CO3];
  mineral_step_with(p, 2, mineral[2], ion[CA], ion[SO4]);
  o.ca2 = ion[CA];
  o.so4_1 = ion[SO4];
  mineral_step_with(p, 3, mineral[3], ion[MG], ion[SO4]);
  o.so4_2 = ion[SO4];
  mineral_step_with(p, 4, mineral[4], ion[NA], ion[CL]);
  return o;
}

// One sweep of the five mineral steps over the molarities ion and mineral with the conditional
// products p; returns the largest change of ca, so4 and co3 between their first and second steps.
// Where the four minerals after calcite stay empty (others_stay_empty, told in rest_empty), their
// steps are the additions of their zeros that mineral_step_with makes, in the same order.
// There, rest_pairs takes the pairs of MgCO3, CaSO4, MgSO4 and NaCl that the sweep leaves.
inline double sweep(double* ion, double* mineral, ProductSet& p, bool& rest_empty, double* rest_pairs) {
  mineral_step_with(p, 0, mineral[0], ion[CA], ion[CO3]);
  const double ca1 = ion[CA], co3_1 = ion[CO3];
  double co3_2, ca2, so4_1, so4_2;
  rest_empty = others_stay_empty(ion, mineral, p.kp, rest_pairs);
  if (rest_empty) {
    // The additions of the four zeros, so4 and ca, and mg and na, each a pair of lanes: so4 takes
    // CaSO4's zero and then MgSO4's, ca CaSO4's, mg MgCO3's and then MgSO4's, na NaCl's, each lane
    // its own additions in the order of the steps (the second addition of ca and na is of -0,
    // which leaves every value as it is); cl takes NaCl's, co3 MgCO3's.
    using plat::Double2;
    static_assert(CA == SO4 + 1 && NA == MG + 1);
    Double2 so4_ca, mg_na;
    std::memcpy(&so4_ca, ion + SO4, sizeof so4_ca);
    std::memcpy(&mg_na, ion + MG, sizeof mg_na);
    const double m1 = mineral[1], m2 = mineral[2], m3 = mineral[3], m4 = mineral[4];
    so4_ca += Double2{m2, m2};
    so4_1 = so4_ca[0];
    so4_ca += Double2{m3, -0.0};
    mg_na += Double2{m1, m4};
    mg_na += Double2{m3, -0.0};
    co3_2 = ion[CO3] + m1;
    std::memcpy(ion + SO4, &so4_ca, sizeof so4_ca);
    std::memcpy(ion + MG, &mg_na, sizeof mg_na);
    ion[CO3] = co3_2;
    ion[CL] += m4;
    ca2 = so4_ca[1];
    so4_2 = so4_ca[0];
    for (int mi = 1; mi <= 4; ++mi) mineral[mi] = 0.0;
  } else {
    const OtherSteps o = other_steps(ion, mineral, p);
    co3_2 = o.co3_2;
    ca2 = o.ca2;
    so4_1 = o.so4_1;
    so4_2 = o.so4_2;
  }
  return std::max({std::fabs(ca1 - ca2), std::fabs(so4_1 - so4_2), std::fabs(co3_1 - co3_2)});
}

// The five minerals' pairs of the molarities ion, formed once for the checks of a pass's end.
inline void pairs_of(const double* ion, double* pair) {
  #pragma GCC unroll 5
  for (int m = 0; m < 5; ++m) pair[m] = ion_pair(ion, m);
}

// Whether some mineral's pair lies above its product in p times scale; a pair at or below its
// bound times scale lies at or below the product times scale too (the rounded product of the
// bound is no larger), and only a pair above it has its product formed (InLine: by
// soil_product_in_line).
template <bool InLine = false>
inline bool above_products(const double* pair, ProductSet& p, double scale) {
  const auto product = [&p](int m) { return InLine ? soil_product_in_line(p, m) : soil_product(p, m); };
  #pragma GCC unroll 5
  for (int m = 0; m < 5; ++m)
    if (pair[m] > scale * p.kp[m] && ((p.formed >> m & 1u) || pair[m] > scale * product(m))) return true;
  return false;
}

// Whether a water's pairs lie above their minerals' conditional products p by more than a
// ten-thousandth of them.
inline bool above_solubility(const double* pair, ProductSet& p) { return above_products(pair, p, 1.0 + 1.0e-4); }
// The same after a sweep whose last four minerals stayed empty (others_stay_empty), with products
// that are not negative: their pairs, as the sweep left them, lie at or below their products (no
// step after that check changes them but in the sign of a zero), so at or below a ten-thousandth
// above them, and calcite's alone is asked.
inline bool calcite_above_solubility(const double* pair, ProductSet& p) {
  constexpr double scale = 1.0 + 1.0e-4;
  return pair[0] > scale * p.kp[0] && ((p.formed & 1u) || pair[0] > scale * soil_product(p, 0));
}

// The ionic strength of the molarities ion, as the solve forms it, in single precision.
[[gnu::always_inline]] inline float strength_of(const double* ion) {
  double ca = ion[CA], so4 = ion[SO4], co3 = ion[CO3], hco3 = ion[HCO3], mg = ion[MG], na = ion[NA], k = ion[K];
  double I;
  salt_ionic_strength(I, ca, so4, co3, hco3, mg, na, k);
  return static_cast<float>(I);
}

// At most this many passes of sweeps at a strength formed anew.
constexpr int strength_passes = 30;

}  // namespace

// Whether a water whose pairs lie within solubility at the guarded soil products kp of
// single-precision strength I_kp (no pair above kp x (1 + 1e-4)) lies within it at the products of
// its own strength I too, known without forming them. The products are ksp / (g_a g_b) with
// log10 g = h f(s) of s = sqrt(I): f = s / (1 + a s) up to 0.1, whose slope in s is at most 1 in
// size, and s / (1 + s) - 0.3 s^2 below 5, whose slope lies within -1.25 and 0.39; from 5 on the
// coefficients are fixed. Between two strengths of one range the natural log of a product thus
// moves by at most ln 10 x (|h_a| + |h_b|) x slope x |s - s_kp|, and up to 0.1, where f rises with
// s and h < 0, the products rise with the strength: a stronger water's products are no smaller.
// The single-precision forming of the two products' coefficients (their logs and powers of ten)
// adds at most 2e-6 (up to 0.1) and 5e-6 (below 5) to it, taken as 1e-5 and 2e-5. A water whose
// pairs lie that far within kp lies within the products of I; false leaves the question to the
// products themselves. kp[m] may be a lower bound of the product: a pair that far within the
// bound lies that far within the product, the factor of the bound being no less than 0 (a move
// that takes it below is left to the products, whatever kp holds). `pair`: the water's pairs.
namespace {

// In the sweeps' own file, so that they take it in line.
inline bool stays_within_at(const double* pair, const double* kp, float I_kp, float I) {
  if (I == I_kp) return true;
  if (!(I >= 0.0f && I_kp >= 0.0f)) return false;
  const bool debye = I <= 0.1f;
  const bool fixed = I >= 5.0f;
  if (debye != (I_kp <= 0.1f) || fixed != (I_kp >= 5.0f)) return false;
  if (fixed) return true;
  const double slope = debye ? 1.0 : 1.25;
  const double forming = debye ? 1.0e-5 : 2.0e-5;
  // ln 10 with a thousandth to spare, times slope x |s - s_kp|; none up to 0.1 for a stronger water
  // (whose square roots are then not formed).
  double move = 0.0;
  if (!(debye && I > I_kp))
    move = 2.3049 * slope * std::fabs(std::sqrt(static_cast<double>(I)) - std::sqrt(static_cast<double>(I_kp)));
  // h is at most 4 (two ions of charge 2), so every factor below is at least this one's.
  if (!(1.0 - (4.0 * move + forming) >= 0.0)) return false;
  #pragma GCC unroll 5
  for (int m = 0; m < 5; ++m) {
    const double h = -static_cast<double>(half_z2[mineral_ions[m].ga]) - static_cast<double>(half_z2[mineral_ions[m].gb]);
    if (!(pair[m] <= kp[m] * (1.0 + 1.0e-4) * (1.0 - (h * move + forming)))) return false;
  }
  return true;
}

}  // namespace

bool salt_soil_pairs_stay_within(const double pair[5], const double kp[5], float I_kp, float I) {
  return stays_within_at(pair, kp, I_kp, I);
}

namespace {

// The sweeps of a solve, from the conditional products p of the starting water's ionic strength
// to the end the stop rule gives; then, while the water they leave lies above some mineral's
// solubility at the products of its own strength (ksp, guarded), the sweeps again from there at
// those products, within the solve's 500 sweeps; p is left with the products of the last pass.
// Returns the sweeps run. The passes at the products of the water's own strength are what bring it
// to solubility: a water that precipitates much of its salt loses strength and gains activity, and
// the products of its starting strength alone left it above its minerals' solubility at its own
// strength (a drying soil layer's calcite up to 3.6 times, its gypsum 1.06 times).
bool products_not_negative(const double ksp[5]);

int sweeps_to_solubility(double* ion, double* mineral, ProductSet& p, const double ksp[5], bool guarded) {
  const bool soil = ksp == salt_module::salt_ksp_soil && guarded;
  // Guarded products of solubility products that are not negative are not negative.
  const bool products_positive = soil || (guarded && products_not_negative(ksp));
  int sweeps = 0;
  double pair[5];
  for (int pass = 1;; ++pass) {
    // The sweeps end at 500, or by the stop rule once no pair lies above its mineral's
    // conditional product: the stop rule alone would end a solve whose carbonate, some 1e-4 mol/L,
    // changes by less than its 0.001 mol/L while calcite's pair stays above its product.
    while (true) {
      bool rest_empty;
      const double change = sweep(ion, mineral, p, rest_empty, pair + 1);
      if (++sweeps >= max_sweeps) return sweeps;
      if (change < static_cast<double>(stop_change)) {
        if (rest_empty)
          pair[0] = ion_pair(ion, 0);
        else
          pairs_of(ion, pair);
        if (!(rest_empty && products_positive ? calcite_above_solubility(pair, p) : above_solubility(pair, p))) break;
      }
    }
    if (pass >= strength_passes) return sweeps;
    // The pass ended within solubility at p, the products of strength p.I: at that strength the
    // water is done; the products of its own strength are taken up only when the water may lie
    // above them.
    const float I = strength_of(ion);
    if (I == p.I) return sweeps;
    ProductSet next;
    if (soil) {
      // The bound from the pass's own products first: it reads no memory that the HRU's other
      // steps may have taken from the caches.
      if (stays_within_at(pair, p.kp, p.I, I)) return sweeps;
      const ProductView v = soil_view(I);
      if (view_within(pair, v, 1.0 + 1.0e-4)) return sweeps;
      soil_set(I, v, next);
    } else {
      all_products(I, ksp, guarded, next);
    }
    if (!above_solubility(pair, next)) return sweeps;
    p = next;
  }
}

// True when every ion and mineral molarity is +0.
bool holds_nothing(const double* ion, const double* mineral) {
  for (int i = 0; i < 8; ++i)
    if (std::bit_cast<std::uint64_t>(ion[i]) != 0) return false;
  for (int m = 0; m < 5; ++m)
    if (std::bit_cast<std::uint64_t>(mineral[m]) != 0) return false;
  return true;
}

bool products_not_negative(const double ksp[5]) {
  return ksp[0] >= 0.0 && ksp[1] >= 0.0 && ksp[2] >= 0.0 && ksp[3] >= 0.0 && ksp[4] >= 0.0;
}

// Water without ions over a soil without minerals (every molarity +0): the ionic strength is +0,
// every coefficient is 10^-0 = 1, so the conditional products are the solubility products; with
// nothing to precipitate or dissolve and a product that is not negative, the one sweep leaves
// every molarity at +0. The record takes these values of the solve directly; with a negative or
// undefined product nothing is set and false is returned.
bool pure_water_record(const double ksp[5]) {
  if (!products_not_negative(ksp)) return false;
  auto& e = salt_eq;
  e.ionic = 0.0;
  e.ionic_single = 0.0f;
  e.gamma[G_CA] = 1.0;
  e.gamma[G_SO4] = 1.0;
  e.gamma[G_CO3] = 1.0;
  e.gamma[G_MG] = 1.0;
  e.gamma[G_NA] = 1.0;
  for (int m = 0; m < 5; ++m) e.kprime[m] = ksp[m];
  e.sweeps = 1;
  for (double& c : e.conc_eq) c = 0.0;
  return true;
}

}  // namespace

bool salt_hold_in_brine(float* conc, int n) {
  float sum = 0.0f;
  if (n == 8) {
    // The eight ions: the positive parts first, then their sum in order.
    float part[8];
    for (int i = 0; i < 8; ++i) part[i] = std::max(conc[i], 0.0f);
    for (int i = 0; i < 8; ++i) sum += part[i];
  } else {
    for (int i = 0; i < n; ++i) sum += std::max(conc[i], 0.0f);
  }
  return salt_hold_sum_in_brine(conc, n, sum);
}

bool salt_hold_sum_in_brine(float* conc, int n, float sum) {
  if (!(sum > salt_brine_limit)) return false;
  const float share = salt_brine_limit / sum;
  for (int i = 0; i < n; ++i) conc[i] *= share;
  return true;
}

void salt_ionic_strength(double& I, double& ca, double& so4, double& co3, double& hco3, double& mg, double& na,
                         double& k) {
  // Charges squared: 4 for ca, so4, co3 and mg, 1 for hco3, na and k.
  const double s = 0.0 + 4.0 * ca + 4.0 * so4 + 4.0 * co3 + 1.0 * hco3 + 4.0 * mg + 1.0 * na + 1.0 * k;
  I = 0.5 * s;
}

void salt_activity_coef(float& I) {
  for (int n = 0; n < 7; ++n) salt_eq.gamma[n] = activity_coefficient(n, I);
  if (I >= 5.0f) I = 0.5f;
}

void salt_eq_caco3() { mineral_step(salt_eq.mineral[0], salt_eq.ion[CA], salt_eq.ion[CO3], salt_eq.kprime[0]); }
void salt_eq_mgco3() { mineral_step(salt_eq.mineral[1], salt_eq.ion[MG], salt_eq.ion[CO3], salt_eq.kprime[1]); }
void salt_eq_caso4() { mineral_step(salt_eq.mineral[2], salt_eq.ion[CA], salt_eq.ion[SO4], salt_eq.kprime[2]); }
void salt_eq_mgso4() { mineral_step(salt_eq.mineral[3], salt_eq.ion[MG], salt_eq.ion[SO4], salt_eq.kprime[3]); }
void salt_eq_nacl() { mineral_step(salt_eq.mineral[4], salt_eq.ion[NA], salt_eq.ion[CL], salt_eq.kprime[4]); }

void salt_equilibrium_solve(const double ksp[5], bool guarded) {
  auto& e = salt_eq;
  if (holds_nothing(e.ion, e.mineral) && pure_water_record(ksp)) return;
  salt_ionic_strength(e.ionic, e.ion[CA], e.ion[SO4], e.ion[CO3], e.ion[HCO3], e.ion[MG], e.ion[NA], e.ion[K]);
  e.ionic_single = static_cast<float>(e.ionic);
  product_coefficients(e.ionic_single, e.gamma);
  conditional_products(e.gamma, ksp, guarded, e.kprime);

  // The sweeps work on local copies of the molarities and products; the record takes the
  // molarities at the end.
  double ion[8], mineral[5];
  ProductSet p;
  for (int i = 0; i < 8; ++i) ion[i] = e.ion[i];
  for (int m = 0; m < 5; ++m) {
    mineral[m] = e.mineral[m];
    p.kp[m] = e.kprime[m];
  }
  p.formed = all_formed;
  p.I = static_cast<float>(e.ionic);
  e.sweeps = sweeps_to_solubility(ion, mineral, p, ksp, guarded);
  for (int i = 0; i < 8; ++i) e.ion[i] = ion[i];
  for (int m = 0; m < 5; ++m) e.mineral[m] = mineral[m];
  for (int i = 1; i <= 8; ++i) e.conc_eq[i - 1] = mg_from_mol(i, ion[i - 1]);
}

void salt_equilibrium_solve_waters(SALT_EQ_WATER* w, int count, const double ksp[5], bool guarded) {
  // The fast form of salt_equilibrium_solve, its reference: every water ends with the same bits
  // as that solve gives it alone. The waters are taken in turn, each to its end; the guarded soil
  // products are formed as the sweeps come to need them, or read where the memo holds them.
  const bool soil = ksp == salt_module::salt_ksp_soil && guarded;
  // The soil's solubility products are constants, none of them negative.
  static_assert(salt_module::salt_ksp_soil[0] >= 0.0 && salt_module::salt_ksp_soil[1] >= 0.0 &&
                salt_module::salt_ksp_soil[2] >= 0.0 && salt_module::salt_ksp_soil[3] >= 0.0 &&
                salt_module::salt_ksp_soil[4] >= 0.0);
  const bool none_negative = soil || products_not_negative(ksp);
  for (int k = 0; k < count; ++k) {
    SALT_EQ_WATER& x = w[k];
    // Water without ions over no minerals: as in salt_equilibrium_solve, the molarities stay
    // +0, so the concentrations formed from them below are +0.
    if (!(none_negative && holds_nothing(x.ion, x.mineral))) {
      const float strength = strength_of(x.ion);
      ProductSet p;
      if (soil)
        begin_soil_set(strength, p);
      else
        all_products(strength, ksp, guarded, p);
      sweeps_to_solubility(x.ion, x.mineral, p, ksp, guarded);
    }
    #pragma GCC unroll 8
    for (int i = 1; i <= 8; ++i) x.conc_eq[i - 1] = mg_from_mol(i, x.ion[i - 1]);
  }
}

bool salt_soil_water_settle(SALT_EQ_WATER& w, const float* minerals, float bd, float theta, float to_mol[5]) {
  // A pair at or below the bound of its product at the water's strength lies within its
  // solubility: only a water with a pair above its bound has that product formed.
  const float I = strength_of(w.ion);
  const ProductView v = soil_view(I);
  double pair[5];
  pairs_of(w.ion, pair);
  if (view_within(pair, v, 1.0)) return false;
  ProductSet p;
  soil_set(I, v, p);
  // Most waters that come this far form calcite's product here: it is formed in place.
  if (!above_products<true>(pair, p, 1.0)) return false;
  salt_layer_ions::mineral_moles(minerals, bd, theta, to_mol, w.mineral);
  sweeps_to_solubility(w.ion, w.mineral, p, salt_module::salt_ksp_soil, true);
  #pragma GCC unroll 8
  for (int i = 1; i <= 8; ++i) w.conc_eq[i - 1] = mg_from_mol(i, w.ion[i - 1]);
  return true;
}

namespace {

// The exchange of salt_cation_exchange on the concentrations c (mg/L, as conc_eq of the work
// record), with the exchanger's contents x[n] (meq/100 g) and
// factors to_conc[n] of ion n given by contents_of(n, x[n], to_conc[n]) only once the exchange
// reaches ion n: the ions are taken in turn (mg, ca, na, k), and the first that would be left at 0
// or below ends it, so the later ions' amounts and contents are not formed. Each ion's amount and
// new concentration read no other ion's, and the exchange takes place only when all four stay
// above 0, so the order of the ions changes no result. x takes the new contents.
template <class ContentsOf>
[[gnu::always_inline]] inline bool cation_exchange(double c[8], float x[4], ContentsOf contents_of) {
  const float ca = static_cast<float>(c[CA]) / 40.0f;
  const float mg = static_cast<float>(c[MG]) / 24.0f;
  const float na = static_cast<float>(c[NA]) / 23.0f;
  const float k = static_cast<float>(c[K]) / 39.0f;
  if (!(ca > 0.0f) || !(mg > 0.0f) || !(na > 0.0f) || !(k > 0.0f)) return false;
  const float l = std::sqrt(ca);
  const float o = std::sqrt(mg);
  float xn[4], nc[4];
  // The new contents of ion n and its new concentration, whether that is above 0.
  const auto takes = [&](int n, float amount, float base) {
    xn[n] = amount;
    float held, to_conc;
    contents_of(n, held, to_conc);
    nc[n] = base - (xn[n] - held) * to_conc;
    return nc[n] > 0.0f;
  };
  // Magnesium's potassium and sodium terms are k / (0.2 o) and na / (4 o), as the
  // potassium and sodium amounts below pair them with magnesium; taken as k / (4 o) and na / (0.2 o)
  // the four amounts left 2 to 3 of the 15 meq/100 g unheld in field water. Magnesium is taken
  // first: it is the ion a soil's exchange most often ends at.
  if (!takes(1, 15.0f / (1.0f + k / (0.2f * o) + l / (0.7f * o) + na / (4.0f * o)), 24.0f * mg)) return false;
  if (!takes(0, 15.0f / (1.0f + k / (0.4f * l) + 0.7f * o / l + na / (6.0f * l)), 40.0f * ca)) return false;
  if (!takes(2, 15.0f / (1.0f + 6.0f * l / na + 4.0f * o / na + 16.0f * k / na), 23.0f * na)) return false;
  if (!takes(3, 15.0f / (1.0f + 0.4f * l / k + 0.2f * o / k + na / (16.0f * k)), 39.0f * k)) return false;
  const int pos[4] = {CA, MG, NA, K};
  for (int n = 0; n < 4; ++n) {
    c[pos[n]] = static_cast<double>(nc[n]);
    x[n] = xn[n];
  }
  return true;
}

}  // namespace

bool salt_cation_exchange(float x[4]) {
  float held[4];
  for (int n = 0; n < 4; ++n) held[n] = x[n];
  return cation_exchange(salt_eq.conc_eq, x, [&](int n, float& contents, float& factor) {
    contents = held[n];
    factor = salt_exchanger_to_conc[n];
  });
}

bool salt_cation_exchange_store(double c[8], const double mass[4], double material, float kg_per_l, float x[4]) {
  return cation_exchange(c, x, [&](int n, float& contents, float& factor) {
    const double kg_per_meq = salt_exchanger_mg_per_kg[n] * material * 1.0e-6;  // kg per meq/100 g
    contents = static_cast<float>(mass[n] / kg_per_meq);
    factor = salt_exchanger_mg_per_kg[n] * kg_per_l;
  });
}
