// Multi-node well package, version 1: the well-node records of a stress period, joined into
// multi-node wells, numbered and listed.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/mnw/gwf2mnw17.h"
#include "platform/format.h"
#include "platform/listio.h"

namespace gb = karstel_grid_block;
using namespace mnw1_well_data;
using namespace mnw1_row;

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// A field of fixed columns that must hold a number.
double fixed_field(int IN, const std::string& up, std::size_t from, bool integer) {
  std::string f = up.substr(from, 10);
  const auto a = f.find_first_not_of(' ');
  if (a == std::string::npos)
    stop_input_value(IN, "MNW1 WELL RECORD WITHOUT ITS LAYER, ROW, COLUMN AND RATE");
  f = f.substr(a, f.find_last_not_of(' ') - a + 1);
  plat::Array1<double> v;
  v.allocate(1, 3, 0.0);
  int nmiss = 0;
  SMNW1_READNUMBERS(v, 1, f, nmiss);
  if (nmiss != 0 || v(2) != 0.0 || static_cast<std::size_t>(v(3)) != f.size() ||
      (integer && f.find_first_of(".EeDd") != std::string::npos))
    stop_input_value(IN, std::string("MNW1 WELL RECORD: \"") + f + "\" IS NOT " +
                             (integer ? "AN INTEGER" : "A REAL NUMBER"));
  return v(1);
}

void clear_node(int m) {
  for (int r = 1; r <= 18; ++r) WELLNODE(r, m) = 0.0;
  SITEID(m) = "NO-PRINT";
  QWAVG(m) = -1.0;
}

// Refused: outside the grid, or a no-flow cell that is not dry.
bool refused(int k, int i, int j) {
  if (k < 1 || k > gb::NLAY || i < 1 || i > gb::NROW || j < 1 || j > gb::NCOL) return true;
  return std::fabs(gb::HNEW(j, i, k) - static_cast<double>(gb::HDRYVAL)) > 1.0e-25 && gb::IBOUND(j, i, k) == 0;
}

int cell_number(int k, int i, int j) { return (k - 1) * gb::NROW * gb::NCOL + (i - 1) * gb::NCOL + j; }

[[noreturn]] void too_many(int IN) {
  const int io = gb::ILISTUNIT;
  plat::wfmt(io, "(A)", " ");
  plat::wfmt(io, "(1X,A,I4,A,I4,A)", "nwell2(", nwell2, ") IS GREATER THAN mxwel2(", mxwel2, ")");
  stop_input_value(IN, "MORE MNW1 WELL-NODES THAN THE " + std::to_string(mxwel2) + " DECLARED");
}

struct ReadState {
  double qoff_default = 1.0e-25, qon_default = 1.0e-25;
  int counter = 1;
  int rejected = 0;
  double rejected_q = 0.0;
};

