// Reaches and their connections (datasets 4A and 4B), the connectivity check, the reach groups,
// the reach and group echoes, and the solution space sized by the stored SWR steps.
#include <algorithm>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "platform/format.h"
#include "platform/units.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;

// Dataset 4A must come first, because it sizes the reach records that 4B fills with connections.
// The lists are stored as read; SSWR_CHECK_CONNECTIVITY sorts them and tests their symmetry.
void swr_read_reaches(int IN) {
  const int IOUT = swr_listing_unit();
  const int n = SWR->NREACHES;
  // Dataset 4A: number, routing approach, group, layer, row, column, length. The reaches are
  // sized once their rows have been read, so a count the file cannot hold sizes nothing.
  SSWR_DATASET_BANNER("4A");
  SSWR_SKIP_COMMENTS(IN);
  plat::Array1<float> rows;
  SSWR_READ_LIST(IN, IOUT, 7, n, rows);
  SWR->REACH.allocate(1, std::max(n, 1));
  plat::Array1<int> given;
  given.allocate(1, std::max(n, 1), 0);
  for (int i = 1; i <= n; ++i) {
    swr_list_row(i);
    // The rows lie one after another in a flat array, seven values each, so row 3 starts at entry
    // 15.
    const int no = swr_list_int(rows(7 * (i - 1) + 1));
    if (no > n) swr_input_stop("4A: REACHNO EXCEEDS NREACHES");
    if (no < 1) swr_input_stop("4A: REACHNO LESS THAN ONE");
    // The record is chosen by the reach number and not by the row, so the rows may come in any
    // order; a number given twice keeps its last row.
    TREACH& r = SWR->REACH(no);
    r.REACHNO = no;
    r.IROUTETYPE = swr_list_int(rows(7 * (i - 1) + 2));
    r.IRGNUM = swr_list_int(rows(7 * (i - 1) + 3));
    r.KRCH = swr_list_int(rows(7 * (i - 1) + 4));
    r.IRCHROW = swr_list_int(rows(7 * (i - 1) + 5));
    r.JRCHCOL = swr_list_int(rows(7 * (i - 1) + 6));
    r.DLEN = SSWR_R4_TO_R8(rows(7 * (i - 1) + 7));
    r.DLENINPUT = r.DLEN;
    // The two-letter code is what the group checks and the echo compare. Limiting the type to 1 to
    // 3 also keeps the name look-up in swr_echo_reaches inside its table.
    switch (r.IROUTETYPE) {
      case 1: r.CROUTE = "LP"; break;
      case 2: r.CROUTE = "TP"; break;
      case 3: r.CROUTE = "DW"; break;
      default: swr_input_stop("ERROR: INVALID REACH ROUTING APPROACH SPECIFIED - REVISE ZID1 DATASET 4A");
    }
    // A reach outside the grid, or in a layer below 1, has no cell to sit on.
    if (r.KRCH < 0) swr_input_stop("4A: REACH LAYER LESS THAN ZERO");
    // Only the lower limits are tested here; swr_echo_reaches compares layer, row and column with
    // the grid size.
    if (r.IRCHROW < 1) swr_input_stop("4A: REACH ROW LESS THAN ONE");
    if (r.JRCHCOL < 1) swr_input_stop("4A: REACH COL LESS THAN ONE");
    given(no) = 1;
  }
  swr_list_row(0);
  // Every reach needs its record: one the list leaves out would have no cell and no group.
  for (int no = 1; no <= n; ++no)
    if (given(no) == 0) swr_input_stop("4A: REACH " + std::to_string(no) + " IS NOT DEFINED");

  // Dataset 4B: number, connection count and the connected reaches, on one line each.
  SSWR_DATASET_BANNER("4B");
  SSWR_SKIP_COMMENTS(IN);
  // Rows are read from IU, which starts as IN and is passed to the list control so that it can be
  // changed; ICLOSE decides whether the control is called once more after the last row.
  int IU = IN, ICLOSE = 0;
  SSWR_LIST_CONTROL(IN, IOUT, IU, ICLOSE);
  for (int i = 1; i <= n; ++i) {
    if (i > 1) SSWR_SKIP_COMMENTS(IU);
    INPUT_UNIT_IN_USE = IU;
    std::string line;
    URDLINE(IU, line, KLINE, "ZID1 dataset 4B");
    // The lambda below captures icol by reference, so each call carries on behind the word taken
    // before.
    int icol = 1, istart = 0, istop = 0, v = 0;
    float rv = 0.0f;
    auto next_int = [&](const char* what) {
      // An empty word means that the line has run out, so a short line stops with the name of the
      // missing item.
      UPARSEWORD(line, icol, istart, istop, 2, v, rv, IOUT, IU);
      if (plat::rtrim(UWORD(line, istart, istop)).empty())
        swr_input_stop(std::string("4B: MISSING ") + what);
      return v;
    };
    const int no = next_int("REACHNO");
    if (no > n) swr_input_stop("4B: REACHNO EXCEEDS NREACHES");
    if (no < 1) swr_input_stop("4B: REACHNO LESS THAN ONE");
    const int nconn = next_int("NCONN");
    if (nconn < 0) swr_input_stop("4B: NCONN LESS THAN ZERO");
    // The connections stand on this one line of at most KLINE characters, a number and a blank
    // each after the two leading numbers; a reach may name a neighbour more than once.
    if (nconn > (KLINE + 1) / 2 - 2) swr_input_stop("4B: NCONN EXCEEDS THE NUMBERS ONE LINE CAN HOLD");
    TREACH& r = SWR->REACH(no);
    r.NCONN = nconn;
    r.ICONN.allocate(1, nconn, 0);
    r.ICONNFLAG1.allocate(1, nconn, 0);
    r.ICONNFLAG2.allocate(1, nconn, 0);
    // One entry per connection is kept only when IQM2D is at least 1; otherwise a single entry
    // stands in for all of them.
    r.CONNQM.allocate(1, SWR->IQM2D >= 1 ? nconn : 1, 0.0);
    for (int j = 1; j <= nconn; ++j) {
      const int c = next_int("ICONN");
      // Connected reaches are later used directly as indices into REACH, so each must lie between
      // 1 and n.
      if (c > n) swr_input_stop("4B: ICONN EXCEEDS NREACHES");
      if (c < 1) swr_input_stop("4B: ICONN LESS THAN ONE");
      r.ICONN(j) = c;
    }
  }
  if (ICLOSE != 0) SSWR_LIST_CONTROL(IN, IOUT, IU, ICLOSE);
  INPUT_UNIT_IN_USE = IN;
}

