// Unsaturated-zone flow package: the formulation of each step's recharge, groundwater
// evapotranspiration and surface leakage into the flow equations, and the routing of the
// columns' runoff to streams and lakes.
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "karstel/swr/gwf2swr7.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "karstel/uzf/uzf_internal.h"
#include "platform/format.h"

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;
using namespace uzf_internal;

namespace uzf_internal {

LakeAbove lake_above(int j, int i, int K, int IUNITLAK) {
  namespace lk = lak_lake_state;
  LakeAbove a;
  if (IUNITLAK <= 0 || K < 2 || !lk::LKARR.allocated()) return a;
  const int n = lk::LKARR(j, i, K - 1);
  if (n < 1 || n > lk::NLAKES) return a;
  a.above = true;
  a.covers = lak_lake_over_cell_bottom(j, i, K - 1) > 0;
  return a;
}

}  // namespace uzf_internal

// ---- Formulation ----

namespace uzf_internal {

int substeps(float& length) { return uzf_substeps(gb::DELT, gb::ITIMEUNIT, uzf_column_state::IETOPT > 0, length); }

}  // namespace uzf_internal

// Sub-steps of the wave routing: one per whole day of the step when evapotranspiration is
// simulated (at least one), else the whole step.
int uzf_substeps(float DELT, int ITMUNI, bool et, float& length) {
  length = DELT;
  if (!et) return 1;
  float per_day = 1.0f;
  switch (ITMUNI) {
    case 1: per_day = 86400.0f; break;
    case 2: per_day = 1440.0f; break;
    case 3: per_day = 24.0f; break;
    case 5: per_day = 1.0f / 365.0f; break;
    default: break;
  }
  int n = static_cast<int>(DELT / per_day);
  if (n >= 1) {
    length = DELT / static_cast<float>(n);
  } else {
    n = 1;
  }
  if (length > DELT) {
    length = DELT;
    n = 1;
  }
  return n;
}

namespace uzf_internal {

// The stored lists of wave slot w. The six lists share one shape, so the slot's entries start
// at one offset from the first entry of each (checked against the indexed entries in
// bounds-checked builds).
UzfWaveLists slot_lists(int w) {
  using namespace uzf_column_state;
  const std::size_t o = static_cast<std::size_t>(&WAVEDEPTH(1, w) - WAVEDEPTH.begin());
  const UzfWaveLists lists{WAVEDEPTH.begin() + o, WAVETHETA.begin() + o, WAVEFLUX.begin() + o,
                           WAVESPEED.begin() + o, IWAVETRAIL.begin() + o, IWAVELEAD.begin() + o};
#ifdef PLOV_BOUNDS_CHECK
  if (lists.theta != &WAVETHETA(1, w) || lists.flux != &WAVEFLUX(1, w) || lists.speed != &WAVESPEED(1, w) ||
      lists.trail != &IWAVETRAIL(1, w) || lists.lead != &IWAVELEAD(1, w))
    plat::bounds_fail("UZF wave slot", w, 1, NUZACTIVE);
#endif
  return lists;
}

}  // namespace uzf_internal

namespace {

// Requests to the cache ahead of use. They change no result: without them every routine here
// computes the same. What they buy: the per-column lists and terms lie in many arrays far apart,
// more streams than the processor follows by itself; without the requests the unsaturated-zone
// benchmark ran 15 to 50 % longer on a loaded machine (BM_UzfFormulate/1/1 20.7 -> 24.1 ms,
// BM_UzfFormulate/0/1 3.1 -> 4.7 ms, BM_UzfBudget/1/0 21.1 -> 27.7 ms, BM_UzfBudget/0/1
// 3.7 -> 5.4 ms, best of eight runs each).

// Asks the cache for the first entries of the stored wave lists of wave slot w, two routed
// columns ahead of the one being routed, so that the routing of the columns between hides the
// wait for memory. The lists of a slot lie far apart; the count nw of the current column sizes
// the request (columns near one another tend to hold alike numbers of waves).
// The compiler counts a prefetch as a statement without effect and drops a routine made of
// nothing else; on x86 the instruction is written out so that it stays.
inline void prefetch_lines(const void* at, int lines) {
  const char* p = static_cast<const char*>(at);
  for (int k = 0; k < lines; ++k) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(p[64 * k]));
#else
    __builtin_prefetch(p + 64 * k);
#endif
  }
}

