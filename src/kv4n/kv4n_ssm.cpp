// Sink/source mixing. Sources bring in the concentration of the entering water (recharge and
// river water as the watershed linkage sets them, point-source concentrations at fixed and
// general heads, the cell's own at an injecting well); sinks take mass out at the cell's new
// concentration, in the matrix and in the budget alike. The river and drain exchange masses
// add up until the linkage reads and clears them.
#include "kv4n/kv4n_ssm.h"

#include <algorithm>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_setup.h"
#include "kv4n/kv4n_steps.h"
#include "platform/format.h"
#include "platform/listio.h"

namespace kv = kv4n_module;
namespace gb = karstel_grid_block;

namespace {

// Cell number from 1, with the column running fastest. With 10 columns and 5 rows, column 3, row
// 2, layer 2 gives 50 + 10 + 3 = 63; callers that use raw pointers subtract 1.
int cell(int j, int i, int k) { return (k - 1) * gb::NCOL * gb::NROW + (i - 1) * gb::NCOL + j; }

// Bulk volume over the current thickness, without porosity. The flows are per unit of this volume,
// so q * V is a volume rate.
float water_volume(int j, int i, int k) { return gb::DELR(j) * gb::DELC(i) * kv::kv4n_arrays.THKCUR(j, i, k); }

// One term at cell n (0-based): a sink enters the diagonal when the matrix is rebuilt, a source
// the right-hand side.
inline void term(float* A, float* RHS, int n, float q, float V, float cin, bool newlhs) {
  // With V = 100, a sink of q = -0.01 lowers the diagonal by 1, and a source of q = 0.01 at
  // concentration 5 lowers the right-hand side by 5. When the matrix is kept from an earlier outer
  // iteration it already holds the sink; adding it again would count it twice.
  if (q < 0.0f) {
    if (newlhs) A[n] += q * V;
  } else {
    RHS[n] -= q * V * cin;
  }
}

// Holds at least one column, so that a package without entries still has a valid array. The four
// rows are layer, row, column and flow.
void allocate_list(plat::Array2<float>& list, int capacity) {
  list.allocate(1, 4, 1, std::max(capacity, 1), 0.0f);
}

// Books a mass into column 1 (in) when positive, else column 2 (out).
void book(int t, int s, float M, bool into) {
  // The mass keeps its sign, so column 2 gathers negative numbers.
  auto& io = kv::kv4n_budget.MASSIO;
  if (into)
    io(t, 1, s) += M;
  else
    io(t, 2, s) += M;
}

}  // namespace

void KV4N_SSM_READ() {
  const auto& c = kv::kv4n_control;
  auto& ss = kv::kv4n_ssm;
  auto& f = kv::kv4n_flow;
  const int IN = c.INSSM, NCOL = gb::NCOL, NROW = gb::NROW, ns = c.NSPEC;
  kv4n_read_heading(IN, "THE SINK/SOURCE HEADING");
  {
    plat::ListReader rd(IN);
    rd >> ss.LPTSRC;
    kv4n_read_done(rd, IN, "THE POINT-SOURCE SWITCH");
  }
  // This heading and switch are expected in the file only when the variably-saturated package is
  // on; the layout of the input depends on that switch.
  if (kv::pkg(kv::VST)) {
    kv4n_read_heading(IN, "THE VARIABLY-SATURATED SOURCE HEADING");
    plat::ListReader rd(IN);
    rd >> ss.LVSTSRC;
    kv4n_read_done(rd, IN, "THE VARIABLY-SATURATED SOURCE SWITCH");
  }
  allocate_list(ss.CNHLST, c.MXCNH);
  allocate_list(ss.WELLST, c.max_well_sources);
  allocate_list(ss.DRNLST, c.max_drain_sources);
  allocate_list(ss.RIVLST, c.max_river_sources);
  allocate_list(ss.GHBLST, c.max_ghb_sources);
  f.NCNH = f.NWEL = f.NDRN = f.NRIV = f.NGHB = 0;
  ss.lists_active = true;
  if (ss.LPTSRC) ss.CPTSRC.allocate(1, c.NODES, 1, ns, 0.0f);
  const int mxriv = std::max(c.max_river_sources, 1), mxdrn = std::max(c.max_drain_sources, 1);
  ss.RIVCONC.allocate(1, mxriv, 1, ns, 0.0f);
  ss.RIVMASS.allocate(1, mxriv, 1, ns, 0.0f);
  ss.DRNMASS.allocate(1, mxdrn, 1, ns, 0.0f);
  // Recharge is switched on regardless of the packages in use. Columns whose RCHLAY is still 0 are
  // passed over by the layer test in the matrix and budget loops.
  f.HASRCH = kv::KV4N_TRUE;
  // Without a recharge package nothing writes the recharge arrays: they stay 0.
  ss.RCHLAY.allocate(1, NCOL, 1, NROW, 0);
  ss.RCHFLX.allocate(1, NCOL, 1, NROW, 0.0f);
  ss.RCHCONC.allocate(1, NCOL, 1, NROW, 1, ns, 0.0f);
}

