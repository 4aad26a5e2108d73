// Multi-node well package, version 1: the time-step advance (cut-off and restart of wells at
// their limiting water level) and the terms of the cell equations in every outer iteration.
#include <algorithm>
#include <cmath>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/mnw/gwf2mnw17.h"

namespace gb = karstel_grid_block;
using namespace mnw1_well_data;
using namespace mnw1_row;

namespace {

struct Cell {
  int j = 0, i = 0, k = 0;
};

Cell cell(int m) {
  Cell c;
  mnw1_cell_of(WELLNODE(NODECELL, m), c.j, c.i, c.k);
  return c;
}

int status(const Cell& c) { return gb::IBOUND(c.j, c.i, c.k); }
double head(const Cell& c) { return gb::HNEW(c.j, c.i, c.k); }

// Last node of the well whose first node is m.
int last_node(int m) {
  if (!(WELLNODE(HREFER, m) > 1.0e30)) return m;
  return std::clamp(SMNW1_NINT(WELLNODE(HLIMIT, m)), m, nwell2);
}

void refresh_cwc(double e, int IBCF, int ILPF, int IHUF, int IUPW) {
  for (int m = 1; m <= nwell2; ++m)
    if (status(cell(m)) != 0) WELLNODE(CWC, m) = mnw1_node_cwc(m, e, IBCF, ILPF, IHUF, IUPW);
}

}  // namespace

void GWF2MNW17AD(int IBCF, int ILPF, int IHUF, int IUPW, int IGRID) {
  SGWF2MNW17SETPTR(IGRID);
  refresh_cwc(1.0e-8, IBCF, ILPF, IHUF, IUPW);
  const double tol = HCLOSEMNW1;
  for (int m = 1; m <= nwell2;) {
    const int L = last_node(m);
    const double fmin = WELLNODE(QOFFFRAC, m), fmax = WELLNODE(QONFRAC, m);
    double qd = 0.0, qpot = 0.0;
    bool idle = false;
    if (L > m) {
      qd = WELLNODE(QDESIGN, L);
      double sq = 0.0, sc = 0.0, sch = 0.0;
      for (int n = m; n <= L; ++n) {
        const Cell c = cell(n);
        if (status(c) == 0) {
          sq = 0.0;
          continue;
        }
        sq += WELLNODE(QACT, n);
        sc += WELLNODE(CWC, n);
        sch += WELLNODE(CWC, n) * head(c);
      }
      qpot = sc * WELLNODE(HLIMIT, L) - sch;
      idle = tol * std::fabs(qd) > std::fabs(sq);
    } else {
      qd = WELLNODE(QDESIGN, m);
      qpot = WELLNODE(CWC, m) * (WELLNODE(HLIMIT, m) - head(cell(m)));
      idle = tol > std::fabs(WELLNODE(QACT, m));
    }
    double t = std::fabs(qd) > tol ? qpot / qd : 1.0;
    double qnew = qpot;
    if (t > 0.9999) {
      t = 1.0;
      qnew = qd;
    }
    if (fmin > t) {
      WELLNODE(QRATE, L) = 0.0;
      WELLNODE(QACT, L) = 0.0;
    } else if (t > fmax && idle) {
      WELLNODE(QRATE, L) = WELLNODE(QDESIGN, L);
      WELLNODE(QACT, L) = qnew;
    }
    m = L + 1;
  }
}