void prefetch_wave_lists(int w, int nw) {
  using namespace uzf_column_state;
  if (w > NUZACTIVE) return;
  // The kept routing of the slot two further on, whose state decides what to ask for when that
  // slot's turn to be asked for comes.
  const auto slots = WAVEMEMO.size();
  if (static_cast<std::size_t>(w) + 2 <= slots) prefetch_lines(&WAVEMEMO[static_cast<std::size_t>(w) + 1], 1);
  const UzfWaveLists lists = slot_lists(w);
  // A kept routing of this step is likely taken without evapotranspiration: only the bottom
  // wave's depth and water content are read.
  if (IETOPT == 0 && static_cast<std::size_t>(w) <= slots &&
      WAVEMEMO[static_cast<std::size_t>(w) - 1].generation == WAVEMEMOGEN) {
    prefetch_lines(lists.depth, 1);
    prefetch_lines(lists.theta, 1);
    return;
  }
  const int lines = std::min(4, nw / 8 + 2);  // 8 doubles a line
  prefetch_lines(lists.depth, lines);
  prefetch_lines(lists.theta, lines);
  prefetch_lines(lists.flux, lines);
  prefetch_lines(lists.speed, lines);
  prefetch_lines(lists.trail, (lines + 1) / 2);
  prefetch_lines(lists.lead, (lines + 1) / 2);
  // The kept powers of both banks, 4 positions a line.
  const auto per = 2 * static_cast<std::size_t>(WAVERATIOPLACES);
  if (per > 0 && WAVERATIOSTORE.size() >= static_cast<std::size_t>(w) * per) {
    const auto* kept = &WAVERATIOSTORE[static_cast<std::size_t>(w - 1) * per];
    const int lines = std::min(8, std::min(WAVERATIOPLACES, nw) / 4 + 1);
    prefetch_lines(kept, lines);
    prefetch_lines(kept + WAVERATIOPLACES, lines);
  }
}

// Asks the cache for every line holding the bytes first..last: one request a line, from the
// line of first on, until the request passes last.
inline void prefetch_range(const void* first, const void* last) {
  const char* p = static_cast<const char*>(first);
  const char* const end = static_cast<const char*>(last) + 1;
  const auto line = reinterpret_cast<std::uintptr_t>(p) & 63;
  for (p -= line; p < end; p += 64) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*p));
#else
    __builtin_prefetch(p);
#endif
  }
}

}  // namespace