// One record: accepted into node nwell2 + 1 (and, for MULTI, the nodes between).
void read_record(int& IN, ReadState& st) {
  std::string line;
  int istat = 0;
  SMNW1_READLINE(IN, line, istat);
  if (istat == -1) stop_input_value(IN, "END OF FILE WHILE READING THE MNW1 WELL RECORDS");
  std::string up = upper(line);
  plat::Array1<double> v;
  v.allocate(1, 8, 0.0);
  int nmiss = 0;
  SMNW1_READNUMBERS(v, 4, up, nmiss);
  int k = 0, i = 0, j = 0;
  double q = 0.0;
  std::size_t opt = 40;
  if (nmiss == 0 && v(5) == 0.0) {
    k = SMNW1_NINT(v(1));
    i = SMNW1_NINT(v(2));
    j = SMNW1_NINT(v(3));
    q = v(4);
    opt = static_cast<std::size_t>(v(6));
  } else {
    k = static_cast<int>(fixed_field(IN, up, 0, true));
    i = static_cast<int>(fixed_field(IN, up, 10, true));
    j = static_cast<int>(fixed_field(IN, up, 20, true));
    q = fixed_field(IN, up, 30, false);
  }
  if (refused(k, i, j)) {
    st.rejected += 1;
    st.rejected_q += q;
    return;
  }
  const int m = ++nwell2;
  if (m > mxwel2) return;  // counted for the message that stops the read
  clear_node(m);
  WELLNODE(NODECELL, m) = cell_number(k, i, j);
  WELLNODE(QRATE, m) = q;
  WELLNODE(QACT, m) = q;
  WELLNODE(QOFFFRAC, m) = st.qoff_default;
  WELLNODE(QONFRAC, m) = st.qon_default;
  const double s = std::fabs(q) > 1.0e-25 ? q / std::fabs(q) : 0.0;

  // Rate fractions of the cut-off: rates turned into fractions of the design rate, or percentages.
  auto qcut = up.find("QCUT");
  const bool by_rate = qcut != std::string::npos;
  if (!by_rate) qcut = up.find("%CUT");
  if (qcut != std::string::npos && std::fabs(q) > 1.0e-25) {
    const std::string after = qcut + 5 < up.size() ? up.substr(qcut + 5) : std::string();
    plat::Array1<double> f;
    f.allocate(1, 4, 0.0);
    int fm = 0;
    SMNW1_READNUMBERS(f, 2, after, fm);
    if (fm < 2) {
      if (fm == 1) f(2) = f(1);
      if (by_rate) {
        // Cut-off rates of a withdrawal well (negative Q) would give negative fractions that the
        // advance's ratio of rates (never negative) never falls below: the fractions are unsigned.
        f(1) = std::fabs(f(1) * 100.0 / q);
        f(2) = std::fabs(f(2) * 100.0 / q);
      }
      WELLNODE(QOFFFRAC, m) = f(1) * 0.01;
      WELLNODE(QONFRAC, m) = f(2) * 0.01;
      if (after.find("DEFAULT") != std::string::npos) {
        st.qoff_default = WELLNODE(QOFFFRAC, m);
        st.qon_default = WELLNODE(QONFRAC, m);
      }
    }
  }
  // Nonlinear loss coefficient.
  const auto cp = up.find("CP:");
  if (cp != std::string::npos && POWLOSS > 1.001) {
    plat::Array1<double> c;
    c.allocate(1, 3, 0.0);
    int cm = 0;
    SMNW1_READNUMBERS(c, 1, up.substr(cp + 3), cm);
    if (cm == 0) WELLNODE(CPLOSS, m) = c(1);
  }
  // Site: the identifier as written, then blanked from the copy so nothing inside it counts.
  const auto site = up.find("SITE");
  if (site != std::string::npos) {
    const std::size_t a = std::min(site + 5, line.size());
    std::size_t e = a;
    while (e < line.size() && line[e] != ' ' && line[e] != '\t') ++e;
    std::string id = line.substr(a, e - a);
    if (id.size() > 32) id.resize(32);
    if (id.find_first_of("/\\") != std::string::npos || id == "." || id == "..")
      stop_input_value(IN, "MNW1 SITE \"" + id + "\" WOULD PLACE ITS FILE OUTSIDE THE PROJECT FOLDER");
    SITEID(m) = id.empty() ? std::string("NO-PRINT") : id;
    std::fill(up.begin() + static_cast<long>(site), up.begin() + static_cast<long>(std::min(e + 1, up.size())), ' ');
  }
  // Optional values after the rate, up to ZONE.
  std::string part = opt < up.size() ? up.substr(opt) : std::string();
  const auto zone = part.find("ZONE");
  if (zone != std::string::npos) std::fill(part.begin() + static_cast<long>(zone), part.end(), ' ');
  plat::Array1<double> o;
  o.allocate(1, 8, 0.0);
  int om = 0;
  SMNW1_READNUMBERS(o, 6, part, om);
  for (int r = 1; r <= 6 - om; ++r) WELLNODE(QWVALUE + r - 1, m) = o(r);
  if (om >= 1) WELLNODE(QWGROUP, m) = m;
  const int jj = j, ii = i, kk = k;
  if (om >= 2) {
    WELLNODE(HREFER, m) = HREFCELL(jj, ii, kk);
  } else if (std::fabs(WELLNODE(HREFER, m)) > HREFMAX) {
    WELLNODE(HREFER, m) = HREFCELL(jj, ii, kk);
  }
  if (up.find("DD") != std::string::npos) WELLNODE(HLIMIT, m) = s * WELLNODE(HLIMIT, m) + WELLNODE(HREFER, m);
  if (om >= 3) WELLNODE(HLIMIT, m) = s * 1.0e26;
  if (om >= 4) WELLNODE(SKIN, m) = 0.0;
  if (om >= 5) WELLNODE(RW, m) = 0.0;
  if (om == 6) WELLNODE(QWVALUE, m) = -1.0;

  // Multi-node marks: MN joins the run of the records before; MULTI also fills in the cells
  // between the previous node's cell and this one. A mark with no earlier node starts a run.
  const bool radius = std::fabs(WELLNODE(RW, m)) > 1.0e-25;
  const bool multi = part.find("MULTI") != std::string::npos && radius && m >= 2;
  const bool mn = part.find("MN") != std::string::npos && radius && st.counter + 1 <= m;
  if (multi) {
    const int prev = SMNW1_NINT(WELLNODE(NODECELL, m - 1));
    const int here = SMNW1_NINT(WELLNODE(NODECELL, m));
    const int d = here - prev;
    const int nrc = gb::NROW * gb::NCOL;
    int step = std::abs(d) < gb::NCOL ? 1 : (std::abs(d) < nrc ? gb::NCOL : nrc);
    if (d < 0) step = -step;
    int fills = d / step;
    if (fills * step == d) --fills;  // the last multiple is this record's own cell
    if (fills < 0) fills = 0;
    if (m + fills > mxwel2) {
      nwell2 += fills;
      too_many(IN);
    }
    // This record's node moves after the filled cells, which take its loss values.
    const int last = m + fills;
    if (fills > 0) {
      for (int r = 1; r <= 18; ++r) WELLNODE(r, last) = WELLNODE(r, m);
      SITEID(last) = SITEID(m);
      for (int t = 1; t <= fills; ++t) {
        const int n = m + t - 1;
        if (n != m) clear_node(n);
        for (int r : {QWVALUE, RW, SKIN, CPLOSS, QWGROUP}) WELLNODE(r, n) = WELLNODE(r, last);
        WELLNODE(NODECELL, n) = prev + t * step;
        WELLNODE(QRATE, n) = 0.0;
        WELLNODE(QACT, n) = 0.0;
        WELLNODE(QOFFFRAC, n) = 0.0;
        WELLNODE(QONFRAC, n) = 0.0;
        SITEID(n) = "NO-PRINT";
        st.counter += 1;
        WELLNODE(HREFER, n) = -1.0e31;
        WELLNODE(HLIMIT, n) = st.counter;
      }
    }
    nwell2 = last;
    st.counter += 1;
    WELLNODE(HREFER, last) = -1.0e31;
    WELLNODE(HLIMIT, last) = st.counter;
  } else if (mn) {
    st.counter += 1;
    WELLNODE(HREFER, m) = -1.0e31;
    WELLNODE(HLIMIT, m) = st.counter;
  } else {
    st.counter = 1;
  }
}