void GWF2MNW17FORM(int KITER, int IBCF, int ILPF, int IHUF, int IUPW, int IGRID) {
  SGWF2MNW17SETPTR(IGRID);
  if (nwell2 < 1) return;
  refresh_cwc(1.0e-20, IBCF, ILPF, IHUF, IUPW);
  const double tol = HCLOSEMNW1;
  const bool newton = IUPW > 0;

  // Well heads of the multi-node wells and the rates of their nodes.
  for (int m = 1; m <= nwell2;) {
    WELLNODE(HWELL, m) = 1.0e31;
    const int L = last_node(m);
    if (L > m) {
      const double qw = WELLNODE(QRATE, L);
      double sc = 0.0, sch = 0.0;
      for (int n = m; n <= L; ++n) {
        const Cell c = cell(n);
        if (status(c) == 0) continue;
        sc += WELLNODE(CWC, n);
        sch += WELLNODE(CWC, n) * head(c);
      }
      const double hlast = head(cell(L));
      double hw = sc > 1.0e-20 ? (qw + sch) / sc : hlast;
      const double s = std::fabs(qw) > 1.0e-20 ? qw / std::fabs(qw) : 0.0;
      const double hlim = WELLNODE(HLIMIT, L), href = WELLNODE(HREFER, L);
      if ((hw - href) * s > (hlim - href) * s) {
        const double qlim = hlim * sc - sch;
        const double r = std::fabs(qw) > tol ? qlim / qw : 1.0;
        if (KITER > 2 && r < static_cast<double>(1.0e-5f))
          hw = sc > 0.0 ? sch / sc : hlast;
        else
          hw = hlim;
      }
      for (int n = m; n <= L; ++n) {
        const Cell c = cell(n);
        WELLNODE(HWELL, n) = hw;
        // A node in a no-flow cell draws nothing.
        WELLNODE(QACT, n) = status(c) == 0 ? 0.0 : WELLNODE(CWC, n) * (hw - head(c));
      }
    }
    m = L + 1;
  }

  // Terms of the cell equations.
  for (int n = 1; n <= nwell2; ++n) {
    const Cell c = cell(n);
    if (status(c) <= 0) continue;
    double q = WELLNODE(QACT, n);
    const double C = WELLNODE(CWC, n), R = WELLNODE(QRATE, n), h = head(c);
    double& diag = gb::HCOEF(c.j, c.i, c.k);
    double& rhs = gb::RHSIDE(c.j, c.i, c.k);
    const bool head_terms = KITER >= 2 && KITER < ITCUTOFF;
    auto rate_form = [&] {
      rhs -= q;
      WELLNODE(QACT, n) = q;
    };
    auto head_form = [&](double H) {
      if (!head_terms) {
        rate_form();
        return;
      }
      q = C * (H - h);
      diag -= C;
      rhs -= C * H;
      WELLNODE(QACT, n) = q;
    };
    if (WELLNODE(HWELL, n) > 1.0e30) {
      if (!(C > 1.0e-20)) {
        WELLNODE(QACT, n) = 0.0;
        continue;
      }
      const double hw = q / C + h;
      WELLNODE(HWELL, n) = hw;
      double s = 0.0, g = 1.0;
      if (std::fabs(R) > 1.0e-20) {
        s = R / std::fabs(R);
        g = q / R;
      }
      if (std::fabs(g) > 1.0) q = R;
      if (g < 1.0e-20) q = 0.0;
      const double A = (hw - WELLNODE(HREFER, n)) * s;
      const double D = (WELLNODE(HLIMIT, n) - WELLNODE(HREFER, n)) * s - tol;
      bool F = (A > D && D > 1.0e-20) || (R - q) * (R - q) > tol;
      if (std::fabs(q) < 1.0e-20) F = (F && D >= A) || D > A;
      if (std::fabs(R) < 1.0e-20 || g > 1.0) {
        if (newton)
          head_form(hw);
        else
          rate_form();
      } else if (newton) {
        head_form(hw);
      } else if (F) {
        head_form(WELLNODE(HLIMIT, n));
      } else {
        rate_form();
      }
    } else {
      if (C < 1.0e-20) {
        q = 0.0;
        if (newton)
          head_form(WELLNODE(HWELL, n));
        else
          rate_form();
      } else if (KITER % 2 == 0 && std::fabs(q) > tol) {
        head_form(WELLNODE(HWELL, n));
      } else if (newton) {
        head_form(WELLNODE(HWELL, n));
      } else {
        rate_form();
      }
    }
  }
}