namespace uzf_internal {

// Asks the cache for the stored lists of column number l (when it has lists of its own) as far
// as its routing reads them: its live waves and the two positions a step adds first, with the
// kept powers of those positions, and its kept routing (the final waves too when kept is likely).
// The budget pass routes on the stored lists themselves, so the request is sized by the column it
// serves.
void prefetch_column_lists(int l, bool kept_likely) {
  using namespace uzf_column_state;
  if (l > NCELLS2D || IUZFOPT <= 0) return;
  const int i = ICELLRC(1, l), j = ICELLRC(2, l);
  const int w = WAVESLOT(j, i);
  if (w < 1 || w > NUZACTIVE) return;
  // Entries 1..n of a slot follow one another in every list.
  const int n = std::min(std::max(NWAVCOL(j, i), 1) + 2, NWAVMAX + 2) - 1;
  const UzfWaveLists lists = slot_lists(w);
  for (const double* a : {lists.depth, lists.theta, lists.flux, lists.speed}) prefetch_range(a, a + n);
  for (const int* a : {lists.trail, lists.lead}) prefetch_range(a, a + n);
  if (static_cast<std::size_t>(w) <= WAVEMEMO.size()) {
    prefetch_lines(&WAVEMEMO[static_cast<std::size_t>(w) - 1], 1);
    if (kept_likely && n <= WAVEMEMOPLACES) {
      const double* kept = kept_final_waves(w);
      prefetch_range(kept, kept + 5 * n - 1);
    }
  }
  const auto per = 2 * static_cast<std::size_t>(WAVERATIOPLACES);
  if (per > 0 && WAVERATIOSTORE.size() >= static_cast<std::size_t>(w) * per) {
    const auto* kept = &WAVERATIOSTORE[static_cast<std::size_t>(w - 1) * per];
    const int m = std::min(WAVERATIOPLACES, n + 1);
    prefetch_range(kept, kept + m - 1);
    prefetch_range(kept + WAVERATIOPLACES, kept + WAVERATIOPLACES + m - 1);
  }
}

// The budget's per-column terms and column data of column numbers l..l+7 (those of the grid):
// the cell sums, per-layer arrays and column arrays are more streams than the processor follows
// by itself. Column numbers run along the rows, so the eight columns' entries of an array follow
// one another and a request every eighth column reaches every line. The unsaturated-zone
// properties and stores are per column only when the waves are routed (else a single entry).
void prefetch_column_terms(int l) {
  using namespace uzf_column_state;
  if (l > NCELLS2D) return;
  const int m = std::min(l + 7, NCELLS2D) - l;
  const int i0 = ICELLRC(1, l), j0 = ICELLRC(2, l);
  const auto columns = [&](const auto& a) {
    const auto* p = &a(j0, i0);
    prefetch_range(p, p + m);
  };
  const auto plane = [&](const auto& a, int k) {
    const auto* p = &a(j0, i0, k);
    prefetch_range(p, p + m);
  };
  for (int k = 1; k <= 7; ++k) plane(UZCELLSUM, k);
  for (int k = 1; k <= gb::NLAY; ++k) {
    plane(UZSTORLAY, k);
    plane(UZETLAY, k);
  }
  const auto layers = [&](const auto& a, int per) {
    const auto* p = &a(1, l);
    prefetch_range(p, p + (m + 1) * per - 1);
  };
  layers(UZTRFLUX, gb::NLAY + 1);
  layers(UZTRSTOR, gb::NLAY);
  layers(UZTRTHETA, gb::NLAY);
  for (const auto* a : {&UZHEADOLD, &UZSURFFLUXOLD, &UZRECHVOL}) columns(*a);
  for (const auto* a : {&UZINFRATE, &UZREJECTINF, &UZSURFLEAK, &VKSAT, &UZEXCESSINF, &GWETCOL, &UZETCOL}) columns(*a);
  for (const auto* a : {&IUZEXTENT, &WAVESLOT, &IUZLAND}) columns(*a);
  if (IUZFOPT > 0) {
    for (const auto* a : {&UZSTORAGE, &UZSTORCHG}) columns(*a);
    for (const auto* a : {&THTR, &THTS, &EPS}) columns(*a);
    columns(NWAVCOL);
  }
  plane(gb::HNEW, 1);
  plane(gb::IBOUND, 1);
  plane(gb::BOTELEV, 0);
  plane(gb::BOTELEV, 1);
}

}  // namespace uzf_internal

namespace {

// Fills the working copies with entries 1..live of a column's stored lists and clears entries
// live + 1..top, which may hold the previous column's waves.
void load_working_copies(const UzfWaveLists& from, const UzfWaveLists& to, int live, int top) {
  int k = 0;
  for (; k < live; ++k) {
    to.depth[k] = from.depth[k];
    to.theta[k] = from.theta[k];
    to.flux[k] = from.flux[k];
    to.speed[k] = from.speed[k];
    to.trail[k] = from.trail[k];
    to.lead[k] = from.lead[k];
  }
  for (; k < top; ++k) {
    to.depth[k] = to.theta[k] = to.flux[k] = to.speed[k] = 0.0;
    to.trail[k] = to.lead[k] = 0;
  }
}

// Subtracts a from the right-hand side and b from the diagonal: a flow a - b h into the cell.
void add_flow(int j, int i, int k, double a, double b) {
  gb::RHSIDE(j, i, k) -= a;
  gb::HCOEF(j, i, k) -= b;
}

}  // namespace

