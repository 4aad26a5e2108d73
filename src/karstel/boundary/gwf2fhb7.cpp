// Specified-flow and head package. Every series is piecewise linear in time through its listed
// times (extended past the last two): a flow cell receives the series' average over the step, a
// head cell (fixed-head from set-up on) takes the series' value at the step's end, and an
// auxiliary variable its value at the time its weighting factor sets within the step.
#include "karstel/boundary/gwf2fhb7.h"

#include <algorithm>
#include <string>
#include <vector>

#include "karstel/boundary/boundary_frame.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace bl = karstel_boundary_lists;
using bl::fhb;

namespace {

const plat::Chr<16> TERM(" SPECIFIED FLOWS");

// A list-directed read of n values from unit u, stopping the run on an error.
template <class T>
void read_values(int u, T* v, int n, std::string_view what) {
  plat::ListReader rd(u);
  rd.items(v, n);
  rd.end();
  if (rd.iostat() < 0) stop_input_value(u, "END OF FILE WHILE READING " + std::string(what));
  if (rd.iostat() > 0) stop_input_value(u, "CANNOT READ " + std::string(what) + ": " + rd.message());
}

// The n times of one list-directed read from unit u, kept as they are read; a file that ends
// (or cannot be read) before the n-th time stops the run. An item the record leaves unset (a
// null value, or those after a slash) is 0.
std::vector<float> read_times(int u, int n) {
  std::vector<float> times;
  plat::ListReader rd(u);
  for (int t = 0; t < n; ++t) {
    float v = 0.0f;
    rd >> v;
    if (rd.iostat() != 0) break;
    times.push_back(v);
  }
  rd.end();
  if (rd.iostat() < 0) stop_input_value(u, "END OF FILE WHILE READING THE TIMES");
  if (rd.iostat() > 0) stop_input_value(u, "CANNOT READ THE TIMES: " + rd.message());
  return times;
}

// A control record: the unit the data come from (the package file or a data file of the name
// file), their multiplier and the print flag.
struct Control {
  int unit = 0;
  float mult = 1.0f;
  int print = 0;
};
Control control(int IN) {
  plat::ListReader rd(IN);
  Control c;
  rd >> c.unit >> c.mult >> c.print;
  rd.end();
  if (rd.iostat() != 0) stop_input_value(IN, "CANNOT READ A CONTROL RECORD (UNIT, MULTIPLIER, PRINT FLAG)");
  if (c.unit != IN && !(karstel_unit_table::is_data_unit(c.unit) && plat::unit_is_open(c.unit)))
    stop_input_value(IN, "DATA UNIT " + std::to_string(c.unit) + " IS NEITHER THIS FILE NOR A DATA FILE OF THE NAME FILE");
  return c;
}

std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }

// The value of series v (values v[0..N-1] at the listed times) at time tau.
float value_at(const float* v, float tau) {
  const int n = fhb.NBDTIM;
  int j = n;
  for (int m = 2; m <= n; ++m)
    if (tau <= fhb.BDTIM(m)) {
      j = m;
      break;
    }
  const float t0 = fhb.BDTIM(j - 1), t1 = fhb.BDTIM(j);
  return v[j - 2] + (v[j - 1] - v[j - 2]) * (tau - t0) / (t1 - t0);
}

// The average of series v over the step from T0 to T: the trapezoids through the listed times
// inside the step.
float step_average(const float* v, float T0, float T, float D) {
  const int n = fhb.NBDTIM;
  int a = n;
  for (int m = 2; m <= n; ++m)
    if (T0 <= fhb.BDTIM(m)) {
      a = m;
      break;
    }
  int b = n;
  for (int m = a; m <= n; ++m)
    if (T <= fhb.BDTIM(m)) {
      b = m;
      break;
    }
  auto on = [&](int j, float tau) {
    const float t0 = fhb.BDTIM(j - 1), t1 = fhb.BDTIM(j);
    return v[j - 2] + (v[j - 1] - v[j - 2]) * (tau - t0) / (t1 - t0);
  };
  const float q0 = on(a, T0), q1 = on(b, T);
  if (a == b) return (q0 + q1) / 2.0f;
  float sum = 0.0f, tl = T0, ql = q0;
  for (int m = a; m <= b - 1; ++m) {
    const float tm = fhb.BDTIM(m), qm = v[m - 1];
    sum += (tm - tl) * (ql + qm) / 2.0f;
    tl = tm;
    ql = qm;
  }
  sum += (T - tl) * (ql + q1) / 2.0f;
  return sum / D;
}

