/*
 * Builds the dispersion part of the transport equations and its share of the mass budget.
 * Dispersivities and diffusion are read once; from them and the flows come coefficients on cell
 * faces, which are scaled to conductances and gathered into weights for each cell and its
 * neighbours. The weights then go into the solver's matrix and right-hand side, on top of the
 * storage term that must have been set first. The budget forms the same weights again from the
 * face values, so the coefficients must be current for both uses.
 */
#include "kv4n/kv4n_dsp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_setup.h"
#include "platform/format.h"
#include "platform/listio.h"

namespace kv = kv4n_module;
namespace gb = karstel_grid_block;

namespace {

// Band of the 19-point stencil for a neighbour offset (dj, di, dk), 0 when outside it.
constexpr int band_of(int dj, int di, int dk) {
  // The numbering must agree with the offsets in NBROFF. For the next column, (1, 0, 0), the index
  // is 2 + 3 + 9 = 14, which holds band 7, whose offset is +1. Cube corners lie outside the
  // stencil and give 0, a slot that is never read back.
  constexpr int table[27] = {
      // dk = -1: (di,dj) = (-1,-1) (-1,0) (-1,1) (0,-1) (0,0) (0,1) (1,-1) (1,0) (1,1)
      0, 8, 0, 9, 2, 10, 0, 11, 0,
      // dk = 0
      16, 4, 17, 6, 1, 7, 18, 5, 19,
      // dk = +1
      0, 12, 0, 13, 3, 14, 0, 15, 0};
  return table[(dj + 1) + 3 * (di + 1) + 9 * (dk + 1)];
}

// Net dispersive inflow of cell (j, i, k) as coefficients by band: principal parts in p, cross
// parts in x. Vertical interpolation weights come from thk (the cell thickness, for the matrix
// and the budget alike).
void inflow_coefficients(int j, int i, int k, const plat::Array3<float>& thk, float p[20], float x[20]) {
  const auto& d = kv::kv4n_dsp;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  std::fill(p, p + 20, 0.0f);
  std::fill(x, x + 20, 0.0f);
  // At a grid edge the missing neighbour is replaced by the cell itself, which keeps the indices
  // in range and makes the cross difference one-sided.
  const int ip = std::min(i + 1, NROW), im = std::max(i - 1, 1);
  const int jp = std::min(j + 1, NCOL), jm = std::max(j - 1, 1);
  const int kp = std::min(k + 1, NLAY), km = std::max(k - 1, 1);
  // Adds sign * coef * C(cell at absolute indices).
  auto px = [&](float* arr, float coef, int cj, int ci, int ck)
                __attribute__((always_inline)) { arr[band_of(cj - j, ci - i, ck - k)] += coef; };
  // Column face between (jf, i, k) and (jf + 1, i, k), counted with sign into cell (j, i, k).
  // A cross coefficient of zero adds only signed zeros, which change no slot: it is passed over.
  auto xface = [&](int jf, float sign) __attribute__((always_inline)) {
    // Weight of cell jf when interpolating to the face. It uses the other cell's width, so the
    // nearer centre counts more: widths 10 and 30 give 0.75 for jf.
    const float W = gb::DELR(jf + 1) / (gb::DELR(jf) + gb::DELR(jf + 1));
    // Inflow through the face is c times the difference C(jf + 1) - C(jf). On the low side of the
    // cell the sign is -1, which turns the same difference into inflow from the lower neighbour.
    const float c = sign * d.DXX(jf, i, k);
    px(p, c, jf + 1, i, k);
    px(p, -c, jf, i, k);
    if (NROW > 1) {
      // The cross part multiplies the difference between rows ip and im, taken in both columns and
      // interpolated to the face, so four neighbours receive weights.
      const float cy = sign * d.DXY(jf, i, k);
      if (cy != 0.0f) {
        px(x, cy * W, jf, ip, k);
        px(x, -cy * W, jf, im, k);
        px(x, cy * (1.0f - W), jf + 1, ip, k);
        px(x, -cy * (1.0f - W), jf + 1, im, k);
      }
    }
    if (NLAY > 1) {
      const float cz = sign * d.DXZ(jf, i, k);
      if (cz != 0.0f) {
        px(x, cz * W, jf, i, kp);
        px(x, -cz * W, jf, i, km);
        px(x, cz * (1.0f - W), jf + 1, i, kp);
        px(x, -cz * (1.0f - W), jf + 1, i, km);
      }
    }
  };
  // Same scheme for the face between rows If and If + 1, with the cross differences taken over
  // columns and layers.
  auto yface = [&](int If, float sign) __attribute__((always_inline)) {
    const float W = gb::DELC(If + 1) / (gb::DELC(If) + gb::DELC(If + 1));
    const float c = sign * d.DYY(j, If, k);
    px(p, c, j, If + 1, k);
    px(p, -c, j, If, k);
    if (NCOL > 1) {
      const float cx = sign * d.DYX(j, If, k);
      if (cx != 0.0f) {
        px(x, cx * W, jp, If, k);
        px(x, -cx * W, jm, If, k);
        px(x, cx * (1.0f - W), jp, If + 1, k);
        px(x, -cx * (1.0f - W), jm, If + 1, k);
      }
    }
    if (NLAY > 1) {
      const float cz = sign * d.DYZ(j, If, k);
      if (cz != 0.0f) {
        px(x, cz * W, j, If, kp);
        px(x, -cz * W, j, If, km);
        px(x, cz * (1.0f - W), j, If + 1, kp);
        px(x, -cz * (1.0f - W), j, If + 1, km);
      }
    }
  };
  auto zface = [&](int kf, float sign) __attribute__((always_inline)) {
    const float t0 = thk(j, i, kf), t1 = thk(j, i, kf + 1);
    // Two cells of zero thickness would give 0/0, so they share the weight equally.
    const float W = t0 + t1 != 0.0f ? t1 / (t0 + t1) : 0.5f;
    const float c = sign * d.DZZ(j, i, kf);
    px(p, c, j, i, kf + 1);
    px(p, -c, j, i, kf);
    if (NCOL > 1) {
      const float cx = sign * d.DZX(j, i, kf);
      if (cx != 0.0f) {
        px(x, cx * W, jp, i, kf);
        px(x, -cx * W, jm, i, kf);
        px(x, cx * (1.0f - W), jp, i, kf + 1);
        px(x, -cx * (1.0f - W), jm, i, kf + 1);
      }
    }
    if (NROW > 1) {
      const float cy = sign * d.DZY(j, i, kf);
      if (cy != 0.0f) {
        px(x, cy * W, j, ip, kf);
        px(x, -cy * W, j, im, kf);
        px(x, cy * (1.0f - W), j, ip, kf + 1);
        px(x, -cy * (1.0f - W), j, im, kf + 1);
      }
    }
  };
  // Outer faces of the grid are left out, so nothing disperses through them. An inner face is
  // visited from both of its cells with opposite signs, so that what one gains the other loses.
  if (j < NCOL) xface(j, 1.0f);
  if (j > 1) xface(j - 1, -1.0f);
  if (i < NROW) yface(i, 1.0f);
  if (i > 1) yface(i - 1, -1.0f);
  if (k < NLAY) zface(k, 1.0f);
  if (k > 1) zface(k - 1, -1.0f);
}

}  // namespace

