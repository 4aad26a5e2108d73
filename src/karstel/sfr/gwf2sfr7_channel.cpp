// Channel relations of the streamflow-routing package for the eight-point cross-section and the
// rating table: flow, top width and wetted perimeter at a level, and depth at a flow. Everything
// is computed in double precision on the single-precision segment data.
#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/sfr/sfr_channel.h"
#include "platform/format.h"
#include "platform/units.h"

namespace {

namespace sn = sfr_stream_network;

// A real of the secant messages: 15 columns, exponent form with the letter D (0.123456D+01).
std::string dreal(double v) {
  std::string s = plat::sfmt("(E15.6)", v);
  const auto e = s.rfind('E');
  if (e != std::string::npos) s[e] = 'D';
  return s;
}

// Next depth of the secant search: the midpoint while a bracket is much wider on one side or the
// residuals do not differ, else the secant point.
double next_depth(double d1, double d2, double f1, double f2) {
  if ((f1 * f2 < 0.0 && (d1 > 2.0 * d2 || d2 > 2.0 * d1)) || f2 - f1 == 0.0) return 0.5 * (d1 + d2);
  return d2 - f2 * (d2 - d1) / (f2 - f1);
}

double flow_at(double level, int iseg, float rc, float rb, double slope) {
  double p = 0.0, q = 0.0, w = 0.0;
  SGWF2SFR7XSECFLOW(level, iseg, rc, rb, slope, p, q, w);
  return q;
}

// Log-log interpolation of y at x between points (xa, ya) and (xb, yb).
double loglog(double x, double xa, double xb, double ya, double yb) {
  const double la = std::log10(xa);
  return std::pow(10.0, std::log10(ya) + (std::log10(yb) - std::log10(ya)) / (std::log10(xb) - la) * (std::log10(x) - la));
}

}  // namespace

void SGWF2SFR7XSECFLOW(double level, int iseg, float rough_ch, float rough_bank, double slope, double& wetper, double& flow,
                       double& width) {
  double per[3] = {0.0, 0.0, 0.0}, area[3] = {0.0, 0.0, 0.0}, top[3] = {0.0, 0.0, 0.0};
  for (int i = 2; i <= 8; ++i) {
    const double x0 = sn::SEGXSECT(i - 1, iseg), x1 = sn::SEGXSECT(i, iseg);
    const double z0 = sn::SEGXSECT(i + 7, iseg), z1 = sn::SEGXSECT(i + 8, iseg);
    double xl = 0.0, zl = 0.0, xr = 0.0, zr = 0.0, a = 0.0, b = 0.0;
    if (level > z0) {
      xl = x0;
      zl = z0;
      a = level - z0;
      if (level > z1) {
        xr = x1;
        zr = z1;
        b = level - z1;
      } else {
        xr = x0 + (x1 - x0) * (level - z0) / (z1 - z0);
        zr = level;
      }
    } else if (level > z1) {
      xl = x1 - (x1 - x0) * (z1 - level) / (z1 - z0);
      zl = level;
      xr = x1;
      zr = z1;
      b = level - z1;
    } else {
      continue;
    }
    if (a + b <= 0.0) continue;
    const int part = i <= 3 ? 0 : (i <= 6 ? 1 : 2);  // left bank, channel, right bank
    const double dx = xr - xl, dz = zr - zl;
    per[part] += static_cast<float>(std::sqrt(dx * dx + dz * dz));
    area[part] += static_cast<float>((a + b) * 0.5 * std::fabs(dx));
    top[part] += std::fabs(dx);
  }
  wetper = flow = width = 0.0;
  for (int k = 0; k < 3; ++k) {
    wetper += per[k];
    width += top[k];
    if (per[k] <= 0.0) continue;
    const float rough = k == 1 ? rough_ch : rough_bank;
    const double conv = static_cast<float>(sn::MANNCONST / rough);
    const double power = static_cast<float>(std::pow(area[k] / per[k], static_cast<double>(2.0f / 3.0f)));
    flow += std::sqrt(slope) * area[k] * conv * power;
  }
}

void SGWF2SFR7SECANT(double flow, double slope, int iseg, int ireach, float rough_ch, float rough_bank, double& wetper,
                     double& depth, int& ITSTR, double& width, int iprint) {
  sfr_section_depth(flow, slope, iseg, ireach, rough_ch, rough_bank, ITSTR, iprint, depth, &wetper, &width);
}