void value_heading(int IOUT, const std::string& text) {
  plat::wfmt(IOUT, "(1X,A)", text);
  plat::wfmt(IOUT, "(1X,A)", dashes(std::min(12 * fhb.NBDTIM + 19, 79)));
}

void list_values(int IOUT, const int* loc, const float* v) {
  plat::FmtWriter w(IOUT, "(1X,I4,3I5,5G12.4:/(20X,5G12.4))");
  w << loc[0] << loc[1] << loc[2] << loc[3];
  for (int t = 0; t < fhb.NBDTIM; ++t) w << v[t];
}

// Reads the auxiliary variables' names and weights into slots first.. of the name array.
void auxiliary_names(int IN, int IOUT, int count, int first, const char* kind) {
  plat::wfmt(IOUT, "(1X,I2,' AUXILIARY VARIABLES FOR ',A,' CELLS WILL',/,'  BE DEFINED BY FHB FOR USE BY OTHER PACKAGES.')",
             count, kind);
  if (count <= 0) return;
  plat::wfmt(IOUT, "('       NAME      WEIGHTING FACTOR',/1X,32('-'))");
  for (int n = 0; n < count; ++n) {
    std::string line;
    URDLINE(IN, line, 80, "AN AUXILIARY VARIABLE");
    int icol = 1, istart = 0, istop = 0, nn = 0;
    float w = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 1, nn, w, IOUT, IN);
    fhb.AUXNAME(first + n) = UWORD(line, istart, istop);
    UPARSEWORD(line, icol, istart, istop, 3, nn, w, IOUT, IN);
    fhb.AUXWEIGHT(first + n) = w;
    plat::wfmt(IOUT, "(1X,A16,F11.2)", fhb.AUXNAME(first + n), w);
    if (w < 0.0f || w > 1.0f) {
      plat::wlist(IOUT, " Aborting. Weights for Auxiliary variables cannot");
      plat::wlist(IOUT, " be less than 0.0 or greater than 1.0.");
      USTOPMSG(" ");
    }
  }
}