// Must run before the other routines, since it allocates the arrays they use. The read order is
// that of the input unit.
void KV4N_DSP_READ() {
  const auto& c = kv::kv4n_control;
  auto& d = kv::kv4n_dsp;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY, IN = c.INDSP, IOUT = c.IOUT;
  plat::wfmt(IOUT, "(1X,'DSP3 -- DISPERSION PACKAGE,',' VER Vek_3.0, JUNE 1998, INPUT READ FROM UNIT',I5)", IN);
  d.DSPLON.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
  d.DSPTRH.allocate(1, NLAY, 0.0f);
  d.DSPTRV.allocate(1, NLAY, 0.0f);
  d.DSPDIF.allocate(1, NLAY, 0.0f);
  for (auto* t : {&d.DXX, &d.DXY, &d.DXZ, &d.DYX, &d.DYY, &d.DYZ, &d.DZX, &d.DZY, &d.DZZ})
    t->allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
  // One column of NODES values per band, so band m starts at offset (m - 1) * NODES; the loops
  // below depend on this layout.
  d.PCOEF.allocate(1, c.NODES, 1, 19, 0.0f);
  d.XCOEF.allocate(1, c.NODES, 1, 19, 0.0f);
  plat::wlist(IOUT);
  plat::wlist(IOUT);
  plat::wfmt(IOUT, "(1X,'DISPERSION PARAMETERS')");
  plat::wfmt(IOUT, "(1X,21('-'))");
  plat::wlist(IOUT);
  kv4n_read_heading(IN, "THE DISPERSIVITY HEADING");
  for (int k = 1; k <= NLAY; ++k)
    kv4n_read_layer(IN, &d.DSPLON(1, 1, k), NCOL * NROW, "THE LONGITUDINAL DISPERSIVITY OF LAYER " + std::to_string(k));
  kv4n_read_heading(IN, "THE HORIZONTAL TRANSVERSE RATIO HEADING");
  // These ratios are later multiplied by the longitudinal dispersivity: 0.1 with a dispersivity of
  // 10 gives a transverse value of 1.
  kv4n_read_layer(IN, d.DSPTRH.data(), NLAY, "THE HORIZONTAL TRANSVERSE RATIOS");
  kv4n_read_heading(IN, "THE VERTICAL TRANSVERSE RATIO HEADING");
  kv4n_read_layer(IN, d.DSPTRV.data(), NLAY, "THE VERTICAL TRANSVERSE RATIOS");
  kv4n_read_heading(IN, "THE DIFFUSION COEFFICIENT HEADING");
  kv4n_read_layer(IN, d.DSPDIF.data(), NLAY, "THE DIFFUSION COEFFICIENTS");
}

