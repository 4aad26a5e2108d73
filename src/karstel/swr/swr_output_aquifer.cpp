// Surface-water routing: the aquifer-reach flow file and the river-package input file generated
// from the reach-aquifer exchange at the output times.
#include <algorithm>
#include <cstdint>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/swr_output_state.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "platform/format.h"
#include "platform/units.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;

// Writes the exchange of each reach and layer at the output steps. The sign of ISWRPQAQ selects
// the form: negative for binary on the unit of its magnitude, positive for text, zero for no flow
// file. With averaging, AQOPEN carries partial sums from one call to the next, so an interval may
// span several groundwater steps.
void swr_aquifer_flow_output(int KPER, int KSTP) {
  TSWROUTPUT& o = swr_output();
  const int u = SWR->ISWRPQAQ, riv = SWR->IURIVPKG;
  const int nr = SWR->NREACHES, nlay = std::max(gb::NLAY, 1);
  if (SWR->IOUTHEADERS == 0) {
    if (u < 0) {
      const std::int32_t n = nr;
      plat::write_bytes(-u, &n, sizeof n);
    } else if (u > 0) {
      plat::wfmt(u, "(A)",
                 "TOTIME    ,SWRDT     ,KPER      ,KSTP      ,KSWR      ,REACH     ,LAYER     ,GBELEV    ,"
                 "STAGE     ,DEPTH     ,HEAD      ,WETPERM   ,CONDUCT   ,HEADDIFF  ,QAQFLOW");
    }
    if (riv != 0) {
      // Every layer of the column may hold a cell of a reach whose layers follow its geometry.
      o.RIVCELLMAX = 0;
      // With three layers, two reaches of fixed layer and one with KRCH below 1 give 1 + 1 + 3 = 5
      // cells.
      for (int r = 1; r <= nr; ++r) o.RIVCELLMAX += SWR->REACH(r).KRCH < 1 ? gb::NLAY : 1;
      if (riv > 0) {
        plat::wfmt(riv, "(A)", "#KARSTEL RIV PACKAGE CREATED BY ZID1");
        plat::wfmt(riv, "(1X,I9,1X,I9)", o.RIVCELLMAX, 0);
      }
    }
  }
  o.RIVCELLS = 0;
  if (riv != 0)
    for (int r = 1; r <= nr; ++r) {
      const TREACH& reach = SWR->REACH(r);
      // The count goes into the header ahead of the river rows, so this test must stay the same as
      // the one that lets a row be written below.
      if ((reach.ISWRBND != 0 || SWR->IRIVPKGALL == 1) && reach.LAYSTR <= reach.LAYEND)
        o.RIVCELLS += reach.LAYEND - reach.LAYSTR + 1;
    }
  if (!o.AQOPEN.allocated() || o.AQOPEN.ubound(2) < nlay || o.AQOPEN.ubound(3) < nr)
    o.AQOPEN.allocate(1, 4, 1, nlay, 1, std::max(nr, 1), 0.0);
  const bool avg = SWR->ISAVEAVG != 0;
  const double w = swr_average_weight();
  double t = swr_step_start_time();
  int c = 0;
  for (int J = 1; J <= SWR->NUMTIME; ++J) {
    const TSWRSTEP& s = SWR->SWRSTEP(J);
    // The time has to advance before steps without output are skipped, or later steps would be
    // written with too early a time.
    t += static_cast<double>(s.SWRDT);
    const bool out = s.IPRINTSTEP > 0;
    if (!avg && !out) continue;
    SWR->ISWRDT = J;
    for (int r = 1; r <= nr; ++r) {
      TREACH& reach = SWR->REACH(r);
      // An inactive reach is not recomputed, so its QAQTERMS enter as they stand.
      if (reach.ISWRBND != 0) SSWR_CALC_QAQ_GW(r, SWR->RCHSTG(r, J));
      for (int k = reach.LAYSTR; k <= reach.LAYEND; ++k) {
        const TQAQTERMS& q = reach.QAQTERMS(k);
        const double v[4] = {q.WETPERM, q.CONDUCT, q.HEADDIFF, q.QAQFLOW};
        for (int i = 0; i < 4; ++i) {
          // Each step adds its value times its length over the interval. With RTPRINT = 2, two
          // steps of length 1 with flows 3 and 5 give 1.5 + 2.5 = 4.
          if (avg) o.AQOPEN(i + 1, k, r) += v[i] * static_cast<double>(s.SWRDT) * w;
          else o.AQOPEN(i + 1, k, r) = v[i];
        }
      }
    }
    if (!out) continue;
    // Counts output steps only, because the columns of STGOUT are numbered by output and not by
    // SWR step.
    ++c;
    if (u < 0) {
      for (int r = 1; r <= nr; ++r) {
        // The layer counts of all reaches come ahead of the time record, so a reader knows how
        // many layer records follow for each reach.
        const std::int32_t n = SWR->REACH(r).LAYEND - SWR->REACH(r).LAYSTR + 1;
        plat::write_bytes(-u, &n, sizeof n);
      }
      const double head[2] = {t, static_cast<double>(s.SWRDT)};
      const std::int32_t ids[3] = {KPER, KSTP, J};
      plat::write_bytes(-u, head, sizeof head);
      plat::write_bytes(-u, ids, sizeof ids);
    }
    if (riv > 0)
      plat::wfmt(riv, "(2I10,10X,'STRESS PERIOD',1X,I5,1X,'TIME STEP',1X,I5,1X,'ZID1 TIME STEP',1X,I5,1X,'TOTIM',1X,G10.3)",
                 o.RIVCELLS, 0, KPER, KSTP, J, t);
    const double theta = static_cast<double>(s.DTFRAC);
    for (int r = 1; r <= nr; ++r) {
      const TREACH& reach = SWR->REACH(r);
      const int j = reach.JRCHCOL, i = reach.IRCHROW;
      const double stage = o.STGOUT(r, c);
      const double depth = stage - reach.GBELEV;
      for (int k = reach.LAYSTR; k <= reach.LAYEND; ++k) {
        // The head is interpolated between the previous and the new groundwater solution, also
        // when the exchange terms are averages. With HPREV = 10, HNEW = 12 and DTFRAC = 0.25 it is
        // 10.5.
        const double head = static_cast<double>(gb::HPREV(j, i, k)) * (1.0 - theta) + gb::HNEW(j, i, k) * theta;
        const double v[4] = {o.AQOPEN(1, k, r), o.AQOPEN(2, k, r), o.AQOPEN(3, k, r), o.AQOPEN(4, k, r)};
        if (u > 0) {
          plat::FmtWriter wr(u, "(2(E10.3,','),5(I10,','),8(E10.3,','))");
          wr << t << static_cast<double>(s.SWRDT) << KPER << KSTP << J << r << k << reach.GBELEV << stage << depth
             << head;
          wr.items(v, 4);
        } else if (u < 0) {
          const std::int32_t layer = k;
          const double rec[8] = {reach.GBELEV, stage, depth, head, v[0], v[1], v[2], v[3]};
          plat::write_bytes(-u, &layer, sizeof layer);
          plat::write_bytes(-u, rec, sizeof rec);
        }
        if (riv > 0 && (reach.ISWRBND != 0 || SWR->IRIVPKGALL == 1)) {
          // An inactive reach gets here only under IRIVPKGALL = 1; its row keeps its place in the
          // list, with zero conductance.
          const double cond = reach.ISWRBND != 0 ? v[1] : 0.0;
          plat::wfmt(riv,
                     gb::IFREEFMT != 0 ? "(3(1X,I9),3(1X,G15.7),10X,'REACH',1X,I6.6)"
                                       : "(3(1X,I9),3F10.3,10X,'REACH',1X,I6.6)",
                     k, i, j, stage, cond, reach.GBELEV, r);
        }
        // The sums restart only after they were written; clearing them at steps without output
        // would lose part of the interval.
        if (avg)
          for (int n = 1; n <= 4; ++n) o.AQOPEN(n, k, r) = 0.0;
      }
    }
  }
}
