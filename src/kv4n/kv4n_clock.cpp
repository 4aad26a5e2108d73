// Start of every transport step (length, clock, matrix rebuild switch, saved concentrations,
// cleared step budget, initial mass and retardation factors), the load of a species into the
// solver, and the storage term of the transport equation.
#include "kv4n/kv4n_clock.h"

#include <algorithm>
#include <cmath>

#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_rct.h"

namespace kv = kv4n_module;
namespace gb = karstel_grid_block;

namespace {

void initial_mass() {
  const auto& c = kv::kv4n_control;
  const auto& a = kv::kv4n_arrays;
  const auto& v = kv::kv4n_vst;
  const auto& r = kv::kv4n_rct;
  auto& b = kv::kv4n_budget;
  const bool vst = kv::pkg(kv::VST);
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  for (int s = 1; s <= c.NSPEC; ++s) {
    for (int t = 1; t <= 3; ++t) b.MASSTOT(t, s) = 0.0f;
    int n = 0;
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          ++n;
          if (a.ICSTAT(n, s) <= 0) continue;
          const float V = gb::DELR(j) * gb::DELC(i);
          if (!vst) {
            const float P = V * a.THKCUR(j, i, k) * a.POROS(j, i, k);
            b.MASSTOT(1, s) += a.CSTART(n, s) * P;
            // Sorbed mass as the storage budget counts its changes: (R - 1) times the dissolved.
            if (r.ISORB > 0) b.MASSTOT(2, s) += (a.RFAC(n, s) - 1.0f) * a.CSTART(n, s) * P;
          } else {
            if (c.MOBILE(s) == 1) {
              b.MASSTOT(1, s) += v.VSTMASS0(n, s);
              if (kv::pkg(kv::RCT) && r.ISORB > 0 && v.WCONT(j, i, k) > 0.0f)
                b.MASSTOT(2, s) += r.RHOB(j, i, k) / v.WCONT(j, i, k) * a.CSTART(n, s) * V * a.DZ(j, i, k);
            } else {
              b.MASSTOT(3, s) += v.VSTMASS0(n, s);
            }
          }
        }
    for (int t = 4; t <= 6; ++t) b.MASSTOT(t, s) = b.MASSTOT(t - 3, s);
  }
}

}  // namespace

void KV4N_STEP_ADVANCE() {
  auto& c = kv::kv4n_control;
  auto& a = kv::kv4n_arrays;
  auto& clk = kv::kv4n_clock;
  auto& b = kv::kv4n_budget;
  const float DTOLD = clk.DTSTEP;
  if (kv::pkg(kv::ADV)) {
    const float lim = kv::kv4n_adv.MIXELM < 0 ? clk.DTADVLIM2 : clk.DTADVLIM;
    clk.DTSTEP = std::min(clk.DTSTEP, lim * kv::kv4n_adv.PERCEL * clk.MINRF);
  }
  clk.TRSTART = clk.TREND;
  clk.TREND = clk.TRSTART + clk.DTSTEP;
  if (clk.TREND >= clk.FLEND) {
    clk.TREND = clk.FLEND;
    clk.DTSTEP = clk.FLEND - clk.TRSTART;
  }
  clk.NEWLHS = !(clk.ITRSTEP > 1 && std::fabs(clk.DTSTEP + DTOLD) * 5.0e-7f > std::fabs(clk.DTSTEP - DTOLD));
  const int N = c.NODES;
  for (int s = 1; s <= c.NSPEC; ++s) {
    const int* st = &a.ICSTAT(1, s);
    float* conc = &a.CONC(1, s);
    float* cs = &a.CSTART(1, s);
    for (int n = 0; n < N; ++n) {
      if (st[n] != 0)
        cs[n] = conc[n];
      else
        conc[n] = clk.CNOFLOW;
    }
  }
  if (kv::pkg(kv::VST)) {
    auto& v = kv::kv4n_vst;
    std::copy(v.VSTMASS.data(), v.VSTMASS.data() + v.VSTMASS.size(), v.VSTMASS0.data());
    std::copy(v.VSTMASS.data(), v.VSTMASS.data() + v.VSTMASS.size(), v.VSTMASS1.data());
    // The water content the step starts from, for its storage term and its budget alike: the
    // previous flow step's (porosity times the previous saturation) in the first transport step
    // of a flow step, the current one in every later step, whose start already holds it.
    float* wb = v.WCONTB.data();
    if (clk.ITRSTEP == 1) {
      const float* poros = a.POROS.data();
      const float* satrat = v.SATRAT.data();
      for (int n = 0; n < N; ++n) wb[n] = poros[n] * satrat[n];
    } else {
      std::copy(v.WCONT.data(), v.WCONT.data() + N, wb);
    }
  }
  b.MASSIO.fill(0.0f);
  b.LEACHSTEP.fill(0.0f);
  // The initial mass is taken once, from the concentrations at the start of the first step.
  if (!clk.initial_mass_done) {
    initial_mass();
    clk.initial_mass_done = true;
  }
  // Factors that depend on the concentration or the water content follow them at every step.
  const int isorb = kv::kv4n_rct.ISORB;
  if (kv::pkg(kv::RCT) && (kv::pkg(kv::VST) || isorb == 2 || isorb == 3)) {
    int rank = 0;
    for (int s = 1; s <= c.NSPEC; ++s) {
      if (c.MOBILE(s) != 1) continue;
      clk.ISPEC = s;
      ++rank;
      KV4N_RCT_RETARD(rank);
    }
  }
}

