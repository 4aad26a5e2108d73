// Structure of the reach-group Newton system: each group's connections to reaches of other
// groups, the compressed-row pattern over the active groups with its band, the optional reverse
// Cuthill-McKee renumbering, the storage of the chosen linear solver, and the marks of the
// connections that structures control.
#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "karstel/solvers/ilupc_symbolic.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "platform/format.h"
#include "platform/units.h"

using namespace gwfswrmodule;

namespace {

// Finds, for each group, the distinct reaches of other groups that its members connect to, and
// keeps one member reach for each. When several members touch the same outside reach, LAST holds
// the latest in member order: if members 3 and 5 both lead to reach 9, the pair kept is 5 to 9,
// and the connection of reach 3 gets no number here.
void build_group_connections() {
  const int nr = SWR->NREACHES;
  plat::Array1<int> LAST, FLAG;
  LAST.allocate(1, std::max(nr, 1), 0);
  FLAG.allocate(1, std::max(nr, 1), 0);
  for (int m = 1; m <= SWR->NRCHGRP; ++m) {
    TRCHGRP& g = SWR->RCHGRP(m);
    // Only the outside reaches touched by this group are cleared again: linear in reaches.
    int n = 0;
    plat::Array1<int> outside;
    int total = 0;
    // The sum of all member connections is an upper bound for the outside list, since repeated and
    // inner connections only make the real count n smaller.
    for (int k = 1; k <= g.NRGREACH; ++k) total += SWR->REACH(g.REACH(k)).NCONN;
    outside.allocate(1, std::max(total, 1), 0);
    for (int k = 1; k <= g.NRGREACH; ++k) {
      const int mr = g.REACH(k);
      const TREACH& r = SWR->REACH(mr);
      for (int j = 1; j <= r.NCONN; ++j) {
        const int c = r.ICONN(j);
        if (SWR->REACH(c).IRG == m) continue;
        if (FLAG(c) == 0) outside(++n) = c;
        LAST(c) = mr;
        FLAG(c) = 1;
      }
    }
    g.NGCONN = n;
    if (n > 0) {
      plat::Array1<double> sorted;
      sorted.allocate(1, n);
      // The sort works on doubles; a reach number goes through a double and back without change,
      // so the cast below recovers it exactly.
      for (int k = 1; k <= n; ++k) sorted(k) = outside(k);
      SSWR_SORT(sorted);
      g.IGCONNRCH.allocate(1, n, 0);
      g.IGCONN.allocate(1, n, 0);
      g.IGCONN3.allocate(1, n, 0);
      for (int k = 1; k <= n; ++k) {
        const int c = static_cast<int>(sorted(k));
        g.IGCONNRCH(k) = LAST(c);
        g.IGCONN(k) = c;
      }
      // Connection numbers in order of the member reach, then of its connection list.
      int q = 0;
      // FLAG is 1 only for outside reaches, so connections between members are passed over. The
      // numbers q follow the members while IGCONN is sorted by outside reach, so the two can
      // differ: with 4 to 9 and 5 to 2, q is 1 and 2, but IGCONN lists 2 before 9.
      for (int k = 1; k <= g.NRGREACH; ++k) {
        TREACH& r = SWR->REACH(g.REACH(k));
        for (int j = 1; j <= r.NCONN; ++j) {
          const int c = r.ICONN(j);
          if (FLAG(c) == 1 && LAST(c) == g.REACH(k)) r.ICONNFLAG1(j) = ++q;
        }
      }
    }
    // The work arrays serve every group, so they must be zero again before the next one; a
    // leftover FLAG would keep a reach out of the next group's list.
    for (int k = 1; k <= n; ++k) {
      LAST(outside(k)) = 0;
      FLAG(outside(k)) = 0;
    }
  }
}

// The row of the group of each reach, 0 for a reach whose group is not solved: one pass over the
// reach records, so that the connections then look up a short table instead of the records of
// the reaches they lead to.
std::vector<int> rows_of_reaches() {
  const int nr = SWR->NREACHES;
  // One element more than there are reaches, so that the table is indexed by the reach number
  // itself; element 0 is unused.
  std::vector<int> row(static_cast<std::size_t>(std::max(nr, 0)) + 1, 0);
  for (int R = 1; R <= nr; ++R) {
    const TRCHGRP& other = SWR->RCHGRP(SWR->REACH(R).IRG);
    row[static_cast<std::size_t>(R)] = other.ISWRBND > 0 ? SWR->JAC.IRGROW(other.IRG) : 0;
  }
  return row;
}

// Points IAU at the first entry of row r right of the diagonal, or at the last entry of the row
// when there is none. The off-diagonal columns must already be ascending, so that all entries from
// there on are upper ones. With row 3 stored as 3, 1, 5 at positions 7 to 9, IAU is 9; a row with
// only its diagonal gives IA(r).
void set_iau(int r) {
  TJAC& J = SWR->JAC;
  J.IAU(r) = J.IA(r + 1) - 1;
  for (int p = J.IA(r); p <= J.IA(r + 1) - 1; ++p)
    if (J.JA(p) > r) {
      J.IAU(r) = p;
      break;
    }
}

// Computes the reverse Cuthill-McKee order of the finished pattern, reports both bandwidths, and
// rewrites the pattern and the group-row maps if the new order is taken. It needs IA, JA and NBW
// complete, and must run before the solver storage is sized from NBW.
void reorder(int IOUT) {
  TJAC& J = SWR->JAC;
  const int n = SWR->NSOLRG;
  const int m = J.NNZ - n;
  plat::Array1<int> XADJ, ADJ, PERM, IPERM;
  XADJ.allocate(1, n + 1, 0);
  ADJ.allocate(1, std::max(m, 1), 0);
  PERM.allocate(1, n, 0);
  IPERM.allocate(1, n, 0);
  XADJ(1) = 1;
  int p = 0;
  for (int r = 1; r <= n; ++r) {
    // The graph handed to the ordering has no diagonals, hence one entry less per row and m = NNZ
    // - n in all. A row with IA from 4 to 7 holds three entries and passes on two.
    XADJ(r + 1) = XADJ(r) + (J.IA(r + 1) - J.IA(r) - 1);
    for (int q = J.IA(r) + 1; q <= J.IA(r + 1) - 1; ++q) ADJ(++p) = J.JA(q);
  }
  SSWR_RCM_ORDER(n, m, XADJ, ADJ, PERM);
  SSWR_INVERSE_PERM(n, PERM, IPERM);
  const int B = SSWR_BANDWIDTH(n, m, XADJ, ADJ, PERM, IPERM);
  plat::wfmt(IOUT, "(//1X,A,/1X,A,1X,I10,/1X,A,1X,I10,/)", "REVERSE CUTHILL MCKEE REORDERING INFORMATION",
             "RAW NODE NUMBERING BANDWIDTH:", J.NBW, "RCM REORDERING BANDWIDTH    :", B);
  // With 1 the new order is taken in any case, with -1 only when it narrows the band; any other
  // value ends here after the report, with the pattern untouched.
  if (!(SWR->IRCMORDER == 1 || (SWR->IRCMORDER == -1 && B < J.NBW))) return;
  if (SWR->IPTFLG > 0) {
    for (int k = 1; k <= n; k += 6) {
      const int last = std::min(k + 5, n);
      auto line = [&](const char* label, auto value) {
        std::string text = std::string(" ") + label + " ";
        for (int i = k; i <= last; ++i) text += plat::sfmt("(I6,1X)", value(i));
        plat::write_line(IOUT, text);
      };
      line("REACH GROUP   :", [&](int i) { return J.IROWRG(i); });
      std::string sep = " " + std::string(15, '-') + " ";
      for (int i = 1; i <= 6; ++i) sep += std::string(6, '-') + " ";
      plat::write_line(IOUT, sep);
      line("ORIGINAL NODE :", [&](int i) { return i; });
      line("RCM MAPPING   :", [&](int i) { return PERM(i); });
      line("RCM NODE      :", [&](int i) { return IPERM(i); });
      plat::wfmt(IOUT, "(1X,A,/)", std::string(57, '-'));
    }
  }
  J.NBW = B;
  J.NHALFB = (B - 1) / 2;
  // The rows are rewritten in place and in another order, so the old pattern has to be read from
  // copies.
  const plat::Array1<int> IA0 = J.IA, JA0 = J.JA, IROWRG0 = J.IROWRG;
  std::vector<int> cols;
  p = 0;
  J.IA(1) = 1;
  for (int i = 1; i <= n; ++i) {
    // PERM gives the old row that moves to position i, and IPERM the new number of an old row. If
    // PERM(1) is 4, new row 1 takes the entries of old row 4, and each column among them is
    // renumbered through IPERM.
    const int old = PERM(i);
    J.JA(++p) = i;
    const int noff = IA0(old + 1) - IA0(old) - 1;
    cols.clear();
    for (int q = 1; q <= noff; ++q) cols.push_back(IPERM(JA0(IA0(old) + q)));
    // Renumbering breaks the ascending order of the columns, which set_iau relies on, so each row
    // is sorted again behind its diagonal.
    std::sort(cols.begin(), cols.end());
    for (const int c : cols) J.JA(++p) = c;
    J.IA(i + 1) = p + 1;
  }
  for (int i = 1; i <= n; ++i) {
    set_iau(i);
    J.IROWRG(i) = IROWRG0(PERM(i));
  }
  // Keeps the two maps inverse to each other, so that IRGROW(IROWRG(i)) is i again. Groups that
  // are not solved have row 0, which is no valid index of IPERM.
  for (int g = 1; g <= SWR->NRCHGRP; ++g)
    if (SWR->RCHGRP(g).ISWRBND > 0) J.IRGROW(g) = IPERM(J.IRGROW(g));
}

// Numbers the solved groups (ISWRBND above 0) as equations, builds their compressed-row pattern
// and sizes the storage of the chosen solver. IGCONN must already be filled by
// build_group_connections. With no solved group, NEQ is still 1, so every array keeps at least one
// element.
void build_system() {
  TJAC& J = SWR->JAC;
  const int IOUT = swr_listing_unit();
  const int ng = SWR->NRCHGRP;
  int nsol = 0;
  for (int g = 1; g <= ng; ++g)
    if (SWR->RCHGRP(g).ISWRBND > 0) ++nsol;
  SWR->NSOLRG = nsol;
  const int NEQ = std::max(nsol, 1);
  // A rebuild replaces every array of the previous one. The arrays it sizes again take over the
  // storage of their predecessors; the others are released with the old record.
  const int nhalfb = J.NHALFB, ijacset = J.IJACSET;
  TJAC old = std::move(J);
  J = TJAC();
  J.NHALFB = nhalfb;
  J.IJACSET = ijacset;
  auto again = [](auto& to, auto& from) -> auto& {
    to = std::move(from);
    return to;
  };
  again(J.IA, old.IA).allocate(1, NEQ + 1, 0);
  again(J.IAU, old.IAU).allocate(1, NEQ, 0);
  again(J.IRGROW, old.IRGROW).allocate(1, std::max(ng, 1), 0);
  again(J.IROWRG, old.IROWRG).allocate(1, NEQ, 0);
  int k = 0;
  for (int g = 1; g <= ng; ++g)
    if (SWR->RCHGRP(g).ISWRBND > 0) {
      J.IROWRG(++k) = g;
      J.IRGROW(g) = k;
    }
  // The off-diagonal rows of every equation, equation after equation, found once: the count
  // sizes the pattern, the second pass sorts each equation's rows into it.
  std::vector<int> rows;
  // Reads IRGROW, so it can only run once the loop above has numbered the solved groups.
  const std::vector<int> row_of_reach = rows_of_reaches();
  int p = 0;
  for (int r = 1; r <= nsol; ++r) {
    const TRCHGRP& g = SWR->RCHGRP(J.IROWRG(r));
    ++p;
    J.IA(r) = p;
    for (int c = 1; c <= g.NGCONN; ++c) {
      // The sign of IGCONN is a structure mark left by an earlier mark_structures, so only its
      // magnitude is a reach number. Each outside reach adds its own entry: two of them in one
      // neighbouring group give that column twice.
      const int row = row_of_reach[static_cast<std::size_t>(std::abs(g.IGCONN(c)))];
      if (row > 0) {
        rows.push_back(row);
        ++p;
      }
    }
  }
  J.NNZ = p;
  J.IA(nsol + 1) = J.NNZ + 1;
  if (nsol == 0) J.IA(1) = 1;
  again(J.JA, old.JA).allocate(1, std::max(J.NNZ, 1), 0);
  p = 0;
  std::size_t first = 0;
  for (int r = 1; r <= nsol; ++r) {
    J.JA(++p) = r;
    const int noff = J.IA(r + 1) - J.IA(r) - 1;
    const auto begin = rows.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = begin + noff;
    std::sort(begin, end);
    for (auto it = begin; it != end; ++it) {
      J.JA(++p) = *it;
      // The half bandwidth is the largest distance of a column from its diagonal: row 2 with
      // column 6 gives 4, and so NBW = 9. A value carried over from the previous build acts as a
      // lower limit.
      J.NHALFB = std::max(J.NHALFB, std::abs(r - J.JA(p)));
    }
    first += static_cast<std::size_t>(noff);
    set_iau(r);
  }
  J.NBW = 2 * J.NHALFB + 1;
  if (nsol > 0 && SWR->IRCMORDER != 0) reorder(IOUT);
  again(J.SCALE1, old.SCALE1).allocate(1, NEQ, 1.0);
  again(J.SCALE2, old.SCALE2).allocate(1, NEQ, 1.0);
  again(J.AXPROD, old.AXPROD).allocate(1, NEQ, 0.0);
  again(J.AMAT, old.AMAT).allocate(1, std::max(J.NNZ, 1), 0.0);
  if (SWR->ISOLVER == 1) {
    // Band storage is used only from twice the bandwidth on. With NHALFB = 2 and NBW = 5, nine
    // equations get a full 9 by 9 matrix, while ten get a 10 by 5 band and a 10 by 2 array beside
    // it.
    if (nsol < 2 * J.NBW) {
      J.IBAND = 0;
      again(J.ADENSE, old.ADENSE).allocate(1, NEQ, 1, NEQ, 0.0);
    } else {
      J.IBAND = 1;
      again(J.ADENSE, old.ADENSE).allocate(1, NEQ, 1, J.NBW, 0.0);
      again(J.ABANDL, old.ABANDL).allocate(1, NEQ, 1, std::max(J.NHALFB, 1), 0.0);
    }
  } else {
    // The preconditioner choice fixes its storage: placeholders of one element for 0, one value
    // per equation for 1, one per pattern entry for 2 and 3, and otherwise the length iwk after
    // the symbolic factorization for fill level NLEVELS.
    switch (SWR->IPC) {
      case 0: J.NPCVAL = J.NPCIW1 = J.NPCIW2 = J.NPCW = 1; break;
      case 1:
        J.NPCROW = 1;
        J.NPCVAL = NEQ;
        J.NPCIW1 = J.NPCIW2 = J.NPCW = 1;
        break;
      case 2:
      case 3:
        J.NPCROW = 1;
        J.NPCVAL = std::max(J.NNZ, 1);
        J.NPCIW1 = J.NPCIW2 = J.NPCW = 1;
        break;
      default: {
        int iwk = 3 * J.NNZ + NEQ + 1;
        ilupc_iluk_symbolic(NEQ, J.NNZ, J.JA, J.IA, SWR->NLEVELS, iwk);
        J.NPCROW = NEQ;
        J.NPCVAL = J.NPCIW1 = iwk;
        J.NPCIW2 = 2 * NEQ;
        J.NPCW = NEQ + 1;
        break;
      }
    }
    again(J.PCIW1, old.PCIW1).allocate(1, std::max(J.NPCIW1, 1), 0);
    again(J.PCIW2, old.PCIW2).allocate(1, std::max(J.NPCIW2, 1), 0);
    again(J.PCW, old.PCW).allocate(1, std::max(J.NPCW, 1), 0.0);
    again(J.PCVAL, old.PCVAL).allocate(1, std::max(J.NPCVAL, 1), 0.0);
  }
  for (std::size_t i = 0; i < J.RGWORK.size(); ++i) again(J.RGWORK[i], old.RGWORK[i]).allocate(1, std::max(ng, 1), 0.0);
  for (std::size_t i = 0; i < J.EQWORK.size(); ++i) again(J.EQWORK[i], old.EQWORK[i]).allocate(1, NEQ, 0.0);
  if (SWR->ISOLVER == 1) {
    again(J.LUIWORK, old.LUIWORK).allocate(1, NEQ, 0);
    again(J.LUWORK, old.LUWORK).allocate(1, NEQ, 0.0);
  } else if (SWR->ISOLVER == 2) {
    for (std::size_t i = 0; i < J.BCGWORK.size(); ++i) again(J.BCGWORK[i], old.BCGWORK[i]).allocate(1, NEQ, 0.0);
  } else {
    // NINNER sets the size of the Krylov space, at least 1. The Hessenberg matrix needs one row
    // and the basis one vector more than that: NINNER = 10 gives 11 by 10 and NEQ by 11.
    const int ni = std::max(SWR->NINNER, 1);
    for (std::size_t i = 0; i < 4; ++i) again(J.GMRWORK[i], old.GMRWORK[i]).allocate(1, NEQ, 0.0);
    again(J.GMRWORK[4], old.GMRWORK[4]).allocate(1, ni, 0.0);
    again(J.GMRWORK[5], old.GMRWORK[5]).allocate(1, ni, 0.0);
    again(J.GMRWORK[6], old.GMRWORK[6]).allocate(1, ni + 1, 0.0);
    again(J.GMRWORK[7], old.GMRWORK[7]).allocate(1, ni + 1, 0.0);
    again(J.GMRHESS, old.GMRHESS).allocate(1, ni + 1, 1, ni, 0.0);
    again(J.GMRBASIS, old.GMRBASIS).allocate(1, NEQ, 1, ni + 1, 0.0);
  }
}

// Rebuilds all structure marks from the current STRUCT lists: signs and marks of an earlier call
// are removed first, so the routine can be repeated. A negative number marks a connection under
// structure control, and ICONNFLAG2 and IGCONN3 name the reach that holds the structure.
void mark_structures() {
  for (int i = 1; i <= SWR->NREACHES; ++i) {
    TREACH& r = SWR->REACH(i);
    for (int j = 1; j <= r.NCONN; ++j) {
      r.ICONNFLAG1(j) = std::abs(r.ICONNFLAG1(j));
      r.ICONNFLAG2(j) = 0;
    }
  }
  auto mark = [](TREACH& r, int c, int holder) {
    for (int j = 1; j <= r.NCONN; ++j)
      if (r.ICONN(j) == c) {
        // Taking the magnitude first keeps the mark negative when several structures share a
        // connection. A zero has no sign to carry, so ICONNFLAG2 alone then shows the mark. If
        // both ends hold a structure, the later reach in the loop is named as holder.
        r.ICONNFLAG1(j) = -std::abs(r.ICONNFLAG1(j));
        r.ICONNFLAG2(j) = holder;
      }
  };
  for (int m = 1; m <= SWR->NREACHES; ++m) {
    TREACH& r = SWR->REACH(m);
    for (int s = 1; s <= r.NSTRUCT; ++s) {
      const int c = r.STRUCT(s).ISTRCONN;
      // A structure whose ISTRCONN is below 1 names no reach, so there is no connection to mark
      // and no record to look up.
      if (c < 1) continue;
      mark(r, c, m);
      mark(SWR->REACH(c), m, m);
    }
  }
  // The reset has to be a pass of its own: the next loop also writes into the opposite group, and
  // a reset inside it would wipe marks set from an earlier group.
  for (int gi = 1; gi <= SWR->NRCHGRP; ++gi) {
    TRCHGRP& g = SWR->RCHGRP(gi);
    for (int k = 1; k <= g.NGCONN; ++k) {
      g.IGCONN(k) = std::abs(g.IGCONN(k));
      g.IGCONNRCH(k) = std::abs(g.IGCONNRCH(k));
      g.IGCONN3(k) = 0;
    }
  }
  for (int gi = 1; gi <= SWR->NRCHGRP; ++gi) {
    TRCHGRP& g = SWR->RCHGRP(gi);
    for (int k = 1; k <= g.NGCONN; ++k) {
      const int m = std::abs(g.IGCONNRCH(k)), c = std::abs(g.IGCONN(k));
      const TREACH& r = SWR->REACH(m);
      for (int s = 1; s <= r.NSTRUCT; ++s) {
        if (r.STRUCT(s).ISTRCONN != c) continue;
        g.IGCONN(k) = -c;
        g.IGCONNRCH(k) = -m;
        g.IGCONN3(k) = m;
        TRCHGRP& o = SWR->RCHGRP(SWR->REACH(c).IRG);
        // The opposite group has its own entry for the same pair with the ends swapped. For a
        // structure in reach 4 leading to reach 9, IGCONNRCH, IGCONN and IGCONN3 become -4, -9, 4
        // here and -9, -4, 4 there. Nothing is marked there if that group kept another member for
        // reach 4.
        for (int q = 1; q <= o.NGCONN; ++q)
          if (std::abs(o.IGCONNRCH(q)) == c && std::abs(o.IGCONN(q)) == m) {
            o.IGCONNRCH(q) = -c;
            o.IGCONN(q) = -m;
            o.IGCONN3(q) = m;
            break;
          }
      }
    }
  }
}

}  // namespace

