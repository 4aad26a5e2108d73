// The variably-saturated part: arrays, and the step that turns the unsaturated-zone records of
// a groundwater time step into water content, saturation, infiltration and vertical fluxes.
#include "kv4n/kv4n_vst.h"

#include <algorithm>

#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_module.h"

namespace kv = kv4n_module;
namespace gb = karstel_grid_block;

void KV4N_VST_ALLOC() {
  auto& v = kv::kv4n_vst;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  const int NODES = kv::kv4n_control.NODES, ns = kv::kv4n_control.NSPEC;
  for (auto* t : {&v.WCONT, &v.WCONTB, &v.SATRAT, &v.SATCELL, &v.SATIND, &v.QZVST, &v.VSTCELLQ, &v.UZSTORCHANGE,
                  &v.GWSURFOUT})
    t->allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
  v.VSTCOLQ.allocate(1, NCOL, 1, NROW, 0.0f);
  // Nothing sets the concentration of the infiltrating water: it enters clean.
  v.VSTCOLC.allocate(1, NCOL, 1, NROW, 1, ns, 0.0f);
  v.VSTMASS.allocate(1, NODES, 1, ns, 0.0f);
  v.VSTMASS0.allocate(1, NODES, 1, ns, 0.0f);
  v.VSTMASS1.allocate(1, NODES, 1, ns, 0.0f);
  v.first_step = true;
}

// Works in place on THKSAT, WCONT and QZZ, so the order of the loops below matters.
void KV4N_VST_STEP() {
  auto& v = kv::kv4n_vst;
  auto& f = kv::kv4n_flow;
  const auto& a = kv::kv4n_arrays;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY, N = kv::kv4n_control.NODES;
  if (N <= 0) return;
  float* b = f.THKSAT.data();
  float* th = v.WCONT.data();
  float* S = v.SATCELL.data();
  const float* phi = a.POROS.data();
  const float* dz = a.DZ.data();
  const int* st = &a.ICSTAT(1, 1);
  // Huge thicknesses must go first; otherwise the later test against dz would take such a cell as
  // fully saturated.
  for (int n = 0; n < N; ++n)
    if (b[n] > 1.0e10f) b[n] = 0.0f;
  for (int n = 0; n < N; ++n) {
    float t = th[n];
    if (t > 0.0f) {
      t = std::max(t, 0.1f);
    } else if (b[n] == 0.0f || b[n] > 10.0f * dz[n]) {
      t = 0.1f;
    } else if (b[n] >= dz[n] || b[n] < 0.0f) {
      t = phi[n];
    } else {
      // Weights the two zones by thickness: dz = 2, b = 0.5 and porosity 0.3 give 0.75 * 0.1 +
      // 0.25 * 0.3 = 0.15.
      t = ((dz[n] - b[n]) / dz[n]) * 0.1f + (b[n] / dz[n]) * phi[n];
    }
    // The water content lies between 0.1 and the porosity.
    th[n] = std::min(t, phi[n]);
  }
  // Saves the previous saturation before it is overwritten. The first step has none, so it copies
  // the new one afterwards and the two are equal.
  if (!v.first_step) std::copy(S, S + N, v.SATRAT.data());
  for (int n = 0; n < N; ++n) {
    if (b[n] >= dz[n])
      S[n] = 1.0f;
    else if (st[n] != 0 && phi[n] > 0.0f && dz[n] > 0.0f)
      S[n] = ((dz[n] - b[n]) / dz[n]) * th[n] / phi[n] + b[n] / dz[n];
    // Continuing that example, S = 0.75 * 0.5 + 0.25 = 0.625 and the cell's mean water content
    // becomes 0.1875.
    th[n] = S[n] * phi[n];
  }
  if (v.first_step) std::copy(S, S + N, v.SATRAT.data());
  v.first_step = false;
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) v.VSTCOLQ(j, i) = v.VSTCELLQ(j, i, 1);
  // Must precede the loop that overwrites QZZ, or the unsaturated flux would be counted twice in
  // dry cells. The bottom layer has no cell below to add.
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j)
        v.QZVST(j, i, k) = k < NLAY ? f.QZZ(j, i, k) + v.VSTCELLQ(j, i, k + 1) : f.QZZ(j, i, k);
  for (int k = 1; k < NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        const int n = (k - 1) * NCOL * NROW + (i - 1) * NCOL + j - 1;
        // A cell with practically no saturated thickness passes on the unsaturated flux instead of
        // the groundwater flow.
        if (st[n] != 0 && b[n] < 1.0e-5f) f.QZZ(j, i, k) = v.VSTCELLQ(j, i, k + 1);
      }
}
