// Strongly implicit procedure (SIP) of the KARSTEL grid.
//
// The cell equations read: sum over the neighbours of conductance * (neighbour head - head)
// + HCOEF * head = RHSIDE. Each outer iteration factorises the seven-point matrix approximately,
// with an iteration parameter taken in turn from a set of parameters, and solves for the head
// change by a forward sweep and a back substitution. Odd outer iterations sweep layers and rows
// upward, even ones downward.
//
// Cells are numbered in the grid arrays' order (column fastest, then row, then layer); in this
// file n is that number less one, the position in the arrays.
#include "karstel/solvers/sip7.h"

#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace sd = sip_solver_data;

void write_parameters(int IOUT) {
  plat::write_line(IOUT, "");
  plat::FmtWriter w(IOUT, "(1X,5E13.6)");
  w.items(sd::ITERATION_PARAMETERS.data(), sd::PARAMETER_COUNT);
}

// Iteration parameters from the model's conductances: the seed of each active cell, written
// with their average and minimum, and the parameters from the average. False when the grid has
// no active cell, whose average would be 0/0.
bool seed_from_model(int IOUT) {
  const int ncol = gb::NCOL, nrow = gb::NROW, nlay = gb::NLAY;
  const float pi2 = 9.869604f;
  const float tx = pi2 / (2.0f * static_cast<float>(ncol) * static_cast<float>(ncol));
  const float ty = pi2 / (2.0f * static_cast<float>(nrow) * static_cast<float>(nrow));
  const float tz = pi2 / (2.0f * static_cast<float>(nlay) * static_cast<float>(nlay));
  // One direction's seed: t / (1 + (sum of the other directions' larger conductances) / smaller),
  // 1 when the direction has no conductance.
  auto seed = [](float t, float mn, float others) { return mn == 0.0f ? 1.0f : t / (1.0f + others / mn); };
  float smin = 1.0f;
  double sum = 0.0;
  int count = 0;
  for (int k = 1; k <= nlay; ++k)
    for (int i = 1; i <= nrow; ++i)
      for (int j = 1; j <= ncol; ++j) {
        if (gb::IBOUND(j, i, k) <= 0) continue;
        auto pair = [](float a, float b, float& mx, float& mn) {
          mx = a > b ? a : b;
          mn = a < b ? a : b;
          if (mn == 0.0f) mn = mx;
        };
        float mxx = 0, mnx = 0, mxy = 0, mny = 0, mxz = 0, mnz = 0;
        pair(j > 1 ? gb::CONDROW(j - 1, i, k) : 0.0f, j < ncol ? gb::CONDROW(j, i, k) : 0.0f, mxx, mnx);
        pair(i > 1 ? gb::CONDCOL(j, i - 1, k) : 0.0f, i < nrow ? gb::CONDCOL(j, i, k) : 0.0f, mxy, mny);
        pair(k > 1 ? gb::CONDVERT(j, i, k - 1) : 0.0f, k < nlay ? gb::CONDVERT(j, i, k) : 0.0f, mxz, mnz);
        const float sx = seed(tx, mnx, mxy + mxz);
        const float sy = seed(ty, mny, mxz + mxx);
        const float sz = seed(tz, mnz, mxx + mxy);
        float s = sx < sy ? sx : sy;
        if (sz < s) s = sz;
        if (s < smin) smin = s;
        sum += s;
        ++count;
      }
  if (count == 0) {
    plat::write_line(IOUT, " ");
    plat::write_line(IOUT, " THE GRID HAS NO ACTIVE CELL: SIP ITERATION PARAMETERS CANNOT BE CALCULATED FROM THE MODEL");
    return false;
  }
  const float avg = static_cast<float>(sum) / static_cast<float>(count);
  plat::write_line(IOUT, " ");
  plat::wfmt(IOUT, "(1X,'AVERAGE SEED =',F11.8)", avg);
  plat::wfmt(IOUT, "(1X,'MINIMUM SEED =',F11.8)", smin);
  SIP7PARAMETERS(avg, sd::ITERATION_PARAMETERS);
  plat::write_line(IOUT, " ");
  plat::wfmt(IOUT, "(1X,I5,' ITERATION PARAMETERS CALCULATED FROM',' AVERAGE SEED:')", sd::PARAMETER_COUNT);
  write_parameters(IOUT);
  return true;
}

