/*
 * Advective transport by upstream weighting: reads the options, adds face flows to a banded
 * matrix, and books the mass exchanged by fixed cells. The matrix and the budget use the same face
 * areas and the same upstream rule, so a change to either belongs in both or the mass balance
 * stops closing. The species index, step length and rebuild flag come from the shared clock, which
 * must be set beforehand. The budget also needs the concentrations already solved for the step.
 */
#include "kv4n/kv4n_adv.h"

#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_setup.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace kv = kv4n_module;
namespace gb = karstel_grid_block;

namespace {

// Saturated thickness interpolated to a face between cells p and q of sizes dp, dq.
float face_thickness(float tp, float tq, float dp, float dq) { return tp * dq / (dp + dq) + tq * dp / (dp + dq); }

}  // namespace

// The third value is read and dropped. A nonzero MIXELM returns before the message and before the
// PERCEL limit, which applies only when the GCG package is off.
void KV4N_ADV_READ() {
  auto& adv = kv::kv4n_adv;
  const auto& c = kv::kv4n_control;
  int ignored = 0;
  {
    plat::ListReader rd(c.INADV);
    rd >> adv.MIXELM >> adv.PERCEL >> ignored;
    kv4n_read_done(rd, c.INADV, "MIXELM, PERCEL AND THE THIRD VALUE");
  }
  if (adv.MIXELM != 0) return;
  plat::wfmt(c.IOUT, "(1X,'ADVECTION IS SOLVED WITH',' THE UPSTREAM FINITE DIFFERENCE SCHEME')");
  if (!kv::pkg(kv::GCG) && adv.PERCEL > 1.0f) {
    plat::wlist(plat::CONSOLE);
    plat::wfmt(plat::CONSOLE, "(1X,'WARNING: COURANR NUMBER [PERCEL] MUST NOT EXCEED 1.0')");
    plat::wfmt(plat::CONSOLE, "(1X,'FOR THE EXPLICIT FINITE-DIFFERENCE SCHEME; ','RESET TO DEFAULT OF 1.0.')");
    adv.PERCEL = 1.0f;
  }
}

void KV4N_ADV_FORMULATE(float* A) {
  const auto& clk = kv::kv4n_clock;
  // Without NEWLHS the matrix stays exactly as it was. The terms below are added with += and -=,
  // so A must already be initialised.
  if (!clk.NEWLHS) return;
  const auto& a = kv::kv4n_arrays;
  const auto& f = kv::kv4n_flow;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY, N = kv::kv4n_control.NODES, s = clk.ISPEC;
  const int* st = &a.ICSTAT(1, s);
  const float* thk = a.THKCUR.data();
  // Bands lie one after another, N values apiece: m counts from 1, n from 0. Band 1 is the
  // diagonal, and 2 to 7 couple to the previous and next layer, row and column.
  auto band = [&](int m, int n) -> float& { return A[static_cast<std::size_t>(m - 1) * N + n]; };
  int n = 0;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j, ++n) {
        // Only rows of cells with positive status are filled; n still advances, as it is stepped
        // in the loop header.
        if (st[n] <= 0) continue;
        const float dr = gb::DELR(j), dc = gb::DELC(i);
        auto inflow_face = [&](float Q, float area, int m) {  // face on the cell's negative side
          // With Q = 2 and area 10 the neighbour is upstream, so band m gains 20; with Q = -2 the
          // cell itself is upstream and the diagonal gains -20.
          const float F = Q * area, u = Q < 0.0f ? 1.0f : 0.0f;
          band(1, n) += u * F;
          band(m, n) += (1.0f - u) * F;
        };
        auto outflow_face = [&](float Q, float area, int m) {  // face on the cell's positive side
          const float F = Q * area, u = Q < 0.0f ? 1.0f : 0.0f;
          band(1, n) -= (1.0f - u) * F;
          band(m, n) -= u * F;
        };
        if (NLAY > 1) {
          if (k > 1) inflow_face(f.QZZ(j, i, k - 1), dr * dc, 2);
          if (k < NLAY) outflow_face(f.QZZ(j, i, k), dr * dc, 3);
        }
        if (NROW > 1) {
          // A flow is stored under the lower-numbered cell of its face, hence i - 1 here.
          // Thickness leans towards the smaller cell: 10 and 20 over sizes 1 and 3 give 7.5 + 5 =
          // 12.5.
          if (i > 1) inflow_face(f.QYY(j, i - 1, k), face_thickness(thk[n - NCOL], thk[n], gb::DELC(i - 1), dc) * dr, 4);
          if (i < NROW) outflow_face(f.QYY(j, i, k), face_thickness(thk[n], thk[n + NCOL], dc, gb::DELC(i + 1)) * dr, 5);
        }
        if (NCOL > 1) {
          if (j > 1) inflow_face(f.QXX(j - 1, i, k), face_thickness(thk[n - 1], thk[n], gb::DELR(j - 1), dr) * dc, 6);
          if (j < NCOL) outflow_face(f.QXX(j, i, k), face_thickness(thk[n], thk[n + 1], dr, gb::DELR(j + 1)) * dc, 7);
        }
      }
}

