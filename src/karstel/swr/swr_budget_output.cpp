// Surface-water routing: the budget phase of a groundwater time step (solution report, the
// leakage and groundwater-evapotranspiration terms of the groundwater budget, the surface-water
// budget and the output files) and the end-of-run phases (execution time, release).
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/swr/gwf2swr7.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_output_state.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "platform/format.h"
#include "platform/units.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;
namespace bt = karstel_budget_table;

namespace {

// Books the exchange of the reaches with the aquifer into the groundwater budget and then has the
// surface-water budget built and compared with it. GWF2SWR7BUDGET saves the solution state, sums
// leakage and groundwater evapotranspiration from the stored SWR steps, enters both terms in the
// budget table and passes the leakage entry to SSWR_SW_BUDGET. The optional outputs follow, and
// the saved state is restored last. Both terms use the shared BUFF array in turn, so one must be
// written before the other clears it. SSWR_PRINT_TIMES and GWF2SWR7FREE stand apart from this
// sequence.
constexpr double EPS = 2.220446049250313e-16;

// Cell-by-cell mode of the step: -1 listing, 0 none, 1 full array, 2 compact list.
int cbc_mode() {
  // A negative ISWRCBC asks for the listing, and ICBCFL then only switches it on or off. A
  // positive one is the unit of the budget file, and ICBCFL itself is the mode.
  if (SWR->ISWRCBC < 0) return gb::ICBCFL != 0 ? -1 : 0;
  if (SWR->ISWRCBC == 0) return 0;
  return gb::ICBCFL;
}

// The heading is written before the first value of a term, so a term without values prints none.
// The caller resets the flag for each term.
void print_value(int IOUT, bool& header, const plat::Chr<16>& name, int KPER, int KSTP, int r, int k, int i, int j,
                 float v) {
  if (!header) {
    plat::wfmt(IOUT, "(1X,/,1X,A,'   PERIOD ',I4,'   STEP ',I3)", name, KPER, KSTP);
    header = true;
  }
  plat::wfmt(IOUT, "(1X,'REACH ',I6,'   LAYER ',I3,'   ROW ',I5,'   COL ',I5,'   RATE',1P,G15.6)", r, k, i, j, v);
}

// The view runs over the consecutive auxiliary values of one reach. It has at least one element,
// so AUXVALUE needs a first row even when NAUXSWR is 0.
ArrayView<const float> aux_of(int r) {
  return ArrayView<const float>(&SWR->AUXVALUE(1, r), std::max(SWR->NAUXSWR, 1));
}

}  // namespace