// Works in passes whose order matters: face coefficients, clearing around inactive cells, step
// limit, scaling to conductances, and weights by band. The step limit needs the unscaled values.
// Scaling is done in place, so the first pass has to form the coefficients anew on every call or
// the factors would pile up.
void KV4N_DSP_COEFFICIENTS() {
  auto& d = kv::kv4n_dsp;
  const auto& a = kv::kv4n_arrays;
  const auto& f = kv::kv4n_flow;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  const plat::Array3<float>& QZ = kv::pkg(kv::VST) ? kv::kv4n_vst.QZVST : f.QZZ;
  // The status of species 1 decides for all species, as the coefficients are shared between them.
  auto S = [&](int j, int i, int k) { return a.ICSTAT((k - 1) * NCOL * NROW + (i - 1) * NCOL + j, 1); };
  const auto& DELR = gb::DELR;
  const auto& DELC = gb::DELC;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        const int ip = std::min(i + 1, NROW), im = std::max(i - 1, 1);
        const int jp = std::min(j + 1, NCOL), jm = std::max(j - 1, 1);
        const int kp = std::min(k + 1, NLAY), km = std::max(k - 1, 1);
        if (S(j, i, k) == 0) continue;
        // In the last column jp equals j, so a value is formed there too, but the later steps
        // never use it as a face.
        if (NCOL > 1 && S(jp, i, k) != 0) {
          const float w = DELR(jp) / (DELR(j) + DELR(jp)), w1 = 1.0f - w;
          const float aL = w * d.DSPLON(j, i, k) + w1 * d.DSPLON(jp, i, k), aH = d.DSPTRH(k) * aL, aV = d.DSPTRV(k) * aL;
          // Diffusion acts through the pore space only, hence the interpolated porosity as a
          // factor.
          const float dm = (w * a.POROS(j, i, k) + w1 * a.POROS(jp, i, k)) * d.DSPDIF(k);
          const float vx = f.QXX(j, i, k);
          // The row flow is not known on a column face, so it is averaged from the row faces of
          // both adjoining cells; the vertical flow is treated alike.
          const float vy = NROW > 1 ? 0.5f * (w * (f.QYY(j, im, k) + f.QYY(j, i, k)) + w1 * (f.QYY(jp, im, k) + f.QYY(jp, i, k))) : 0.0f;
          const float vz = NLAY > 1 ? 0.5f * (w * (QZ(j, i, km) + QZ(j, i, k)) + w1 * (QZ(jp, i, km) + QZ(jp, i, k))) : 0.0f;
          const float v = std::sqrt(vx * vx + vy * vy + vz * vz);
          if (v > 0.0f) {
            // With vx = 3, vy = 4, vz = 0, aL = 10, aH = 1 and no diffusion, v is 5 and DXX is 18
            // + 3.2 = 21.2; the cross value DXY is 9 x 12 / 5 = 21.6.
            d.DXX(j, i, k) = dm + aL * vx * vx / v + aH * vy * vy / v + aV * vz * vz / v;
            if (NROW > 1) d.DXY(j, i, k) = (aL - aH) * vx * vy / v;
            if (NLAY > 1) d.DXZ(j, i, k) = (aL - aV) * vx * vz / v;
          } else {
            // Without flow only diffusion is left, and dividing by v would fail. The cross values
            // are set to zero so that none from an earlier call survives.
            d.DXX(j, i, k) = dm;
            if (NROW > 1) d.DXY(j, i, k) = 0.0f;
            if (NLAY > 1) d.DXZ(j, i, k) = 0.0f;
          }
        }
        if (NROW > 1 && S(j, ip, k) != 0) {
          const float w = DELC(ip) / (DELC(i) + DELC(ip)), w1 = 1.0f - w;
          const float aL = w * d.DSPLON(j, i, k) + w1 * d.DSPLON(j, ip, k), aH = d.DSPTRH(k) * aL, aV = d.DSPTRV(k) * aL;
          const float dm = (w * a.POROS(j, i, k) + w1 * a.POROS(j, ip, k)) * d.DSPDIF(k);
          const float vy = f.QYY(j, i, k);
          const float vx = NCOL > 1 ? 0.5f * (w * (f.QXX(jm, i, k) + f.QXX(j, i, k)) + w1 * (f.QXX(jm, ip, k) + f.QXX(j, ip, k))) : 0.0f;
          const float vz = NLAY > 1 ? 0.5f * (w * (QZ(j, i, km) + QZ(j, i, k)) + w1 * (QZ(j, ip, km) + QZ(j, ip, k))) : 0.0f;
          const float v = std::sqrt(vx * vx + vy * vy + vz * vz);
          if (v > 0.0f) {
            d.DYY(j, i, k) = dm + aL * vy * vy / v + aH * vx * vx / v + aV * vz * vz / v;
            if (NCOL > 1) d.DYX(j, i, k) = (aL - aH) * vy * vx / v;
            if (NLAY > 1) d.DYZ(j, i, k) = (aL - aV) * vy * vz / v;
          } else {
            d.DYY(j, i, k) = dm;
            if (NCOL > 1) d.DYX(j, i, k) = 0.0f;
            if (NLAY > 1) d.DYZ(j, i, k) = 0.0f;
          }
        }
        if (NLAY > 1 && S(j, i, kp) != 0) {
          const float w = a.DZ(j, i, kp) / (a.DZ(j, i, k) + a.DZ(j, i, kp)), w1 = 1.0f - w;
          const float aL = w * d.DSPLON(j, i, k) + w1 * d.DSPLON(j, i, kp);
          // A vertical face joins two layers with ratios of their own, so each is applied before
          // interpolating: equal weights, ratios 0.1 and 0.2 and dispersivities 10 and 20 give 0.5
          // + 2 = 2.5.
          const float aV = w * d.DSPTRV(k) * d.DSPLON(j, i, k) + w1 * d.DSPTRV(kp) * d.DSPLON(j, i, kp);
          const float dm = (w * d.DSPDIF(k) + w1 * d.DSPDIF(kp)) * (w * a.POROS(j, i, k) + w1 * a.POROS(j, i, kp));
          const float vz = QZ(j, i, k);
          const float vx = NCOL > 1 ? 0.5f * (w * (f.QXX(jm, i, k) + f.QXX(j, i, k)) + w1 * (f.QXX(jm, i, kp) + f.QXX(j, i, kp))) : 0.0f;
          const float vy = NROW > 1 ? 0.5f * (w * (f.QYY(j, im, k) + f.QYY(j, i, k)) + w1 * (f.QYY(j, im, kp) + f.QYY(j, i, kp))) : 0.0f;
          const float v = std::sqrt(vx * vx + vy * vy + vz * vz);
          if (v > 0.0f) {
            // Both horizontal flow components spread vertically with the same transverse value aV.
            d.DZZ(j, i, k) = dm + aL * vz * vz / v + aV * vx * vx / v + aV * vy * vy / v;
            if (NCOL > 1) d.DZX(j, i, k) = (aL - aV) * vz * vx / v;
            if (NROW > 1) d.DZY(j, i, k) = (aL - aV) * vz * vy / v;
          } else {
            d.DZZ(j, i, k) = dm;
            if (NCOL > 1) d.DZX(j, i, k) = 0.0f;
            if (NROW > 1) d.DZY(j, i, k) = 0.0f;
          }
        }
      }
  // Clearing around inactive cells.
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (S(j, i, k) != 0) continue;
        const int ip = std::min(i + 1, NROW), im = std::max(i - 1, 1);
        const int jp = std::min(j + 1, NCOL), jm = std::max(j - 1, 1);
        const int kp = std::min(k + 1, NLAY), km = std::max(k - 1, 1);
        if (NCOL > 1) {
          // Besides the inactive cell's own two column faces, the cross values in the adjoining
          // rows and layers are cleared, because their differences would reach into this cell and
          // bring in its no-flow concentration.
          d.DXX(jm, i, k) = d.DXX(j, i, k) = 0.0f;
          if (NROW > 1)
            for (int r : {im, i, ip}) d.DXY(jm, r, k) = d.DXY(j, r, k) = 0.0f;
          if (NLAY > 1)
            for (int l : {km, k, kp}) d.DXZ(jm, i, l) = d.DXZ(j, i, l) = 0.0f;
        }
        if (NROW > 1) {
          // The row faces get the same treatment, with the adjoining columns and layers.
          d.DYY(j, im, k) = d.DYY(j, i, k) = 0.0f;
          if (NCOL > 1)
            for (int cc : {jm, j, jp}) d.DYX(cc, im, k) = d.DYX(cc, i, k) = 0.0f;
          if (NLAY > 1)
            for (int l : {km, k, kp}) d.DYZ(j, im, l) = d.DYZ(j, i, l) = 0.0f;
        }
        if (NLAY > 1) {
          // And so do the vertical faces, with the adjoining columns and rows.
          d.DZZ(j, i, km) = d.DZZ(j, i, k) = 0.0f;
          if (NCOL > 1)
            for (int cc : {jm, j, jp}) d.DZX(cc, i, km) = d.DZX(cc, i, k) = 0.0f;
          if (NROW > 1)
            for (int r : {im, i, ip}) d.DZY(j, r, km) = d.DZY(j, r, k) = 0.0f;
        }
      }
  // Step limit of the explicit dispersion term.
  d.DTDSPLIM = 1.0e30f;
  // The large starting value stays when no cell has a positive coefficient.
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (S(j, i, k) == 0) continue;
        float t = 0.0f;
        auto sq = [](float x) { return x * x; };
        // Only the face towards the higher index is counted in each direction, and only between
        // two cells that are not inactive.
        if (NCOL > 1 && j < NCOL && S(j + 1, i, k) != 0) t += d.DXX(j, i, k) / sq(0.5f * (DELR(j) + DELR(j + 1)));
        if (NROW > 1 && i < NROW && S(j, i + 1, k) != 0) t += d.DYY(j, i, k) / sq(0.5f * (DELC(i) + DELC(i + 1)));
        if (NLAY > 1 && k < NLAY && S(j, i, k + 1) != 0) t += d.DZZ(j, i, k) / sq(0.5f * (a.DZ(j, i, k) + a.DZ(j, i, k + 1)));
        if (t > 0.0f) {
          // A coefficient of 2 over a spacing of 10 gives t = 0.02, and with porosity 0.3 the
          // limit is 25 x 0.3 = 7.5. The smallest limit is kept along with its cell.
          const float L = (0.5f / t) * a.POROS(j, i, k);
          if (L < d.DTDSPLIM) {
            d.DTDSPLIM = L;
            d.limit_layer = k;
            d.limit_row = i;
            d.limit_col = j;
          }
        }
      }
  const int IOUT = kv::kv4n_control.IOUT;
  plat::wlist(IOUT);
  plat::wfmt(IOUT, "(1X,'MAXIMUM STEPSIZE WHICH MEETS STABILITY CRITERION',' OF THE DISPERSION TERM')");
  plat::wfmt(IOUT, "(1X,'=',G11.4,'(WHEN MIN. R.F.=1)  AT K=',I4,', I=',I4,', J=',I4)", d.DTDSPLIM, d.limit_layer,
             d.limit_row, d.limit_col);
  // Conductances: coefficient times face area over distance.
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        if (S(j, i, k) == 0) continue;
        const int ip = std::min(i + 1, NROW), im = std::max(i - 1, 1);
        const int jp = std::min(j + 1, NCOL), jm = std::max(j - 1, 1);
        const int kp = std::min(k + 1, NLAY), km = std::max(k - 1, 1);
        // Distance between the centres of the layers above and below: thicknesses 2, 4 and 6 give
        // 0.5 x (2 + 6) + 4 = 8.
        auto zspan = [&](int cj, int ci) { return 0.5f * (a.DZ(cj, ci, km) + a.DZ(cj, ci, kp)) + a.DZ(cj, ci, k); };
        if (NCOL > 1) {
          const float w = DELR(jp) / (DELR(j) + DELR(jp)), w1 = 1.0f - w;
          // Face area, from the thickness interpolated to the face and the row width.
          const float F = (w * a.DZ(j, i, k) + w1 * a.DZ(jp, i, k)) * DELC(i);
          if (F > 0.0f) {
            // The principal part is divided by the distance between the two adjoining centres: an
            // area of 100 over a distance of 10 multiplies it by 10.
            d.DXX(j, i, k) *= F / (0.5f * (DELR(j) + DELR(jp)));
            // The cross part is divided by the distance its difference spans, from row im to row
            // ip: widths 10, 20 and 30 give 40.
            if (NROW > 1) d.DXY(j, i, k) *= F / (0.5f * (DELC(im) + DELC(ip)) + DELC(i));
            if (NLAY > 1) d.DXZ(j, i, k) *= F / (w * zspan(j, i) + w1 * zspan(jp, i));
          }
        }
        if (NROW > 1) {
          const float w = DELC(ip) / (DELC(i) + DELC(ip)), w1 = 1.0f - w;
          const float F = (w * a.DZ(j, i, k) + w1 * a.DZ(j, ip, k)) * DELR(j);
          if (F > 0.0f) {
            d.DYY(j, i, k) *= F / (0.5f * (DELC(i) + DELC(ip)));
            if (NCOL > 1) d.DYX(j, i, k) *= F / (0.5f * (DELR(jm) + DELR(jp)) + DELR(j));
            if (NLAY > 1) d.DYZ(j, i, k) *= F / (w * zspan(j, i) + w1 * zspan(j, ip));
          }
        }
        if (NLAY > 1) {
          // Vertical flow crosses the plan area of the cell, so no thickness enters.
          const float F = DELR(j) * DELC(i);
          if (F > 0.0f) {
            d.DZZ(j, i, k) *= F / (0.5f * (a.DZ(j, i, k) + a.DZ(j, i, kp)));
            if (NCOL > 1) d.DZX(j, i, k) *= F / (0.5f * (DELR(jm) + DELR(jp)) + DELR(j));
            if (NROW > 1) d.DZY(j, i, k) *= F / (0.5f * (DELC(im) + DELC(ip)) + DELC(i));
          }
        }
      }
  // Each cell's inflow coefficients by band, for the formulation of every outer iteration.
  float p[20], x[20];
  const int N = kv::kv4n_control.NODES;
  float* P = d.PCOEF.data();
  float* X = d.XCOEF.data();
  // The flags are only ever raised in the loop below, so they have to be lowered before each
  // rebuild.
  d.band_used.fill(false);
  d.cross_used.fill(false);
  int n = 0;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j, ++n) {
        inflow_coefficients(j, i, k, a.DZ, p, x);
        // Principal parts reach only the cell and its six face neighbours (bands 1 to 7); the
        // others stay at the zero they were allocated with.
        for (int m = 1; m <= 7; ++m) P[static_cast<std::size_t>(m - 1) * N + n] = p[m];
        for (int m = 1; m <= 19; ++m) {
          X[static_cast<std::size_t>(m - 1) * N + n] = x[m];
          // One nonzero weight anywhere in the grid is enough to mark the band; unmarked bands are
          // skipped in the formulation.
          if (x[m] != 0.0f) d.cross_used[static_cast<std::size_t>(m)] = true;
          if (p[m] != 0.0f || x[m] != 0.0f) d.band_used[static_cast<std::size_t>(m)] = true;
        }
      }
}

