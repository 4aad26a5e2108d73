// Unsaturated-zone flow package: the per-layer terms of a column that the transport link reads
// (the flux into each layer, the change of each layer's unsaturated water, its water content).
#include "karstel/uzf/gwf2uzf1_ZKR.h"

#include <algorithm>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/uzf/uzf_internal.h"

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;
using namespace uzf_internal;

// ---- Per-layer terms ----

void UZLAYERSPLIT(const UzfWaveLists& lists, int n, int col, int row, int l, int ks, double land, double head, int& L,
                  double q0, double thtr, bool steady) {
  using namespace uzf_column_state;
  // The thickness thresholds are single-precision values, widened (1.0000000036274937e-15).
  constexpr double kThin = 1.0e-15f;
  const Waves w{lists};
  const double dt = gb::DELT;
  L = 0;
  // The column's entries of the per-layer terms: layer k at k - 1.
  double* const flux = &UZTRFLUX(1, l);
  double* const stor = &UZTRSTOR(1, l);
  double* const theta = &UZTRTHETA(1, l);
  flux[ks - 1] = q0;
  if (ks > gb::NLAY) return;
  const double dwt = land - head;
  double t = 0.0, W = 0.0;
  bool reached = false;  // the layer holding the water table has been treated
  for (int k = ks; k <= gb::NLAY; ++k) {
    // The walk ends at the water table, where the layers below would be cleared: they keep what
    // they hold and the flux leaving the water-table layer stays in the entry below it, so the
    // water that reaches the water table is not lost from the per-layer fluxes.
    if (reached) break;
    const double tau = k == ks ? land - bottom_of(col, row, k)
                               : static_cast<double>(top_of(col, row, k) - bottom_of(col, row, k));
    if (tau <= kThin) {
      // A layer without thickness passes what enters it on to the layer below and keeps that flux
      // as its own inflow (clearing it and passing the land-surface flux would drop the losses of
      // the layers above).
      theta[k - 1] = stor[k - 1] = 0.0;
      UZSTORLAY(col, row, k) = UZETLAY(col, row, k) = 0.0;
      flux[k] = flux[k - 1];
      continue;
    }
    if (t - dwt >= kThin) continue;  // the water table stands above land surface
    const double tn = t + tau;
    const double u = tn < dwt ? tau : dwt - t;
    t = std::min(tn, dwt);
    reached = tn >= dwt;
    if (u <= kThin) {
      // No unsaturated part: what enters the layer's top goes on to the water table (kept as the
      // layer's inflow and passed on, for the same reason).
      theta[k - 1] = stor[k - 1] = 0.0;
      UZSTORLAY(col, row, k) = UZETLAY(col, row, k) = 0.0;
      flux[k] = flux[k - 1];
      continue;
    }
    const double Wt = water_above(w, n, thtr, t);
    const double omega = Wt - W;
    W = Wt;
    double& layer = UZSTORLAY(col, row, k);
    if (steady) {
      stor[k - 1] = 0.0;
      flux[k] = flux[k - 1];
    } else {
      const double change = (omega - layer) / dt;
      stor[k - 1] = -change;
      flux[k] = std::max(0.0, flux[k - 1] - change - UZETLAY(col, row, k) / dt);
    }
    theta[k - 1] = omega / u + thtr;
    layer = omega;
    L = k;
  }
}