// Call this after both datasets are read and before SSWR_BUILD_RCHGRP, which would count a
// neighbour named twice as two connections into the same group.
void SSWR_CHECK_CONNECTIVITY() {
  const int IOUT = swr_listing_unit();
  const int n = SWR->NREACHES;
  for (int l = 1; l <= n; ++l) {
    TREACH& r = SWR->REACH(l);
    if (r.NCONN < 1) continue;
    // The sorting routine works on doubles, which hold these integers exactly.
    plat::Array1<double> w;
    w.allocate(1, r.NCONN);
    for (int j = 1; j <= r.NCONN; ++j) w(j) = r.ICONN(j);
    SSWR_SORT_DISTINCT(w);
    // The upper bound is now the number of distinct neighbours: 5, 3, 5 becomes 3, 5 and NCONN
    // drops from 3 to 2.
    const int m = w.ubound();
    if (m < r.NCONN) {
      r.NCONN = m;
      r.ICONN.allocate(1, m, 0);
    }
    for (int j = 1; j <= m; ++j) r.ICONN(j) = static_cast<int>(w(j));
  }
  int nerr = 0;
  for (int l = 1; l <= n; ++l) {
    const TREACH& r = SWR->REACH(l);
    for (int m = 1; m <= r.NCONN; ++m) {
      // If reach 2 lists reach 7, then 7 must list 2. A reach that lists itself passes, since the
      // search then runs over its own list.
      const int g = r.ICONN(m);
      const TREACH& other = SWR->REACH(g);
      bool found = false;
      for (int k = 1; k <= other.NCONN; ++k)
        if (other.ICONN(k) == l) found = true;
      if (found) continue;
      if (nerr == 0) {
        plat::wfmt(IOUT, "(//1X,A,/1X,A,/4X,A,/4X,A)", "ERRORS IN SPECIFIED REACH CONNECTIONS",
                   "   NON-SYMMETRIC REACH CONNECTIONS   ", "     REACH CONN. NO.      CONN.", std::string(30, '-'));
      }
      plat::wfmt(IOUT, "(4X,3I10)", l, m, g);
      ++nerr;
    }
  }
  // The stop waits until the whole table is written, so one run shows all the asymmetric pairs.
  if (nerr > 0) {
    plat::wfmt(IOUT, "(4X,A,//1X,I6,1X,A)", std::string(30, '-'), nerr, "REACH CONNECTIVITY ERRORS");
    swr_input_stop("4B: ASSYMETRY IN REACH CONNECTIONS");
  }
  const std::string dashes(59, '-');
  plat::wfmt(IOUT, "(/1X,A,/1X,A)", dashes, "FULL REACH CONNECTIVITY FOR EACH REACH");
  for (int i = 1; i <= n; ++i) {
    const TREACH& r = SWR->REACH(i);
    plat::wfmt(IOUT, "(/1X,A,/1X,'REACH  =',1X,I5)", dashes, i);
    plat::wfmt(IOUT, "(15X,A,'CONNECTIONS',A)", std::string(17, '-'), std::string(17, '-'));
    std::string ordinals;
    if (r.NCONN == 0) plat::wfmt(IOUT, "(15X)");
    // Three connections go on a line; seven of them print as 3, 3 and 1.
    for (int j = 1; j <= r.NCONN; ++j) {
      ordinals += plat::sfmt("(I14,1X)", j);
      if (j % 3 == 0 || j == r.NCONN) {
        plat::wfmt(IOUT, "(15X,A)", ordinals);
        ordinals.clear();
      }
    }
    plat::wfmt(IOUT, "(1X,A)", dashes);
    // At least one cell is written, so a reach without connections shows NONE.
    const int ncell = std::max(1, r.NCONN);
    std::string text = " REACHES       ";
    for (int j = 1; j <= ncell; ++j) {
      const std::string cell = j <= r.NCONN ? plat::sfmt("(I5,1X,'TO',1X,I5)", i, r.ICONN(j)) : "     NONE     ";
      text += cell + " ";
      if (j % 3 == 0 || j == ncell) {
        plat::write_line(IOUT, text);
        text = std::string(15, ' ');
      }
    }
    plat::wfmt(IOUT, "(1X,A)", dashes);
  }
}