// Runs of marked nodes become multi-node wells: the first node holds the index of the last, the
// last holds the well's total rate, limit and reference level.
void join_wells(int first) {
  WELLNODE(HREFER, nwell2 + 1) = 0.0;
  for (int i = first; i <= nwell2; ++i) {
    if (!(WELLNODE(HREFER, i) < -1.0e30) || !(i == nwell2 || WELLNODE(HREFER, i + 1) > -1.0e30)) continue;
    int f = i + 1 - SMNW1_NINT(WELLNODE(HLIMIT, i));
    if (f < 1 || f >= i) continue;
    const double hl = WELLNODE(HLIMIT, f), hr = WELLNODE(HREFER, f);
    // Added records that continue the last well of the earlier list extend that well: its first
    // and inner nodes (marked above 1.0E30) join the run, which keeps the well's limit and level.
    while (f > 1 && WELLNODE(HREFER, f - 1) > 1.0e30) --f;
    plat::Chr<32> site("NO-PRINT");
    double total = 0.0;
    for (int n = f; n <= i; ++n) {
      total += WELLNODE(QRATE, n);
      if (SITEID(n).view().substr(0, 8) != "NO-PRINT") site = SITEID(n);
      WELLNODE(QRATE, n) = 0.0;
      WELLNODE(HLIMIT, n) = 1.0e31;
      WELLNODE(HREFER, n) = 1.0e31;
    }
    for (int n = f; n <= i; ++n) SITEID(n) = site;
    WELLNODE(HLIMIT, f) = i;
    WELLNODE(QRATE, i) = total;
    WELLNODE(HLIMIT, i) = hl;
    WELLNODE(HREFER, i) = hr;
  }
}

