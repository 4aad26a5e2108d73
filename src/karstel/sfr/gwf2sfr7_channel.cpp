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

double flow_at(const EightPointSection& sec, double level) {
  double p = 0.0, q = 0.0, w = 0.0;
  section_relation(sec, level, p, &q, w);
  return q;
}

// Log-log interpolation of y at x between points (xa, ya) and (xb, yb).
double loglog(double x, double xa, double xb, double ya, double yb) {
  const double la = std::log10(xa);
  return std::pow(10.0, std::log10(ya) + (std::log10(yb) - std::log10(ya)) / (std::log10(xb) - la) * (std::log10(x) - la));
}

}  // namespace

EightPointSection eight_point_section(int iseg, float rough_ch, float rough_bank, double slope) {
  EightPointSection sec{};
  for (int i = 0; i < 8; ++i) {
    sec.x[i] = sn::SEGXSECT(i + 1, iseg);
    sec.z[i] = sn::SEGXSECT(i + 9, iseg);
  }
  for (int i = 0; i < 7; ++i) {
    sec.dx[i] = sec.x[i + 1] - sec.x[i];
    sec.dz[i] = sec.z[i + 1] - sec.z[i];
    sec.abs_dx[i] = std::fabs(sec.dx[i]);
    sec.full_length[i] = static_cast<float>(std::sqrt(sec.dx[i] * sec.dx[i] + sec.dz[i] * sec.dz[i]));
  }
  sec.zmin = sec.z[0];
  for (int i = 1; i < 8; ++i) sec.zmin = std::fmin(sec.zmin, sec.z[i]);
  sec.root_slope = std::sqrt(slope);
  sec.channel_factor =
      static_cast<double>(static_cast<float>((sn::SEGXSECT(6, iseg) - sn::SEGXSECT(3, iseg)) * sn::MANNCONST)) * sec.root_slope;
  sec.rough_ch = rough_ch;
  sec.conv_bank = static_cast<float>(sn::MANNCONST / rough_bank);
  sec.conv_ch = static_cast<float>(sn::MANNCONST / rough_ch);
  return sec;
}

void section_relation(const EightPointSection& sec, double level, double& wetper, double* flow, double& width) {
  // Adds piece i (from point i to point i + 1, 0-based) to the wetted length P, flow area A and
  // top width T of its subsection.
  auto piece = [&sec, level](int i, double& P, double& A, double& T) {
    const double z0 = sec.z[i], z1 = sec.z[i + 1];
    if (level > z0) {
      const double a = level - z0;
      if (level > z1) {
        // The whole piece is wet: its wetted length is the piece's own length.
        const double b = level - z1;
        if (a + b <= 0.0) return;
        P += sec.full_length[i];
        A += static_cast<float>((a + b) * 0.5 * sec.abs_dx[i]);
        T += sec.abs_dx[i];
      } else {
        const double x0 = sec.x[i];
        const double xr = x0 + sec.dx[i] * (level - z0) / sec.dz[i];
        const double dx = xr - x0;
        if (a <= 0.0) return;
        P += static_cast<float>(std::sqrt(dx * dx + a * a));
        A += static_cast<float>(a * 0.5 * std::fabs(dx));
        T += std::fabs(dx);
      }
    } else if (level > z1) {
      const double x1 = sec.x[i + 1];
      const double xl = x1 - sec.dx[i] * (z1 - level) / sec.dz[i];
      const double b = level - z1;
      const double dx = x1 - xl, dz = z1 - level;
      if (b <= 0.0) return;
      P += static_cast<float>(std::sqrt(dx * dx + dz * dz));
      A += static_cast<float>(b * 0.5 * std::fabs(dx));
      T += std::fabs(dx);
    }
  };
  // The pieces ending at points 2 and 3 are the left bank, at 4, 5 and 6 the channel, at 7 and 8
  // the right bank.
  double per[3] = {0.0, 0.0, 0.0}, area[3] = {0.0, 0.0, 0.0}, top[3] = {0.0, 0.0, 0.0};
  piece(0, per[0], area[0], top[0]);
  piece(1, per[0], area[0], top[0]);
  piece(2, per[1], area[1], top[1]);
  piece(3, per[1], area[1], top[1]);
  piece(4, per[1], area[1], top[1]);
  piece(5, per[2], area[2], top[2]);
  piece(6, per[2], area[2], top[2]);
  wetper = width = 0.0;
  double q = 0.0;
  for (int k = 0; k < 3; ++k) {
    wetper += per[k];
    width += top[k];
    if (!flow || per[k] <= 0.0) continue;
    const double conv = k == 1 ? sec.conv_ch : sec.conv_bank;
    const double power = static_cast<float>(std::pow(area[k] / per[k], static_cast<double>(2.0f / 3.0f)));
    q += sec.root_slope * area[k] * conv * power;
  }
  if (flow) *flow = q;
}

void SGWF2SFR7XSECFLOW(double level, int iseg, float rough_ch, float rough_bank, double slope, double& wetper, double& flow,
                       double& width) {
  section_relation(eight_point_section(iseg, rough_ch, rough_bank, slope), level, wetper, &flow, width);
}

void SGWF2SFR7SECANT(double flow, double slope, int iseg, int ireach, float rough_ch, float rough_bank, double& wetper,
                     double& depth, int& ITSTR, double& width, int iprint) {
  sfr_section_depth(eight_point_section(iseg, rough_ch, rough_bank, slope), flow, iseg, ireach, ITSTR, iprint, depth,
                    &wetper, &width);
}

bool sfr_section_depth(const EightPointSection& sec, double flow, int iseg, int ireach, int& ITSTR, int iprint,
                       double& depth, double* wetper, double* width) {
  const int IOUT = karstel_grid_block::ILISTUNIT;
  bool failed = false;
  const double zmin = sec.zmin;
  const double d0 = sec.channel_factor > 0.0 ? std::pow(sec.rough_ch * flow / sec.channel_factor, 0.6) : 0.0;
  if (!(d0 > 0.0)) {
    depth = 0.0;
    if (wetper) *wetper = 0.0;
    if (width) *width = 0.0;
    ITSTR = 0;
    return false;
  }
  const double tol6 = static_cast<double>(1.0e-6f), tol4 = static_cast<double>(1.0e-4f);
  double d1 = d0, d2 = 1.1 * d0;
  double f1 = flow - flow_at(sec, zmin + d1);
  double f2 = flow - flow_at(sec, zmin + d2);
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
      const double f3 = flow - flow_at(sec, zmin + d3);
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
  if (wetper && width) section_relation(sec, zmin + depth, *wetper, nullptr, *width);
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