// Reads the cells of one kind: location and series, then each auxiliary variable's series.
void read_cells(int IN, int IOUT, int ncells, int naux, int auxfirst, plat::Array2<int>& loc, plat::Array3<float>& series,
                bool heads) {
  const int N = fhb.NBDTIM;
  const Control c = control(IN);
  if (heads)
    plat::wfmt(IOUT, "(/1X,'CELL INDICIES AND SPECIFIED-HEAD VALUES ','WILL BE READ ON UNIT',I4,'. HEAD VALUES',/1X,"
                     "'WILL BE MULTIPLIED BY',G12.4,'.')",
               c.unit, c.mult);
  else
    plat::wfmt(IOUT, "(/1X,'CELL INDICIES AND SPECIFIED-FLOW RATES ','WILL BE READ ON UNIT',I4,'. RATES WILL',/1X,"
                     "'BE MULTIPLIED BY',G12.4,'.')",
               c.unit, c.mult);
  if (c.print > 0)
    value_heading(IOUT, heads ? "LAYER  ROW  COL IAUX             HEAD VALUES" : "LAYER  ROW  COL IAUX              FLOW RATES");
  std::vector<float> v(static_cast<std::size_t>(N));
  for (int n = 1; n <= ncells; ++n) {
    int l[4] = {0, 0, 0, 0};
    {
      plat::ListReader rd(c.unit);
      rd.items(l, 4);
      rd.items(v.data(), N);
      rd.end();
      if (rd.iostat() != 0) stop_input_value(c.unit, "CANNOT READ A CELL AND ITS VALUES: " + rd.message());
    }
    // A cell outside the grid is refused here, so that no phase addresses it.
    if (l[0] < 1 || l[0] > gb::NLAY || l[1] < 1 || l[1] > gb::NROW || l[2] < 1 || l[2] > gb::NCOL) {
      plat::wfmt(IOUT, "(1X,/1X,'FHB CELL (',I6,',',I6,',',I6,') LIES OUTSIDE THE GRID -- STOP EXECUTION (GWF2FHB7AR)')",
                 l[0], l[1], l[2]);
      USTOPMSG(" ");
    }
    for (int m = 0; m < 4; ++m) loc(m + 1, n) = l[m];
    for (int t = 1; t <= N; ++t) series(t, 1, n) = v[static_cast<std::size_t>(t - 1)] * c.mult;
    bool listed = c.print > 0;
    if (heads) {
      int& ib = gb::IBOUND(l[2], l[1], l[0]);
      if (ib == 0) {
        plat::wfmt(IOUT, "(1X,'SPECIFIED-HEAD VALUE IGNORED AT ROW',I5,', COLUMN',I5,', AND LAYER',I5,'.')", l[1], l[2], l[0]);
        fhb.HEDIGNORED(n) = 1;
        listed = false;
      } else {
        ib = -std::abs(ib);
      }
    }
    if (listed) list_values(IOUT, l, &series(1, 1, n));
  }
  for (int a = 1; a <= naux; ++a) {
    const Control ca = control(IN);
    plat::wfmt(IOUT,
               heads ? "(/1X,A16,'FOR SPECIFIED-HEAD CELLS WILL BE READ ON UNIT',I4,'.',/,' VALUES WILL BE MULTIPLIED BY',"
                       "G12.4,'.')"
                     : "(/1X,A16,'FOR SPECIFIED-FLOW CELLS WILL BE READ ON UNIT',I4,'.',/,' VALUES WILL BE MULTIPLIED BY',"
                       "G12.4,'.')",
               fhb.AUXNAME(auxfirst + a - 1), ca.unit, ca.mult);
    if (ca.print > 0) value_heading(IOUT, "LAYER  ROW  COL IAUX  " + std::string(fhb.AUXNAME(auxfirst + a - 1).view()));
    for (int n = 1; n <= ncells; ++n) {
      read_values(ca.unit, v.data(), N, "AUXILIARY VALUES");
      for (int t = 1; t <= N; ++t) series(t, 1 + a, n) = v[static_cast<std::size_t>(t - 1)] * ca.mult;
      if (ca.print > 0) {
        const int l[4] = {loc(1, n), loc(2, n), loc(3, n), loc(4, n)};
        list_values(IOUT, l, &series(1, 1 + a, n));
      }
    }
  }
}

}  // namespace