void number_wells() {
  int w = 0;
  for (int m = 1; m <= nwell2;) {
    ++w;
    int last = m;
    if (WELLNODE(HREFER, m) > 1.0e30) last = std::clamp(SMNW1_NINT(WELLNODE(HLIMIT, m)), m, nwell2);
    for (int n = m; n <= last; ++n) WELLNODE(WELLNO, n) = w;
    m = last + 1;
  }
}

void print_table(const ReadState& st, int IBCF, int ILPF, int IHUF, int IUPW) {
  const int io = gb::ILISTUNIT;
  if (st.rejected > 0) {
    plat::wfmt(io, "(A)", " ");
    plat::wfmt(io, "(5X,I5,A)", st.rejected, " wells were outside of the model domain.");
    plat::wfmt(io, "(A)", " ");
    plat::wfmt(io, "(1X,A34,G14.5)", "The rejected pumpage totaled: ", st.rejected_q);
  }
  plat::wfmt(io, "(A)", " ");
  plat::wfmt(io, "(10X,I5,A)", nwell2, " MNW WELLS");
  plat::wfmt(io, "(A,6X,A,A,A)", "    No.   Lay   Row   Col    Stress   QW param",
             "Rw       Skin    WL Limit    WL Refer   NonLinear Cp", "  QW Group  Cell-To-Well  Min-Qoff  Min-Qon",
             "  Site Identifier");
  double hl = 0.0, hr = 0.0;
  for (int n = 1; n <= nwell2; ++n) {
    int j = 0, i = 0, k = 0;
    mnw1_cell_of(WELLNODE(NODECELL, n), j, i, k);
    const double cwc = mnw1_node_cwc(n, 1.0e-25, IBCF, ILPF, IHUF, IUPW);
    WELLNODE(CWC, n) = cwc;
    if (WELLNODE(HREFER, n) < 1.0e30) {
      hl = WELLNODE(HLIMIT, n);
      hr = WELLNODE(HREFER, n);
    } else if (WELLNODE(HLIMIT, n) < 1.0e30) {
      const int L = std::clamp(SMNW1_NINT(WELLNODE(HLIMIT, n)), 1, nwell2);
      hl = WELLNODE(HLIMIT, L);
      hr = WELLNODE(HREFER, L);
    }
    plat::wfmt(io, "(1X,4I6,6G11.4,G13.6,I10,G13.6,2F10.3,2X,A32)", n, k, i, j, WELLNODE(QACT, n),
               WELLNODE(QWVALUE, n), WELLNODE(RW, n), WELLNODE(SKIN, n), hl, hr, WELLNODE(CPLOSS, n),
               static_cast<int>(WELLNODE(QWGROUP, n)), cwc, WELLNODE(QOFFFRAC, n) * 100.0,
               WELLNODE(QONFRAC, n) * 100.0, SITEID(n));
  }
}

}  // namespace