void GWF2UZF1FM(int KPER, int KSTP, int KITER, int IUNITSFR, int IUNITLAK, int IUNITZKR, int IUNITSWR, int IGRID) {
  using namespace uzf_column_state;
  (void)KSTP;
  (void)KITER;
  SGWF2UZF1PSET(IGRID);
  constexpr double tiny = 1.0e-15;
  const bool steady = gb::ISTEADY(KPER) != 0;
  const bool newton = IUNITZKR > 0 && zkr_solver_block::IACTNUM.allocated();
  float sublength = 0.0f;
  const int nsub = substeps(sublength);
  const double tol = flux_tolerance();
  const double D = SURFRELIEF;
  const UzfWaveLists work{WDEPTH.data(), WTHETA.data(), WFLUX.data(), WSPEED.data(), IWTRAIL.data(), IWLEAD.data()};
  const int room = NWAVMAX + 2;
  // Positions of the working copies that may hold values of the previous column; the routines
  // clear what they vacate, so beyond the last count (and a trailing set) they read 0.
  int dirty = room;
  for (int l = 1; l <= NCELLS2D; ++l) {
    const int i = ICELLRC(1, l), j = ICELLRC(2, l);
    // The column's entries: one offset from the first entry of every per-column array (all
    // dimensioned columns by rows from 1; the unsaturated-zone properties and counts too whenever
    // the waves are routed, the only case they are read).
    const std::size_t o = static_cast<std::size_t>(&IUZEXTENT(j, i) - IUZEXTENT.begin());
#ifdef PLOV_BOUNDS_CHECK
    const auto at = [&](auto& a) -> auto& {
      if (&a(j, i) != a.begin() + o) plat::bounds_fail("UZF column entry", static_cast<long>(o), 0, 0);
      return a(j, i);
    };
#else
    const auto at = [o](auto& a) -> auto& { return a.begin()[o]; };
#endif
    const int E = at(IUZEXTENT);
    const int n = at(WAVESLOT);
    float R = E != 0 ? at(UZINFRATE) : 0.0f;
    at(UZETCOL) = 0.0f;
    at(UZSURFLEAK) = 0.0f;
    if (E == 0) continue;
    const int K = receiving_layer(j, i);
    int Ls = std::abs(E);
    const LakeAbove lake = lake_above(j, i, K, IUNITLAK);
    if (IUNITLAK > 0 && K >= 2) Ls = std::max(Ls, K);
    if (K == 0 || at(VKSAT) <= 1.0e-30f) continue;
    const double A = static_cast<double>(gb::DELC(i)) * gb::DELR(j);
    double h = gb::HNEW(j, i, K);
    double hp = at(UZHEADOLD);
    if (std::fabs(static_cast<float>(hp) - gb::HDRYVAL) < tiny) hp = h;
    const float Z = NUZTOP == 1 ? top_of(j, i, 1) : top_of(j, i, Ls);
    const float T = NUZTOP == 1 ? Z - bottom_of(j, i, 1) : Z - bottom_of(j, i, K);
    const float Zc = Z - 0.5f * SURFRELIEF;
    const double d = h - Zc, dp = hp - Zc;
    // A lake standing over the column takes the infiltration once the water table is above Zc.
    if (lake.covers && d > 0.0) R = 0.0f;
    // Infiltration share: all of it below Zc, none once the head is D/2 above land surface.
    const double S = static_cast<double>(R / SURFRELIEF) * (D - h + Zc);
    const double F = std::min(static_cast<double>(R), std::max(0.0, S));
    const auto head_dependent_infiltration = [&] {
      const double C = R * A / D;
      add_flow(j, i, K, C * (Zc + D), C);
    };
    double Eu = 0.0;
    if (d < -tiny || dp < -tiny) {
      if (IUZFOPT > 0 && !steady && E > 0) {
        if (dp >= 0.0) {
          for (int w = 1; w <= 6 && w <= NWAVMAX; ++w) {
            WAVETHETA(w, n) = at(THTR);
            WAVEDEPTH(w, n) = WAVEFLUX(w, n) = WAVESPEED(w, n) = 0.0;
            IWAVETRAIL(w, n) = IWAVELEAD(w, n) = 0;
          }
        }
        int nw = std::max(at(NWAVCOL), 1);
        prefetch_wave_lists(n + 2, nw);
        UzfColumnStep c;
        c.cell = n;
        c.col = j;
        c.row = i;
        c.surface_flux = F;
        c.depth_now = std::max(0.0, -d);
        c.depth_before = std::max(0.0, WAVEDEPTH(1, n));
        c.thtr = at(THTR);
        c.thts = at(THTS);
        c.ks = at(VKSAT);
        c.eps = at(EPS);
        c.dt = sublength;
        if (IETOPT > 0 && !lake.covers) {
          const float X = at(UZEXTDEPTH);
          c.et_rate = X >= 1.0e-15f ? static_cast<double>(at(UZPETRATE) / X) : 0.0;
          c.extwc = &at(EXTWC);
          c.ext_depth = X;
        }
        c.first_layer = Ls;
        c.head = h;
        c.land = Zc;
        c.reuse = nsub == 1;
        double Qu = 0.0, kept = 0.0;
        if (c.reuse && uzf_kept_recharge(c, WAVEDEPTH(1, n), WAVETHETA(1, n), tol, kept)) {
          // Taken from the routing of an earlier pass; the working copies stay as they are.
          Qu += kept;
        } else {
          load_working_copies(slot_lists(n), work, nw, std::max(nw, dirty));
          double qprev = at(UZSURFFLUXOLD);
          for (int s = 1; s <= nsub; ++s) {
            double e = 0.0;
            Qu += UZFLOW(work, c, nw, qprev, &e);
            Eu += e;
            c.depth_before = c.depth_now;
          }
          dirty = std::min(room, nw + NTRAIL + 2);
        }
        if (Qu >= 0.0) gb::RHSIDE(j, i, K) -= Qu * A / gb::DELT;
      } else if (IUZFOPT > 0 && !steady && E < 0) {
        if (R > F) {
          head_dependent_infiltration();
        } else {
          gb::RHSIDE(j, i, K) -= R * A;
        }
      } else {
        if (R > F && F > tiny) {
          head_dependent_infiltration();
        } else {
          gb::RHSIDE(j, i, K) -= F * A;
        }
      }
    } else if (F > tiny) {
      if (R > F) {
        head_dependent_infiltration();
      } else {
        gb::RHSIDE(j, i, K) -= R * A;
      }
    }
    at(UZREJECTINF) = static_cast<float>((R - static_cast<float>(F)) * A);
    // The Newton solver's Jacobian holds a row only for the cells it numbered; a cell without a
    // number gets the flow terms of its equation but no derivative terms.
    const bool numbered = newton && zkr_solver_block::IACTNUM(j, i, K) >= 1;
    if (INOSURFLEAK == 0 && d > -tiny && !lake.above) {
      const double Cmax = at(VKSAT) * A / (0.5f * T);
      const double C = std::max(0.0, std::min(Cmax, Cmax / D * d));
      const double q = d * C;
      if (q > tiny) {
        add_flow(j, i, K, C * Zc, C);
        at(UZSURFLEAK) = static_cast<float>(q);
        if (numbered && C > tiny && Cmax - C > tiny)
          zkr_solver_block::AMAT(zkr_solver_block::IROWST(zkr_solver_block::IACTNUM(j, i, K))) +=
              Cmax / D * (Zc - h);
      }
    }
    if (IETOPT > 0) {
      const double P = at(UZPETRATE), X = at(UZEXTDEPTH);
      if (P - Eu / gb::DELT <= 0.0) continue;
      double Eg = 0.0, y[2] = {0.0, 0.0}, b1s[2] = {0.0, 0.0}, b0 = 0.0, b1 = 0.0;
      const int passes = newton ? 2 : 1;
      for (int pass = 0; pass < passes; ++pass) {
        if (pass == 1) h += 1.0e-7;
        const double m = P - Eu / gb::DELT;
        if (h > Zc - X && h < Zc) {
          const double a = m > 0.0 ? A * m : 0.0;
          Eg = (h - Zc + X) * a / X;
          if (Eu / gb::DELT + Eg / A > P) {
            Eg = lake.covers ? 0.0 : std::max(0.0, A * m);
            if (pass == 0) gb::RHSIDE(j, i, K) += Eg;
            y[pass] = Eg;
          } else {
            b0 = lake.covers ? 0.0 : a - Zc * a / X;
            b1 = lake.covers ? 0.0 : -a / X;
            if (pass == 0) {
              gb::RHSIDE(j, i, K) += b0;
              gb::HCOEF(j, i, K) += b1;
            }
            y[pass] = b0;
            b1s[pass] = b1;
            Eg = b0 - h * b1;
          }
        } else if (h >= Zc) {
          Eg = m > 0.0 && !lake.covers ? A * m : 0.0;
          if (pass == 0) gb::RHSIDE(j, i, K) += Eg;
          y[pass] = Eg;
        } else {
          Eg = 0.0;
        }
      }
      if (numbered) {
        double& diag = zkr_solver_block::AMAT(zkr_solver_block::IROWST(zkr_solver_block::IACTNUM(j, i, K)));
        if (std::fabs(b0) > tiny) diag -= (y[1] - y[0]) / 1.0e-7;
        if (std::fabs(b1) > tiny) diag += h * (b1s[1] - b1s[0]) / 1.0e-7;
      }
      at(UZETCOL) = static_cast<float>(A * Eu + gb::DELT * Eg);
    }
  }
  if (IRUNOFFOPT > 0 && (IUNITSFR > 0 || IUNITLAK > 0 || IUNITSWR > 0))
    SGWF2UZF1RUNOFF(IUNITSFR, IUNITLAK, IUNITSWR, IGRID);
}

