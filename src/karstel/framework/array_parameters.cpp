// Array parameters: definitions with clusters (layer, multiplier array, zone array, zone
// values), the layer arrays built from them, their use per stress period and the check that
// every active cell is covered.
#include <algorithm>
#include <string>

#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"

using namespace karstel_parameter_block;
using karstel_param_detail::upper10;

namespace {

// Gives the 1-based position of the first name that equals word once both have passed through
// upper10, or 0 when none does; UPARARRRP stops the run on 0.
int find_array(const plat::Array1<plat::Chr<10>>& names, int count, std::string_view word) {
  const std::string key = upper10(word);
  for (int m = 1; m <= count; ++m)
    if (upper10(names(m).view()) == key) return m;
  return 0;
}

// Clusters in use for the parameter at entry ip: the active instance's group, or all of them.
void cluster_range(int ip, int& first, int& last) {
  first = PRMLOC(1, ip);
  last = PRMLOC(2, ip);
  const int ninst = PRMLOC(3, ip);
  if (ninst > 1) {
    // UPARARRRP gives every instance the same number of clusters, so the division leaves no
    // remainder. With clusters 11 to 22 and three instances the size is 4, and active instance 2
    // uses 15 to 18; an active number of 0 selects instance 1.
    const int size = (last - first + 1) / ninst;
    const int k = std::max(PRMACTIVE(ip), 1);
    first = first + (k - 1) * size;
    last = first + size - 1;
  }
}

}  // namespace

// With IN above 0 the count is read anew: if LINE starts with PARAMETER, NP follows it and LINE is
// replaced by the next line, so the caller can go on parsing LINE in either case. With IN at 0 or
// below the caller's NP is just reported, a negative one becoming 0.
void UPARARRHDR(int IN, int IOUT, std::string& LINE, int& NP) {
  if (IN > 0) {
    NP = 0;
    int icol = 1, istart = 0, istop = 0;
    float r = 0.0f;
    int n = 0;
    UPARSEWORD(LINE, icol, istart, istop, 1, n, r, IOUT, IN);
    if (UWORD(LINE, istart, istop) == "PARAMETER") {
      UPARSEWORD(LINE, icol, istart, istop, 2, NP, r, IOUT, IN);
      karstel_param_detail::check_parameter_count(IN, NP);
      URDLINE(IN, LINE, static_cast<int>(LINE.size()), "LINE AFTER PARAMETER");
    }
  }
  if (NP > 0) {
    plat::wfmt(IOUT, "(1X,I5,' Named Parameters     ')", NP);
  } else {
    NP = 0;
    plat::wfmt(IOUT, "(A)", " No named parameters");
  }
}