// The stop of a solve that met a head change that is no number at cell (k, i, j).
void not_a_number(int IOUT, int k, int i, int j) {
  plat::write_line(IOUT, " ");
  plat::wfmt(IOUT, "(1X,'SIP SOLVER: HEAD CHANGE AT LAYER',I4,', ROW',I6,', COLUMN',I6,' IS NOT A NUMBER')", k, i, j);
}

void write_changes(int IOUT, int m) {
  plat::write_line(IOUT, " ");
  plat::write_line(IOUT, " MAXIMUM HEAD CHANGE FOR EACH ITERATION:");
  plat::write_line(IOUT, " ");
  std::string title = " ", cells = " ";
  for (int g = 0; g < 5; ++g) {
    title += "   HEAD CHANGE";
    cells += " LAYER,ROW,COL";
  }
  plat::write_line(IOUT, title);
  plat::write_line(IOUT, cells);
  plat::write_line(IOUT, " " + std::string(70, '-'));
  const int last = m < sd::MAX_CHANGE.size() ? m : sd::MAX_CHANGE.size();
  for (int r0 = 1; r0 <= last; r0 += 5) {
    const int r1 = r0 + 4 < last ? r0 + 4 : last;
    std::string values = " ", where = " ";
    for (int r = r0; r <= r1; ++r) {
      values += plat::sfmt("(G14.4)", sd::MAX_CHANGE(r));
      where += plat::sfmt("(' (',I3,',',I3,',',I3,')')", sd::MAX_CHANGE_CELL(1, r), sd::MAX_CHANGE_CELL(2, r),
                          sd::MAX_CHANGE_CELL(3, r));
    }
    plat::write_line(IOUT, values);
    plat::write_line(IOUT, where);
  }
  plat::write_line(IOUT, " ");
}

}  // namespace

void SIP7PARAMETERS(float WSEED, plat::Array1<float>& W) {
  const int n = W.size();
  for (int i = 1; i <= n; ++i) {
    const float e = static_cast<float>(i - 1) / static_cast<float>(n - 1);
    W(i) = 1.0f - std::pow(WSEED, e);
  }
}