// Returns the net mass leaving the cell through its faces during the step, negative when the cell
// gains mass.
float KV4N_ADV_CELL_FLUX(int j, int i, int k) {
  const auto& a = kv::kv4n_arrays;
  const auto& f = kv::kv4n_flow;
  const auto& clk = kv::kv4n_clock;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY, s = clk.ISPEC;
  // Cell number from 1, columns fastest: with NCOL 4 and NROW 3, cell j 2, i 3, k 2 is 12 + 8 + 2
  // = 22.
  const int P = NCOL * NROW, n = (k - 1) * P + (i - 1) * NCOL + j;
  const float dt = clk.DTSTEP, dr = gb::DELR(j), dc = gb::DELC(i);
  // The solved concentrations: the matrix carries the mass of each face at the upstream cell's
  // concentration at the end of the step, so a fixed cell books what the active cells gave or
  // took (its own concentration stays that of the start of the step).
  const float* C = &a.CONC(1, s) - 1;  // 1-based by cell number
  // Shifted back by one so that n, counted from 1, indexes directly.
  const int* st = &a.ICSTAT(1, s) - 1;
  const float* thk = a.THKCUR.data() - 1;
  float M = 0.0f;
  // Face on the cell's negative side (neighbour nb before it) and on its positive side.
  auto before = [&](float Q, float area, int nb) {
    // Faces to cells of status 0 carry no mass; fixed neighbours do count.
    if (st[nb] == 0) return;
    const float v = Q > 0.0f ? 1.0f : 0.0f;
    M = M - Q * dt * area * (v * C[nb] + (1.0f - v) * C[n]);
  };
  auto after = [&](float Q, float area, int nb) {
    if (st[nb] == 0) return;
    const float v = Q > 0.0f ? 1.0f : 0.0f;
    M = M + Q * dt * area * (v * C[n] + (1.0f - v) * C[nb]);
  };
  if (NLAY > 1) {
    if (k > 1) before(f.QZZ(j, i, k - 1), dr * dc, n - P);
    if (k < NLAY) after(f.QZZ(j, i, k), dr * dc, n + P);
  }
  if (NROW > 1) {
    if (i > 1) before(f.QYY(j, i - 1, k), face_thickness(thk[n - NCOL], thk[n], gb::DELC(i - 1), dc) * dr, n - NCOL);
    if (i < NROW) after(f.QYY(j, i, k), face_thickness(thk[n], thk[n + NCOL], dc, gb::DELC(i + 1)) * dr, n + NCOL);
  }
  if (NCOL > 1) {
    if (j > 1) before(f.QXX(j - 1, i, k), face_thickness(thk[n - 1], thk[n], gb::DELR(j - 1), dr) * dc, n - 1);
    if (j < NCOL) after(f.QXX(j, i, k), face_thickness(thk[n], thk[n + 1], dr, gb::DELR(j + 1)) * dc, n + 1);
  }
  return M;
}

void KV4N_ADV_BUDGET() {
  const auto& a = kv::kv4n_arrays;
  const int s = kv::kv4n_clock.ISPEC;
  auto& io = kv::kv4n_budget.MASSIO;
  int n = 0;
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        ++n;
        // Negative status marks a fixed cell.
        if (a.ICSTAT(n, s) >= 0) continue;
        const float M = KV4N_ADV_CELL_FLUX(j, i, k);
        // Sorted by the cell's net, not face by face: +5 and -3 book 2 as a gain. Losses keep
        // their minus sign in the second column.
        if (M > 0.0f)
          io(6, 1, s) += M;
        else
          io(6, 2, s) += M;
      }
}