namespace {

// One band of the dispersion terms: a neighbour in the solution enters the matrix (when it is
// rebuilt), a fixed or inactive one the right-hand side at its starting concentration; cross
// parts not in the matrix go to the right-hand side. The switches are template arguments so
// that the row loop carries no tests of them.
// A band without cross parts (every X is +0: the sums that form them never give -0) reads
// none, and takes the same zero for them.
template <bool NEWLHS, bool CROSS, bool HASX>
void dsp_band(const float* P, const float* X, const int* st, const float* cs, float* Am, float* RHS, int off, int lo,
              int hi) {
  for (int n = lo; n < hi; ++n) {
    // Fixed and inactive cells keep the equation the storage term gave them, which holds their
    // concentration.
    if (st[n] <= 0) continue;
    const float p = P[n], x = HASX ? X[n] : 0.0f;
    if (p == 0.0f && x == 0.0f) continue;
    // At the end of a grid row an offset of +1 lands in the next row, but the weight there is zero
    // because outer faces carry none, so such a pair was already passed over.
    const int nb = n + off;
    const float coef = CROSS ? p + x : p;
    if (st[nb] > 0) {
      if (NEWLHS) Am[n] += coef;
    } else {
      // The known product moves to the other side of the equation, hence the minus: a weight of 2
      // and a concentration of 5 lower it by 10. This is repeated on every call, as the storage
      // term sets the right-hand side afresh.
      RHS[n] -= coef * cs[nb];
    }
    if (!CROSS) RHS[n] -= x * cs[nb];
  }
}

}  // namespace