// User group numbers may have gaps, so groups get consecutive indices in ascending order of their
// numbers: reaches numbered 10, 5, 10 fall into groups 2, 1, 2.
void SSWR_BUILD_RCHGRP() {
  const int IOUT = swr_listing_unit();
  const int n = SWR->NREACHES;
  plat::Array1<double> w;
  w.allocate(1, n);
  for (int i = 1; i <= n; ++i) w(i) = SWR->REACH(i).IRGNUM;
  SSWR_SORT_DISTINCT(w);
  SWR->NRCHGRP = n > 0 ? w.ubound() : 0;
  const int ng = SWR->NRCHGRP;
  SWR->RCHGRP.allocate(1, std::max(ng, 1));
  // The group of each reach by binary search in the distinct numbers: linear in reaches.
  for (int m = 1; m <= ng; ++m) {
    SWR->RCHGRP(m).IRGNUM = static_cast<int>(w(m));
    SWR->RCHGRP(m).IRG = m;
  }
  plat::Array1<int> count;
  count.allocate(1, std::max(ng, 1), 0);
  for (int i = 1; i <= n; ++i) {
    TREACH& r = SWR->REACH(i);
    // The search finds the first entry not below the reach's number, and that entry is equal to it
    // because w was built from these same numbers. With w = 2, 5, 9 and number 9, mid = 2 moves lo
    // to 3 and the loop ends.
    int lo = 1, hi = ng;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (w(mid) < r.IRGNUM) lo = mid + 1;
      else hi = mid;
    }
    r.IRG = lo;
    ++count(lo);
  }
  // The counts first size the member lists, then go back to zero to serve as fill positions in the
  // next loop.
  for (int m = 1; m <= ng; ++m) {
    SWR->RCHGRP(m).NRGREACH = count(m);
    SWR->RCHGRP(m).REACH.allocate(1, count(m), 0);
    count(m) = 0;
  }
  for (int i = 1; i <= n; ++i) {
    TRCHGRP& g = SWR->RCHGRP(SWR->REACH(i).IRG);
    // Reaches are visited in ascending order, so each group's list ascends too.
    g.REACH(++count(g.IRG)) = i;
  }
  // Several diffusive-wave connections from one reach into the same other diffusive-wave group.
  int nerr = 0;
  plat::Array1<int> conn;
  conn.allocate(1, std::max(ng, 1), 0);
  for (int i = 1; i <= n; ++i) {
    const TREACH& r = SWR->REACH(i);
    if (r.CROUTE.view() != "DW") continue;
    // Only the groups noted in touched are reset after each reach, so the counters start at zero
    // for the next one without a sweep over all groups.
    plat::Array1<int> touched;
    touched.allocate(1, std::max(r.NCONN, 1), 0);
    int nt = 0, largest = 0;
    for (int j = 1; j <= r.NCONN; ++j) {
      const TREACH& c = SWR->REACH(r.ICONN(j));
      // Connections inside the reach's own group, or to a reach with another routing approach, are
      // not counted.
      if (c.CROUTE.view() == "DW" && c.IRG != r.IRG) {
        if (conn(c.IRG) == 0) touched(++nt) = c.IRG;
        largest = std::max(largest, ++conn(c.IRG));
      }
      if (largest >= 2) {
        if (nerr == 0)
          plat::wfmt(IOUT, "(//1X,A,/1X,A,/1X,A,/1X,A,/1X,A,/1X,A)", "ERRORS IN SPECIFIED REACH CONNECTIONS:  ",
                     " MULTIPLE REACH CONNECTIONS TO THE SAME ", " DIFFUSIVE-WAVE APPROXIMATION REACH.    ",
                     std::string(40, '-'), "     ERROR     REACH  C.RCHGRP NO. CONN.",
                     " --------- --------- --------- ---------");
        ++nerr;
        for (int g = 1; g <= ng; ++g)
          if (conn(g) > 1) plat::wfmt(IOUT, "(1X,4I10)", nerr, i, g, conn(g));
      }
    }
    for (int t = 1; t <= nt; ++t) conn(touched(t)) = 0;
  }
  if (nerr > 0) {
    plat::wfmt(IOUT, "(1X,A)", std::string(40, '-'));
    swr_input_stop("MULTIPLE DW CONNECTIONS TO THE SAME DW RCHGRP");
  }
  nerr = 0;
  for (int m = 1; m <= ng; ++m) {
    const TRCHGRP& g = SWR->RCHGRP(m);
    // The first member exists because every group number came from at least one reach. The other
    // members are compared with it.
    const TREACH& first = SWR->REACH(g.REACH(1));
    for (int k = 2; k <= g.NRGREACH; ++k) {
      const TREACH& r = SWR->REACH(g.REACH(k));
      if (r.CROUTE.view() == first.CROUTE.view()) continue;
      if (nerr == 0)
        plat::wfmt(IOUT, "(//1X,A,/1X,A,/1X,A,/1X,A,/1X,A,A,/1X,A,A)", "ERRORS IN SPECIFIED REACH ROUTING       ",
                   " APPROACH: ALL REACHES IN A REACH GROUP ", " MUST USE THE SAME ROUTING APPROACH.    ",
                   std::string(50, '-'), "     ERROR     REACH  RCH IROUTETYPE ", " 1ST IROUTETYPE",
                   " --------- --------- --------------- ", "---------------");
      ++nerr;
      plat::wfmt(IOUT, "(1X,2I10,2I15)", nerr, g.REACH(k), r.IROUTETYPE, first.IROUTETYPE);
    }
  }
  if (nerr > 0) {
    plat::wfmt(IOUT, "(1X,A)", std::string(50, '-'));
    swr_input_stop("MULT. ROUTING APPROACHES FOR AT LEAST ONE RCHGRP");
  }
  // The length of a group is the sum of its member lengths.
  for (int m = 1; m <= ng; ++m) {
    TRCHGRP& g = SWR->RCHGRP(m);
    g.GLENGTH = 0.0;
    for (int k = 1; k <= g.NRGREACH; ++k) g.GLENGTH += SWR->REACH(g.REACH(k)).DLEN;
  }
}

