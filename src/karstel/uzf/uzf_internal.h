// What the unsaturated-zone package's source files share: the cell elevations of a column, the
// receiving layer and the lake over a column, 1-based access to one column's wave lists, a
// column's properties for the routing, and the helpers that more than one file calls. Only the
// package's own files include it.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"

namespace uzf_internal {

namespace gb = karstel_grid_block;

inline float top_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }
inline float bottom_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }

// A lake over the column: the cell above the receiving layer K is a lake cell (`above`), and the
// lake's stage stands over that cell's bottom (`covers`).
struct LakeAbove {
  bool above = false, covers = false;
};

// Defined with the formulation.
LakeAbove lake_above(int j, int i, int K, int IUNITLAK);

// Defined with the set-up.
// The layer that receives the column's water: layer 1 (NUZTOP 1) or |IUZEXTENT| (NUZTOP 2) when
// that cell is active, else the highest active cell (NUZTOP 3); 0 when there is none. The
// formulation and the budget use the same layer, so recharge is booked where it was formulated.
int receiving_layer(int j, int i);

// 1-based access to one column's wave lists, which hold capacity + 2 entries. The list pointers
// are copied in, so that stores into the lists never make them reload.
struct Waves {
  double *d, *t, *f, *s;
  int *it, *lt;
  explicit Waves(const UzfWaveLists& w)
      : d(w.depth), t(w.theta), f(w.flux), s(w.speed), it(w.trail), lt(w.lead) {}
  double& D(int k) const { return d[k - 1]; }
  double& T(int k) const { return t[k - 1]; }
  double& F(int k) const { return f[k - 1]; }
  double& S(int k) const { return s[k - 1]; }
  int& IT(int k) const { return it[k - 1]; }
  int& LT(int k) const { return lt[k - 1]; }
  // Moves positions from..top up one (from the top down), so that position `from` can take a new
  // wave; position top + 1 must exist.
  void shift_up(int from, int top) const {
    for (int k = top; k >= from; --k) {
      D(k + 1) = D(k);
      T(k + 1) = T(k);
      F(k + 1) = F(k);
      S(k + 1) = S(k);
      IT(k + 1) = IT(k);
      LT(k + 1) = LT(k);
    }
  }
  // Moves positions from..top down one and clears the vacated top position. One pass over the
  // six lists (a merge moves a handful of entries, too few for a library copy per list to pay);
  // with wave numbers given (0-based like the lists), the same pass moves them as well and clears
  // the top one. The loop one entry at a time is the reference; the routing by plain walks
  // (WAVEWALKPLAIN) takes it alone.
  void remove(int from, int top, int* ids = nullptr) const {
    int k = from - 1;  // 0-based index of the first entry moved
    // Local copies of the list pointers, which the stores then do not make the loops read again.
    double* const d = this->d;
    double* const t = this->t;
    double* const f = this->f;
    double* const s = this->s;
    int* const it = this->it;
    int* const lt = this->lt;
#if defined(__SSE2__)
    // Two entries of each list at a time in SSE2 registers (each pair is read before the pair
    // below it is written), the same values moved. What it buys: the merges of the routing move
    // most of a column's lists at every caught wave; one entry at a time the first formulate pass
    // of the unsaturated-zone benchmark (BM_UzfFormulate/1/1) runs about 5 % longer on its own
    // and 3.8 % more instructions, and together with the other paired loops kept below about a
    // third longer.
    const auto move_pair = [=](int at, bool move) {
      _mm_storeu_pd(d + at - 1, _mm_loadu_pd(d + at));
      _mm_storeu_pd(t + at - 1, _mm_loadu_pd(t + at));
      _mm_storeu_pd(f + at - 1, _mm_loadu_pd(f + at));
      _mm_storeu_pd(s + at - 1, _mm_loadu_pd(s + at));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(it + at - 1), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(it + at)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(lt + at - 1), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lt + at)));
      if (move)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(ids + at - 1),
                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ids + at)));
    };
    if (!uzf_column_state::WAVEWALKPLAIN) {
      if (ids != nullptr) {
        for (; k + 1 < top; k += 2) move_pair(k, true);
      }
      for (; k + 1 < top; k += 2) move_pair(k, false);
    }
