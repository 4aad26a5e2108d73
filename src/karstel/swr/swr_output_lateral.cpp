// Surface-water routing: the lateral flow file (flow and velocity of every connection between
// reach groups) and the structure flow file (stages on both sides, gate or crest, opening and
// discharge of every structure) at the output times.
#include <algorithm>
#include <cstdint>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/swr_output_state.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "platform/format.h"
#include "platform/units.h"

using namespace gwfswrmodule;

namespace {

// Writes the head of one binary output step: two doubles, then three 32-bit integers, 28 bytes in
// all. Two separate writes keep struct padding out of the file, and dt is widened so that both
// times have the same size.
void step_record(int u, double t, float dt, int KPER, int KSTP, int J) {
  const double head[2] = {t, static_cast<double>(dt)};
  const std::int32_t ids[3] = {KPER, KSTP, J};
  plat::write_bytes(u, head, sizeof head);
  plat::write_bytes(u, ids, sizeof ids);
}

// Copies the group stages of SWR step J into STGCOL, the array handed to the connection routines.
// It must run again for each step, since those routines would otherwise work with the stages of an
// earlier one. The array only grows, so entries past NRCHGRP may be left from before.
void group_stages(TSWROUTPUT& o, int J) {
  const int ng = std::max(SWR->NRCHGRP, 1);
  if (!o.STGCOL.allocated() || o.STGCOL.ubound() < ng) o.STGCOL.allocate(1, ng, 0.0);
  for (int g = 1; g <= SWR->NRCHGRP; ++g) o.STGCOL(g) = SWR->RCHGRPSTG(g, J);
}

}  // namespace

