// The flow-to-transport link after every groundwater time step: transport thickness, drying,
// re-wetting and thin cells, fluxes per unit face area, storage and source rates per unit
// volume, and the advection and sink/source step limits.
#include "kv4n/kv4n_link.h"

#include <cmath>

#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_steps.h"
#include "kv4n/kv4n_vst.h"
#include "platform/format.h"
#include "platform/listio.h"

namespace kv = kv4n_module;
namespace gb = karstel_grid_block;

namespace {

// Columns vary fastest, then rows, then layers, and numbering starts at 1. With NCOL = 10 and NROW
// = 5, column 3, row 2, layer 2 gives 50 + 10 + 3 = 63.
int cell(int j, int i, int k) { return (k - 1) * gb::NCOL * gb::NROW + (i - 1) * gb::NCOL + j; }

// Rates of one list turned into rates per unit volume of the water in the cell.
void scale_list(plat::Array2<float>& list, int count, float& limit) {
  auto& a = kv::kv4n_arrays;
  for (int r = 1; r <= count; ++r) {
    const int k = static_cast<int>(list(1, r)), i = static_cast<int>(list(2, r)), j = static_cast<int>(list(3, r));
    // V leaves porosity out, which is why the limit below divides POROS by the scaled rate: a
    // porosity of 0.25 and a rate of 0.05 per day allow 5 days.
    const float V = gb::DELR(j) * gb::DELC(i) * a.THKCUR(j, i, k);
    // Written as !(V > 0) so that a NaN volume is caught along with zero and negative ones.
    if (a.ICSTAT(cell(j, i, k), 1) == 0 || !(V > 0.0f)) {
      list(4, r) = 0.0f;
      continue;
    }
    // The rate is overwritten in place, so each list may pass here only once per set of volumetric
    // rates.
    list(4, r) = list(4, r) / V;
    // Sources alone shorten the step; a withdrawal is scaled but leaves the limit as it was.
    if (list(4, r) > 0.0f) {
      const float t = std::fabs(a.POROS(j, i, k) / list(4, r));
      if (t < limit) limit = t;
    }
  }
}

}  // namespace

void KV4N_FLOW_COMPONENTS() {
  const int IOUT = kv::kv4n_control.IOUT;
  if (kv::pkg(kv::VST)) kv::kv4n_ssm.LVSTSRC = false;
  const auto& f = kv::kv4n_flow;
  plat::wlist(IOUT);
  plat::wfmt(IOUT, "(5X,'Flow Source/Sink Components:')");
  const std::pair<int, const char*> names[] = {{f.HASWEL, "WELL"},          {f.HASDRN, "DRAIN"},
                                               {f.HASRCH, "RECHARGE"},      {f.HASEVT, "EVAPOTRANSPIRATION"},
                                               {f.HASRIV, "RIVER OR STREAM"}, {f.HASGHB, "GENERAL-HEAD"},
                                               {f.HASCNH, "CONSTANT-HEAD"}};
  for (const auto& [on, name] : names)
    if (kv::is_on(on)) plat::wfmt(IOUT, "(5X,32X,A)", name);
  plat::wlist(IOUT);
}

float KV4N_REWET_AVERAGE(int j, int i, int k, int s) {
  auto& a = kv::kv4n_arrays;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  float W = 0.0f, S = 0.0f;
  struct Nb {
    int j, i, k;
    bool exists;
    float d2;
  };
  auto sq = [](float x) { return x * x; };
  // The distances are evaluated for edge cells too, so each conditional keeps the centre arrays
  // from being read outside the grid.
  const Nb nbs[6] = {
      {j, i, k - 1, NLAY > 1 && k > 1, k > 1 ? sq(a.ZCEN(j, i, k) - a.ZCEN(j, i, k - 1)) : 0.0f},
      {j, i, k + 1, NLAY > 1 && k < NLAY, k < NLAY ? sq(a.ZCEN(j, i, k) - a.ZCEN(j, i, k + 1)) : 0.0f},
      {j, i - 1, k, NROW > 1 && i > 1, i > 1 ? sq(a.YCEN(i) - a.YCEN(i - 1)) : 0.0f},
      {j, i + 1, k, NROW > 1 && i < NROW, i < NROW ? sq(a.YCEN(i) - a.YCEN(i + 1)) : 0.0f},
      {j - 1, i, k, NCOL > 1 && j > 1, j > 1 ? sq(a.XCEN(j) - a.XCEN(j - 1)) : 0.0f},
      {j + 1, i, k, NCOL > 1 && j < NCOL, j < NCOL ? sq(a.XCEN(j) - a.XCEN(j + 1)) : 0.0f},
  };
  for (const Nb& nb : nbs) {
    if (!nb.exists) continue;
    const int n = cell(nb.j, nb.i, nb.k);
    if (a.ICSTAT(n, s) == 0) continue;
    // Coincident centres would divide by zero, so that neighbour's concentration is returned
    // outright; with several, the first in table order wins.
    if (nb.d2 == 0.0f) return a.CONC(n, s);
    // Neighbours at distances 10 and 20 with concentrations 4 and 8 give W = 0.01 + 0.0025 and S =
    // 0.04 + 0.02, hence 4.8.
    W += 1.0f / nb.d2;
    S += a.CONC(n, s) / nb.d2;
  }
  if (W == 0.0f) {
    // For species 1 this undoes the re-wetting the caller has just marked. For a later species the
    // closing loop of KV4N_FLOW_LINK sets the status again from species 1.
    a.ICSTAT(cell(j, i, k), s) = 0;
    return 0.0f;
  }
  return S / W;
}