// Runs the steps in their order of dependence: connections once, on the first call; the system
// whenever IRDBND is above 0; the marks and the unsigned copies JGCONN1 and JGCONN2 on every call.
// The reference J stays valid through a rebuild, because build_system refills the same record.
void SSWR_SET_JACSTRUCT() {
  TJAC& J = SWR->JAC;
  if (J.IJACSET == 0) build_group_connections();
  if (SWR->IRDBND > 0) build_system();
  mark_structures();
  for (int gi = 1; gi <= SWR->NRCHGRP; ++gi) {
    TRCHGRP& g = SWR->RCHGRP(gi);
    if (g.NGCONN < 1) continue;
    if (J.IJACSET == 0) {
      g.JGCONN1.allocate(1, g.NGCONN, 0);
      g.JGCONN2.allocate(1, g.NGCONN, 0);
      g.JGCONN3.allocate(1, g.NGCONN, 0);
    }
    for (int k = 1; k <= g.NGCONN; ++k) {
      g.JGCONN1(k) = std::abs(g.IGCONN(k));
      g.JGCONN2(k) = std::abs(g.IGCONNRCH(k));
      g.JGCONN3(k) = 0;
    }
  }
  J.IJACSET = 1;
}

void swr_echo_jacstruct() {
  const int IOUT = swr_listing_unit();
  const TJAC& J = SWR->JAC;
  plat::wfmt(IOUT, "(1X,A,/1X,'NUMBER OF REACH GROUPS                  = ',I5)", std::string(59, '-'), SWR->NRCHGRP);
  if (SWR->IRDBND > 0 && SWR->ISOLVER == 1) {
    std::string text = J.IBAND == 0 ? "FULL JACOBIAN STORAGE (NSOLRG X NSOLRG)" : "BANDED JACOBIAN STORAGE (NSOLRG X JAC%NBW)";
    text.resize(50, ' ');
    plat::wfmt(IOUT, "(1X,'LU DECOMPOSITION STORAGE APPROACH:',/3X,A)", text);
    if (J.IBAND == 1)
      plat::wfmt(IOUT, "(1X,'OFF DIAGONAL DIMENSION (JAC%NHALFB)     =',I5,/1X,'MAXIMUM BANDWIDTH (JAC%NBW)             =',I5)",
                 J.NHALFB, J.NBW);
  }
  if (SWR->NSOLRG > 0) {
    plat::wfmt(IOUT, "(/1X,A,/1X,A,/1X,A)", "MODIFIED COMPRESSED ROW STORAGE DATA STRUCTURE",
               "DIAGONAL IS FIRST ENTRY IN ENTRIES FOR INDIVIDUAL", "SOLUTION REACH GROUPS");
    // Blocks of nine positions: the position, the group of its row, the solved group of its
    // column, the column, and for the rows of the block their starts and first upper entries.
    for (int b = 1; b <= std::max(J.NNZ, SWR->NSOLRG + 1); b += 9) {
      const int last = b + 8;
      if (b > 1) plat::wfmt(IOUT, "(1X,A)", "cont.");
      auto row = [&](const char* label, auto value, int upto) {
        std::string text = std::string(" ") + label;
        for (int i = b; i <= std::min(last, upto); ++i) text += plat::sfmt("(I5)", value(i));
        plat::write_line(IOUT, text);
      };
      // Finds the row that owns a position by walking the row starts. With starts 1, 4 and 6,
      // position 3 belongs to row 1 and position 4 to row 2.
      auto row_of = [&](int pos) {
        int r = 1;
        while (r < SWR->NSOLRG && J.IA(r + 1) <= pos) ++r;
        return r;
      };
      row("POS.", [](int i) { return i; }, J.NNZ);
      row("RG  ", [&](int i) { return J.IROWRG(row_of(i)); }, J.NNZ);
      row("SE  ", [&](int i) { return J.IROWRG(J.JA(i)); }, J.NNZ);
      row("JA  ", [&](int i) { return J.JA(i); }, J.NNZ);
      row("IA  ", [&](int i) { return J.IA(i); }, SWR->NSOLRG + 1);
      row("IU  ", [&](int i) { return J.IAU(i); }, SWR->NSOLRG);
    }
  }
  plat::wfmt(IOUT, "(/1X,A,/1X,A,/1X,A)", "FULL REACH CONNECTIVITY FOR EACH REACH GROUP",
             "A NEGATIVE IRCHC REACH NUMBER INDICATES THE CONNECTION", "IS STRUCTURE CONTROLLED");
  for (int gi = 1; gi <= SWR->NRCHGRP; ++gi) {
    const TRCHGRP& g = SWR->RCHGRP(gi);
    plat::wfmt(IOUT, "(/1X,'RCHGRP =',I5,1X,'IRGNUM =',I5,/1X,A,'CONNECTIONS',A)", gi, g.IRGNUM,
               std::string(17, '-'), std::string(17, '-'));
    std::string text;
    int cells = 0;
    for (int k = 1; k <= g.NRGREACH; ++k) {
      const TREACH& r = SWR->REACH(g.REACH(k));
      for (int j = 1; j <= r.NCONN; ++j) {
        // The sign shown comes from ICONNFLAG1, so this listing depends on mark_structures having
        // run.
        const int c = r.ICONNFLAG1(j) < 0 ? -r.ICONN(j) : r.ICONN(j);
        text += plat::sfmt("(I5,' TO ',I6)", g.REACH(k), c);
        if (++cells % 3 == 0) {
          plat::write_line(IOUT, " " + text);
          text.clear();
        }
      }
    }
    // Writes the last line when it holds fewer than three connections, and a blank line for a
    // group that has none.
    if (!text.empty() || cells == 0) plat::write_line(IOUT, " " + text);
  }
}
