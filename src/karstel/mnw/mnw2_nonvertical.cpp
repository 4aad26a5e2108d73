// Nonvertical multi-node wells: the well is a line through one point per node, cut where it
// crosses the faces of the node cells. Each node owns the piece of line from where it enters its
// cell to its point and from its point to where it leaves; a piece running straight down a cell
// conducts like a vertical node, a slanted piece by the three-dimensional conductance of
// slanted segments. The node's conductance is the sum of its two pieces.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "platform/format.h"
#include "platform/listio.h"

namespace gb = karstel_grid_block;
using namespace mnw2_well_data;

namespace {

constexpr double kDegree = 0.017453292519943295;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kUnplaced = 1.0e30;  // node-point elevation not yet set (the well input's mark)
enum Loss { NONE = 0, THIEM = 1, SKIN = 2, GENERAL = 3 };

using Vec = std::array<double, 3>;

int ival(double v) { return static_cast<int>(v); }
double dist(const Vec& a, const Vec& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// A node's cell: its point, its box (single precision, from the layer's full extent) and its
// saturated top, bottom and half saturated thickness.
struct NodeCell {
  int k = 0, i = 0, j = 0;
  Vec p{};
  Vec lo{}, hi{};
  double top = 0.0, bot = 0.0, half = 0.0;
};

NodeCell node_cell(int n, bool first_step) {
  NodeCell c;
  c.k = ival(NODEVAR(1, n));
  c.i = ival(NODEVAR(2, n));
  c.j = ival(NODEVAR(3, n));
  double x = 0.0, y = 0.0;
  for (int q = 1; q < c.j; ++q) x += gb::DELR(q);
  for (int q = 1; q < c.i; ++q) y += gb::DELC(q);
  x += gb::DELR(c.j) / 2.0;
  y += gb::DELC(c.i) / 2.0;
  const float ltop = gb::BOTELEV(c.j, c.i, gb::LBOTIDX(c.k) - 1), lbot = gb::BOTELEV(c.j, c.i, gb::LBOTIDX(c.k));
  c.top = ltop;
  if (gb::LAYTRANHD(c.k) != 0 && gb::HNEW(c.j, c.i, c.k) < c.top) c.top = gb::HNEW(c.j, c.i, c.k);
  c.bot = lbot;
  c.half = (c.top - c.bot) / 2.0;
  // The point sits at mid-depth of the saturated part when the well is first treated (and
  // throughout the run's first step); afterwards it stays where it was put.
  if (first_step || NODEVAR(26, n) >= kUnplaced) NODEVAR(26, n) = (c.top + c.bot) / 2.0;
  c.p = {x, y, NODEVAR(26, n)};
  const float dx = gb::DELR(c.j) / 2.0f, dy = gb::DELC(c.i) / 2.0f, dz = (ltop - lbot) / 2.0f;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(c.p[2]);
  c.lo = {fx - dx, fy - dy, fz - dz};
  c.hi = {fx + dx, fy + dy, fz + dz};
  return c;
}

// The face of a cell's box on axis a that lies toward `to` from `from`; none when level. A face
// at coordinate 0.0 is a face like any other (the grid's own edge lies there), not "none".
std::optional<double> face_toward(const NodeCell& c, const Vec& from, const Vec& to, int a) {
  if (to[a] > from[a]) return c.hi[a];
  if (to[a] < from[a]) return c.lo[a];
  return std::nullopt;
}

bool same_plane(double a, double b) { return std::fabs(a - b) <= 1.0e-6 * std::max(1.0, std::fabs(a)); }

// Where the line from `from` through `to` meets the plane of the box face on axis a, when that
// point lies within the box on the other two axes (bounds included).
std::optional<Vec> meet_face(const NodeCell& c, const Vec& from, const Vec& to, int a, double face) {
  const double d = to[a] - from[a];
  if (d == 0.0) return std::nullopt;
  const double t = (face - from[a]) / d;
  Vec q{};
  for (int b = 0; b < 3; ++b) q[b] = from[b] + (to[b] - from[b]) * t;
  q[a] = face;
  for (int b = 0; b < 3; ++b) {
    if (b == a) continue;
    const double tol = 1.0e-6 * std::max(1.0, std::fabs(c.hi[b]));
    if (q[b] < c.lo[b] - tol || q[b] > c.hi[b] + tol) return std::nullopt;
  }
  return q;
}

// The last face of the box on the way from `from` through `to` (faces taken x, y, z; a later
// accepted point replaces an earlier one).
std::optional<Vec> leave_box(const NodeCell& c, const Vec& from, const Vec& to) {
  std::optional<Vec> e;
  for (int a = 0; a < 3; ++a) {
    const auto f = face_toward(c, from, to, a);
    if (!f) continue;
    if (auto q = meet_face(c, from, to, a, *f)) e = q;
  }
  return e;
}

double piece_cwc(int loss, int n, const NodeCell& c, int w, int IUPW) {
  double B = NODEVAR(8, n), skin = 0.0;
  const double v = MNW2_PIECE_CWC(loss, NODEVAR(16, n) / 2.0, NODEVAR(17, n) / 2.0, gb::DELR(c.j), gb::DELC(c.i),
                                  NODEVAR(5, n), NODEVAR(6, n), NODEVAR(7, n), B, NODEVAR(9, n), NODEVAR(10, n), c.half,
                                  NODEVAR(4, n), WELLID(w).view(), skin, w, c.j, c.i, c.k, IUPW);
  return v < 0.0 ? 0.0 : v;
}

// A slanted piece, like a vertical one, spans half of the cell's saturated thickness: it takes
// half the cell's transmissivity, so that Tx / b is the cell's conductivity.
double slanted_cwc(int loss, int n, const NodeCell& c, int w, double L, double angle, double tilt) {
  return MNW2_SLANTED_SEGMENT_CWC(L, angle, tilt, loss, NODEVAR(16, n) / 2.0, NODEVAR(17, n) / 2.0, gb::DELR(c.j),
                                  gb::DELC(c.i),
                                  NODEVAR(5, n), NODEVAR(6, n), NODEVAR(7, n), NODEVAR(8, n), NODEVAR(9, n),
                                  NODEVAR(10, n), c.half, NODEVAR(4, n), WELLID(w).view(), NODEVAR(33, n));
}

}  // namespace

double MNW2_SLANTED_SEGMENT_CWC(double L, double ANGLE, double TILT, int LOSSTYPE, double Tx, double Ty, double DX,
                                double DY, double Rw, double Rskin, double Kskin, double B, double C, double P,
                                double b, double Qn, std::string_view WELLID, double Kz) {
  if (Rw < 1.0e-25 || Tx < 1.0e-25 || Ty < 1.0e-25) return std::sqrt(Tx * Ty);
  if (!(b > 0.0)) return 0.0;  // a dry cell conducts nothing
  const double kx = Tx / b, ky = Ty / b;
  if (LOSSTYPE == NONE) return 1000.0 * std::sqrt(kx * ky);
  // Without a vertical conductivity (a grid of one layer) the radii across the axes are undefined.
  if (!(Kz > 0.0)) {
    plat::wlist(gb::ILISTUNIT, "***WARNING*** Kz = 0 in a slanted segment, CWC set = 0.0 for well ",
                plat::Chr<20>(WELLID).view());
    return 0.0;
  }
  const double zy = std::pow(Kz / ky, 0.25), yz = std::pow(ky / Kz, 0.25);
  const double zx = std::pow(Kz / kx, 0.25), xz = std::pow(kx / Kz, 0.25);
  const double yx = std::pow(ky / kx, 0.25), xy = std::pow(kx / ky, 0.25);
  const double Rox = 0.28 * std::sqrt((DY * zy) * (DY * zy) + (b * yz) * (b * yz)) / (zy + yz);
  const double Roy = 0.28 * std::sqrt((DX * zx) * (DX * zx) + (b * xz) * (b * xz)) / (zx + xz);
  const double Roz = 0.28 * std::sqrt((DX * yx) * (DX * yx) + (DY * xy) * (DY * xy)) / (yx + xy);
  const double Dx = kTwoPi * DX * std::sqrt(ky * Kz), Dy = kTwoPi * DY * std::sqrt(kx * Kz),
               Dz = kTwoPi * b * std::sqrt(kx * ky);
  if (Rox / Rw < 1.0 || Roy / Rw < 1.0 || Roz / Rw < 1.0) {
    plat::wlist(gb::ILISTUNIT, "     Ro_x/Rw =  ", Rox / Rw, "     Ro_y/Rw =  ", Roy / Rw, "     Ro_z/Rw =  ", Roz / Rw,
                "***WARNING*** At least one value of Ro/Rw < 1, CWC set = 0.0 for well ",
                plat::Chr<20>(WELLID).view());
    return 0.0;
  }
  double A = 0.0, Bx = 0.0, By = 0.0, Bz = 0.0;
  if (LOSSTYPE == SKIN) {
    if (Kskin > 0.0 && Rw > 0.0) {
      const double lnS = std::log(Rskin / Rw);
      Bz = (std::sqrt(kx * ky) * b / (Kskin * L) - 1.0) * lnS / Dz;
      By = (std::sqrt(kx * Kz) * DY / (Kskin * L) - 1.0) * lnS / Dy;
      Bx = (std::sqrt(ky * Kz) * DX / (Kskin * L) - 1.0) * lnS / Dx;
    }
  } else if (LOSSTYPE == GENERAL) {
    // The linear loss acts along every axis as it does on a vertical node.
    A = C != 0.0 ? C * std::pow(std::fabs(Qn), P - 1.0) : 0.0;
    Bx = By = Bz = B;
  }
  const double Cx = 1.0 / (DX * (Bx + std::log(Rox / Rw) / Dx + A));
  const double Cy = 1.0 / (DY * (By + std::log(Roy / Rw) / Dy + A));
  const double Cz = 1.0 / (b * (Bz + std::log(Roz / Rw) / Dz + A));
  const double t = (TILT > 90.0 ? 180.0 - TILT : TILT) * kDegree, f = ANGLE * kDegree;
  const double st = std::sin(t), ct = std::cos(t), sf = std::sin(f), cf = std::cos(f);
  const double D = (Cy * cf * cf + Cx * sf * sf) * Cz * st * st + Cx * Cy * ct * ct;
  if (D == 0.0) {
    plat::wlist(gb::ILISTUNIT, "***ERROR*** MNW2 slanted well error");
    USTOPMSG("MNW2 -- slanted well");
  }
  return L * Cx * Cy * Cz / D;
}

void MNW2_NONVERTICAL_CWC(int, int LOSSTYPE, int NNODES, int FIRSTNODE, int LASTNODE, int IW, int KSTP, int KPER,
                          int IPRINT, double PPFRAC, int IUPW) {
  (void)NNODES;
  const int io = gb::ILISTUNIT;
  const bool first_step = KSTP == 1 && KPER == 1;
  const int count = LASTNODE - FIRSTNODE + 1;
  if (count < 1) return;
  // Per node of the well: segments vertical, top and bottom of the open part for the table.
  std::vector<char> vert1(static_cast<std::size_t>(count), 0), vert2(static_cast<std::size_t>(count), 0);
  std::vector<float> open_top(static_cast<std::size_t>(count), 0.0f), open_bot(static_cast<std::size_t>(count), 0.0f);
  std::vector<NodeCell> cells;
  cells.reserve(static_cast<std::size_t>(count));
  for (int n = FIRSTNODE; n <= LASTNODE; ++n) {
    cells.push_back(node_cell(n, first_step));
    NODEVAR(23, n) = NODEVAR(24, n) = NODEVAR(25, n) = 0.0;
  }
  auto at = [&](int n) { return static_cast<std::size_t>(n - FIRSTNODE); };
  double tilt = 0.0, angle = 0.0;  // of the latest slanted pair
  auto table_row = [&](int n) {
    if (IPRINT != 1) return;
    const NodeCell& c = cells[at(n)];
    const double top = vert1[at(n)] ? c.top : open_top[at(n)];
    const double bot = vert2[at(n)] ? c.bot : open_bot[at(n)];
    plat::wfmt(io, "(A15,I3,1P,6G12.5,9A)", WELLID(IW).view().substr(0, 15), n - FIRSTNODE + 1, NODEVAR(14, n), c.top,
               c.bot, top, bot, PPFRAC, "         ");
  };
  auto node_conductance = [&](int n, bool last) {
    const NodeCell& c = cells[at(n)];
    double q[2] = {0.0, 0.0};
    for (int s = 0; s < (last ? 1 : 2); ++s) {
      const double len = NODEVAR(23 + s, n);
      const bool vertical = s == 0 ? vert1[at(n)] : vert2[at(n)];
      if (len <= 0.0) continue;
      q[s] = vertical ? piece_cwc(LOSSTYPE, n, c, IW, IUPW) : slanted_cwc(LOSSTYPE, n, c, IW, len, angle, tilt);
    }
    if (last) {
      NODEVAR(24, n) = NODEVAR(23, n);
      q[1] = q[0];
    }
    NODEVAR(30, n) = q[0];
    NODEVAR(31, n) = q[1];
    NODEVAR(14, n) = q[0] + q[1];
  };

  const NodeCell& c0 = cells[0];
  NODEVAR(23, FIRSTNODE) = c0.top > c0.p[2] ? c0.top - c0.p[2] : 0.0;
  vert1[0] = 1;
  for (int n = FIRSTNODE; n < LASTNODE; ++n) {
    const NodeCell& c1 = cells[at(n)];
    const NodeCell& c2 = cells[at(n + 1)];
    Vec p1 = c1.p;
    const Vec p2 = c2.p;
    if (p1[0] == p2[0] && p1[1] == p2[1]) {
      NODEVAR(24, n) = p1[2] <= c1.top ? p1[2] - c1.bot : c1.top - c1.bot;
      NODEVAR(23, n + 1) = c2.top - p2[2];
      if (c1.bot != c2.top) NODEVAR(25, n) = c1.bot - c2.top;
      vert2[at(n)] = 1;
      vert1[at(n + 1)] = 1;
    } else {
      const double L = dist(p1, p2);
      if (p1[2] == p2[2]) {
        tilt = 90.0;
      } else if (p1[2] > p2[2]) {
        tilt = std::acos((p1[2] - p2[2]) / L) / kDegree;
      } else {
        tilt = 90.0 + std::asin((p2[2] - p1[2]) / L) / kDegree;
        plat::wlist(io, "Note: z2>z1 & distal part of well is shallower.");
      }
      const double a =
          std::asin(std::fabs(p1[1] - p2[1]) / std::sqrt((p1[0] - p2[0]) * (p1[0] - p2[0]) + (p1[1] - p2[1]) * (p1[1] - p2[1]))) /
          kDegree;
      if (p2[1] < p1[1])
        angle = p2[0] > p1[0] ? a : 180.0 - a;
      else
        angle = p2[0] < p1[0] ? 180.0 + a : 360.0 - a;
      NODEVAR(28, n) = tilt;
      NODEVAR(29, n) = angle;
      // Below the water table of a convertible cell the line starts where it meets the head.
      const double h1 = gb::HNEW(c1.j, c1.i, c1.k);
      if (h1 < p1[2] && gb::LAYTRANHD(c1.k) != 0) {
        const double hw = static_cast<float>(h1);
        const double t = p2[2] != p1[2] ? (hw - p1[2]) / (p2[2] - p1[2]) : 0.0;
        p1[0] += (p2[0] - p1[0]) * t;
        p1[1] += (p2[1] - p1[1]) * t;
        p1[2] = hw;
      }
      // Exit from cell 1; where it lies on cell 2's facing plane it is also the entry into cell 2.
      std::optional<Vec> E;
      bool matched = false;
      for (int ax = 0; ax < 3; ++ax) {
        const auto f1 = face_toward(c1, p1, p2, ax);
        if (f1) {
          if (auto q = meet_face(c1, p1, p2, ax, *f1)) {
            E = q;
            NODEVAR(24, n) = static_cast<float>(dist(*E, p1));
          }
        }
        if (!E) continue;
        const auto f2 = face_toward(c2, p2, p1, ax);
        if (f2 && same_plane((*E)[ax], *f2)) {
          matched = true;
          NODEVAR(23, n + 1) = dist(*E, p2);
          if (ax == 2) break;
        }
      }
      if (!matched) {
        std::optional<Vec> G;
        for (int ax = 0; ax < 3; ++ax) {
          const auto f2 = face_toward(c2, p2, p1, ax);
          if (!f2) continue;
          if (auto q = meet_face(c2, p2, p1, ax, *f2)) G = q;
        }
        if (G) {
          NODEVAR(23, n + 1) = dist(*G, p2);
          if (E) NODEVAR(25, n) = static_cast<float>(dist(*E, *G));
        }
      }
      if (!vert1[at(n)] && n > FIRSTNODE) open_top[at(n)] = open_bot[at(n - 1)];
      if (E) open_bot[at(n)] = open_top[at(n + 1)] = static_cast<float>((*E)[2]);
      if (n + 1 == LASTNODE) {
        // The line goes on beyond the last point to where it leaves the last cell.
        const Vec beyond = {2.0 * p2[0] - p1[0], 2.0 * p2[1] - p1[1], 2.0 * p2[2] - p1[2]};
        if (auto q = leave_box(c2, p2, beyond)) open_bot[at(n + 1)] = static_cast<float>((*q)[2]);
      }
    }
    node_conductance(n, false);
    table_row(n);
  }
  node_conductance(LASTNODE, true);
  if (count > 1 && !vert1[at(LASTNODE)]) open_top[at(LASTNODE)] = open_bot[at(LASTNODE - 1)];
  if (count > 1 && vert1[at(LASTNODE)]) vert2[at(LASTNODE)] = 1;
  if (count == 1) vert2[0] = 1;
  table_row(LASTNODE);
  if (IPRINT != 1) return;
  plat::wlist(io, "");
  plat::wlist(io, "MNW2 Nonvertical Well:   Segment Information for Well ", WELLID(IW));
  plat::wfmt(io, "(A)", "Node   L   R   C   Segment   Length      DEG.TILT   MAP-ANGLE    CWC-segment");
  for (int n = FIRSTNODE; n <= LASTNODE; ++n) {
    const NodeCell& c = cells[at(n)];
    const double ptilt = n > FIRSTNODE ? NODEVAR(28, n - 1) : 0.0, pangle = n > FIRSTNODE ? NODEVAR(29, n - 1) : 0.0;
    const double otilt = n < LASTNODE ? NODEVAR(28, n) : ptilt, oangle = n < LASTNODE ? NODEVAR(29, n) : pangle;
    plat::wfmt(io, "(4I4,I8,1P,G16.6,1P,3G12.5)", n, c.k, c.i, c.j, 1, NODEVAR(23, n), ptilt, pangle, NODEVAR(30, n));
    plat::wfmt(io, "(4I4,I8,1P,G16.6,1P,3G12.5)", n, c.k, c.i, c.j, 2, NODEVAR(24, n), otilt, oangle, NODEVAR(31, n));
    if (NODEVAR(25, n) > 0.0) plat::wfmt(io, "(A,1P,G16.6)", "   Closed casing length = ", NODEVAR(25, n));
  }
  plat::wlist(io, "");
  if (IW < NACTIVE) {
    plat::wfmt(io, "(120A)",
               "                              M O D E L  L A Y E R     W E L L  S C R E E N   Penetration    SKIN  "
               "     CALCULATED");
    plat::wfmt(io, "(120A)",
               "WELLID        Node    CWC*    top elev   bott.elev     top elev   bott.elev    fraction     COEFF.   "
               "       B");
  }
}