void SIP7AR(int IN, int& MXITER, int IGRID) {
  const int IOUT = gb::ILISTUNIT;
  plat::write_line(IOUT, " ");
  plat::write_line(IOUT, " SIP -- STRONGLY-IMPLICIT PROCEDURE SOLUTION PACKAGE");
  plat::wfmt(IOUT, "(20X,'VERSION 7, 5/2/2005',' INPUT READ FROM UNIT ',I4)", IN);

  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int icol = 1, istart = 0, istop = 0;
  float r = 0.0f;
  MXITER = 0;
  sd::PARAMETER_COUNT = 0;
  UPARSEWORD(line, icol, istart, istop, 2, MXITER, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, sd::PARAMETER_COUNT, r, IOUT, IN);
  plat::wfmt(IOUT, "(1X,'MAXIMUM OF',I4,' ITERATIONS ALLOWED FOR CLOSURE')", MXITER);
  plat::wfmt(IOUT, "(1X,I2,' ITERATION PARAMETERS')", sd::PARAMETER_COUNT);
  // The parameters run from 0 to 1 - seed over at least two values; outer iterations take them
  // in turn.
  if (sd::PARAMETER_COUNT < 2) {
    stop_input_value(IN, "SIP NEEDS AT LEAST 2 ITERATION PARAMETERS, NOT " + std::to_string(sd::PARAMETER_COUNT));
  }

  const int ncells = gb::NCOL * gb::NROW * gb::NLAY;
  const int nit = MXITER > 0 ? MXITER : 0;
  allocate_for_file(IN, "SIP ITERATION PARAMETERS AND RECORDS", [&] {
    sd::EAST_FACTOR.allocate(1, ncells, 0.0f);
    sd::ROW_FACTOR.allocate(1, ncells, 0.0f);
    sd::LAYER_FACTOR.allocate(1, ncells, 0.0f);
    sd::HEAD_CHANGE.allocate(1, ncells, 0.0f);
    sd::ITERATION_PARAMETERS.allocate(1, sd::PARAMETER_COUNT, 0.0f);
    sd::MAX_CHANGE.allocate(1, nit, 0.0f);
    sd::MAX_CHANGE_CELL.allocate(1, 3, 1, nit, 0);
  });

  {
    plat::ListReader rd(IN);
    rd >> sd::ACCELERATION >> sd::HEAD_CLOSURE >> sd::SEED_SOURCE >> sd::WSEED >> sd::PRINT_INTERVAL;
    if (rd.iostat() != 0) {
      plat::wfmt(IOUT, "(1X,/,1X,'ERROR READING THE SIP SOLVER SETTINGS FROM FILE ',A,': ',A)",
                 plat::unit_file_name(IN), rd.iostat() < 0 ? std::string("END OF FILE") : rd.message());
      USTOPMSG(" ");
    }
  }
  if (sd::ACCELERATION == 0.0f) sd::ACCELERATION = 1.0f;
  if (sd::PRINT_INTERVAL <= 0) sd::PRINT_INTERVAL = 999;

  plat::write_line(IOUT, " ");
  plat::write_line(IOUT, std::string(10, ' ') + "SOLUTION BY THE STRONGLY IMPLICIT PROCEDURE");
  plat::write_line(IOUT, std::string(10, ' ') + std::string(43, '-'));
  plat::wfmt(IOUT, "(1X,'MAXIMUM ITERATIONS ALLOWED FOR CLOSURE =',I9)", MXITER);
  plat::wfmt(IOUT, "(17X,'ACCELERATION PARAMETER =',G15.5)", sd::ACCELERATION);
  plat::wfmt(IOUT, "(6X,'HEAD CHANGE CRITERION FOR CLOSURE =',E15.5)", sd::HEAD_CLOSURE);
  plat::wfmt(IOUT, "(6X,'SIP HEAD CHANGE PRINTOUT INTERVAL =',I9)", sd::PRINT_INTERVAL);
  plat::write_line(IOUT, " ");
  if (sd::SEED_SOURCE != 0) {
    plat::write_line(IOUT, "     CALCULATE ITERATION PARAMETERS FROM MODEL CALCULATED WSEED");
  } else {
    // The parameters are 1 minus fractional powers of the seed, which a negative seed has not.
    if (!(sd::WSEED >= 0.0f)) {
      stop_input_value(IN, "SIP SEED WSEED MUST NOT BE NEGATIVE, NOT " + std::to_string(sd::WSEED));
    }
    SIP7PARAMETERS(sd::WSEED, sd::ITERATION_PARAMETERS);
    plat::wfmt(IOUT, "(1X,I5,' ITERATION PARAMETERS CALCULATED FROM',' SPECIFIED WSEED =',F11.8,' :')",
               sd::PARAMETER_COUNT, sd::WSEED);
    write_parameters(IOUT);
  }
  sd::GRID = IGRID;
}

void SIP7SETPTR(int IGRID) {
  if (sd::GRID == 0 || IGRID != sd::GRID) USTOPMSG("KARSTEL GRID " + std::to_string(IGRID) + " HAS NO SIP SOLVER DATA");
}

void SIP7DEALLOC(int IGRID) {
  // Releases the grid's data; a grid that has none is left as it is.
  if (sd::GRID != 0 && IGRID == sd::GRID) reset_sip_solver_data();
}

