// Surface-water routing: the reach-group flow file. The flow terms of every group are rebuilt for
// each SWR step from the stored group stages and written at the output times, instantaneous or
// averaged over the output interval (an interval may span groundwater steps).
#include <cstdint>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/swr_output_state.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "platform/format.h"
#include "platform/units.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;

namespace {

// Group stage and the twelve flow values of one SWR step: QPFLOW, QLATFLOW, QUZFLOW, RAIN, EVAP,
// QAQFLOW, QNFLOW, QEXTFLOW, QBCFLOW, QCRFLOW, VOLUME, DV.
void group_terms(int g, int J, const plat::Array1<double>& STG, double v[13]) {
  TRCHGRP& grp = SWR->RCHGRP(g);
  const double stage = STG(g);
  const double rain = swr_group_rain(g);
  const double evap = swr_group_evap(g, stage);
  const double qaq = swr_group_qaq(g, stage);
  double qp = 0.0, qn = 0.0;
  if (!grp.INACTIVE && grp.NGCONN >= 1) {
    swr_group_connections(g, STG);
    qp = grp.QPFLOW;
    qn = grp.QNFLOW;
  }
  swr_group_inflows(g);
  double qlat = 0.0, quz = 0.0, qext = 0.0;
  for (int k = 1; k <= grp.NRGREACH; ++k) {
    const TREACH& r = SWR->REACH(grp.REACH(k));
    if (r.ISWRBND == 0) continue;
    qlat += r.QLATFLOW;
    quz += r.QUZFLOW;
    qext += r.QEXTFLOW;
  }
  const double qbc = swr_group_boundary_structures(g, STG);
  double qcr = swr_group_constant_closure(g, qlat + quz + qext, rain, evap, qaq, qp + qn, qbc);
  const double volume = swr_group_volume_at(g, stage);
  const double dt = static_cast<double>(SWR->SWRSTEP(J).SWRDT);
  double dv = 0.0;
  if (SWR->ISWRSS == 0 && dt > 0.0) dv = (swr_group_volume_at(g, SWR->RCHGRPSTG(g, J - 1)) - volume) / dt;
  if (grp.CONSTANT) qcr -= dv;
  const double out[13] = {stage, qp, qlat, quz, rain, evap, qaq, qn, qext, qbc, qcr, volume, dv};
  for (int i = 0; i < 13; ++i) v[i] = out[i];
}

}  // namespace

void swr_group_flow_output(int KPER, int KSTP) {
  TSWROUTPUT& o = swr_output();
  const int u = SWR->ISWRPRGF;
  const int ng = SWR->NRCHGRP;
  if (SWR->IOUTHEADERS == 0) {
    if (u < 0) {
      const std::int32_t n = ng;
      plat::write_bytes(-u, &n, sizeof n);
    } else {
      plat::wfmt(u, "(A)",
                 "TOTTIME,SWRDT,KPER,KSTP,KSWR,RCHGRP,STAGE,QPFLOW,QLATFLOW,QUZFLOW,RAIN,EVAP,QAQFLOW,"
                 "QNFLOW,QEXTFLOW,QBCFLOW,QCRFLOW,DV,INF-OUT,VOLUME");
    }
  }
  if (!o.GRPOPEN.allocated() || o.GRPOPEN.ubound(2) < ng) o.GRPOPEN.allocate(1, 13, 1, std::max(ng, 1), 0.0);
  if (!o.STGCOL.allocated() || o.STGCOL.ubound() < ng) o.STGCOL.allocate(1, std::max(ng, 1), 0.0);
  const bool avg = SWR->ISAVEAVG != 0;
  const double w = swr_average_weight();
  double t = swr_step_start_time();
  for (int J = 1; J <= SWR->NUMTIME; ++J) {
    const TSWRSTEP& s = SWR->SWRSTEP(J);
    t += static_cast<double>(s.SWRDT);
    const bool out = s.IPRINTSTEP > 0;
    if (!avg && !out) continue;
    SWR->ISWRDT = J;
    // The controls of step J, for the structures of every reach: those on connections and those
    // that discharge out of the network (a group without connections has boundary structures too).
    for (int r = 1; r <= SWR->NREACHES; ++r) SSWR_SET_STEP_GATES(r, J);
    for (int g = 1; g <= ng; ++g) o.STGCOL(g) = SWR->RCHGRPSTG(g, J);
    for (int g = 1; g <= ng; ++g) {
      double v[13];
      group_terms(g, J, o.STGCOL, v);
      for (int i = 0; i < 13; ++i) {
        if (avg) o.GRPOPEN(i + 1, g) += v[i] * static_cast<double>(s.SWRDT) * w;
        else o.GRPOPEN(i + 1, g) = v[i];
      }
    }
    if (!out) continue;
    if (u < 0) {
      const double head[2] = {t, static_cast<double>(s.SWRDT)};
      const std::int32_t ids[3] = {KPER, KSTP, J};
      plat::write_bytes(-u, head, sizeof head);
      plat::write_bytes(-u, ids, sizeof ids);
    }
    for (int g = 1; g <= ng; ++g) {
      double f[14];
      for (int i = 0; i < 13; ++i) f[i] = o.GRPOPEN(i + 1, g);
      // f: stage, QP, QLAT, QUZ, RAIN, EVAP, QAQ, QN, QEXT, QBC, QCR, VOLUME, DV.
      const double infout = f[1] + f[2] + f[3] + f[7] + f[8] + f[12] + f[4] + f[5] + f[6] + f[9] + f[10];
      const double rec[14] = {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[12], infout, f[11]};
      if (u > 0) {
        plat::FmtWriter wr(u, "(2(E10.3,','),4(I10,','),E15.8,',',13(E15.8,','))");
        wr << t << static_cast<double>(s.SWRDT) << KPER << KSTP << J << g;
        wr.items(rec, 14);
      } else {
        plat::write_bytes(-u, rec, sizeof rec);
      }
      if (avg)
        for (int i = 1; i <= 13; ++i) o.GRPOPEN(i, g) = 0.0;
    }
  }
}