// Adds to A and RHS for species ISPEC, so KV4N_STORAGE_FORMULATE must come first: it clears the
// matrix on a rebuild, sets the right-hand side and fills the band offsets.
void KV4N_DSP_FORMULATE(float* A, float* RHS) {
  const auto& a = kv::kv4n_arrays;
  const auto& clk = kv::kv4n_clock;
  const auto& g = kv::kv4n_gcg;
  const int N = kv::kv4n_control.NODES, s = clk.ISPEC;
  const int* st = &a.ICSTAT(1, s);
  const float* cs = &a.CSTART(1, s);
  const auto& d = kv::kv4n_dsp;
  // Otherwise the cross parts use starting concentrations and stay out of the matrix.
  const bool cross_in_matrix = g.ICROSS >= 1;
  const bool newlhs = clk.NEWLHS;
  for (int m = 1; m <= 19; ++m) {
    const bool hasx = d.cross_used[static_cast<std::size_t>(m)];
    auto* band = newlhs ? (cross_in_matrix ? (hasx ? dsp_band<true, true, true> : dsp_band<true, true, false>)
                                           : (hasx ? dsp_band<true, false, true> : dsp_band<true, false, false>))
                        : (cross_in_matrix ? (hasx ? dsp_band<false, true, true> : dsp_band<false, true, false>)
                                           : (hasx ? dsp_band<false, false, true> : dsp_band<false, false, false>));
    if (!d.band_used[static_cast<std::size_t>(m)]) continue;
    const int off = g.NBROFF[static_cast<std::size_t>(m)];
    const float* P = d.PCOEF.data() + static_cast<std::size_t>(m - 1) * N;
    const float* X = d.XCOEF.data() + static_cast<std::size_t>(m - 1) * N;
    float* Am = A + static_cast<std::size_t>(m - 1) * N;
    // Limits the rows to those whose neighbour lies within the arrays: with N = 100, an offset of
    // -10 runs over 10 to 99 and +10 over 0 to 89.
    const int lo = off < 0 ? -off : 0, hi = off > 0 ? N - off : N;
    band(P, X, st, cs, Am, RHS, off, lo, hi);
  }
}

