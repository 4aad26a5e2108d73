// Surface-water routing: the reach stages of the output times of a groundwater step (instantaneous
// or averaged over each output interval) and the reach stage file.
#include <cstdint>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/swr_output_state.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "platform/format.h"
#include "platform/units.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;

// Fills OUTSTEP and STGOUT even when no stage file is wanted, because the structure flow file
// reads its stages from there.
void swr_stage_output(int KPER, int KSTP) {
  TSWROUTPUT& o = swr_output();
  const int nr = SWR->NREACHES;
  const int u = SWR->ISWRPSTG;
  if (u != 0 && SWR->IOUTHEADERS == 0) {
    if (u > 0) {
      plat::FmtWriter w(u, "('TOTIME         ,SWRDT          ,KPER      ,KSTP      ,','KSWR      ,',"
                           "100(10(:,'STAGE',I10.10,',')))");
      for (int r = 1; r <= nr; ++r) w << r;
    } else {
      const std::int32_t n = nr;
      plat::write_bytes(-u, &n, sizeof n);
    }
  }
  // Output steps of this groundwater step and the stages at them.
  int nout = 0;
  // The output steps are counted first so that the arrays have their full size before the second
  // loop fills them.
  for (int j = 1; j <= SWR->NUMTIME; ++j)
    if (SWR->SWRSTEP(j).IPRINTSTEP > 0) ++nout;
  if (!o.OUTSTEP.allocated() || o.OUTSTEP.ubound() < nout) o.OUTSTEP.allocate(1, std::max(nout, 1), 0);
  if (!o.STGOUT.allocated() || o.STGOUT.ubound(2) < nout || o.STGOUT.ubound(1) < nr)
    o.STGOUT.allocate(1, std::max(nr, 1), 1, std::max(nout, 1), 0.0);
  // Kept between calls unless it is too small, since an averaging interval may span several
  // groundwater steps.
  if (!o.STGOPEN.allocated() || o.STGOPEN.ubound() < nr) o.STGOPEN.allocate(1, std::max(nr, 1), 0.0);
  o.NOUTSTEP = nout;
  const bool avg = SWR->ISAVEAVG != 0;
  const double w0 = swr_average_weight();
  int c = 0;
  for (int j = 1; j <= SWR->NUMTIME; ++j) {
    const TSWRSTEP& s = SWR->SWRSTEP(j);
    // Summed before the test for an output step, so that the step which closes the interval counts
    // in its own average.
    if (avg)
      for (int r = 1; r <= nr; ++r) o.STGOPEN(r) += SWR->RCHSTG(r, j) * w0 * static_cast<double>(s.SWRDT);
    if (s.IPRINTSTEP <= 0) continue;
    o.OUTSTEP(++c) = j;
    for (int r = 1; r <= nr; ++r) {
      o.STGOUT(r, c) = avg ? o.STGOPEN(r) : SWR->RCHSTG(r, j);
      // Each reach starts the next interval from zero; steps after the last output stay in the sum
      // for the next call.
      if (avg) o.STGOPEN(r) = 0.0;
    }
  }
  if (u == 0) return;
  // The second pass starts from the beginning of the groundwater step again and adds every step
  // length, written or not.
  double t = swr_step_start_time();
  c = 0;
  for (int j = 1; j <= SWR->NUMTIME; ++j) {
    const TSWRSTEP& s = SWR->SWRSTEP(j);
    t += static_cast<double>(s.SWRDT);
    if (s.IPRINTSTEP <= 0) continue;
    ++c;
    if (u > 0) {
      plat::FmtWriter w(u, "(2(E15.7,','),3(I10,','),100(10(E15.7,',')))");
      w << t << static_cast<double>(s.SWRDT) << KPER << KSTP << j;
      for (int r = 1; r <= nr; ++r) w << o.STGOUT(r, c);
    } else {
      const double head[2] = {t, static_cast<double>(s.SWRDT)};
      const std::int32_t ids[3] = {KPER, KSTP, j};
      plat::write_bytes(-u, head, sizeof head);
      plat::write_bytes(-u, ids, sizeof ids);
      // The stages follow the 28-byte head as doubles in reach order, so three reaches give 52
      // bytes per output step.
      for (int r = 1; r <= nr; ++r) plat::write_bytes(-u, &o.STGOUT(r, c), sizeof(double));
    }
  }
}
