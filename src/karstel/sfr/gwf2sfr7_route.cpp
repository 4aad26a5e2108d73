// Kinematic-wave routing of a stream reach over one routing sub-step: the continuity equation in
// cross-sectional area, solved for the outflow at the end of the sub-step by Newton steps with a
// difference slope.
#include <algorithm>
#include <cmath>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "platform/format.h"
#include "platform/listio.h"

namespace {

namespace sn = sfr_stream_network;

constexpr double kTiny = 1.0e-30;

}  // namespace

void ROUTE_CHAN(double Qi0, double Qo0, double Qi1, double& Qo1, float c, double cdpth, double awdth, double fdpth,
                double bwdth, float dt, int icalc, float L, double slope, int iseg, int ireach, int& ITSTR, float q,
                double& leak, double& width, int l, float& balance, double& depth) {
  const double tol = std::max(kTiny, static_cast<double>(sn::ROUTETOL));
  const double eps = std::max(kTiny, static_cast<double>(sn::ROUTETOL / 10.0f));
  const double theta = sn::ROUTEWEIGHT;
  const float rough = sn::SEGDATA(16, iseg), bank = sn::SEGDATA(17, iseg);
  const int ntab = sn::SEGFLAGS(2, iseg);
  const double lateral = static_cast<float>(q * L);
  if (leak > lateral + Qi1) leak = lateral + Qi1;

  // Cross-sectional area of flow Q; leaves the depth and top width of Q in depth and width.
  auto area = [&](double Q) {
    switch (icalc) {
      case 1:
        if (c <= 0.0f || Q <= 0.0) {
          depth = 0.0;
          return 0.0;
        }
        depth = std::pow(Q / c, 0.6);
        return width * depth;
      case 2: {
        double p = 0.0;
        SGWF2SFR7SECANT(Q, slope, iseg, ireach, rough, bank, p, depth, ITSTR, width, 0);
        return width * depth;
      }
      case 3:
        depth = cdpth * std::pow(Q, fdpth);
        width = awdth * std::pow(Q, bwdth);
        return depth * width;
      case 4:
        SGWF2SFR7TABDEPTH(Q, depth, width, ntab, iseg);
        return width * depth;
      default:
        depth = 0.0;
        return 0.0;
    }
  };
  const double Ai0 = area(Qi0), Ao0 = area(Qo0), Ai1 = area(Qi1);
  const double known = Ai1 - Ai0 - Ao0;
  auto residual = [&](double X, double AX) {
    const double spatial = Qi0 + Qo0 < kTiny ? (X - Qi1) / L : ((1.0 - theta) * (Qo0 - Qi0) + theta * (X - Qi1)) / L;
    return (AX + known) / (2.0 * dt) + leak / L - q + spatial;
  };

  Qo1 = (Qi1 + Qo0) / 2.0;
  double A2 = 0.0, x = 0.0;
  for (int n = 1; n <= 199; ++n) {
    const double A1 = area(Qo1);
    A2 = area(Qo1 + eps);
    // Tabulated and power-law channels leave the depth and width of Qo1 + 2 eps in the output
    // arguments.
    if (icalc == 3 || icalc == 4) (void)area(Qo1 + 2.0 * eps);
    const double r1 = residual(Qo1, A1);
    const double d = (residual(Qo1 + eps, A2) - r1) / eps;
    x = d > 0.0 ? -r1 / d : 0.0;
    if (Qo1 + x < kTiny) {
      x = -Qo1;
      Qo1 = 0.0;
    } else {
      Qo1 += x;
    }
    if (std::fabs(x) <= tol) break;
    if (n == 199) plat::wlist(karstel_grid_block::ILISTUNIT, "Non-convergence in ROUTE_CHAN", l, x);
  }
  const float storage = static_cast<float>((Ai1 + A2 - Ai0 - Ao0) * L / (2.0 * dt));
  balance = static_cast<float>(-(Qo1 - Qi1) - storage - leak);
}