// Books the dispersive exchange of fixed-concentration cells under term 6. It adds to the step's
// terms, so it has to run before KV4N_STEP_BUDGET sums them.
void KV4N_DSP_BUDGET() {
  const auto& a = kv::kv4n_arrays;
  const auto& clk = kv::kv4n_clock;
  const auto& g = kv::kv4n_gcg;
  const int N = kv::kv4n_control.NODES, s = clk.ISPEC;
  const float* C = &a.CONC(1, s);
  // The exchange the solved equations carry: the weights of the matrix (cell thickness), and
  // cross parts kept out of the matrix at the start-of-step concentrations they were formed with.
  const float* CX = g.ICROSS >= 1 ? C : &a.CSTART(1, s);
  auto& io = kv::kv4n_budget.MASSIO;
  float p[20], x[20];
  int n = 0;
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j, ++n) {
        // Only a negative status, a fixed concentration, exchanges mass with the outside; between
        // other cells dispersion merely moves it around.
        if (a.ICSTAT(n + 1, 1) >= 0) continue;
        inflow_coefficients(j, i, k, a.DZ, p, x);
        float F = 0.0f;
        for (int m = 1; m <= 19; ++m) {
          const int nb = n + g.NBROFF[static_cast<std::size_t>(m)];
          // Offsets near the first and last nodes can leave the array. The weights there are zero,
          // so skipping them loses nothing.
          if (nb < 0 || nb >= N) continue;
          F += p[m] * C[nb] + x[m] * CX[nb];
        }
        // Mass entering a fixed cell leaves the rest of the model, so the sign is turned: F = -3
        // over a step of 2 adds 6 to the inflow column, while F = 3 adds -6 to the outflow column.
        if (F <= 0.0f)
          io(6, 1, s) += -F * clk.DTSTEP;
        else
          io(6, 2, s) += -F * clk.DTSTEP;
      }
}
