/*
 * Fills the global grid arrays and the package state directly, after a reset that keeps one test's
 * state out of the next. SWRSAVE[0] owns the state and SWR only points to it. build_groups works
 * on that current state, so make_state must run first.
 */
#include "karstel/swr/swr_support.h"

#include <memory>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/swr/swr_routines.h"

namespace gb = karstel_grid_block;
using namespace gwfswrmodule;

namespace swr_test {

void make_state(int n, int ncol, int nrow, int nlay, float top, float thickness) {
  reset_karstel_modules();
  gb::NCOL = ncol;
  gb::NROW = nrow;
  gb::NLAY = nlay;
  gb::DELR.allocate(1, ncol, 100.0f);
  gb::DELC.allocate(1, nrow, 50.0f);
  // Layer index 0 holds the top of the grid and index k the bottom of layer k.
  gb::BOTELEV.allocate(1, ncol, 1, nrow, 0, nlay, 0.0f);
  gb::LBOTIDX.allocate(1, nlay, 0);
  for (int k = 0; k <= nlay; ++k)
    for (int i = 1; i <= nrow; ++i)
      for (int j = 1; j <= ncol; ++j) gb::BOTELEV(j, i, k) = top - thickness * static_cast<float>(k);
  for (int k = 1; k <= nlay; ++k) gb::LBOTIDX(k) = k;
  SWRSAVE[0] = std::make_unique<GWFSWRMODULE>();
  SWR = SWRSAVE[0].get();
  SWR->NREACHES = n;
  SWR->REACH.allocate(1, n > 0 ? n : 1);
  for (int r = 1; r <= n; ++r) {
    TREACH& reach = SWR->REACH(r);
    reach.REACHNO = r;
    reach.IROUTETYPE = 1;
    reach.CROUTE = "LP";
    reach.IRGNUM = r;
    reach.KRCH = 1;
    // With ncol = 4, reach 5 falls in row 2, column 1; nrow must be large enough for n.
    reach.IRCHROW = (r - 1) / ncol + 1;
    reach.JRCHCOL = (r - 1) % ncol + 1;
    reach.DLEN = reach.DLENINPUT = 100.0;
    reach.ICONN.allocate(1, 0);
    reach.ICONNFLAG1.allocate(1, 0);
    reach.ICONNFLAG2.allocate(1, 0);
  }
}

void build_groups() { SSWR_BUILD_RCHGRP(); }

}  // namespace swr_test
