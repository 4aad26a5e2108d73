// Surface-water routing: vertical adjustment of the reaches for land subsidence. Every reach
// moves with the land at its cell: stage, geometry, structures and aquifer layers follow, and the
// stage tables of the groups that moved are rebuilt.
#include <algorithm>
#include <cmath>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_output_state.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "platform/format.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;

namespace {

// Aquifer layers of a reach whose layer follows its geometry: the deepest layer whose interval
// holds the geometry top, and the deepest holding the bed. An elevation above the model top
// belongs to layer 1 and one below the model bottom to the last layer, so the connection always
// names layers of the grid.
void follow_layers(TREACH& r) {
  const int j = r.JRCHCOL, i = r.IRCHROW;
  auto layer_of = [&](double z) {
    int found = 0;
    for (int k = 1; k <= gb::NLAY; ++k) {
      const double top = gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1);
      const double bot = gb::BOTELEV(j, i, gb::LBOTIDX(k));
      if (bot <= z && z <= top) found = k;
    }
    if (found == 0) found = z > gb::BOTELEV(j, i, 0) ? 1 : gb::NLAY;
    return found;
  };
  const int kstr = layer_of(r.GTOPELEV), kend = layer_of(r.GBELEV);
  r.LAYSTR = std::min(kstr, kend);
  r.LAYEND = std::max(kstr, kend);
}

}  // namespace

void SSWR_SUB_ADJUST(const plat::Array3<float>& SUBINC) {
  const int IOUT = swr_listing_unit();
  for (int g = 1; g <= SWR->NRCHGRP; ++g) SWR->RCHGRP(g).IGEOCHG = 0;
  bool header_pending = true;
  TSWROUTPUT& o = swr_output();
  if (!o.CUMSUB.allocated() || o.CUMSUB.ubound() < SWR->NREACHES) {
    plat::Array1<double> kept = o.CUMSUB;
    o.CUMSUB.allocate(1, std::max(SWR->NREACHES, 1), 0.0);
    for (int n = 1; kept.allocated() && n <= kept.ubound(); ++n) o.CUMSUB(n) = kept(n);
  }
  for (int n = 1; n <= SWR->NREACHES; ++n) {
    TREACH& r = SWR->REACH(n);
    const float t = SUBINC(r.JRCHCOL, r.IRCHROW, r.LAYSTR);
    const double dt = static_cast<double>(t);
    o.CUMSUB(n) -= dt;
    if (std::fabs(t) > 0.0f) {
      r.STAGE -= dt;
      SWR->RCHGRP(r.IRG).IGEOCHG = 1;
      for (int k = 1; k <= r.NGTAB; ++k) r.GELEV(k) -= dt;
      r.GTOPELEV -= dt;
      r.GBELEV -= dt;
      if (r.KRCH >= 1) {
        r.LAYSTR = r.LAYEND = r.KRCH;
      } else if (r.IGEOTYPE == 5) {
        plat::wfmt(IOUT,
                   "(/,/,1X,'KRCH MUST BE SET TO 1 FOR REACH',1X,I5,1X,'WHICH IS SPECIFIED WITH IGEOTYPE =',1X,I5,/,1X,"
                   "'TERMINATING SIMULATION.')",
                   n, 5);
        USTOPMSG("KRCH MUST BE SET TO 1 IF IGEOTYPE = 5");
      } else if (gb::NLAY == 1) {
        r.LAYSTR = r.LAYEND = 1;
      } else {
        follow_layers(r);
      }
      for (int s = 1; s <= r.NSTRUCT; ++s) {
        TSTRUCT& st = r.STRUCT(s);
        st.STRINV -= dt;
        const int type = std::abs(st.ISTRTYPE);
        if (type == 4) {
          for (int k = st.STRELEV.lbound(); st.STRELEV.allocated() && k <= st.STRELEV.ubound(); ++k) st.STRELEV(k) -= dt;
        } else if (type == 5) {
          st.STRINV2 -= dt;
        } else if (type >= 6 && type <= 10) {
          // Gate top and bottom, in the current, previous and start-of-step controls alike.
          for (auto* c : {&st.STRCTRL, &st.STRCTRLPREV, &st.STRCTRL0}) {
            (*c)[0] -= dt;
            (*c)[1] -= dt;
          }
        }
      }
    }
    if (SWR->IPTFLG > 0) {
      if (header_pending) {
        plat::wfmt(IOUT,
                   "(/,/,9X,'             SUBSIDENCE PACKAGE             ',/,9X,"
                   "'          VERTICAL REACH ADJUSTMENT         ',/,1X,'     REACH',2X,'     INCR. SUB.',2X,"
                   "'CUMULATIVE SUB.',2X,'   BOTTOM ELEV.',/,1X,10('-'),2X,15('-'),2X,15('-'),2X,15('-'))");
        header_pending = false;
      }
      // The increment as a lowering of the bed (0 - t keeps an untouched reach at +0).
      plat::wfmt(IOUT, "(1X,I10,2X,G15.7,2X,G15.7,2X,G15.7)", n, 0.0f - t, o.CUMSUB(n), r.GBELEV);
    }
  }
  if (!header_pending) plat::wfmt(IOUT, "(1X,61('-'))");
  // The count of reach-layer connections follows the moved layers.
  SWR->NLAYCONN = 0;
  for (int n = 1; n <= SWR->NREACHES; ++n) SWR->NLAYCONN += SWR->REACH(n).LAYEND - SWR->REACH(n).LAYSTR + 1;
  for (int g = 1; g <= SWR->NRCHGRP; ++g) {
    TRCHGRP& grp = SWR->RCHGRP(g);
    if (grp.NRGREACH >= 1) grp.STAGE = SWR->REACH(grp.REACH(1)).STAGE;
  }
  SSWR_SET_RCHGRP_STAGETAB();
}