// The sign of the unit picks the form: positive writes text, negative writes binary to the unit of
// opposite sign. There is no early return for zero, so the caller must have a unit set. Flows are
// evaluated again for each step used, which changes solver state; swr_restore_solution_state puts
// it back.
void swr_lateral_flow_output(int KPER, int KSTP) {
  TSWROUTPUT& o = swr_output();
  const int u = SWR->ISWRPQM;
  const int ng = SWR->NRCHGRP;
  if (SWR->IOUTHEADERS == 0) {
    if (u < 0) {
      // Holds the number of groups that have connections and the total number of connections.
      // Groups with 2, 0 and 3 connections give 2 and 5, from which a reader can size its arrays.
      std::int32_t counts[2] = {0, 0};
      for (int g = 1; g <= ng; ++g)
        if (SWR->RCHGRP(g).NGCONN >= 1) {
          ++counts[0];
          counts[1] += SWR->RCHGRP(g).NGCONN;
        }
      plat::write_bytes(-u, counts, sizeof counts);
      for (int g = 1; g <= ng; ++g) {
        const TRCHGRP& grp = SWR->RCHGRP(g);
        // Groups without connections are left out here and write no values in the step records
        // either, so both follow the same order.
        if (grp.NGCONN < 1) continue;
        const std::int32_t n = grp.NGCONN;
        plat::write_bytes(-u, &n, sizeof n);
        for (int c = 1; c <= grp.NGCONN; ++c) {
          const std::int32_t pair[2] = {std::abs(grp.IGCONNRCH(c)), std::abs(grp.IGCONN(c))};
          plat::write_bytes(-u, pair, sizeof pair);
        }
      }
    } else {
      plat::wfmt(u, "(A)",
                 "TOTIME         ,SWRDT          ,KPER      ,KSTP      ,KSWR      ,RCHGRP    ,REACHC    ,CONNREACH ,"
                 "QLATFLOW       ,VLATFLOW        ");
    }
  }
  if (!o.LATOPEN.allocated() || o.LATOPEN.ubound() < ng) o.LATOPEN.allocate(1, std::max(ng, 1));
  for (int g = 1; g <= ng; ++g) {
    const int n = std::max(SWR->RCHGRP(g).NGCONN, 1);
    // The connection array is replaced only when its size differs, because it may hold the sum of
    // an interval begun in an earlier groundwater step. A new size starts again from zero.
    if (!o.LATOPEN(g).allocated() || o.LATOPEN(g).ubound(2) != n) o.LATOPEN(g).allocate(1, 2, 1, n, 0.0);
  }
  const bool avg = SWR->ISAVEAVG != 0;
  const double w = swr_average_weight();
  double t = swr_step_start_time();
  for (int J = 1; J <= SWR->NUMTIME; ++J) {
    const TSWRSTEP& s = SWR->SWRSTEP(J);
    // Time is advanced before any step is skipped, so t is the end of step J even when the steps
    // before it were not written.
    t += static_cast<double>(s.SWRDT);
    const bool out = s.IPRINTSTEP > 0;
    // Averaging needs every step for its sums; instantaneous output needs only the output steps,
    // so the others are not evaluated at all.
    if (!avg && !out) continue;
    SWR->ISWRDT = J;
    for (int g = 1; g <= ng; ++g) {
      const TRCHGRP& grp = SWR->RCHGRP(g);
      for (int c = 1; c <= grp.NGCONN; ++c) SSWR_SET_STEP_GATES(std::abs(grp.IGCONN(c)), J);
    }
    group_stages(o, J);
    for (int g = 1; g <= ng; ++g) {
      TRCHGRP& grp = SWR->RCHGRP(g);
      if (grp.NGCONN < 1) continue;
      // An inactive group is not evaluated again; the flows it already holds in CONNFLOW are used
      // as they are.
      if (!grp.INACTIVE) swr_group_connections(g, o.STGCOL);
      for (int c = 1; c <= grp.NGCONN; ++c) {
        const double q = grp.CONNFLOW(c).VALUES[0], v = grp.CONNFLOW(c).VALUES[3];
        if (avg) {
          // Time-weighted sum: with a weight of 0.1, a flow of 5 over 4 time units and 10 over 6
          // add 2 and 6, giving a mean of 8 for the interval.
          o.LATOPEN(g)(1, c) += q * static_cast<double>(s.SWRDT) * w;
          o.LATOPEN(g)(2, c) += v * static_cast<double>(s.SWRDT) * w;
        } else {
          o.LATOPEN(g)(1, c) = q;
          o.LATOPEN(g)(2, c) = v;
        }
      }
    }
    if (!out) continue;
    if (u < 0) step_record(-u, t, s.SWRDT, KPER, KSTP, J);
    for (int g = 1; g <= ng; ++g) {
      const TRCHGRP& grp = SWR->RCHGRP(g);
      for (int c = 1; c <= grp.NGCONN; ++c) {
        const double q = o.LATOPEN(g)(1, c), v = o.LATOPEN(g)(2, c);
        if (u > 0) {
          plat::wfmt(u, "(2(E15.7,','),6(I10,','),E15.7,',',E15.7)", t, static_cast<double>(s.SWRDT), KPER, KSTP, J, g,
                     std::abs(grp.IGCONNRCH(c)), std::abs(grp.IGCONN(c)), q, v);
        } else {
          const double rec[2] = {q, v};
          plat::write_bytes(-u, rec, sizeof rec);
        }
        // The interval ends with this output, so the sums start again at zero for the next one.
        // Without averaging the values are simply overwritten at the next output step.
        if (avg) o.LATOPEN(g)(1, c) = o.LATOPEN(g)(2, c) = 0.0;
      }
    }
  }
}