// Reads one definition: its head, then for each instance nclu cluster lines. NP comes back as the
// parameter's entry in the tables. MULTNAME and ZONENAME must be filled beforehand, because the
// array names are turned into numbers here and UPARARRADD works with the numbers alone. A nonzero
// ILFLG means that each cluster line starts with a layer.
void UPARARRRP(int IN, int IOUT, int& NP, int ILFLG, plat::Chr<4>& PTYP, int /*IERFLG*/, int NSINST, int INAMLOC) {
  std::string line;
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f, pv = 0.0f;
  plat::Chr<10> pn;
  karstel_param_detail::read_definition_head(IN, IOUT, line, icol, pn, PTYP, pv);
  NP = karstel_param_detail::enter_definition(pn.view(), pv, PTYP.view(), "(' Duplicate parameter name: ',A)",
                                              "(1X,'The number of parameters has exceeded the maximum')", IOUT);
  int nclu = 0;
  UPARSEWORD(line, icol, istart, istop, 2, nclu, r, IOUT, IN);
  if (nclu < 1) {
    plat::wfmt(IOUT, "(' ERROR:  DEFINITION FOR PARAMETER \"',A,'\"',' INCLUDES NO CLUSTERS',/,'   -- STOP EXECUTION (UPARARRRP)')",
               pn);
    USTOPMSG(" ");
  }
  int numinst = 0;
  if (NSINST > 0) {
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
    if (UWORD(line, istart, istop) == "INSTANCES") {
      UPARSEWORD(line, icol, istart, istop, 2, numinst, r, IOUT, IN);
      if (numinst < 1) {
        plat::wfmt(IOUT, "(/,1X,'*** ERROR: NUMINST SPECIFIED LESS THAN 1',' FOR PARAMETER \"',A,'\"',/,12X,'OF TYPE \"',A,'\" -- STOP EXECUTION (UPARARRRP)')",
                   PRMNAME(NP), PTYP);
        USTOPMSG(" ");
      }
    }
  }
  // The clusters of every instance follow one another from the next free cluster record.
  const long long need = static_cast<long long>(NPRMCLUSTER) + static_cast<long long>(std::max(numinst, 1)) * nclu;
  PRMLOC(1, NP) = NPRMCLUSTER + 1;
  // need is a 64-bit value, clipped here so that the locator fits an int; the space test below
  // uses it unclipped. With 10 records in use, 3 instances and 4 clusters, need is 22 and the
  // locators become 11 and 22.
  PRMLOC(2, NP) = static_cast<int>(std::min<long long>(need, 2147483647LL));
  PRMLOC(3, NP) = numinst;
  PRMLOC(4, NP) = NEXTINSTNAME;
  if (need > MXCLUSTER) {
    // The table is shown with this parameter's locator already filled in.
    plat::wfmt(IOUT, "(1X,I5,' CLUSTERS WERE SPECIFIED, BUT THERE IS SPACE FOR ONLY',I5)", PRMLOC(2, NP), MXCLUSTER);
    plat::wlist(IOUT, NP, nclu);
    plat::wfmt(IOUT, "(A)", PRMNAME(NP));
    for (int i = 1; i <= MXPAR; ++i) plat::wfmt(IOUT, "(4I10)", PRMLOC(1, i), PRMLOC(2, i), PRMLOC(3, i), PRMLOC(4, i));
    USTOPMSG(" ");
  }
  // The records are claimed before any is filled, and the test above keeps the loop below within
  // MXCLUSTER. Without instances one group of clusters is still reserved, but NEXTINSTNAME does
  // not move.
  NPRMCLUSTER = static_cast<int>(need);
  NEXTINSTNAME += numinst;
  plat::wfmt(IOUT, "(1X,/,1X,'PARAMETER NAME:',A,'   TYPE:',A,'   CLUSTERS:',I4)", PRMNAME(NP), PTYP, nclu);
  karstel_param_detail::echo_value(pv, NP, IOUT);
  if (numinst > 0) {
    plat::wfmt(IOUT, "(3X,'NUMBER OF INSTANCES: ',I4)", numinst);
    if (NEXTINSTNAME - 1 > MXINSTNAME) {
      plat::wfmt(IOUT, "(1X,'EXCEEDED THE MAXIMUM NUMBER OF INSTANCES:',/,1X,I5,' instances have been specified',/,1X,'The maximum number of instances is',I5)",
                 NEXTINSTNAME - 1, MXINSTNAME);
      USTOPMSG(" ");
    }
  }
  PRMACTIVE(NP) = INAMLOC;

  int ic = PRMLOC(1, NP);
  const int ninst = std::max(numinst, 1);
  for (int inst = 1; inst <= ninst; ++inst) {
    if (numinst > 0) UINSRP(inst, IN, IOUT, NP, 1);
    for (int c = 1; c <= nclu; ++c, ++ic) {
      URDLINE(IN, line, KLINE, "CLUSTER LINE");
      icol = 1;
      int lay = 0;
      if (ILFLG != 0) UPARSEWORD(line, icol, istart, istop, 2, lay, r, IOUT, IN);
      // Without layer input the cluster is stored under layer 0, and UPARARRADD matches it when
      // ILAY is passed as 0.
      PRMCLUSTER(1, ic) = lay;
      UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
      const std::string mltnam(UWORD(line, istart, istop));
      UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
      const std::string zonnam(UWORD(line, istart, istop));
      // Entry 4 holds the position of the last zone value; the values sit in entries 5 to 14. It
      // starts at 14, for a full list of ten, and drops at the first 0: values 3, 7, 0 leave it at
      // 6, no values at 4. Zone value 0 thus ends a list and cannot be selected.
      PRMCLUSTER(4, ic) = 14;
      for (int pos = 5; pos <= 14; ++pos) {
        int z = 0;
        UPARSEWORD(line, icol, istart, istop, 2, z, r, -1, IN);
        if (z == 0) {
          PRMCLUSTER(4, ic) = pos - 1;
          break;
        }
        PRMCLUSTER(pos, ic) = z;
      }
      if (ILFLG != 0) {
        plat::wfmt(IOUT, "(16X,'LAYER: ',I3,'    MULTIPLIER ARRAY: ',A,'    ZONE ARRAY: ',A)", lay, mltnam, zonnam);
      } else {
        plat::wfmt(IOUT, "(16X,'MULTIPLIER ARRAY: ',A,'    ZONE ARRAY: ',A)", mltnam, zonnam);
      }
      if (UTOUPPER_COPY(mltnam) == "NONE") {
        PRMCLUSTER(2, ic) = 0;
      } else {
        PRMCLUSTER(2, ic) = find_array(MULTNAME, MULTCOUNT, mltnam);
        if (PRMCLUSTER(2, ic) == 0) {
          plat::wfmt(IOUT, "(A)", " Multiplier array has not been defined");
          USTOPMSG(" ");
        }
      }
      // Array number 0 selects the whole layer; zone values given on such a line are stored but
      // not looked at.
      if (UTOUPPER_COPY(zonnam) == "ALL") {
        PRMCLUSTER(3, ic) = 0;
      } else {
        if (PRMCLUSTER(4, ic) == 4) {
          UWRITEFMT(IOUT, "(1X,'There were no zone values specified in the cluster',/,1X,'At least one zone must be specified')");
          USTOPMSG(" ");
        }
        {
          plat::FmtWriter w(IOUT, "(1X,'               ZONE VALUES:',10I5)");
          for (int pos = 5; pos <= PRMCLUSTER(4, ic); ++pos) w << PRMCLUSTER(pos, ic);
        }
        PRMCLUSTER(3, ic) = find_array(ZONENAME, ZONECOUNT, zonnam);
        if (PRMCLUSTER(3, ic) == 0) {
          plat::wfmt(IOUT, "(A)", " Zone array has not been defined");
          USTOPMSG(" ");
        }
      }
    }
  }
}