void GWF2MNW17RP(int IN, int IBCF, int ILPF, int IHUF, int IUPW, int KPER, int IGRID) {
  SGWF2MNW17SETPTR(IGRID);
  const int io = gb::ILISTUNIT;
  // Reference heads: the heads at the start of the first periods.
  if (KPER == 1 || KPER <= KREFSP) {
    HREFMAX = 0.0;
    for (int k = 1; k <= gb::NLAY; ++k)
      for (int i = 1; i <= gb::NROW; ++i)
        for (int j = 1; j <= gb::NCOL; ++j) {
          const double h = KPER == 1 ? gb::HNEW(j, i, k) : static_cast<double>(gb::HPREV(j, i, k));
          HREFCELL(j, i, k) = h;
          HREFMAX = std::max(HREFMAX, std::fabs(h));
        }
  }
  std::string line;
  int istat = 0;
  SMNW1_READLINE(IN, line, istat);
  if (istat == -1) stop_input_value(IN, "END OF FILE WHILE READING THE MNW1 ITMP LINE OF STRESS PERIOD " + std::to_string(KPER));
  const std::string up = upper(line);
  plat::Array1<double> v;
  v.allocate(1, 3, 0.0);
  int nmiss = 0;
  SMNW1_READNUMBERS(v, 1, up, nmiss);
  if (nmiss != 0) stop_input_value(IN, "NO NUMBER OF MNW1 WELL RECORDS (ITMP)");
  if (std::fabs(v(1)) > 2.0e9) stop_input_value(IN, "MNW1 NUMBER OF WELL RECORDS (ITMP) OUT OF RANGE");
  const int ITMP = static_cast<int>(v(1));
  if (ITMP < 0) {
    // The first stress period has no wells before it to reuse: its records would be passed over.
    if (KPER == 1) {
      stop_input_value(IN, "A NEGATIVE MNW1 ITMP (" + std::to_string(ITMP) +
                               ") IN THE FIRST STRESS PERIOD WOULD REUSE WELLS THAT HAVE NOT BEEN READ");
    }
    plat::wfmt(io, "(A)", " ");
    plat::wfmt(io, "(1X,A)", "REUSING MNW7  FROM LAST STRESS PERIOD");
    return;
  }
  if (up.find("ADD") == std::string::npos) nwell2 = 0;
  if (ITMP == 0) return;
  const int first = std::max(nwell2, 1);
  ReadState st;
  for (int r = 1; r <= ITMP; ++r) read_record(IN, st);
  if (nwell2 > mxwel2) too_many(IN);
  join_wells(first);
  for (int n = 1; n <= nwell2; ++n) WELLNODE(QDESIGN, n) = WELLNODE(QRATE, n);
  number_wells();
  if (IPRTMNW == 0)
    print_table(st, IBCF, ILPF, IHUF, IUPW);
  else
    plat::wlist(io, "WELLS WILL NOT BE PRINTED");
  if (gb::TOTIM < 1.0e-26f) {
    if (IAUXUNIT(2) != 0)
      for (int n = 1; n <= nwell2; ++n)
        plat::wfmt(std::abs(IAUXUNIT(2)), "(A32,1X,2I8)", SITEID(n), n, SMNW1_NINT(WELLNODE(NODECELL, n)));
    if (IAUXUNIT(3) != 0)
      for (int m = 1; m <= nwell2;) {
        int last = m;
        if (WELLNODE(HREFER, m) > 1.0e30) {
          last = std::clamp(SMNW1_NINT(WELLNODE(HLIMIT, m)), m, nwell2);
          plat::wfmt(std::abs(IAUXUNIT(3)), "(A32,1X,I5.5,'-',I5.5)", SITEID(m), m, last);
        }
        m = last + 1;
      }
  }
}