void UPRTSTRESS() {
  if (!kv::set_up_done()) return;
  const auto& c = kv::kv4n_control;
  const int IOUT = c.IOUT;
  plat::wlist(IOUT);
  plat::wlist(IOUT);
  plat::wlist(IOUT);
  plat::wfmt(IOUT, "(120('*'))");
  plat::wfmt(IOUT, "(15X,'STRESS PERIOD NO.',I8,3X,'OF',I8)", c.KPER);
  if (kv::pkg(kv::SSM)) KV4N_SSM_READ_STRESS();
}

// Reads one block per stress period, even if its count is 0. Cells that are not listed keep the
// concentrations of earlier periods, and when a cell is listed twice the later record wins.
void KV4N_SSM_READ_STRESS() {
  const auto& c = kv::kv4n_control;
  auto& ss = kv::kv4n_ssm;
  if (!ss.LPTSRC) return;
  const int IN = c.INSSM;
  kv4n_read_heading(IN, "THE HEADING OF THE DAY'S POINT SOURCES");
  int nss = 0;
  {
    plat::ListReader rd(IN);
    rd >> nss;
    kv4n_read_done(rd, IN, "THE NUMBER OF POINT SOURCES");
  }
  std::vector<float> buf(static_cast<std::size_t>(std::max(c.NMOBIL, 1)), 0.0f);
  for (int r = 1; r <= nss; ++r) {
    int k = 0, i = 0, j = 0;
    plat::ListReader rd(IN);
    rd >> k >> i >> j;
    rd.items(buf.data(), c.NMOBIL);
    kv4n_read_done(rd, IN, "POINT SOURCE " + std::to_string(r) + " (LAYER, ROW, COLUMN AND " +
                               std::to_string(c.NMOBIL) + " CONCENTRATIONS)");
    if (k < 1 || k > gb::NLAY || i < 1 || i > gb::NROW || j < 1 || j > gb::NCOL)
      kv4n_input_stop(IN, "POINT SOURCE " + std::to_string(r) + " LIES OUTSIDE THE GRID (LAYER " + std::to_string(k) +
                              ", ROW " + std::to_string(i) + ", COLUMN " + std::to_string(j) + ")");
    int m = 0;
    const int n = cell(j, i, k);
    // The record gives values for mobile species only, in species order. With MOBILE = 1, 0, 1 and
    // values 5 and 7, species 1 gets 5, species 2 gets 0 and species 3 gets 7.
    for (int s = 1; s <= c.NSPEC; ++s) ss.CPTSRC(n, s) = c.MOBILE(s) == 1 ? buf[static_cast<std::size_t>(m++)] : 0.0f;
  }
}

// Adds the terms of species ISPEC to what the storage, advection and dispersion parts have put in,
// and must run before the solve. KV4N_SSM_BUDGET repeats the same volumes and entering
// concentrations, so a change here needs its counterpart there.
void KV4N_SSM_FORMULATE(float* A, float* RHS) {
  const auto& a = kv::kv4n_arrays;
  const auto& f = kv::kv4n_flow;
  const auto& ss = kv::kv4n_ssm;
  const auto& clk = kv::kv4n_clock;
  const int s = clk.ISPEC, NCOL = gb::NCOL, NROW = gb::NROW;
  const int* st = &a.ICSTAT(1, s);
  const bool nl = clk.NEWLHS;
  if (kv::pkg(kv::VST) && ss.LVSTSRC) {
    const auto& v = kv::kv4n_vst;
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        const int n = cell(j, i, 2) - 1;
        if (st[n] <= 0) continue;
        // Infiltration enters layer 2 and uses the full cell thickness DZ, whereas the other terms
        // use the current thickness.
        term(A, RHS, n, v.VSTCOLQ(j, i), gb::DELR(j) * gb::DELC(i) * a.DZ(j, i, 2), v.VSTCOLC(j, i, s), nl);
      }
  }
  if (kv::is_on(f.HASRCH))
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        const int k = ss.RCHLAY(j, i);
        if (k < 1 || k > gb::NLAY) continue;
        const int n = cell(j, i, k) - 1;
        if (st[n] <= 0) continue;
        term(A, RHS, n, ss.RCHFLX(j, i), water_volume(j, i, k), ss.RCHCONC(j, i, s), nl);
      }
  auto rows = [&](const plat::Array2<float>& L, int count, auto cin) {
    for (int r = 1; r <= count; ++r) {
      const int k = static_cast<int>(L(1, r)), i = static_cast<int>(L(2, r)), j = static_cast<int>(L(3, r));
      const int n = cell(j, i, k) - 1;
      if (st[n] <= 0) continue;
      term(A, RHS, n, L(4, r), water_volume(j, i, k), cin(r, n), nl);
    }
  };
  const float* cs = &a.CSTART(1, s);
  auto own = [&](int, int n) { return cs[n]; };
  // CPTSRC is allocated only with the point-source switch on, hence the test before it is indexed.
  auto point = [&](int, int n) { return ss.LPTSRC ? ss.CPTSRC(n + 1, s) : 0.0f; };
  rows(ss.WELLST, f.NWEL, own);
  rows(ss.DRNLST, f.NDRN, own);
  // River concentrations go by list row, not by cell, so RIVCONC must follow the order of RIVLST.
  rows(ss.RIVLST, f.NRIV, [&](int r, int) { return ss.RIVCONC(r, s); });
  rows(ss.CNHLST, f.NCNH, point);
  rows(ss.GHBLST, f.NGHB, point);
}