// Needs swr_stage_output to have run for the same groundwater step, because the stages on both
// sides are taken from STGOUT. The unit follows the same sign rule as in the lateral flow file and
// must not be zero.
void swr_structure_flow_output(int KPER, int KSTP) {
  TSWROUTPUT& o = swr_output();
  const int u = SWR->ISWRPSTR;
  const int nr = SWR->NREACHES;
  if (SWR->IOUTHEADERS == 0) {
    if (u < 0) {
      const std::int32_t n = nr;
      plat::write_bytes(-u, &n, sizeof n);
    } else {
      plat::wfmt(u, "(A)",
                 "TOTIME    ,SWRDT     ,KPER      ,KSTP      ,KSWR      ,REACH     ,STRUCTURE ,USSTAGE   ,"
                 "DSSTAGE   ,GATEELEV  ,OPENING   ,STRFLOW    ");
    }
  }
  if (!o.STROPEN.allocated() || o.STROPEN.ubound() < nr) o.STROPEN.allocate(1, std::max(nr, 1));
  for (int r = 1; r <= nr; ++r) {
    const int n = std::max(SWR->REACH(r).NSTRUCT, 1);
    if (!o.STROPEN(r).allocated() || o.STROPEN(r).ubound(2) != n) o.STROPEN(r).allocate(1, 4, 1, n, 0.0);
  }
  const bool avg = SWR->ISAVEAVG != 0;
  const double w = swr_average_weight();
  double t = swr_step_start_time();
  // Counts output steps the way swr_stage_output does, so that c picks the matching column of
  // STGOUT.
  int c = 0;
  for (int J = 1; J <= SWR->NUMTIME; ++J) {
    const TSWRSTEP& s = SWR->SWRSTEP(J);
    t += static_cast<double>(s.SWRDT);
    const bool out = s.IPRINTSTEP > 0;
    if (!avg && !out) continue;
    SWR->ISWRDT = J;
    group_stages(o, J);
    for (int r = 1; r <= nr; ++r) {
      TREACH& reach = SWR->REACH(r);
      // Gates are set for step J before the flows of the reach are computed, since the discharge
      // is read from the structures right after.
      SSWR_SET_STEP_GATES(r, J);
      swr_reach_connections(r, o.STGCOL);
      for (int k = 1; k <= reach.NSTRUCT; ++k) {
        const TSTRUCT& st = reach.STRUCT(k);
        double first = 0.0, second = 0.0, third = 0.0;
        // The sign of the type is dropped. What the three values hold depends on the type: 6 and 8
        // repeat one elevation, while 7, 9 and 10 give an upper elevation, the invert and their
        // difference. An upper elevation of 4.0 over an invert of 1.5 gives an opening of 2.5.
        // Other types leave zeros.
        switch (std::abs(st.ISTRTYPE)) {
          case 6: first = second = st.STRINV; break;
          case 7:
            first = st.STRCTRL[0];
            second = st.STRINV;
            third = first - second;
            break;
          case 8: first = second = st.STROUT[1]; break;
          case 9:
          case 10:
            first = st.STROUT[0];
            second = st.STRINV;
            third = first - second;
            break;
          default: break;
        }
        // Stored one row higher than the index here: row 1 is the flow, rows 2 and 3 the
        // elevations, row 4 the opening. The choice of rows in the output below depends on this
        // order.
        const double v[4] = {st.STRFLOW, first, second, third};
        for (int i = 0; i < 4; ++i) {
          if (avg) o.STROPEN(r)(i + 1, k) += v[i] * static_cast<double>(s.SWRDT) * w;
          else o.STROPEN(r)(i + 1, k) = v[i];
        }
      }
    }
    if (!out) continue;
    ++c;
    // In binary form the structure count of every reach comes before the head of each output step,
    // not just once at the start of the file.
    if (u < 0) {
      for (int r = 1; r <= nr; ++r) {
        const std::int32_t n = SWR->REACH(r).NSTRUCT;
        plat::write_bytes(-u, &n, sizeof n);
      }
      step_record(-u, t, s.SWRDT, KPER, KSTP, J);
    }
    for (int r = 1; r <= nr; ++r) {
      const TREACH& reach = SWR->REACH(r);
      for (int k = 1; k <= reach.NSTRUCT; ++k) {
        const TSTRUCT& st = reach.STRUCT(k);
        const double us = o.STGOUT(r, c);
        // A structure with no connected reach has no stage on its far side; -999 marks that in the
        // file.
        const double ds = st.ISTRCONN >= 1 ? o.STGOUT(st.ISTRCONN, c) : -999.0;
        double gate = 0.0, opening = 0.0;
        const int type = std::abs(st.ISTRTYPE);
        if (type == 6 || type == 8) {
          gate = o.STROPEN(r)(3, k);
        } else if (type == 7 || type == 9 || type == 10) {
          // For these types row 2, the upper elevation, is reported as the gate, whereas types 6
          // and 8 take row 3.
          gate = o.STROPEN(r)(2, k);
          opening = o.STROPEN(r)(4, k);
        }
        const double flow = o.STROPEN(r)(1, k);
        if (u > 0) {
          plat::wfmt(u, "(2(E10.3,','),5(I10,','),8(E10.3,','))", t, static_cast<double>(s.SWRDT), KPER, KSTP, J, r, k,
                     us, ds, gate, opening, flow);
        } else {
          const double rec[5] = {us, ds, gate, opening, flow};
          plat::write_bytes(-u, rec, sizeof rec);
        }
        if (avg)
          for (int i = 1; i <= 4; ++i) o.STROPEN(r)(i, k) = 0.0;
      }
    }
  }
}