void GWF2FHB7AR(int IN, int IGRID) {
  boundary_frame::check_grid(IGRID, "FHB");
  const int IOUT = gb::ILISTUNIT;
  fhb = {};
  plat::wfmt(IOUT, "(1X,/1X,'FHB1 -- SPECIFIED FLOW PACKAGE, VERSION 1,12/3/96',' INPUT READ FROM',I3)", IN);
  int r1[7] = {0, 0, 0, 0, 0, 0, 0};
  read_values(IN, r1, 7, "THE FIRST RECORD");
  fhb.NBDTIM = r1[0];
  fhb.NFLW = r1[1];
  fhb.NHED = r1[2];
  fhb.IFHBSS = r1[3];
  fhb.IFHBCB = r1[4];
  check_signed_code(IN, fhb.IFHBCB, "CELL-BY-CELL UNIT");
  if (fhb.NFLW < 1 && fhb.NHED < 1) {
    plat::wfmt(IOUT, "(1X,'SPECIFIED FLOW AND HEAD BOUNDARY OPTION ','CANCELLED.',/1X,'NO BOUNDARY CELLS WERE SPECIFIED.')");
    karstel_unit_table::IUNIT(karstel_unit_table::slot_number(karstel_unit_table::Slot::FHB)) = 0;
    return;
  }
  fhb.NFLW = std::max(fhb.NFLW, 0);
  fhb.NHED = std::max(fhb.NHED, 0);
  if (fhb.NBDTIM < 1) {
    plat::wfmt(IOUT, "(1X,'SIMULATION ABORTING.  NOT ENOUGH TIMES ','SPECIFIED FOR FHB1 PACKAGE.')");
    USTOPMSG(" ");
  }
  if (fhb.NBDTIM == 1)
    plat::wfmt(IOUT, "(1X,' SPECIFIED FLOW AND HEAD VALUES WILL REMAIN ','CONSTANT FOR ENTIRE SIMULATION.')");
  else
    plat::wfmt(IOUT, "(' ','TOTAL OF',I5,' TIMES WILL BE USED TO DEFINE ','VARIATIONS IN FLOW AND HEAD.')", fhb.NBDTIM);
  plat::wfmt(IOUT, "(1X,'FLOW WILL BE SPECIFIED AT A TOTAL OF',I5,' CELLS.')", fhb.NFLW);
  plat::wfmt(IOUT, "(1X,'HEAD WILL BE SPECIFIED AT A TOTAL OF',I5,' CELLS.')", fhb.NHED);
  if (gb::ITRANSIENT != 0)
    plat::wfmt(IOUT, "(1X,'FHB STEADY-STATE OPTION FLAG WILL BE IGNORED,',/1X,'AT LEAST ONE STRESS PERIOD IS TRANSIENT.')");
  else if (fhb.IFHBSS != 0)
    plat::wfmt(IOUT, "(1X,'FLOW, HEAD, AND AUX VARIABLES WILL BE ','INTERPOLATED',/1X,'IN SIMULATIONS.')");
  else
    plat::wfmt(IOUT, "(1X,'FLOW, HEAD, AND AUX VARIABLES AT TIME=0 WILL BE ',/1X,'USED IN STEADY-STATE SIMULATIONS.')");
  if (fhb.IFHBCB > 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE RECORDED ON UNIT',I3)", fhb.IFHBCB);
  if (fhb.IFHBCB < 0) plat::wfmt(IOUT, "(1X,'CELL-BY-CELL FLOWS WILL BE PRINTED WHEN ICBCFL NOT 0')");
  if (r1[5] > 5 || r1[6] > 5) {
    plat::wlist(IOUT, " ABORTING. A MAXIMUM OF 5 AUXILIARY VARIABLES", " CAN BE DEFINED BY FHB.");
    USTOPMSG(" ");
  }
  fhb.NFHBX1 = std::max(r1[5], 0);
  fhb.NFHBX2 = std::max(r1[6], 0);
  // The flow and head cells are lists over the grid's cells; the number of times is not tied
  // to the grid, so their series together keep the overall cap.
  check_grid_list_size(IN, fhb.NFLW, "SPECIFIED-FLOW CELL LIST");
  check_grid_list_size(IN, fhb.NHED, "SPECIFIED-HEAD CELL LIST");
  if (static_cast<long long>(fhb.NBDTIM) * (static_cast<long long>(fhb.NFLW) * (1 + fhb.NFHBX1) +
                                            static_cast<long long>(fhb.NHED) * (1 + fhb.NFHBX2)) > gb::MAXCELLS)
    stop_input_value(IN, "THE SERIES OF THE FLOW AND HEAD CELLS ARE TOO LARGE TO HOLD");
  fhb.AUXNAME.allocate(1, 10);
  fhb.AUXWEIGHT.allocate(1, 10, 0.0f);
  auxiliary_names(IN, IOUT, fhb.NFHBX1, 1, "SPECIFIED-FLOW");
  auxiliary_names(IN, IOUT, fhb.NFHBX2, 6, "SPECIFIED-HEAD");
  // Times, read before anything is sized by their count: the count is not tied to the grid, so
  // a file that declares far more times than it holds stops at its end, having kept only the
  // times it gave.
  const Control c = control(IN);
  plat::wfmt(IOUT, "(1X,'TIMES FOR SPECIFIED-FLOW AND HEAD VALUES WILL BE READ',' ON UNIT',I4,' AND',/,' MULTIPLIED BY',G12.4,"
                   "'.')",
             c.unit, c.mult);
  std::vector<float> times;
  allocate_for_file(c.unit, "THE TIMES", [&times, &c] { times = read_times(c.unit, fhb.NBDTIM); });
  const int ntimes = static_cast<int>(times.size());
  allocate_for_file(IN, "THE FLOW AND HEAD SERIES", [&times, ntimes] {
    fhb.BDTIM.allocate(1, ntimes, 0.0f);
    std::copy(times.begin(), times.end(), fhb.BDTIM.begin());
    fhb.FLWLOC.allocate(1, 4, 1, fhb.NFLW, 0);
    fhb.FLWSERIES.allocate(1, ntimes, 1, 1 + fhb.NFHBX1, 1, fhb.NFLW, 0.0f);
    fhb.FLWNOW.allocate(1, 1 + fhb.NFHBX1, 1, fhb.NFLW, 0.0f);
    fhb.HEDLOC.allocate(1, 4, 1, fhb.NHED, 0);
    fhb.HEDSERIES.allocate(1, ntimes, 1, 1 + fhb.NFHBX2, 1, fhb.NHED, 0.0f);
    fhb.HEDAUXNOW.allocate(1, std::max(fhb.NFHBX2, 1), 1, fhb.NHED, 0.0f);
    fhb.HEDIGNORED.allocate(1, fhb.NHED, 0);
  });
  for (float& t : fhb.BDTIM) t *= c.mult;
  if (c.print > 0) {
    plat::wfmt(IOUT, "(1X,I5,' TIMES FOR SPECIFYING FLOWS AND HEADS:')", fhb.NBDTIM);
    {
      plat::FmtWriter w(IOUT, "(16X,I8,4I12)");
      for (int t = 1; t <= fhb.NBDTIM; ++t) w << t;
    }
    plat::wfmt(IOUT, "(17X,A)", dashes(std::min(12 * fhb.NBDTIM, 60)));
    plat::FmtWriter w(IOUT, "(17X,5G12.4)");
    for (float t : fhb.BDTIM) w << t;
  }
  bool bad = false;
  if (fhb.BDTIM(1) != 0.0f) {
    plat::wfmt(IOUT, "(1X,'STARTING TIME FOR SPECIFIED FLOWS AND HEADS MUST',' BE ZERO. ABORTING.')");
    bad = true;
  }
  // Times must increase strictly: a repeated time would divide by an interval of length 0.
  for (int t = 2; t <= fhb.NBDTIM; ++t)
    if (fhb.BDTIM(t) <= fhb.BDTIM(t - 1)) {
      plat::wfmt(IOUT, "(1X,'TIMES FOR SPECIFIED FLOWS MUST INCREASE.','  ABORTING.')");
      bad = true;
      break;
    }
  if (bad) USTOPMSG(" ");
  if (fhb.NFLW > 0) read_cells(IN, IOUT, fhb.NFLW, fhb.NFHBX1, 1, fhb.FLWLOC, fhb.FLWSERIES, false);
  if (fhb.NHED > 0) read_cells(IN, IOUT, fhb.NHED, fhb.NFHBX2, 6, fhb.HEDLOC, fhb.HEDSERIES, true);
}

void GWF2FHB7AD(int IGRID) {
  boundary_frame::check_grid(IGRID, "FHB");
  const float T = gb::TOTIM, D = gb::DELT, T0 = T - D;
  const bool constant = fhb.NBDTIM == 1 || (gb::ITRANSIENT == 0 && fhb.IFHBSS == 0);
  auto at = [&](const float* v, float tau) { return constant ? v[0] : value_at(v, tau); };
  for (int n = 1; n <= fhb.NFLW; ++n) {
    const float* q = &fhb.FLWSERIES(1, 1, n);
    fhb.FLWNOW(1, n) = constant ? q[0] : step_average(q, T0, T, D);
    for (int a = 1; a <= fhb.NFHBX1; ++a)
      fhb.FLWNOW(1 + a, n) = at(&fhb.FLWSERIES(1, 1 + a, n), T - (1.0f - fhb.AUXWEIGHT(a)) * D);
  }
  for (int n = 1; n <= fhb.NHED; ++n) {
    for (int a = 1; a <= fhb.NFHBX2; ++a)
      fhb.HEDAUXNOW(a, n) = at(&fhb.HEDSERIES(1, 1 + a, n), T - (1.0f - fhb.AUXWEIGHT(5 + a)) * D);
    // A head given on a no-flow cell was ignored at set-up: the cell keeps its head.
    if (fhb.HEDIGNORED(n) != 0) continue;
    const float h = at(&fhb.HEDSERIES(1, 1, n), T);
    const int k = fhb.HEDLOC(1, n), i = fhb.HEDLOC(2, n), j = fhb.HEDLOC(3, n);
    gb::HNEW(j, i, k) = static_cast<double>(h);
    gb::HPREV(j, i, k) = h;
  }
}

void GWF2FHB7FORMULATE(int IGRID) {
  boundary_frame::check_grid(IGRID, "FHB");
  for (int n = 1; n <= fhb.NFLW; ++n) {
    const int k = fhb.FLWLOC(1, n), i = fhb.FLWLOC(2, n), j = fhb.FLWLOC(3, n);
    if (gb::IBOUND(j, i, k) > 0) gb::RHSIDE(j, i, k) -= static_cast<double>(fhb.FLWNOW(1, n));
  }
}

void GWF2FHB7BUDGET(int KSTP, int KPER, int IGRID) {
  boundary_frame::check_grid(IGRID, "FHB");
  const int IOUT = gb::ILISTUNIT;
  const int ibd = boundary_frame::list_budget_mode(fhb.IFHBCB);
  const int naux = gb::IAUXSAVE != 0 ? 1 : 0;
  const plat::Chr<16> iface[1] = {plat::Chr<16>("IFACE")};
  if (ibd == 2)
    UBDSV4(KSTP, KPER, TERM, naux, ArrayView<const plat::Chr<16>>(iface, 1), fhb.IFHBCB, gb::NCOL, gb::NROW, gb::NLAY,
           fhb.NFLW, IOUT, gb::DELT, gb::PERTIME, gb::TOTIM);
  if (ibd == 1) boundary_frame::clear_buff();
  double ratin = 0.0, ratout = 0.0;
  for (int n = 1; n <= fhb.NFLW; ++n) {
    const int k = fhb.FLWLOC(1, n), i = fhb.FLWLOC(2, n), j = fhb.FLWLOC(3, n);
    float q = 0.0f;
    if (gb::IBOUND(j, i, k) > 0) {
      q = fhb.FLWNOW(1, n);
      if (ibd == -1)
        plat::wfmt(IOUT, "('0',A16,'   PERIOD',I3,'   STEP',I3,' SEQ NO',I4,'   LAYER',I3,'   ROW ',I4,'   COL',I4,'   RATE',G15.7)",
                   TERM, KPER, KSTP, n, k, i, j, q);
      if (q >= 0.0f)
        ratin += q;
      else
        ratout -= q;
      if (ibd == 1) gb::BUFF(j, i, k) += q;
    }
    if (ibd == 2) {
      const float code[1] = {static_cast<float>(fhb.FLWLOC(4, n))};
      UBUDLISTAUX(fhb.IFHBCB, gb::NCOL, gb::NROW, j, i, k, q, ArrayView<const float>(code, 1), 1, naux, 1);
    }
  }
  if (ibd == 1)
    UBUDSV(KSTP, KPER, TERM, fhb.IFHBCB, array_view(std::as_const(gb::BUFF)), gb::NCOL, gb::NROW, gb::NLAY, IOUT);
  karstel_budget_table::enter_budget_term(TERM, static_cast<float>(ratin), static_cast<float>(ratout));
}

void GWF2FHB7DEALLOC(int IGRID) {
  boundary_frame::check_grid(IGRID, "FHB");
  fhb = {};
}