// Besides printing, this sets DIFFWAVE on the groups, may clear IPRVELFRN and checks the upper
// grid limits, so it cannot be dropped as mere output. The groups must have been built before.
void swr_echo_reaches() {
  const int IOUT = swr_listing_unit();
  plat::wfmt(IOUT, "(//1X,A)", "TIME-INVARIANT SURFACE-WATER ROUTING REACH DATA");
  plat::wfmt(IOUT, "(1X,A,8(1X,A))", " REACH", "IROUTETYPE", "SOLUTION METHOD     ", "IRGNUM", "   IRG",
             "   LAY", "   ROW", "   COL", "      DLEN");
  plat::wfmt(IOUT, "(1X,A)", std::string(98, '-'));
  static constexpr const char* NAMES[3] = {"LEVEL-POOL ROUTING", "TILTED-POOL ROUTING", "DIFFUSIVE-WAVE"};
  bool dw = false;
  for (int i = 1; i <= SWR->NREACHES; ++i) {
    const TREACH& r = SWR->REACH(i);
    if (r.CROUTE.view() == "DW") {
      SWR->RCHGRP(r.IRG).DIFFWAVE = true;
      dw = true;
    }
    if (r.KRCH > gb::NLAY) swr_input_stop("REACH LAYER EXCEEDS NLAY");
    if (r.IRCHROW > gb::NROW) swr_input_stop("REACH ROW EXCEEDS NROW");
    if (r.JRCHCOL > gb::NCOL) swr_input_stop("REACH COL EXCEEDS NCOL");
    std::string name(NAMES[r.IROUTETYPE - 1]);
    name.resize(20, ' ');
    plat::wfmt(IOUT, "(1X,I6,1X,I10,1X,A,5(1X,I6),1X,G10.3)", i, r.IROUTETYPE, name, r.IRGNUM, r.IRG, r.KRCH,
               r.IRCHROW, r.JRCHCOL, r.DLEN);
  }
  // IPRVELFRN stays as it was only if at least one reach uses the diffusive-wave approach.
  if (!dw || SWR->NREACHES < 1) SWR->IPRVELFRN = 0;
  plat::wfmt(IOUT, "(//1X,A,1X,A,/1X,A)", "SWR REACH GROUPS:", "REACHES IN REACH GROUP", std::string(69, '-'));
  for (int m = 1; m <= SWR->NRCHGRP; ++m) {
    const TRCHGRP& g = SWR->RCHGRP(m);
    std::string text = plat::sfmt("(1X,'REACH GROUP =',I5,1X,'IRGNUM =',I5,1X,'   REACHES')", m, g.IRGNUM);
    // Members are written four to a line; after each full line the text restarts as blanks, so the
    // group heading appears once.
    for (int k = 1; k <= g.NRGREACH; ++k) {
      text += plat::sfmt("(1X,I5)", g.REACH(k));
      if (k % 4 == 0 || k == g.NRGREACH) {
        plat::write_line(IOUT, text);
        text = std::string(47, ' ');
      }
    }
    if (g.NRGREACH == 0) plat::write_line(IOUT, text);
  }
}

