// Surface-water routing: the Froude number summary of the diffusive-wave connections for every
// SWR step of a groundwater step, with the largest values of the run after its last step.
#include <algorithm>
#include <cmath>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_output_state.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "platform/format.h"
#include "platform/units.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;

namespace {

// Froude numbers of the connections of group g at the group stages of column J of the history.
void froude_at(TSWROUTPUT& o, int g, int J, double gravity, std::vector<double>& fr) {
  TRCHGRP& grp = SWR->RCHGRP(g);
  // Both flow sums of the member reaches are cleared before each evaluation, as the summary
  // evaluates a group twice per step, at two different stage columns.
  for (int k = 1; k <= grp.NRGREACH; ++k) {
    TREACH& r = SWR->REACH(grp.REACH(k));
    r.QTERMS.QPFLOW = r.QTERMS.QNFLOW = 0.0;
  }
  // The stages of all groups are copied, not just that of g, because the connections lead to other
  // groups.
  for (int h = 1; h <= SWR->NRCHGRP; ++h) o.STGCOL(h) = SWR->RCHGRPSTG(h, J);
  if (!grp.INACTIVE) swr_group_connections(g, o.STGCOL);
  fr.assign(static_cast<std::size_t>(grp.NGCONN), 0.0);
  for (int c = 1; c <= grp.NGCONN; ++c) {
    // The Froude number is the speed over the square root of depth times gravity. With gravity
    // 9.80665, depth 0.2 and speed 1.4 it is about 1.0. A connection without positive depth keeps
    // the 0 set above, which also avoids a division by zero.
    const double D = grp.CONNFLOW(c).VALUES[2];
    if (D > 0.0) fr[static_cast<std::size_t>(c - 1)] = std::fabs(grp.CONNFLOW(c).VALUES[3]) / std::sqrt(D * gravity);
  }
}

}  // namespace

void swr_froude_summary(int KPER, int KSTP) {
  TSWROUTPUT& o = swr_output();
  const int IOUT = swr_listing_unit();
  // Gravity in model units; the time factor enters squared because an acceleration is a length per
  // time squared. CONVLENGTH = 1 and CONVTIME = 86400 give about 7.32e10.
  const double gravity = SWR->CONVLENGTH * 9.80665 * SWR->CONVTIME * SWR->CONVTIME;
  const int ng = std::max(SWR->NRCHGRP, 1);
  if (!o.STGCOL.allocated() || o.STGCOL.ubound() < ng) o.STGCOL.allocate(1, ng, 0.0);
  plat::write_line(IOUT, "");
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(29X,A)", "FROUDE NUMBER SUMMARY");
  plat::wfmt(IOUT, "(15X,A,I10,1X,A,I10)", "FOR STRESS PERIOD", KPER, "TIME STEP", KSTP);
  plat::wfmt(IOUT, "(7(1X,A))", "  SWR STEP", "    MAX FR", "   FR RGRP", " MAX DFRDX", "DFRDX RGRP", " MAX DFRDT",
             "DFRDT RGRP");
  plat::wfmt(IOUT, "(7(1X,10('-')))");
  std::array<double, 6>& run = SWR->FROUDE;  // largest Fr, its group, DFRDX, its group, DFRDT, its group
  std::vector<double>& fr0 = o.FR0;
  std::vector<double>& fr1 = o.FR1;
  for (int J = 1; J <= SWR->NUMTIME; ++J) {
    SWR->ISWRDT = J;
    double maxfr = 0.0, maxdx = 0.0, maxdt = 0.0;
    int gfr = 0, gdx = 0, gdt = 0;
    for (int g = 1; g <= SWR->NRCHGRP; ++g) {
      const TRCHGRP& grp = SWR->RCHGRP(g);
      if (grp.CONSTANT || !grp.DIFFWAVE || grp.NGCONN < 1) continue;
      // The order of the two calls matters: CONNFLOW holds the latest evaluation, and the flow
      // direction read from it further down must be that of step J. For J = 1 the earlier column
      // is column 0 of the stage history.
      froude_at(o, g, J - 1, gravity, fr0);
      froude_at(o, g, J, gravity, fr1);
      double P = 0.0, N = 0.0;
      for (int c = 1; c <= grp.NGCONN; ++c) {
        const double f1 = fr1[static_cast<std::size_t>(c - 1)], f0 = fr0[static_cast<std::size_t>(c - 1)];
        // The strict comparison keeps the first group on a tie, and the group number stays 0 when
        // no connection has a positive Froude number.
        if (f1 > maxfr) {
          maxfr = f1;
          gfr = g;
        }
        if (f1 > run[0]) {
          run[0] = f1;
          run[1] = g;
        }
        // The change in time counts only where both numbers are positive, so a connection that had
        // no depth or no flow at either stage column adds nothing.
        if (f1 > 0.0 && f0 > 0.0) {
          const double d = std::fabs(f1 - f0);
          if (d > maxdt) {
            maxdt = d;
            gdt = g;
          }
          if (d > run[4]) {
            run[4] = d;
            run[5] = g;
          }
        }
        // The sign of VALUES[0] splits the connections into two sides, and DFRDX is the difference
        // of their largest numbers. With 0.3 and 0.1 on the positive side and 0.25 on the other it
        // is 0.05; with one side empty it is the whole maximum of the other.
        if (grp.CONNFLOW(c).VALUES[0] > 0.0) P = std::max(P, f1);
        else N = std::max(N, f1);
      }
      const double dx = std::fabs(P - N);
      if (dx > maxdx) {
        maxdx = dx;
        gdx = g;
      }
      if (dx > run[2]) {
        run[2] = dx;
        run[3] = g;
      }
    }
    plat::wfmt(IOUT, "(1X,I10,1X,G10.3,1X,I10,1X,G10.3,1X,I10,1X,G10.3,1X,I10)", J, maxfr, gfr, maxdx, gdx, maxdt, gdt);
  }
  // The run maxima live in SWR->FROUDE and grow over all calls, so they are complete only at the
  // last time step of the last stress period.
  if (KPER == gb::NPER && KSTP == gb::NTSTEPS(gb::NPER)) {
    plat::write_line(IOUT, "");
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(18X,A)", "FROUDE NUMBER SUMMARY FOR ENTIRE SIMULATION");
    plat::wfmt(IOUT, "(12X,6(1X,A))", "    MAX FR", "   FR RGRP", " MAX DFRDX", "DFRDX RGRP", " MAX DFRDT",
               "DFRDT RGRP");
    plat::wfmt(IOUT, "(12X,6(1X,10('-')))");
    plat::wfmt(IOUT, "(12X,1X,G10.3,1X,I10,1X,G10.3,1X,I10,1X,G10.3,1X,I10)", run[0], static_cast<int>(run[1]), run[2],
               static_cast<int>(run[3]), run[4], static_cast<int>(run[5]));
  }
}