// ---- Runoff routing ----

void SGWF2UZF1RUNOFF(int IUNITSFR, int IUNITLAK, int IUNITSWR, int IGRID) {
  using namespace uzf_column_state;
  namespace sf = sfr_stream_network;
  // Surface-water reaches take the runoff of every column with a positive routing number.
  namespace lk = lak_lake_state;
  const bool sfr = IUNITSFR > 0 && sf::SEGDATA.allocated() && sf::REACHDATA.allocated();
  const bool lak = IUNITLAK > 0 && lk::LKUZFRNF.allocated();
  if (sfr) {
    for (int g = 1; g <= sf::NSS; ++g) sf::SEGDATA(26, g) = 0.0f;
    for (int l = 1; l <= sf::NSTRM; ++l) sf::REACHDATA(24, l) = 0.0f;
  }
  if (lak)
    for (int L = 1; L <= lk::NLAKES; ++L) lk::LKUZFRNF(L) = 0.0f;
  UZRUNTOTAL = 0.0f;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      const float q = UZEXCESSINF(j, i) + UZREJECTINF(j, i) + UZSURFLEAK(j, i);
      UZRUNTOTAL += q;
      const int g = IRUNROUTE(j, i);
      // A segment without length has no reach to share the water; it takes none.
      if (q > 0.0f && sfr && g > 0 && g <= sf::NSS && sf::SEGDATA(1, g) > 0.0f) sf::SEGDATA(26, g) += q;
      if (q > 0.0f && IUNITSWR > 0 && g > 0) GWF2SWR7UZFIN(IGRID, 1, 1, &g, &q);
      if (q > 0.0f && lak && g < 0 && -g <= lk::NLAKES) lk::LKUZFRNF(-g) += q;
      UZSURFLEAK(j, i) = 0.0f;
    }
  if (sfr)
    for (int l = 1; l <= sf::NSTRM; ++l) {
      const int g = sf::REACHCELL(4, l);
      if (g < 1 || g > sf::NSS || !(sf::SEGDATA(1, g) > 0.0f)) continue;
      sf::REACHDATA(24, l) = sf::REACHDATA(1, l) / sf::SEGDATA(1, g) * sf::SEGDATA(26, g);
    }
}