// Adds value times multiplier to the cells that the clusters in use select on ILAY. Clusters
// accumulate: a value of 2.0 with a multiplier of 0.5 gives 1.0, and a second such cluster over
// the same cell makes it 2.0. With IZERO at 0 the sum continues from what RARRAY holds. ICOUNT
// counts additions, not cells, and is 0 when nothing was added.
void UPARARRADD(ArrayView<float> RARRAY, int NCOL, int NROW, int IP, int ILAY, int IZERO, int& ICOUNT) {
  const int ncell = NCOL * NROW;
  if (IZERO != 0)
    for (int c = 0; c < ncell; ++c) RARRAY[c] = 0.0f;
  ICOUNT = 0;
  int first = 0, last = 0;
  cluster_range(IP, first, last);
  const float v = PRMVALUE(IP);
  for (int ic = first; ic <= last; ++ic) {
    if (PRMCLUSTER(1, ic) != ILAY) continue;
    const int m = PRMCLUSTER(2, ic), z = PRMCLUSTER(3, ic);
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        const float factor = m == 0 ? 1.0f : MULTARRAY(j, i, m);
        float& cell = RARRAY[(i - 1) * NCOL + (j - 1)];
        if (z == 0) {
          cell = cell + v * factor;
          ++ICOUNT;
        } else {
          // The scan goes on after a match, so a zone value listed twice in a cluster adds twice.
          for (int pos = 5; pos <= PRMCLUSTER(4, ic); ++pos) {
            if (ZONEARRAY(j, i, z) == PRMCLUSTER(pos, ic)) {
              cell = cell + v * factor;
              ++ICOUNT;
            }
          }
        }
      }
  }
}

// Sums the parameters of type PTYP into one layer and lists those that added to it. The first one
// found clears the array and the later ones add to it; if there is none, RARRAY is printed with
// the values it came with.
void UPARARRSUBST(ArrayView<float> RARRAY, int NCOL, int NROW, int ILAY, std::string_view PTYP, int IOUT, std::string_view ANAME,
                  int IPRN) {
  plat::wfmt(IOUT, "(1X,/,1X,A,' is defined by the following parameters:')", ANAME);
  const plat::Chr<4> key(PTYP);
  int izero = 1;
  for (int ip = 1; ip <= NPRMDEF; ++ip) {
    if (PRMNAME(ip).blank()) break;
    if (!(PRMTYPE(ip) == key)) continue;
    int count = 0;
    UPARARRADD(RARRAY, NCOL, NROW, ip, ILAY, izero, count);
    if (count > 0) plat::wfmt(IOUT, "(1X,A)", PRMNAME(ip));
    izero = 0;
  }
  UPRINT2DLABEL(RARRAY, NCOL, NROW, ILAY, IOUT, IPRN, ANAME);
}