void KV4N_SOLVER_LOAD(float* xconc, int* ixstat) {
  const auto& a = kv::kv4n_arrays;
  const auto& clk = kv::kv4n_clock;
  const int s = clk.ISPEC, N = kv::kv4n_control.NODES;
  const int* st = &a.ICSTAT(1, s);
  const float* conc = &a.CONC(1, s);
  for (int n = 0; n < N; ++n) {
    ixstat[n] = st[n];
    // Inactive cells hold the no-flow concentration, whatever another species left there.
    xconc[n] = st[n] != 0 ? conc[n] : clk.CNOFLOW;
  }
}

void KV4N_STORAGE_FORMULATE(float* a, float* rhs) {
  const auto& ar = kv::kv4n_arrays;
  const auto& clk = kv::kv4n_clock;
  auto& g = kv::kv4n_gcg;
  const int s = clk.ISPEC, N = kv::kv4n_control.NODES, NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  const bool vst = kv::pkg(kv::VST);
  const int* st = &ar.ICSTAT(1, s);
  const float* cstar = kv::kv4n_adv.MIXELM == 0 ? &ar.CSTART(1, s) : &ar.CADVECT(1, s);
  const float* rf = &ar.RFAC(1, s);
  const float* poros = ar.POROS.data();
  const float* thk = ar.THKCUR.data();
  const float* dz = ar.DZ.data();
  const float* wstart = vst ? kv::kv4n_vst.WCONTB.data() : nullptr;
  const float* wcont = vst ? kv::kv4n_vst.WCONT.data() : nullptr;
  const float dt = clk.DTSTEP;
  if (clk.NEWLHS) std::fill(a, a + static_cast<std::size_t>(g.NBAND) * N, 0.0f);
  int n = 0;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j, ++n) {
        if (st[n] <= 0) {
          rhs[n] = -cstar[n];
          if (clk.NEWLHS) a[n] = -1.0f;
          continue;
        }
        const float V = gb::DELR(j) * gb::DELC(i);
        if (!vst) {
          rhs[n] = -V * poros[n] * thk[n] * (rf[n] * cstar[n] / dt);
          if (clk.NEWLHS) a[n] = -V * (rf[n] / dt) * poros[n] * thk[n];
        } else {
          rhs[n] = -V * wstart[n] * dz[n] * (rf[n] * cstar[n] / dt);
          if (clk.NEWLHS) a[n] = -V * (rf[n] / dt) * wcont[n] * dz[n];
        }
      }
  if (clk.NEWLHS) {
    const int P = NCOL * NROW;
    g.NPLANE = P;
    const int off[20] = {0,          0,  -P, P,  -NCOL,     NCOL,      -1,        1,         -NCOL - P, -P - 1,
                         -P + 1, NCOL - P, P - NCOL, P - 1, P + 1, P + NCOL, -NCOL - 1, -NCOL + 1, NCOL - 1, NCOL + 1};
    std::copy(off, off + 20, g.NBROFF.begin());
  }
}