void SIP7SOLVE(int KITER, int& ICNVG, int KSTP, int KPER, int& IERR, int /*IGRID*/) {
  const int IOUT = gb::ILISTUNIT;
  const int MXITER = gb::MXITER;
  const int ncol = gb::NCOL, nrow = gb::NROW, nlay = gb::NLAY, npl = ncol * nrow, ncells = npl * nlay;
  const ArrayView<double> hnew = array_view(gb::HNEW);
  const ArrayView<const double> hcof = array_view(gb::HCOEF), rhs = array_view(gb::RHSIDE);
  const ArrayView<const int> ibound = array_view(gb::IBOUND);
  const ArrayView<const float> cr = array_view(gb::CONDROW), cc = array_view(gb::CONDCOL), cv = array_view(gb::CONDVERT);
  const ArrayView<float> fe = array_view(sd::EAST_FACTOR), fnr = array_view(sd::ROW_FACTOR),
                         fl = array_view(sd::LAYER_FACTOR), v = array_view(sd::HEAD_CHANGE);

  if (sd::SEED_SOURCE != 0) {
    if (!seed_from_model(IOUT)) {
      IERR = 1;
      return;
    }
  }
  sd::SEED_SOURCE = 0;
  const double w = sd::ITERATION_PARAMETERS((KITER - 1) % sd::PARAMETER_COUNT + 1);
  const double alpha = sd::ACCELERATION;
  const bool up = KITER % 2 == 1;  // odd iterations sweep layers and rows upward

  for (int n = 0; n < ncells; ++n) fe[n] = fnr[n] = fl[n] = v[n] = 0.0f;

  // Forward sweep. "Before" neighbours are those of the row and layer already swept, "after"
  // neighbours those swept later.
  for (int kk = 1; kk <= nlay; ++kk) {
    const int k = up ? kk : nlay + 1 - kk;
    for (int ii = 1; ii <= nrow; ++ii) {
      const int i = up ? ii : nrow + 1 - ii;
      for (int j = 1; j <= ncol; ++j) {
        const int n = (k - 1) * npl + (i - 1) * ncol + j - 1;
        if (ibound[n] <= 0) continue;
        const int nw = n - 1, ne = n + 1;
        const int nb = up ? n - ncol : n + ncol, na = up ? n + ncol : n - ncol;   // row before, row after
        const int lb = up ? n - npl : n + npl, la = up ? n + npl : n - npl;      // layer before, after
        const bool has_w = j > 1, has_e = j < ncol;
        const bool has_nb = up ? i > 1 : i < nrow, has_na = up ? i < nrow : i > 1;
        const bool has_lb = up ? k > 1 : k < nlay, has_la = up ? k < nlay : k > 1;
        const double cw = has_w ? cr[nw] : 0.0f, ce = has_e ? cr[n] : 0.0f;
        const double cnb = has_nb ? cc[up ? n - ncol : n] : 0.0f, cna = has_na ? cc[up ? n : n - ncol] : 0.0f;
        const double clb = has_lb ? cv[up ? n - npl : n] : 0.0f, cla = has_la ? cv[up ? n : n - npl] : 0.0f;
        // Factors and changes of the neighbours already swept (0 outside the grid).
        const double feW = has_w ? fe[nw] : 0.0, fnW = has_w ? fnr[nw] : 0.0, flW = has_w ? fl[nw] : 0.0;
        const double feN = has_nb ? fe[nb] : 0.0, fnN = has_nb ? fnr[nb] : 0.0, flN = has_nb ? fl[nb] : 0.0;
        const double feL = has_lb ? fe[lb] : 0.0, fnL = has_lb ? fnr[lb] : 0.0, flL = has_lb ? fl[lb] : 0.0;
        const double a = cw / (1.0 + w * (fnW + flW));
        const double b = cnb / (1.0 + w * (feN + flN));
        const double c = clb / (1.0 + w * (feL + fnL));
        const double csum = cw + ce + cnb + cna + clb + cla;
        const double e = hcof[n] - csum - a * feW - b * fnN - c * flL +
                         w * (a * (fnW + flW) + b * (feN + flN) + c * (feL + fnL));
        if (e == 0.0) {
          plat::write_line(IOUT, " ");
          plat::wfmt(IOUT, "(1X,'DIVIDE BY 0 IN SIP AT LAYER',I3,',  ROW',I4,',  COLUMN',I4)", k, i, j);
          plat::write_line(IOUT, " THIS CAN OCCUR WHEN A CELL IS CONNECTED TO THE REST OF");
          plat::write_line(IOUT, " THE MODEL THROUGH A SINGLE CONDUCTANCE BRANCH.  CHECK");
          plat::write_line(IOUT, " FOR THIS SITUATION AT THE INDICATED CELL.");
          IERR = 1;
          return;
        }
        fe[n] = static_cast<float>((ce - w * (c * feL + b * feN)) / e);
        fnr[n] = static_cast<float>((cna - w * (a * fnW + c * fnL)) / e);
        fl[n] = static_cast<float>((cla - w * (a * flW + b * flN)) / e);
        double flow = 0.0;
        if (has_w) flow += cw * hnew[nw];
        if (has_e) flow += ce * hnew[ne];
        if (has_nb) flow += cnb * hnew[nb];
        if (has_na) flow += cna * hnew[na];
        if (has_lb) flow += clb * hnew[lb];
        if (has_la) flow += cla * hnew[la];
        const double res = rhs[n] - flow + (csum - hcof[n]) * hnew[n];
        const double vw = has_w ? v[nw] : 0.0, vn = has_nb ? v[nb] : 0.0, vl = has_lb ? v[lb] : 0.0;
        v[n] = static_cast<float>((alpha * res - c * vl - b * vn - a * vw) / e);
        // An equation holding a value that is no number (or a change beyond single precision)
        // gives no solution: the solve stops here and leaves the heads as they are.
        if (!std::isfinite(v[n])) {
          not_a_number(IOUT, k, i, j);
          IERR = 1;
          return;
        }
      }
    }
  }

  // Back substitution in the reverse order, with the largest change.
  float big = 0.0f;
  int bk = 0, bi = 0, bj = 0;
  for (int kk = nlay; kk >= 1; --kk) {
    const int k = up ? kk : nlay + 1 - kk;
    for (int ii = nrow; ii >= 1; --ii) {
      const int i = up ? ii : nrow + 1 - ii;
      for (int j = ncol; j >= 1; --j) {
        const int n = (k - 1) * npl + (i - 1) * ncol + j - 1;
        if (ibound[n] <= 0) continue;
        double t = v[n];
        if (j < ncol) t -= fe[n] * v[n + 1];
        if (up ? i < nrow : i > 1) t -= fnr[n] * v[up ? n + ncol : n - ncol];
        if (up ? k < nlay : k > 1) t -= fl[n] * v[up ? n + npl : n - npl];
        v[n] = static_cast<float>(t);
        hnew[n] += v[n];
        // A change that is no number is kept as the largest (the first one met).
        if (std::fabs(v[n]) > std::fabs(big) || (v[n] != v[n] && big == big)) {
          big = v[n];
          bk = k;
          bi = i;
          bj = j;
        }
      }
    }
  }

  if (big != big) {
    not_a_number(IOUT, bk, bi, bj);
    IERR = 1;
    return;
  }
  if (KITER >= 1 && KITER <= sd::MAX_CHANGE.size()) {
    sd::MAX_CHANGE(KITER) = big;
    sd::MAX_CHANGE_CELL(1, KITER) = bk;
    sd::MAX_CHANGE_CELL(2, KITER) = bi;
    sd::MAX_CHANGE_CELL(3, KITER) = bj;
  }
  if (std::fabs(big) <= sd::HEAD_CLOSURE) {
    ICNVG = 1;
  } else {
    ICNVG = 0;
    if (KITER != MXITER) return;
  }
  if (KSTP == 1) plat::write_line(IOUT, " ");
  plat::wfmt(IOUT, "(1X,I5,' ITERATIONS FOR TIME STEP',I4,' IN STRESS PERIOD ',I4)", KITER, KSTP, KPER);
  if (ICNVG == 0 || KSTP == gb::NTSTEPS(KPER) || KSTP % sd::PRINT_INTERVAL == 0) write_changes(IOUT, KITER);
}