// Activates the NP parameters named in IN and sums them into ARR. With NP at 0 nothing is read and
// ARR keeps its values.
void UPARARRSUB2(ArrayView<float> ARR, int NCOL, int NROW, int ILAY, int NP, int IN, int IOUT, std::string_view PTYP,
                 std::string_view ANAME, std::string_view PACK, int& IPRN) {
  for (int n = 1; n <= NP; ++n) {
    std::string line;
    int icol = 1, k = 1;
    const int ip = karstel_param_detail::activate(karstel_param_detail::Op::ArrSub2, IN, IOUT, PTYP, PACK, line, icol, k);
    if (n == 1)
      for (int c = 0; c < NCOL * NROW; ++c) ARR[c] = 0.0f;
    int count = 0;
    UPARARRADD(ARR, NCOL, NROW, ip, ILAY, 0, count);
    int istart = 0, istop = 0, code = 0;
    float r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 2, code, r, -1, IN);
    const std::string_view w = UWORD(line, istart, istop);
    // A blank word or E leaves IPRN as it was; otherwise the code from the last line that gives
    // one holds.
    if (!plat::rtrim(w).empty() && w != "E") IPRN = code;
  }
  UPRINT2DLABEL(ARR, NCOL, NROW, ILAY, IOUT, IPRN, ANAME);
}

// BUFF is overwritten with a count of the selections that cover each cell. Parameter values play
// no part, so a cell covered by a parameter of value 0 still counts as defined.
void UPARARRCK(ArrayView<float> BUFF, const plat::Array3<int>& IBOUND, int IOUT, int LAY, int NCOL, int /*NLAY*/, int NROW,
               std::string_view PTYP) {
  if (plat::rtrim(PTYP).empty()) {
    UWRITEFMT(IOUT, "(1X,'ERROR: BLANK PARAMETER TYPE -- STOP EXECUTION',' (UPARARRCK)')");
    USTOPMSG(" ");
  }
  const plat::Chr<4> key(PTYP);
  for (int c = 0; c < NCOL * NROW; ++c) BUFF[c] = 0.0f;
  for (int ip = 1; ip <= NPRMDEF; ++ip) {
    if (!(PRMTYPE(ip) == key)) continue;
    // This covers the clusters of all instances, not just the active one that cluster_range would
    // give.
    for (int ic = PRMLOC(1, ip); ic <= PRMLOC(2, ip); ++ic) {
      if (PRMCLUSTER(1, ic) != LAY) continue;
      const int z = PRMCLUSTER(3, ic);
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          float& cell = BUFF[(i - 1) * NCOL + (j - 1)];
          if (z == 0) {
            cell += 1.0f;
          } else {
            for (int pos = 5; pos <= PRMCLUSTER(4, ic); ++pos)
              if (ZONEARRAY(j, i, z) == PRMCLUSTER(pos, ic)) cell += 1.0f;
          }
        }
    }
  }
  int bad = 0;
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NCOL; ++j) {
      // The count grows from 0 by whole ones, so comparing it exactly with 0 works. Cells with
      // IBOUND 0 need no cover, and all uncovered cells are listed before the run stops.
      if (IBOUND(j, i, LAY) != 0 && BUFF[(i - 1) * NCOL + (j - 1)] == 0.0f) {
        plat::wfmt(IOUT, "(1X,'ROW: ',I5,', COLUMN: ',I5,' IN LAYER ',I3,' NOT DEFINED FOR PARAMETER TYPE ',A)", i, j,
                   LAY, key);
        ++bad;
      }
    }
  if (bad > 0) {
    UWRITEFMT(IOUT, "(/,1X,'PARAMETER DEFINITIONS INCOMPLETE -- STOP',' EXECUTION (UPARARRCK)')");
    USTOPMSG(" ");
  }
}