#endif
    for (; k < top; ++k) {
      d[k - 1] = d[k];
      t[k - 1] = t[k];
      f[k - 1] = f[k];
      s[k - 1] = s[k];
      it[k - 1] = it[k];
      lt[k - 1] = lt[k];
      if (ids != nullptr) ids[k - 1] = ids[k];
    }
    d[top - 1] = t[top - 1] = f[top - 1] = s[top - 1] = 0.0;
    it[top - 1] = lt[top - 1] = 0;
    if (ids != nullptr) ids[top - 1] = 0;
  }
};

// Defined with the wave routing: std::pow(base, e) with the table of powers for a base of at
// least 1e-30, 0 below it; the flux tolerance, 1e-9 length per day in the model's units.
double pow0(double base, double e);
double flux_tolerance();

struct Props {
  double thtr, thts, ks, eps;
  float epsks32;  // eps x Ks formed in single precision
  float epsm1;    // eps - 1 in single precision
  // The column's kept powers (1-based positions 1..places): depth ratios raised to eps - 1 from
  // kept[1], relative water contents raised to eps from kept[places + 1]; null for none.
  uzf_column_state::WaveRatioKept* kept = nullptr;
  int places = 0;
  bool for_good = false;  // the waves move for good (see UzfColumnStep)
  // The last flux released_speed formed for the wave above a release, by position and the bits
  // of its water content: the next wave up, released with it, starts from that flux.
  mutable int released_at = 0;
  mutable std::uint64_t released_theta = 0;
  mutable double released_flux = 0.0;
  double K(double th) const { return ks * pow0((th - thtr) / (thts - thtr), eps); }
  // K(th) for the wave at position k, its power taken from the column's kept entry of position k
  // when that entry holds the same relative water content.
  double K_at(double th, int k) const {
    const double base = (th - thtr) / (thts - thtr);
    if (kept == nullptr || k > places || !(base >= 1.0e-30)) return ks * pow0(base, eps);
    auto& e = kept[places + k];
    const auto b = std::bit_cast<std::uint64_t>(base);
    if (e.base != b) {
      e.base = b;
      e.power = std::pow(base, eps);
    }
    return ks * e.power;
  }
  // Characteristic speed of water content th.
  double c(double th) const {
    return static_cast<double>(epsks32) / (thts - thtr) * pow0((th - thtr) / (thts - thtr), epsm1);
  }
  // The same speed with eps x Ks formed in double precision (routing and the ET step).
  double c_wide(double th) const { return eps * ks / (thts - thtr) * pow0((th - thtr) / (thts - thtr), epsm1); }
  // Speed given to a trailing wave k that becomes a leading wave (double-precision form).
  double released_speed(const Waves& w, int k) const {
    if (std::fabs(w.T(k) - w.T(k - 1)) < static_cast<double>(1.0e-15f)) {
      const double rel = pow0((w.T(k) - thtr) / (thts - thtr), eps);
      return eps * ks / (thts - thtr) * pow0(rel, eps - 1.0);
    }
    const auto below = std::bit_cast<std::uint64_t>(w.T(k - 1));
    double k1 = released_at == k - 1 && released_theta == below ? released_flux : K_at(w.T(k - 1), k - 1);
    double k2 = K_at(w.T(k), k);
    released_at = k;
    released_theta = std::bit_cast<std::uint64_t>(w.T(k));
    released_flux = k2;
    if (k1 < 1.0e-30) k1 = 0.0;
    if (k2 < 1.0e-30) k2 = 0.0;
    return (k1 - k2) / (w.T(k - 1) - w.T(k));
  }
};

// Defined with the wave routing (see there).
double water_above(const Waves& w, int n, double thtr, double z);
double* kept_final_waves(int cell);
bool uzf_kept_recharge(const UzfColumnStep& c, double stored_depth1, double stored_theta1, double tol, double& Q);

// Defined with the evapotranspiration (see there).
double ETFROMWAVES(const Waves& w, int& n, const Props& p, const UzfColumnStep& c);

// Defined with the formulation (see there): the routing's sub-steps of the current step, the
// stored lists of a wave slot and the cache requests of the budget's columns.
int substeps(float& length);
UzfWaveLists slot_lists(int w);
void prefetch_column_lists(int l, bool kept_likely);
void prefetch_column_terms(int l);

}  // namespace uzf_internal