bool sfr_section_depth(double flow, double slope, int iseg, int ireach, float rough_ch, float rough_bank, int& ITSTR,
                       int iprint, double& depth, double* wetper, double* width) {
  const int IOUT = karstel_grid_block::ILISTUNIT;
  bool failed = false;
  double zmin = sn::SEGXSECT(9, iseg);
  for (int r = 10; r <= 16; ++r) zmin = std::fmin(zmin, static_cast<double>(sn::SEGXSECT(r, iseg)));
  const double fchan =
      static_cast<double>(static_cast<float>((sn::SEGXSECT(6, iseg) - sn::SEGXSECT(3, iseg)) * sn::MANNCONST)) * std::sqrt(slope);
  const double d0 = fchan > 0.0 ? std::pow(rough_ch * flow / fchan, 0.6) : 0.0;
  if (!(d0 > 0.0)) {
    depth = 0.0;
    if (wetper) *wetper = 0.0;
    if (width) *width = 0.0;
    ITSTR = 0;
    return false;
  }
  const double tol6 = static_cast<double>(1.0e-6f), tol4 = static_cast<double>(1.0e-4f);
  double d1 = d0, d2 = 1.1 * d0;
  double f1 = flow - flow_at(zmin + d1, iseg, rough_ch, rough_bank, slope);
  double f2 = flow - flow_at(zmin + d2, iseg, rough_ch, rough_bank, slope);
  double d3 = next_depth(d1, d2, f1, f2);
  if (std::fabs(d3 - d1) < tol6 && std::fabs(d3 - d2) < tol6) {
    d3 = 0.5 * (d1 + d2);
  } else {
    ITSTR = 1;
    int iflg = 1;
    while (iflg >= 1) {
      d3 = next_depth(d1, d2, f1, f2);
      if (std::fabs(f2 - f1) < tol4 && ITSTR >= 3)
        iflg = 0;
      else if ((std::fabs(d3 - d1) < tol6 || std::fabs(d3 - d2) < tol6) && ITSTR >= 3)
        iflg = 0;
      const double f3 = flow - flow_at(zmin + d3, iseg, rough_ch, rough_bank, slope);
      if (f1 * f2 < 0.0) {
        if (f2 * f3 < 0.0) {
          d1 = d3;
          f1 = f3;
        } else {
          d2 = d3;
          f2 = f3;
        }
      } else {
        if (std::fabs(f1) > std::fabs(f2)) {
          d1 = d2;
          f1 = f2;
        }
        d2 = d3;
        f2 = f3;
      }
      ++ITSTR;
      if (iprint == 1)
        plat::wfmt(IOUT, "(1X,/,A,2I5,7A)", "ITSTR,IFLG,FLOW,DEPTH1,DEPTH2,DEPTH3,F1,F2,,F3 ", ITSTR, iflg, "  " + dreal(flow),
                   "  " + dreal(d1), "  " + dreal(d2), "  " + dreal(d3), "  " + dreal(f1), "  " + dreal(f2), "  " + dreal(f3));
      if (ITSTR > 100) {
        failed = iflg != 0;
        if (failed)
          plat::wfmt(IOUT, "(1X,/,A,I5,A,I5,A,A,A,A,A)", "SECANT METHOD FAILED TO FIND SOLUTION FOR STREAM SEGMENT ", iseg,
                     " REACH ", ireach, "ESTIMATED DEPTH IS ", dreal(d3), "AND BOUNDS ARE ", "  " + dreal(d1), "  " + dreal(d2));
        break;
      }
    }
  }
  depth = d3;
  if (wetper && width) {
    double q = 0.0;
    SGWF2SFR7XSECFLOW(zmin + depth, iseg, rough_ch, rough_bank, slope, *wetper, q, *width);
  }
  return failed;
}

void SGWF2SFR7TABDEPTH(double flow, double& depth, double& width, int n, int iseg) {
  auto q = [&](int k) { return static_cast<double>(sn::SEGTABLE(k, iseg)); };
  auto d = [&](int k) { return static_cast<double>(sn::SEGTABLE(n + k, iseg)); };
  auto w = [&](int k) { return static_cast<double>(sn::SEGTABLE(2 * n + k, iseg)); };
  if (flow <= q(1)) {
    depth = d(1) / q(1) * flow;
    width = w(1) / q(1) * flow;
    return;
  }
  int b = n;
  for (int k = 2; k <= n; ++k)
    if (q(k) >= flow) {
      b = k;
      break;
    }
  const int a = b - 1;
  depth = loglog(flow, q(a), q(b), d(a), d(b));
  width = loglog(flow, q(a), q(b), w(a), w(b));
}

void SGWF2SFR7WARNTAB(double& flow, double depth, double& width, int n, int ireach, int iseg, int kiter, int iprint) {
  auto q = [&](int k) { return static_cast<double>(sn::SEGTABLE(k, iseg)); };
  auto d = [&](int k) { return static_cast<double>(sn::SEGTABLE(n + k, iseg)); };
  auto w = [&](int k) { return static_cast<double>(sn::SEGTABLE(2 * n + k, iseg)); };
  if (depth <= d(1)) {
    flow = q(1) / d(1) * depth;
    width = w(1) / q(1) * flow;
    return;
  }
  int b = 0;
  for (int k = 2; k <= n; ++k)
    if (d(k) >= depth) {
      b = k;
      break;
    }
  if (b == 0) {
    b = n;
    if (iprint == 1)
      plat::wfmt(karstel_grid_block::ILISTUNIT,
                 "(1X,/,'FOR KARSTEL ITERATION ',I5,' DEPTH IN SEGMENT ',I5,' REACH ',I5,' IS ',1PE10.3,' AND IS GREATER THAN ',"
                 "'HIGHEST DEPTH LISTED IN RATING TABLE OF ',1PE10.3,//,1X,'ASSUMING SAME RELATION AS ',"
                 "'BETWEEN TWO HIGHEST DEPTHS IN TABLE',/)",
                 kiter, iseg, ireach, depth, d(n));
  }
  const int a = b - 1;
  flow = loglog(depth, d(a), d(b), q(a), q(b));
  width = loglog(depth, d(a), d(b), w(a), w(b));
}