void GWF2SWR7BUDGET(int KSTP, int KPER, int IGRID) {
  SGWF2SWR7SETPTR(IGRID);
  SSWR_TIMER_START(BUDGET);
  const int IOUT = swr_listing_unit();
  // Must come before the loops below, which change ISWRDT and the flow terms of the reaches.
  swr_keep_solution_state();
  swr_solution_report(KPER, KSTP);

  const int mode = cbc_mode();
  const int ncol = gb::NCOL, nrow = gb::NROW, nlay = gb::NLAY;
  const int naux = gb::IAUXSAVE != 0 ? SWR->NAUXSWR : 0;
  const bool coupled = SWR->NREACHES > 0 && SWR->ISURFONLY < 1;
  const ArrayView<const plat::Chr<16>> auxnames(SWR->CAUXSWR.data(), 20);
  // The cell array as the budget-file writer takes it; only used when the reach loops ran.
  auto buff = [&] { return ArrayView<const float>(&gb::BUFF(1, 1, 1), ncol * nrow * nlay); };

  // Leakage between reaches and aquifer: positive from a reach into the aquifer.
  const plat::Chr<16> leak_name("     SWR LEAKAGE");
  // A surface-water-only run writes no entries, so its list announces none.
  if (mode == 2)
    UBDSV4(KSTP, KPER, leak_name, naux, auxnames, SWR->ISWRCBC, ncol, nrow, nlay, coupled ? SWR->NLAYCONN : 0, IOUT,
           gb::DELT, gb::PERTIME, gb::TOTIM);
  gb::BUFF.fill(0.0f);
  double ratin = 0.0, ratout = 0.0;
  bool header = false;
  if (coupled) {
    std::vector<double>& Q = swr_output().LAYERQ;
    // One slot per layer, numbered from 1; slot 0 is unused.
    Q.assign(static_cast<std::size_t>(nlay) + 1, 0.0);
    for (int r = 1; r <= SWR->NREACHES; ++r) {
      TREACH& reach = SWR->REACH(r);
      const int j = reach.JRCHCOL, i = reach.IRCHROW;
      std::fill(Q.begin(), Q.end(), 0.0);
      double S = 0.0;
      if (reach.IAQCONN >= 1) {
        for (int n = 1; n <= SWR->NUMTIME; ++n) {
          if (reach.LAYACT > nlay) break;
          SWR->ISWRDT = n;
          const double w = static_cast<double>(SWR->SWRSTEP(n).SWRDT) / static_cast<double>(gb::DELT);
          const double s = SWR->RCHSTG(r, n);
          // Refreshes QAQFLOW and CONDUCT of the reach's layers at stage s, which the layer loop
          // then reads.
          SSWR_CALC_QAQ_GW(r, s);
          const double theta = SWR->SWRSTEP(n).DTFRAC;
          for (int k = reach.LAYSTR; k <= reach.LAYEND; ++k) {
            const int kk = std::max(reach.LAYACT, k);
            // Constant-head cells, with a negative IBOUND, take no leakage in this term.
            if (kk > nlay || gb::IBOUND(j, i, kk) < 0) continue;
            // The head is interpolated in time to the SWR step: DTFRAC 0.25 between an old head of
            // 8 and a new head of 12 gives 9.
            const double h = theta * gb::HNEW(j, i, kk) + (1.0 - theta) * static_cast<double>(gb::HPREV(j, i, kk));
            // Below the bed the flow no longer depends on the head, so the computed QAQFLOW is
            // kept. Otherwise it follows the interpolated head: stage 10, head 9 and conductance 5
            // give 5 into the aquifer.
            const double q = reach.GBELEV > h ? reach.QAQTERMS(k).QAQFLOW : (s - h) * reach.QAQTERMS(k).CONDUCT;
            Q[static_cast<std::size_t>(kk)] += q * w;
            S += q * w;
          }
        }
      }
      if (reach.LAYACT <= nlay) {
        // Flow from layers above LAYACT was added to LAYACT, which can lie below LAYEND: with
        // layers 1 to 2 and LAYACT 4 everything sits in slot 4, so the loop has to reach it.
        for (int k = reach.LAYSTR; k <= std::max(reach.LAYACT, reach.LAYEND); ++k) {
          const float v = static_cast<float>(Q[static_cast<std::size_t>(k)]);
          gb::BUFF(j, i, k) += v;
          if (mode == -1) print_value(IOUT, header, leak_name, KPER, KSTP, r, k, i, j, v);
        }
        // The net of the reach over all its layers decides the side: +5 in one layer and -2 in
        // another count as 3 into the aquifer.
        if (static_cast<float>(S) < 0.0f) ratout -= S;
        else ratin += S;
      }
      if (mode == 2)
        for (int k = reach.LAYSTR; k <= reach.LAYEND; ++k)
          UBUDLISTAUX(SWR->ISWRCBC, ncol, nrow, j, i, k, static_cast<float>(Q[static_cast<std::size_t>(k)]), aux_of(r),
                      std::max(SWR->NAUXSWR, 1), naux, 1);
    }
    if (mode == 1) UBUDSV(KSTP, KPER, leak_name, SWR->ISWRCBC, buff(), ncol, nrow, nlay, IOUT);
  }

  // Groundwater evapotranspiration beneath cell-geometry reaches: a rate out of the aquifer.
  const plat::Chr<16> et_name("        SWR GWET");
  if (mode == 2)
    UBDSV4(KSTP, KPER, et_name, naux, auxnames, SWR->ISWRCBC, ncol, nrow, nlay, coupled ? SWR->NREACHES : 0, IOUT,
           gb::DELT, gb::PERTIME, gb::TOTIM);
  // The leakage array has been written by now, so BUFF can be reused.
  gb::BUFF.fill(0.0f);
  double etout = 0.0;
  header = false;
  if (coupled) {
    for (int r = 1; r <= SWR->NREACHES; ++r) {
      const TREACH& reach = SWR->REACH(r);
      const int j = reach.JRCHCOL, i = reach.IRCHROW;
      int layer = 0;
      float v = 0.0f;
      if (reach.IGEOTYPE == 5 && reach.GWETRATE != 0.0 && reach.GETEXTD >= 0.0) {
        // Takes the uppermost layer whose head is not the dry-cell value. If that cell is inactive
        // or has a constant head, the reach takes nothing; deeper layers are not tried.
        for (int k = 1; k <= nlay; ++k)
          if (std::fabs(gb::HNEW(j, i, k) - static_cast<double>(gb::HDRYVAL)) >= EPS) {
            layer = k;
            break;
          }
        if (layer > 0 && gb::IBOUND(j, i, layer) < 1) layer = 0;
      }
      if (layer > 0) {
        // The rate taken is a magnitude whatever sign the stored rate carries.
        const double rate = std::fabs(reach.GWETRATE);
        const double h = gb::HNEW(j, i, layer);
        const double floor = reach.GBELEV - reach.GETEXTD;
        double q = 0.0;
        if (h >= reach.GBELEV) q = -rate;
        else if (h >= floor && reach.GETEXTD > 0.0) q = -rate * (h - floor) / reach.GETEXTD;
        v = static_cast<float>(q);
        gb::BUFF(j, i, layer) += v;
        etout -= q;
        if (mode == -1) print_value(IOUT, header, et_name, KPER, KSTP, r, layer, i, j, v);
      }
      // The list header announced one entry per reach, so a reach without evapotranspiration still
      // writes a zero.
      if (mode == 2)
        UBUDLISTAUX(SWR->ISWRCBC, ncol, nrow, j, i, layer > 0 ? layer : std::max(reach.LAYSTR, 1), v, aux_of(r),
                    std::max(SWR->NAUXSWR, 1), naux, 1);
    }
    if (mode == 1) UBUDSV(KSTP, KPER, et_name, SWR->ISWRCBC, buff(), ncol, nrow, nlay, IOUT);
  }

  // Read before the terms are entered, while the next free column is still the one the leakage
  // will take.
  const int nleak = bt::NBUDNEXT;
  bt::enter_budget_term(leak_name, static_cast<float>(ratin), static_cast<float>(ratout));
  bt::enter_budget_term(et_name, 0.0f, static_cast<float>(etout));
  SSWR_SW_BUDGET(KPER, KSTP, bt::BUDVAL(2, nleak), bt::BUDVAL(4, nleak), bt::BUDVAL(1, nleak), bt::BUDVAL(3, nleak));

  if (SWR->ISWRPRGF != 0) swr_group_flow_output(KPER, KSTP);
  // The stage output also runs for the aquifer, river and structure flags, not just for its own.
  if (SWR->ISWRPSTG != 0 || SWR->ISWRPQAQ != 0 || SWR->IURIVPKG != 0 || SWR->ISWRPSTR != 0) swr_stage_output(KPER, KSTP);
  if (SWR->ISWRPQAQ != 0 || SWR->IURIVPKG != 0) swr_aquifer_flow_output(KPER, KSTP);
  if (SWR->ISWRPQM != 0) swr_lateral_flow_output(KPER, KSTP);
  if (SWR->ISWRPSTR != 0) swr_structure_flow_output(KPER, KSTP);
  if (SWR->IPRVELFRN != 0) swr_froude_summary(KPER, KSTP);
  swr_step_files(KPER, KSTP);
  // Comes after the last output, so the next time step starts from the solved state and not from
  // the replayed one.
  swr_restore_solution_state();
  SWR->IOUTHEADERS = 1;
  SSWR_TIMER_STOP(BUDGET);
}

void SSWR_PRINT_TIMES(int IGRID) {
  SGWF2SWR7SETPTR(IGRID);
  const int IOUT = swr_listing_unit();
  plat::write_line(IOUT, "");
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(1X,A)", "SUMMARY OF ZID1 PROCESS EXECUTION TIME");
  plat::wfmt(IOUT, "(1X,A,1X,G16.7,1X,A)", "TOTAL ZID1 EXECUTION TIME:", SWR->SWRCPUTOTAL, "SECONDS");
}

void GWF2SWR7FREE(int IGRID) {
  // A grid number out of range is ignored.
  if (IGRID < 1 || IGRID > MAXGRIDS) return;
  const std::size_t g = static_cast<std::size_t>(IGRID - 1);
  // The save records own every array of the grid, nested ones included: releasing them releases all.
  if (SWR == SWRSAVE[g].get()) SWR = nullptr;
  SWRSAVE[g].reset();
  OUTSAVE[g].reset();
}