// The first call sizes everything by NTMAX and does not use n. Later calls only grow the
// step-indexed arrays, keeping their contents, and raise NTMAX to n.
void SSWR_ALLO_SOLN(int n) {
  const int IOUT = swr_listing_unit();
  // Sizes are at least one even without reaches, groups or layers.
  const int nr = std::max(SWR->NREACHES, 1), ng = std::max(SWR->NRCHGRP, 1), nlay = std::max(gb::NLAY, 1);
  if (!SWR->SOLNSPACE) {
    SWR->SWRSTEP.allocate(1, SWR->NTMAX);
    for (int i = 1; i <= SWR->NREACHES; ++i) {
      TREACH& r = SWR->REACH(i);
      r.QAQTERMS.allocate(1, nlay);
      // The per-step, per-layer slots exist only with INEWTONCORR set; the growth below tells this
      // from whether the array is allocated.
      if (SWR->INEWTONCORR != 0) r.QAQZKR.allocate(1, SWR->NTMAX, 1, nlay);
    }
    // These slots depend on NPRINTMAX, not NTMAX, so the growth below leaves them alone.
    for (int m = 1; m <= SWR->NRCHGRP; ++m) SWR->RCHGRP(m).FLOWSLOT.allocate(1, SWR->NPRINTMAX);
    // The step index of both storage arrays starts at 0, one slot more than SWRSTEP has.
    SWR->RCHSTG.allocate(1, nr, 0, SWR->NTMAX, 0.0);
    SWR->RCHGRPSTG.allocate(1, ng, 0, SWR->NTMAX, 0.0);
    SWR->SOLNSPACE = true;
    return;
  }
  const int old = SWR->NTMAX;
  // A smaller or equal request changes nothing, so the space does not shrink.
  if (n <= old) return;
  plat::wfmt(IOUT, "(/,/,1X,A,1X,I10,1X,A,1X,I10)", "REALLOCATING SOLUTION SPACE:", old, "TO", n);
  // The old arrays are moved aside first, so their values outlive the new allocation and can be
  // copied back.
  plat::Array2<double, 1, 0> rs = std::move(SWR->RCHSTG), gs = std::move(SWR->RCHGRPSTG);
  plat::Array1<TSWRSTEP> steps = std::move(SWR->SWRSTEP);
  SWR->NTMAX = n;
  SWR->SWRSTEP.allocate(1, n);
  for (int k = 1; k <= old; ++k) SWR->SWRSTEP(k) = steps(k);
  for (int i = 1; i <= SWR->NREACHES; ++i) {
    TREACH& r = SWR->REACH(i);
    // The control history of operable structures has one entry per step slot as well: the budget
    // and the writers put each step's controls back from it.
    for (int s = 1; s <= r.NSTRUCT; ++s) {
      plat::Array1<double>& h = r.STRUCT(s).STRSTEPVAL;
      // A history that is absent or already long enough is left as it is.
      if (!h.allocated() || h.ubound() >= n) continue;
      plat::Array1<double> kept = std::move(h);
      h.allocate(1, n, 0.0);
      // The copy follows the history's own bounds, as its length need not equal the old NTMAX.
      for (int k = kept.lbound(); k <= kept.ubound(); ++k) h(k) = kept(k);
    }
    if (!r.QAQZKR.allocated()) continue;
    plat::Array2<TQAQZKR> kept = std::move(r.QAQZKR);
    r.QAQZKR.allocate(1, n, 1, nlay);
    // The copy takes the layer count to be the same as when the array was first sized.
    for (int k = 1; k <= old; ++k)
      for (int l = 1; l <= nlay; ++l) r.QAQZKR(k, l) = kept(k, l);
  }
  SWR->RCHSTG.allocate(1, nr, 0, n, 0.0);
  SWR->RCHGRPSTG.allocate(1, ng, 0, n, 0.0);
  // Slot 0 is copied too. Growing from 4 to 10 steps keeps slots 0 to 4 and leaves 5 to 10 at
  // zero.
  for (int k = 0; k <= old; ++k) {
    for (int i = 1; i <= nr; ++i) SWR->RCHSTG(i, k) = rs(i, k);
    for (int g = 1; g <= ng; ++g) SWR->RCHGRPSTG(g, k) = gs(g, k);
  }
}