// Runs once per transport step and mobile species, after the outer iterations have ended, because
// sinks need the solved concentration.
void KV4N_SSM_BUDGET() {
  const auto& a = kv::kv4n_arrays;
  const auto& f = kv::kv4n_flow;
  auto& ss = kv::kv4n_ssm;
  const auto& clk = kv::kv4n_clock;
  const int s = clk.ISPEC, NCOL = gb::NCOL, NROW = gb::NROW;
  const float dt = clk.DTSTEP;
  const int* st = &a.ICSTAT(1, s);
  const float* conc = &a.CONC(1, s);
  const float* cs = &a.CSTART(1, s);
  // Mass of one term over the step: a source at its entering concentration, a sink at the
  // cell's new concentration, as the matrix carries them.
  auto mass = [&](float q, float V, float cin, int n) { return q * V * dt * (q > 0.0f ? cin : conc[n]); };
  // A sink of q = -0.01 with V = 100, a step of 2 and a concentration of 3 books -6 in the out
  // column.
  if (kv::pkg(kv::VST) && ss.LVSTSRC) {
    const auto& v = kv::kv4n_vst;
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        const int n = cell(j, i, 2) - 1;
        if (st[n] <= 0) continue;
        const float q = v.VSTCOLQ(j, i);
        book(6, s, mass(q, gb::DELR(j) * gb::DELC(i) * a.DZ(j, i, 2), v.VSTCOLC(j, i, s), n), q > 0.0f);
      }
  }
  if (kv::is_on(f.HASRCH))
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        const int k = ss.RCHLAY(j, i);
        if (k < 1 || k > gb::NLAY) continue;
        const int n = cell(j, i, k) - 1;
        if (st[n] <= 0) continue;
        const float q = ss.RCHFLX(j, i);
        book(7, s, mass(q, water_volume(j, i, k), ss.RCHCONC(j, i, s), n), q > 0.0f);
      }
  auto point = [&](int n) { return ss.LPTSRC ? ss.CPTSRC(n + 1, s) : 0.0f; };
  auto rows = [&](plat::Array2<float>& L, int count, int t, auto cin, plat::Array2<float>* exchange) {
    for (int r = 1; r <= count; ++r) {
      const int k = static_cast<int>(L(1, r)), i = static_cast<int>(L(2, r)), j = static_cast<int>(L(3, r));
      const int n = cell(j, i, k) - 1;
      const float q = L(4, r);
      const float M = mass(q, water_volume(j, i, k), cin(r, n), n);
      // The exchange mass is added before the status test, so it also covers list entries in cells
      // that the budget skips.
      if (exchange != nullptr) (*exchange)(r, s) += M;
      if (st[n] <= 0) continue;
      book(t, s, M, q > 0.0f);
    }
  };
  rows(ss.CNHLST, f.NCNH, 1, [&](int, int n) { return point(n); }, nullptr);
  rows(ss.WELLST, f.NWEL, 2, [&](int, int n) { return cs[n]; }, nullptr);
  rows(ss.DRNLST, f.NDRN, 3, [&](int, int n) { return cs[n]; }, &ss.DRNMASS);
  rows(ss.RIVLST, f.NRIV, 4, [&](int r, int) { return ss.RIVCONC(r, s); }, &ss.RIVMASS);
  rows(ss.GHBLST, f.NGHB, 5, [&](int, int n) { return point(n); }, nullptr);
}