// The steps depend on their order: thickness first, then cell status, then the step limits while
// flows are still volumetric, then the divisions. Flows, storage and source rates are converted in
// place, so every call needs freshly written volumetric terms.
void KV4N_FLOW_LINK() {
  if (!kv::set_up_done()) return;
  auto& c = kv::kv4n_control;
  auto& a = kv::kv4n_arrays;
  auto& f = kv::kv4n_flow;
  auto& clk = kv::kv4n_clock;
  auto& v = kv::kv4n_vst;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY, ns = c.NSPEC;
  const bool vst = kv::pkg(kv::VST);
  if (vst) KV4N_VST_STEP();
  // Transport thickness.
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        const float t = f.THKSAT(j, i, k);
        if (!vst) {
          a.THKCUR(j, i, k) = t;
        } else {
          const float dz = a.DZ(j, i, k), sc = v.SATCELL(j, i, k);
          // With dz = 10, t = 4 and sc = 0.5 the cell gets 4 + 6 * 0.5 = 7, the saturated part
          // plus the wetted share of the rest. The 1.0E30 and -111 markers both take the first
          // branch here and become dz * sc.
          a.THKCUR(j, i, k) = (dz <= t || t <= 0.0f) ? dz * sc : t + (dz - t) * sc;
        }
      }
  // Drying and re-wetting.
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        const int n = cell(j, i, k);
        // Floats near 1.0E30 lie much further apart than this tolerance, so the test amounts to
        // equality with the marker.
        if (std::fabs(a.THKCUR(j, i, k) - 1.0e30f) < 1.0e-5f) {
          a.ICSTAT(n, 1) = 0;
        } else if (a.ICSTAT(n, 1) == 0 && a.POROS(j, i, k) > 0.0f) {
          // Any positive status counts as active, so cells visited later in this sweep can already
          // use this one as a neighbour for species 1. The value is brought back to 1 further
          // down.
          a.ICSTAT(n, 1) = 30000;
          for (int s = 1; s <= ns; ++s) {
            const float A = KV4N_REWET_AVERAGE(j, i, k, s);
            const float R = a.RFAC(n, s);
            // The sorbed share R - 1 keeps the starting concentration while the water brings in A.
            // With R = 3, CSTART = 6 and A = 3 the result is (12 + 3) / 3 = 5; with R = 1 it is A
            // itself.
            a.CONC(n, s) = ((R - 1.0f) * a.CSTART(n, s) + A) / R;
          }
        }
      }
  // Thin cells; a confined layer's marker stands for the full cell thickness.
  const int IOUT = c.IOUT;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        const int n = cell(j, i, k);
        // Skipping inactive cells also keeps the 1.0E30 marker away from the integer cast below,
        // where it would be out of range.
        if (a.ICSTAT(n, 1) == 0) continue;
        float T = a.THKCUR(j, i, k);
        const float B = a.DZ(j, i, k);
        if (a.TLAYTYP(k) == 0 || static_cast<int>(T) == -111) {
          a.THKCUR(j, i, k) = B;
          T = B;
        }
        // The test for zero matters when THKFRAC is 0, since T < 0 alone would let an empty cell
        // through. With B = 10 and THKFRAC = 0.01 the smallest thickness kept is 0.1.
        if (T < B * clk.THKFRAC || T == 0.0f || T < 0.0f) {
          plat::wlist(IOUT);
          plat::wfmt(IOUT, "(1X,'SATURATED THICKNESS =',G13.5,'AT CELL (K,I,J):',3I5)", T, k, i, j);
          plat::wfmt(IOUT, "(1X,'BELOW SPECIFIED MINIMUM =',G13.5,'CELL RESET AS INACTIVE')", B * clk.THKFRAC);
          a.ICSTAT(n, 1) = 0;
        }
      }
  // Advection limits.
  auto pore_volume = [&](int j, int i, int k) { return gb::DELR(j) * gb::DELC(i) * a.THKCUR(j, i, k) * a.POROS(j, i, k); };
  // 1.0E30 stands for no limit and remains if no cell has flow.
  clk.DTADVLIM = 1.0e30f;
  auto lower = [&](float q, int j, int i, int k) {
    if (q == 0.0f) return;
    const float t = std::fabs(pore_volume(j, i, k) / q);
    if (t < clk.DTADVLIM) clk.DTADVLIM = t;
  };
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (a.ICSTAT(cell(j, i, k), 1) == 0) continue;
        // The flow through the cell is the mean of its two opposite faces, face j - 1 being the
        // left one. A pore volume of 25000 and a mean flow of 500 give a limit of 50.
        if (NCOL >= 2 && j >= 2) lower(0.5f * (f.QXX(j - 1, i, k) + f.QXX(j, i, k)), j, i, k);
        if (NROW >= 2 && i >= 2) lower(0.5f * (f.QYY(j, i - 1, k) + f.QYY(j, i, k)), j, i, k);
        if (NLAY >= 2 && k >= 2) lower(0.5f * (f.QZZ(j, i, k - 1) + f.QZZ(j, i, k)), j, i, k);
      }
  // The second limit adds the larger face flow of each direction, so for the same cell it is no
  // longer than the first: 25000 / (500 + 300 + 200) = 25.
  clk.DTADVLIM2 = 1.0e30f;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (a.ICSTAT(cell(j, i, k), 1) == 0) continue;
        float Q = 0.0f;
        if (j >= 2) Q += std::fmax(std::fabs(f.QXX(j - 1, i, k)), std::fabs(f.QXX(j, i, k)));
        if (i >= 2) Q += std::fmax(std::fabs(f.QYY(j, i - 1, k)), std::fabs(f.QYY(j, i, k)));
        if (k >= 2) Q += std::fmax(std::fabs(f.QZZ(j, i, k - 1)), std::fabs(f.QZZ(j, i, k)));
        if (Q != 0.0f) {
          const float t = pore_volume(j, i, k) / Q;
          if (t < clk.DTADVLIM2) clk.DTADVLIM2 = t;
        }
      }
  // Fluxes per unit face area.
  if (NCOL >= 2)
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i <= NROW; ++i) {
        for (int j = 1; j <= NCOL - 1; ++j) {
          // Thickness is interpolated linearly to the face, each cell weighted by the other's
          // width. Widths 100 and 300 with thicknesses 10 and 20 give (3000 + 2000) / 400 = 12.5.
          const float H = (a.THKCUR(j, i, k) * gb::DELR(j + 1) + a.THKCUR(j + 1, i, k) * gb::DELR(j)) /
                          (gb::DELR(j) + gb::DELR(j + 1));
          if (H <= 0.0f || a.ICSTAT(cell(j, i, k), 1) == 0) {
            f.QXX(j, i, k) = 0.0f;
            // The left face was converted in the previous pass, so an inactive cell has to clear
            // it afterwards; this is also how a face toward an inactive right neighbour becomes 0.
            if (j >= 2) f.QXX(j - 1, i, k) = 0.0f;
          } else {
            f.QXX(j, i, k) = f.QXX(j, i, k) / (gb::DELC(i) * H);
          }
        }
        // The loop stops at NCOL - 1, so an inactive last column clears its left face here.
        if (a.ICSTAT(cell(NCOL, i, k), 1) == 0) f.QXX(NCOL - 1, i, k) = 0.0f;
      }
  if (NROW >= 2)
    for (int k = 1; k <= NLAY; ++k)
      for (int j = 1; j <= NCOL; ++j) {
        for (int i = 1; i <= NROW - 1; ++i) {
          // Same interpolation as along the rows, with row widths in place of column widths.
          const float H = (a.THKCUR(j, i, k) * gb::DELC(i + 1) + a.THKCUR(j, i + 1, k) * gb::DELC(i)) /
                          (gb::DELC(i) + gb::DELC(i + 1));
          if (H <= 0.0f || a.ICSTAT(cell(j, i, k), 1) == 0) {
            f.QYY(j, i, k) = 0.0f;
            if (i >= 2) f.QYY(j, i - 1, k) = 0.0f;
          } else {
            f.QYY(j, i, k) = f.QYY(j, i, k) / (gb::DELR(j) * H);
          }
        }
        if (a.ICSTAT(cell(j, NROW, k), 1) == 0) f.QYY(j, NROW - 1, k) = 0.0f;
      }
  // A horizontal face has the cell's full plan area, so thickness only decides whether flow
  // exists. A dry or inactive cell also clears the face above it, already converted in the pass
  // for layer k - 1.
  auto vertical = [&](plat::Array3<float>& q) {
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          if (a.THKCUR(j, i, k) <= 0.0f || a.ICSTAT(cell(j, i, k), 1) == 0) {
            q(j, i, k) = 0.0f;
            if (k >= 2) q(j, i, k - 1) = 0.0f;
          } else {
            q(j, i, k) = q(j, i, k) / (gb::DELR(j) * gb::DELC(i));
          }
        }
  };
  if (NLAY >= 2) vertical(f.QZZ);
  // Storage per unit volume.
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        const float t = a.THKCUR(j, i, k);
        f.STO(j, i, k) = (t <= 0.0f || a.ICSTAT(cell(j, i, k), 1) == 0) ? 0.0f
                                                                        : f.STO(j, i, k) / (gb::DELR(j) * gb::DELC(i) * t);
      }
  if (vst) {
    vertical(v.QZVST);
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        // The variably-saturated rates are spread over the full cell thickness DZ, not the
        // transport thickness used for storage and the source lists.
        const float V = gb::DELR(j) * gb::DELC(i) * a.DZ(j, i, 1);
        v.VSTCOLQ(j, i) = (a.ICSTAT(cell(j, i, 1), 1) == 0 || V <= 0.0f) ? 0.0f : v.VSTCOLQ(j, i) / V;
      }
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          const float dz = a.DZ(j, i, k);
          v.VSTCELLQ(j, i, k) = (dz <= 0.0f || a.ICSTAT(cell(j, i, k), 1) == 0)
                                    ? 0.0f
                                    : v.VSTCELLQ(j, i, k) / (gb::DELR(j) * gb::DELC(i) * dz);
        }
  }
  // Re-wetted cells drop from 30000 to 1, while negative (fixed) statuses stay. This must come
  // before the other species copy the status.
  for (int n = 1; n <= c.NODES; ++n)
    if (a.ICSTAT(n, 1) > 0) a.ICSTAT(n, 1) = 1;
  // Sink/source rates per unit volume of the cell's water, and their limit.
  clk.DTSSMLIM = 1.0e30f;
  auto& ss = kv::kv4n_ssm;
  if (kv::is_on(f.HASRCH) && ss.RCHLAY.allocated() && ss.RCHFLX.allocated()) {
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        const int k = ss.RCHLAY(j, i);
        // A recharge layer outside the grid leaves the rate unscaled and sets no limit.
        if (k < 1 || k > NLAY) continue;
        const float V = gb::DELR(j) * gb::DELC(i) * a.THKCUR(j, i, k);
        if (a.ICSTAT(cell(j, i, k), 1) == 0 || V <= 0.0f) {
          ss.RCHFLX(j, i) = 0.0f;
          continue;
        }
        ss.RCHFLX(j, i) = ss.RCHFLX(j, i) / V;
        if (ss.RCHFLX(j, i) > 0.0f) {
          const float t = std::fabs(a.POROS(j, i, k) / ss.RCHFLX(j, i));
          if (t < clk.DTSSMLIM) clk.DTSSMLIM = t;
        }
      }
  }
  if (ss.lists_active) {
    // The five calls share one limit with recharge, so DTSSMLIM ends as the smallest over all of
    // them.
    scale_list(ss.WELLST, f.NWEL, clk.DTSSMLIM);
    scale_list(ss.DRNLST, f.NDRN, clk.DTSSMLIM);
    scale_list(ss.RIVLST, f.NRIV, clk.DTSSMLIM);
    scale_list(ss.CNHLST, f.NCNH, clk.DTSSMLIM);
    scale_list(ss.GHBLST, f.NGHB, clk.DTSSMLIM);
  }
  // Other species follow the status of the first.
  for (int s = 2; s <= ns; ++s)
    for (int n = 1; n <= c.NODES; ++n) {
      int& st = a.ICSTAT(n, s);
      // A fixed cell of a later species stays fixed until species 1 goes inactive. Once set to 0
      // it returns as an active cell, because the other branch takes the absolute value.
      if (st < 0) {
        if (a.ICSTAT(n, 1) == 0) st = 0;
      } else {
        st = std::abs(a.ICSTAT(n, 1));
      }
    }
}
