// Multi-node well package, version 2, input: the options, the well definitions of the first
// stress period and the well lists of every period.
#include "karstel/mnw/gwf2mnw27.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/mnw/mnw2_internal.h"
#include "karstel/solvers/classic_solvers.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
using namespace mnw2_well_data;
using namespace mnw2_internal;

namespace {

// A bad definition or list record: the console line names the file and the line, then the
// run stops with the package's stop text.
[[noreturn]] void input_stop(int IN, std::string_view stop_text) {
  // The line number is asked of the unit at the moment of the stop, so the message names the
  // record last read. A caller that has stepped the unit back has to read the record again before
  // it stops here, as the well list does for an unknown name.
  plat::wfmt(plat::CONSOLE, "(1X,A)",
             "MNW2 INPUT ERROR IN FILE \"" + plat::unit_file_name(IN) + "\", LINE " +
                 std::to_string(plat::unit_line_number(IN)));
  USTOPMSG(stop_text);
}

// A read that met the end of the file or a value it could not convert.
void check_read(plat::ListReader& rd, int IN, std::string_view what) {
  // One call after the whole chain of reads of a record covers all its values. A negative status
  // means the file ended and a positive one means a value could not be converted. Call it before
  // the values are checked or stored, because a failed read leaves them without meaning.
  if (rd.iostat() == 0) return;
  stop_input_value(IN, (rd.iostat() < 0 ? "END OF FILE WHILE READING " : "UNREADABLE VALUE IN ") +
                           std::string(what));
}

// The comparison is exact, so the caller passes the word already in upper case. The codes 0 to 4
// also index the column-heading tables of the node and interval listings, so a new loss type needs
// an entry there too. An unknown word gives -1, which the caller turns into a stop before any
// table is indexed.
int loss_code(const std::string& s) {
  if (s == "NONE") return NONE;
  if (s == "THIEM") return THIEM;
  if (s == "SKIN") return SKIN;
  if (s == "GENERAL") return GENERAL;
  if (s == "SPECIFYCWC") return SPECIFYCWC;
  return -1;
}

// The loss-line values of a well: Rw, Rskin, Kskin, B, C, P, CWC (rows 5..11 of a node).
struct LossValues {
  // The slot order is fixed by the storage: slot idx goes to row 5 + idx of both NODEVAR and
  // SCREENVAR. All slots start at zero, so a well with loss type NONE, which has no loss line,
  // stores zeros there.
  double v[7] = {0, 0, 0, 0, 0, 0, 0};
};

// Which of the loss values a node or interval line carries: a value of the loss line is used
// for every node when it is positive (Rw, Rskin, Kskin, CWC) or not negative (B, C, P).
bool read_per_node(int loss, int idx, const LossValues& lv) {
  // The two tests differ because zero is a usable coefficient for B, C and P but not for a radius
  // or a conductivity. With SKIN and a loss line of 0.5, -1, 10, Rw and Kskin hold for the whole
  // well and each node line carries just Rskin. With GENERAL and B = 0, B stays 0 and is not
  // expected on the node lines.
  switch (loss) {
    case THIEM: return idx == 0 && !(lv.v[0] > 0.0);
    case SKIN: return idx <= 2 && !(lv.v[idx] > 0.0);
    case GENERAL:
      if (idx == 0) return !(lv.v[0] > 0.0);
      return idx >= 3 && idx <= 5 && lv.v[idx] < 0.0;
    case SPECIFYCWC: return idx == 6 && !(lv.v[6] > 0.0);
    default: return false;
  }
}

// Fills all seven slots, starting from the loss-line value and reading only those left to the node
// lines. Values are taken in slot order, which is therefore the order they must have on the line,
// after the cell or interval columns already read by the caller.
void read_node_values(plat::ListReader& rd, int loss, const LossValues& lv, double out[7]) {
  for (int idx = 0; idx < 7; ++idx) {
    out[idx] = lv.v[idx];
    if (read_per_node(loss, idx, lv)) rd >> out[idx];
  }
}

// Head limit lines: Hlim, QCUT and, when QCUT is not 0, the two bounds.
void read_limit(int IN, int w, bool per_period) {
  // Serves both the limit fixed with the well definition and the one renewed with a stress
  // period's list; per_period changes the heading, the stop texts and one extra check. Results go
  // to rows 7 to 10 of the well, replacing those of an earlier call.
  double hlim = 0.0, fmn = 0.0, fmx = 0.0;
  int qcut = 0;
  {
    plat::ListReader rd(IN);
    rd >> hlim >> qcut;
    check_read(rd, IN, "THE MNW2 HEAD LIMIT");
  }
  // The bounds need not be on the line when QCUT is 0, so the first pass takes two values only.
  // When QCUT is not 0 the unit is stepped back and the same record is read again in full with a
  // fresh reader.
  if (qcut != 0) {
    plat::backspace_unit(IN);
    plat::ListReader rd(IN);
    rd >> hlim >> qcut >> fmn >> fmx;
    check_read(rd, IN, "THE MNW2 HEAD LIMIT");
  }
  const int io = iout();
  plat::wfmt(io, "(A)", per_period ? " Qlimit < 0 : this well will be constrained"
                                   : " Qlimit > 0 : this well will be constrained");
  plat::wfmt(io, "(A,1P,G13.5)", "     Hlim = ", hlim);
  plat::wfmt(io, "('     QCUT = ',I4)", qcut);
  if (qcut < 0) {
    plat::wfmt(io, "(A,1P,G13.5)", "   Qfrcmn = ", fmn);
    plat::wfmt(io, "(A,1P,G13.5)", "   Qfrcmx = ", fmx);
  } else if (qcut > 0) {
    plat::wfmt(io, "(A,1P,G13.5,A)", "   Qfrcmn = ", fmn, " L**3/T");
    plat::wfmt(io, "(A,1P,G13.5,A)", "   Qfrcmx = ", fmx, " L**3/T");
  }
  empty_line();
  WELLVAR(7, w) = hlim;
  WELLVAR(8, w) = qcut;
  WELLVAR(9, w) = fmn;
  WELLVAR(10, w) = fmx;
  // A negative QCUT makes the bounds fractions, so a value above 1 stops the run: Qfrcmn = 0.1 and
  // Qfrcmx = 0.2 pass, 1.5 does not. With a positive QCUT they are rates in L**3/T and have no
  // such ceiling. The tests come after the printout, so the listing shows the refused value.
  if (qcut < 0) {
    if (fmn > 1.0) {
      plat::wlist(io, "***ERROR*** Qfrcmn > 1 is out of range");
      input_stop(IN, per_period ? "MNW2 ERROR - Qfrcmn > 1" : "MNW2 ERROR - Qfrcmn");
    }
    if (per_period && fmn > fmx) {
      plat::wlist(io, "***ERROR*** Qfrcmn > Qfrcmx ");
      input_stop(IN, "MNW2 ERROR - Qfrcmn > Qfrcmx");
    }
    if (fmx > 1.0) {
      plat::wlist(io, "***ERROR*** Qfrcmx > 1 is out of range");
      input_stop(IN, per_period ? "MNW2 ERROR - Qfrcmx > 1" : "MNW2 ERROR - Qfrcmx");
    }
  }
}

// Indices count from 1 and both ends are allowed. It has to run before a cell read from input is
// used to index a grid array, since the layer, row and column come straight from the file.
void check_cell(int IN, int k, int i, int j) {
  if (k >= 1 && k <= gb::NLAY && i >= 1 && i <= gb::NROW && j >= 1 && j <= gb::NCOL) return;
  empty_line();
  plat::wlist(iout(), "MNW2 Node not in grid; Layer, Row, Col=", k, i, j);
  input_stop(IN, "MNW2 ERROR - Grid");
}

// Adds one node at the end of the shared node array for a well built from open intervals. The loss
// values stay in the interval's SCREENVAR column and are not copied to the node here. The capacity
// is tested before NODEUSED moves, so the counter stays within NODEMAX.
int append_node(int IN, int w, int k, int i, int j, int interval) {
  if (NODEUSED + 1 > NODEMAX) {
    empty_line();
    plat::wlist(iout(), "MNW2 NODE ARRAY ALLOCATION INSUFFICIENT");
    input_stop(IN, "MNW2 ALLOCATION ERROR");
  }
  const int n = ++NODEUSED;
  NODEVAR(1, n) = k;
  NODEVAR(2, n) = i;
  NODEVAR(3, n) = j;
  NODEVAR(4, n) = 0.0;
  // Rows 12 and 13 hold the first and last interval open to this node. They start equal; row 13
  // alone is moved on when a lower interval begins in the same layer.
  NODEVAR(12, n) = interval;
  NODEVAR(13, n) = interval;
  NODEVAR(20, n) = 1.0e30;
  // The well's first node is recorded once, while row 4 is still 0. This relies on read_intervals
  // having cleared the row before its first call.
  if (ival(WELLVAR(4, w)) == 0) WELLVAR(4, w) = n;
  return n;
}

// The sign of nnodes selects the layout: negative for nodes derived from intervals, positive for
// nodes listed one by one. Its size must be the number of nodes, not of intervals, because the
// nodes are taken as consecutive columns from the well's first one.
void write_node_table(int w, int loss, int nnodes, int ppflag) {
  const int io = iout();
  const int first = ival(WELLVAR(4, w));
  const int nn = std::abs(nnodes);
  if (nnodes < 0) {
    plat::wfmt(io, "(100A)", " The following", " nodes were assigned to this well based on above open interval",
               " information");
    plat::wfmt(io, "(100A)", " Node  Lay  Row  Col ");
    for (int p = 1; p <= nn; ++p) {
      const int n = first + p - 1;
      // Different first and last intervals mean that more than one interval is open to the node.
      // If intervals 1 and 2 both start in layer 3, the node has 1 in row 12 and 2 in row 13 and
      // is listed as COMPOSITE.
      if (NODEVAR(12, n) != NODEVAR(13, n))
        plat::wfmt(io, "(1X,I4,1X,I4,1X,I4,1X,I4,2X,A)", p, ival(NODEVAR(1, n)), ival(NODEVAR(2, n)),
                   ival(NODEVAR(3, n)), "COMPOSITE");
      else
        plat::wfmt(io, "(1X,I4,1X,I4,1X,I4,1X,I4)", p, ival(NODEVAR(1, n)), ival(NODEVAR(2, n)),
                   ival(NODEVAR(3, n)));
    }
    return;
  }
  static constexpr const char* kHead[2][5] = {
      {" Node  Lay  Row  Col", " Node  Lay  Row  Col      Rw     ",
       " Node  Lay  Row  Col      Rw     Rskin     Kskin", " Node  Lay  Row  Col      Rw     B         C          P  ",
       " Node  Lay  Row  Col    spec.CWC"},
      {" Node  Lay  Row  Col        PP", " Node  Lay  Row  Col      Rw        PP",
       " Node  Lay  Row  Col      Rw     Rskin     Kskin        PP",
       " Node  Lay  Row  Col      Rw     B         C          P        PP", " Node  Lay  Row  Col    spec.CWC        PP"}};
  // Reduces the flag to 0 or 1 because it is used as the first index of the heading table. The row
  // formats below must keep the same columns as the heading chosen here.
  const int pp = ppflag != 0 ? 1 : 0;
  plat::wfmt(io, "(100A)", kHead[pp][loss]);
  for (int p = 1; p <= nn; ++p) {
    const int n = first + p - 1;
    const int k = ival(NODEVAR(1, n)), i = ival(NODEVAR(2, n)), j = ival(NODEVAR(3, n));
    const double rw = NODEVAR(5, n), ppv = NODEVAR(19, n);
    if (!pp) {
      switch (loss) {
        case NONE: plat::wfmt(io, "(1X,I4,1X,I4,1X,I4,1X,I4)", p, k, i, j); break;
        case THIEM: plat::wfmt(io, "(1X,I4,1X,I4,1X,I4,1X,I4,2X,1P,G10.4)", p, k, i, j, rw); break;
        case SKIN:
          plat::wfmt(io, "(1X,I4,1X,I4,1X,I4,1X,I4,2X,1P,3G10.4)", p, k, i, j, rw, NODEVAR(6, n), NODEVAR(7, n));
          break;
        case GENERAL:
          plat::wfmt(io, "(1X,I4,1X,I4,1X,I4,1X,I4,2X,1P,4G10.4)", p, k, i, j, rw, NODEVAR(8, n), NODEVAR(9, n),
                     NODEVAR(10, n));
          break;
        default: plat::wfmt(io, "(1X,I4,1X,I4,1X,I4,1X,I4,2X,1P,G10.4)", p, k, i, j, NODEVAR(11, n)); break;
      }
    } else {
      switch (loss) {
        case NONE: plat::wfmt(io, "(1X,I4,1X,I4,1X,I4,1X,I4,G10.3)", p, k, i, j, ppv); break;
        case THIEM: plat::wfmt(io, "(1X,I4,1X,I4,1X,I4,1X,I4,2X,1P,2G10.3)", p, k, i, j, rw, ppv); break;
        case SKIN:
          plat::wfmt(io, "(1X,I4,1X,I4,1X,I4,1X,I4,2X,1P,4G10.4)", p, k, i, j, rw, NODEVAR(6, n), NODEVAR(7, n),
                     ppv);
          break;
        case GENERAL:
          plat::wfmt(io, "(1X,I4,1X,I4,1X,I4,1X,I4,2X,1P,5G10.4)", p, k, i, j, rw, NODEVAR(8, n), NODEVAR(9, n),
                     NODEVAR(10, n), ppv);
          break;
        default: plat::wfmt(io, "(1X,I4,1X,I4,1X,I4,1X,I4,2X,1P,2G10.4)", p, k, i, j, NODEVAR(11, n), ppv); break;
      }
    }
  }
}

// Nodes given one by one.
void read_nodes(int IN, int w, int nnodes, int loss, int ppflag, const LossValues& lv) {
  // The node columns of a well are reserved as one block, first to first + nnodes - 1, and later
  // loops over the well depend on that. The capacity is tested against the whole block before
  // NODEUSED is advanced.
  WELLVAR(4, w) = NODEUSED + 1;
  if (NODEUSED + nnodes > NODEMAX) {
    empty_line();
    plat::wlist(iout(), "MNW2 NODE ARRAY ALLOCATION INSUFFICIENT");
    input_stop(IN, "MNW2 ALLOCATION ERROR");
  }
  const int first = NODEUSED + 1;
  NODEUSED += nnodes;
  for (int p = 1; p <= nnodes; ++p) {
    const int n = first + p - 1;
    int k = 0, i = 0, j = 0;
    double vals[7];
    double pp = 0.0;
    plat::ListReader rd(IN);
    // The line holds layer, row, column, then the loss values left to the nodes, then the
    // penetration value when the flag asks for it. The reading order here is the file format, so
    // these statements cannot be rearranged.
    rd >> k >> i >> j;
    read_node_values(rd, loss, lv, vals);
    if (ppflag != 0) rd >> pp;
    check_read(rd, IN, "AN MNW2 NODE LINE");
    check_cell(IN, k, i, j);
    NODEVAR(1, n) = k;
    NODEVAR(2, n) = i;
    NODEVAR(3, n) = j;
    NODEVAR(4, n) = 0.0;
    for (int idx = 0; idx < 7; ++idx) NODEVAR(5 + idx, n) = vals[idx];
    NODEVAR(19, n) = ppflag > 0 ? pp : 0.0;
    // The large value in row 20 says that the node's screen has not been placed in its cell yet;
    // the partial-penetration head loss places it when it needs it.
    if (NODEVAR(19, n) != 0.0) NODEVAR(20, n) = 1.0e30;
    NODEVAR(26, n) = 1.0e30;  // a slanted well's node point, placed when the well is first treated
    // One node outside the row and column of the first is enough to flag the well as not vertical.
    // With a first node at row 5, column 7 and a second at row 5, column 8, row 21 becomes 1. The
    // first node's position is already stored when p reaches 2.
    if (p > 1 && (i != ival(NODEVAR(2, first)) || j != ival(NODEVAR(3, first)))) WELLVAR(21, w) = 1.0;
  }
}

// Open intervals of a vertical well: each interval starts a node in the layer holding its top,
// or joins the well's last node when that node lies in the same layer; nodes follow down to the
// layer holding its bottom.
void read_intervals(int IN, int w, int nint, int loss, const LossValues& lv) {
  const int io = iout();
  // SCREENVAR is allocated with NODEMAX columns, so the interval count is held to the same limit
  // as the node count.
  if (INTUSED + nint > NODEMAX) {
    empty_line();
    plat::wlist(io, "MNW2 INTERVAL ARRAY ALLOCATION INSUFFICIENT");
    input_stop(IN, "MNW2 ALLOCATION ERROR");
  }
  WELLVAR(13, w) = INTUSED + 1;
  const int first_int = INTUSED + 1;
  INTUSED += nint;
  // Zero tells append_node that the well has no first node yet.
  WELLVAR(4, w) = 0;
  int made = 0;
  if (MNWPRNT >= 1) {
    plat::wlist(io, " NNODES < 0: well defined using open", " intervals as described below");
    static constexpr const char* kTail[5] = {"  Row  Col", "  Row  Col      Rw     ",
                                             "  Row  Col      Rw     Rskin     Kskin ",
                                             "  Row  Col      Rw     B         C         P  ", "  Row  Col      spec.CWC"};
    plat::wfmt(io, "(100A)", " Interval      Ztop       Zbotm    ", kTail[loss]);
  }
  for (int kk = 1; kk <= nint; ++kk) {
    const int c = first_int + kk - 1;
    double ztop = 0.0, zbot = 0.0, vals[7];
    int i = 0, j = 0;
    {
      plat::ListReader rd(IN);
      rd >> ztop >> zbot >> i >> j;
      read_node_values(rd, loss, lv, vals);
      check_read(rd, IN, "AN MNW2 OPEN-INTERVAL LINE");
    }
    SCREENVAR(1, c) = ztop;
    SCREENVAR(2, c) = zbot;
    SCREENVAR(3, c) = i;
    SCREENVAR(4, c) = j;
    for (int idx = 0; idx < 7; ++idx) SCREENVAR(5 + idx, c) = vals[idx];
    if (MNWPRNT >= 1) {
      switch (loss) {
        case THIEM: plat::wfmt(io, "(1X,I4,6X,1P,2G12.5,1X,I4,1X,I4,2X,1P,G10.4)", kk, ztop, zbot, i, j, vals[0]); break;
        case SKIN:
          plat::wfmt(io, "(1X,I4,6X,1P,2G12.5,1X,I4,1X,I4,2X,1P,3G10.4)", kk, ztop, zbot, i, j, vals[0], vals[1], vals[2]);
          break;
        case GENERAL:
          plat::wfmt(io, "(1X,I4,6X,1P,2G12.5,1X,I4,1X,I4,2X,1P,4G10.4)", kk, ztop, zbot, i, j, vals[0], vals[3],
                     vals[4], vals[5]);
          break;
        case SPECIFYCWC: plat::wfmt(io, "(1X,I4,6X,1P,2G12.5,1X,I4,1X,I4,4X,1P,G10.4)", kk, ztop, zbot, i, j, vals[6]); break;
        default: plat::wfmt(io, "(1X,I4,6X,1P,2G12.5,1X,I4,1X,I4)", kk, ztop, zbot, i, j); break;
      }
    }
    if (kk >= 2) {
      // Intervals must run downward without overlapping; a top equal to the previous bottom is
      // accepted. This order is what makes it enough to look at the last node when deciding
      // whether an interval starts in a layer that already has one.
      if (ztop > SCREENVAR(2, c - 1)) {
        plat::wlist(io, "***ERROR*** Top of interval is ", "above bottom of last interval");
        plat::wlist(io, "Well: ", WELLID(w));
        input_stop(IN, "MNW2 ERROR - Intervals");
      }
      if (i != ival(SCREENVAR(3, first_int)) || j != ival(SCREENVAR(4, first_int))) {
        plat::wlist(io, "***ERROR*** Row,Col must be constant in", "a vertical well (NNODES < 0)");
        input_stop(IN, "MNW2 ERROR - Vertical");
      }
    }
    // The row and column are checked against the grid before any cell is looked up.
    check_cell(IN, 1, i, j);
    int top_layer = 0;
    for (int k = 1; k <= gb::NLAY; ++k) {
      // Takes the uppermost layer whose bottom lies strictly below the interval top. With layer
      // bottoms at 90, 80 and 70, a top of 85 gives layer 2, and a top of exactly 90 also gives
      // layer 2. A top above the model gives layer 1, and one at or below 70 leaves top_layer at
      // 0, which stops the run.
      if (cell_bot(j, i, k) < ztop) {
        top_layer = k;
        break;
      }
    }
    if (top_layer == 0) {
      plat::wlist(io, "***ERROR*** MNW: ", "Ztop below bottom of model");
      input_stop(IN, "MNW2 ERROR - Ztop");
    }
    if (made > 0) {
      const int last = NODEUSED;
      if (ival(NODEVAR(1, last)) == top_layer) {
        NODEVAR(13, last) = c;
        continue;
      }
    }
    if (gb::IBOUND(j, i, top_layer) == 0) {
      plat::wlist(io, "***ERROR*** MNW2 screen in no-flow node");
      input_stop(IN, "MNW2 - screen in no-flow node");
    }
    int k = top_layer;
    append_node(IN, w, k, i, j, c);
    ++made;
    // Goes down one layer at a time while the interval reaches below the current cell. With
    // bottoms at 90, 80 and 70, an interval from 95 to 75 gets nodes in layers 1, 2 and 3. A
    // bottom lying exactly on a cell bottom adds no node beneath it, and one below the model ends
    // in the last layer.
    while (zbot < cell_bot(j, i, k) && k < gb::NLAY) {
      ++k;
      append_node(IN, w, k, i, j, c);
      ++made;
    }
  }
  // Replaces the number of intervals read by the number of nodes made and keeps the minus sign as
  // the mark of an interval-defined well. An NNODES of -2 that produced three nodes is stored as
  // -3, so later users take the absolute value.
  WELLVAR(2, w) = -made;
}

// Must follow the storing of the nodes, as both forms of pump location are matched against them.
// The optional records are read in file order: pump location, head limit, capacity line and
// capacity points.
void read_pump_and_capacity(int IN, int w, int pumploc, int qlimit, int pumpcap) {
  const int io = iout();
  const int first = ival(WELLVAR(4, w));
  const int nn = std::abs(ival(WELLVAR(2, w)));
  if (pumploc > 0) {
    int k = 0, i = 0, j = 0;
    plat::ListReader rd(IN);
    rd >> k >> i >> j;
    check_read(rd, IN, "THE MNW2 PUMP CELL");
    bool is_node = false;
    for (int n = first; n < first + nn; ++n)
      if (ival(NODEVAR(1, n)) == k && ival(NODEVAR(2, n)) == i && ival(NODEVAR(3, n)) == j) is_node = true;
    // The borehole-flow routine stops when the pump cell is not a node of its well, so a mismatch
    // is refused here, where the input line can still be named.
    if (!is_node) {
      plat::wlist(io, "***ERROR*** Pump cell is not a node of well ", WELLID(w), "; Layer, Row, Col=", k, i, j);
      input_stop(IN, "MNW2 ERROR - PUMPLOC");
    }
    WELLVAR(14, w) = k;
    WELLVAR(15, w) = i;
    WELLVAR(16, w) = j;
  } else if (pumploc < 0) {
    double elev = 0.0;
    plat::ListReader rd(IN);
    rd >> elev;
    check_read(rd, IN, "THE MNW2 PUMP ELEVATION");
    bool found = false;
    for (int n = first; n < first + nn; ++n) {
      const int k = ival(NODEVAR(1, n)), i = ival(NODEVAR(2, n)), j = ival(NODEVAR(3, n));
      // Both comparisons are strict, so an elevation exactly on the face between two layers
      // matches neither cell and takes the warning path below. If several nodes contain the
      // elevation, as in a well with nodes side by side in one layer, the last of them is kept.
      if (cell_top(j, i, k) > elev && cell_bot(j, i, k) < elev) {
        WELLVAR(14, w) = k;
        WELLVAR(15, w) = i;
        WELLVAR(16, w) = j;
        found = true;
      }
    }
    if (!found) {
      plat::wlist(io, "***WARNING*** Pump location specified but not found within a MNW2 node");
      plat::wlist(io, " Pump assumed to be at top node");
      // Clearing the pump-location flag makes the well count as one without a given location,
      // which is what the warning announces.
      WELLVAR(11, w) = 0.0;
    }
  }
  // Only a positive Qlimit is read with the definition. A negative one means the limit follows the
  // well's record in each stress period's list, and is read there.
  if (qlimit > 0) read_limit(IN, w, false);
  if (pumpcap > 0) {
    double liftref = 0.0, lift0 = 0.0, liftdes = 0.0, hwtol = 0.0;
    {
      plat::ListReader rd(IN);
      rd >> liftref >> lift0 >> liftdes >> hwtol;
      check_read(rd, IN, "THE MNW2 CAPACITY LINE");
    }
    WELLVAR(23, w) = liftref;
    WELLVAR(28, w) = hwtol;
    // The table has pumpcap + 2 entries: the lift at zero discharge first, the points read from
    // the file next and the design lift last. With PUMPCAP = 3 they are entries 1, 2 to 4, and 5.
    // The discharge of the last entry is not known yet; the stress-period list fills it from the
    // desired rate.
    CapTable(w, 1, 1) = lift0;
    CapTable(w, 1, 2) = 0.0;
    CapTable(w, pumpcap + 2, 1) = std::fabs(liftdes);
    for (int e = 2; e <= pumpcap + 1; ++e) {
      double lift = 0.0, q = 0.0;
      plat::ListReader rd(IN);
      rd >> lift >> q;
      check_read(rd, IN, "AN MNW2 CAPACITY POINT");
      CapTable(w, e, 1) = lift;
      CapTable(w, e, 2) = std::fabs(q);
    }
    // Neighbouring entries are compared after all points are in. Lift may not rise and discharge
    // may not fall from one to the next, while equal values pass: lifts 100, 80, 80 with
    // discharges 0, 50, 60 are accepted.
    for (int e = 2; e <= pumpcap + 1; ++e) {
      if (CapTable(w, e, 1) > CapTable(w, e - 1, 1)) {
        plat::wlist(io, "***ERROR*** Lift values in capacity table must be in descending order");
        input_stop(IN, "MNW2 ERROR - CapTable");
      }
      if (CapTable(w, e, 2) < CapTable(w, e - 1, 2)) {
        plat::wlist(io, "***ERROR*** Q values in capacity table must be in ascending order");
        input_stop(IN, "MNW2 ERROR - CapTable");
      }
    }
  }
}

// Reads all wells in file order, each one complete before the next, since their nodes and
// intervals are handed out from shared counters. A well takes a name line, a loss-type line, a
// loss line unless the type is NONE, its nodes or intervals, and then the pump, limit and capacity
// records it asks for.
void read_definitions(int IN, int IUSIP, int IUDE4, int IUPCG, int IUZKR) {
  const int io = iout();
  NODEUSED = 0;
  INTUSED = 0;
  HCLOSEMNW = classic_solver_head_closure(IUSIP, IUDE4, IUPCG);
  // When this solver is in use its own head criterion replaces the value just obtained for the
  // other solvers, so the order of the two assignments matters.
  if (IUZKR != 0) HCLOSEMNW = zkr_solver_block::HEADCRIT;
  for (int w = 1; w <= WELLID.size(); ++w) WELLID(w) = "";
  // The counters were set back to 0 above, so the arrays are cleared with them. Rows that a well's
  // options do not set, such as the pump cell, the non-vertical flag and the capacity multiplier,
  // then read as 0.
  WELLVAR.fill(0.0);
  NODEVAR.fill(0.0);
  SCREENVAR.fill(0.0);
  empty_line();
  plat::wlist(io, "MNW2 Input:");
  for (int w = 1; w <= MNWMAX; ++w) {
    empty_line();
    empty_line();
    plat::wlist(io, "WELLID             NNODES    LOSSTYPE", " PUMPLOC  Qlimit  PPFLAG PUMPCAP");
    std::string name, type;
    int nnodes = 0, pumploc = 0, qlimit = 0, ppflag = 0, pumpcap = 0;
    {
      plat::ListReader rd(IN);
      rd >> name >> nnodes;
      check_read(rd, IN, "AN MNW2 WELL NAME LINE");
    }
    {
      plat::ListReader rd(IN);
      rd >> type >> pumploc >> qlimit >> ppflag >> pumpcap;
      check_read(rd, IN, "AN MNW2 LOSS-TYPE LINE");
    }
    WELLID(w) = UTOUPPER_COPY(name);
    type = UTOUPPER_COPY(type);
    const int loss = loss_code(type);
    // Brings the word to exactly ten characters, because an A10 field would push a shorter word to
    // the right. With the blanks added it stays left-aligned in its column.
    const std::string t10 = (type + std::string(10, ' ')).substr(0, 10);
    switch (loss) {
      case GENERAL:
        plat::wfmt(io, "(1X,A20,1X,I4,5X,A10,2X,I3,3(5X,I3))", WELLID(w), nnodes, t10, pumploc, qlimit, ppflag, pumpcap);
        break;
      case SPECIFYCWC:
        plat::wfmt(io, "(1X,A20,1X,I4,2X,A10,5X,I3,3(5X,I3))", WELLID(w), nnodes, t10, pumploc, qlimit, ppflag, pumpcap);
        break;
      case NONE:
      case THIEM:
      case SKIN:
        plat::wfmt(io, "(1X,A20,1X,I4,6X,A10,1X,I3,3(5X,I3))", WELLID(w), nnodes, t10, pumploc, qlimit, ppflag, pumpcap);
        break;
      default:
        plat::wlist(io, "***ERROR*** LOSSTYPE Not Recognized; stopping.");
        input_stop(IN, "MNW2 ERROR - LOSSTYPE");
    }
    // Names are compared after conversion to upper case, so "Well1" and "WELL1" clash. They have
    // to be unique because the stress-period lists refer to wells by name alone.
    for (int v = 1; v < w; ++v) {
      if (WELLID(v) == WELLID(w)) {
        plat::wlist(io, "***ERROR*** (MNW2) non-unique MNWID:,", WELLID(w));
        input_stop(IN, "MNW2 ERROR - WELLID");
      }
    }
    WELLVAR(11, w) = pumploc;
    WELLVAR(22, w) = pumpcap;
    // The capacity table has 27 entries per well, of which two are the end points, leaving 25 for
    // points from the file. The test comes before anything is written to the table.
    if (pumpcap > 25) {
      plat::wlist(io, "***ERROR*** PUMPCAP cannot be greater than 25");
      input_stop(IN, "MNW2 ERROR - PUMPCAP");
    }
    WELLVAR(2, w) = nnodes;
    WELLVAR(3, w) = loss;
    if (loss == NONE && nnodes != 1) {
      plat::wlist(io, "***ERROR***  OPTION: NONE   REQUIRES NNODES=1");
      input_stop(IN, "MNW2 ERROR - OPTION: NONE  REQUIRES NNODES=1");
    }
    if (nnodes == 0) {
      plat::wlist(io, "***ERROR*** NNODES=0 defines no node for well ", WELLID(w));
      input_stop(IN, "MNW2 ERROR - NNODES");
    }
    WELLVAR(6, w) = qlimit;
    WELLVAR(19, w) = ppflag;
    if (loss == SPECIFYCWC && ppflag >= 1) {
      empty_line();
      plat::wlist(io, "***WARNING*** Partial penetration not", " calculated for LOSSTYPE = SPECIFYCWC");
      empty_line();
    }
    LossValues lv;
    if (loss != NONE) {
      plat::ListReader rd(IN);
      switch (loss) {
        case THIEM: rd >> lv.v[0]; break;
        case SKIN: rd >> lv.v[0] >> lv.v[1] >> lv.v[2]; break;
        case GENERAL: rd >> lv.v[0] >> lv.v[3] >> lv.v[4] >> lv.v[5]; break;
        default: rd >> lv.v[6]; break;
      }
      check_read(rd, IN, "AN MNW2 LOSS LINE");
      // Just an exact 0 is refused, as a negative value is the way to say that the quantity stands
      // on the node or interval lines. The same holds for Rskin and Kskin below.
      if (loss != SPECIFYCWC && lv.v[0] == 0.0) {
        plat::wlist(io, "***ERROR*** Rw=0.0; Rw read=", lv.v[0]);
        input_stop(IN, "MNW2 ERROR - Rw");
      }
      if (loss == SKIN && lv.v[1] == 0.0) {
        plat::wlist(io, "***ERROR*** Rskin=0.0; Rskin read=", lv.v[1]);
        input_stop(IN, "MNW2 ERROR");
      }
      if (loss == SKIN && lv.v[2] == 0.0) {
        plat::wlist(io, "***ERROR*** Kskin=0.0; Kskin read=", lv.v[2]);
        input_stop(IN, "MNW2 ERROR - Kskin");
      }
      // The range applies to a P given for the whole well. A negative P announces values on the
      // node lines and passes this test.
      if (loss == GENERAL && lv.v[5] > 0.0 && (lv.v[5] < 1.0 || lv.v[5] > 3.5)) {
        plat::wlist(io, "***ERROR*** P=", lv.v[5], " exceeds 1 <= P <=3.5");
        input_stop(IN, "MNW2 ERROR - P");
      }
    }
    if (nnodes > 0)
      read_nodes(IN, w, nnodes, loss, ppflag, lv);
    else
      read_intervals(IN, w, -nnodes, loss, lv);
    empty_line();
    // The count is taken again from row 2, not from nnodes, since read_intervals has replaced the
    // number of intervals by the number of nodes.
    if (MNWPRNT >= 1) write_node_table(w, loss, ival(WELLVAR(2, w)), ppflag);
    read_pump_and_capacity(IN, w, pumploc, qlimit, pumpcap);
  }
}

// A negative count keeps the previous list with its rates, 0 turns every well off, and a positive
// count replaces the list completely, so a well that is to go on pumping has to be named again.
void read_well_list(int IN, int KPER) {
  const int io = iout();
  int nlisted = 0;
  {
    plat::ListReader rd(IN);
    rd >> nlisted;
    check_read(rd, IN, "THE NUMBER OF ACTIVE MNW2 WELLS");
  }
  empty_line();
  if (nlisted < 0) {
    // The first stress period has no list before it to reuse: its wells would stay off.
    if (KPER == 1) {
      stop_input_value(IN, "A NEGATIVE NUMBER OF ACTIVE MNW2 WELLS (" + std::to_string(nlisted) +
                               ") IN THE FIRST STRESS PERIOD WOULD REUSE A LIST THAT HAS NOT BEEN READ");
    }
    plat::wfmt(io, "('0','REUSING MNW2 INFORMATION FROM LAST STRESS PERIOD')");
    return;
  }
  // Stands after the return for a reused list, which must keep its flags. Wells not named in the
  // records below stay at 0 and are passed over by routines that look for an active flag of 1.
  NACTIVE = 0;
  for (int w = 1; w <= MNWMAX; ++w) WELLVAR(1, w) = 0.0;
  if (nlisted == 0) return;
  plat::wlist(io, "MNW2: ", nlisted, nlisted == 1 ? " active well in stress period " : " active wells in stress period ",
              KPER);
  empty_line();
  const int naux = NWELLVAR - 30;
  for (int r = 1; r <= nlisted; ++r) {
    std::string name;
    double qdes = 0.0;
    {
      plat::ListReader rd(IN);
      rd >> name >> qdes;
      check_read(rd, IN, "AN MNW2 WELL RECORD");
    }
    // What follows the rate on the record depends on the well, so the name has to be known first.
    // The record is then read again in full: with PUMPCAP = 2 and one auxiliary name it holds
    // name, rate, multiplier and auxiliary value, with PUMPCAP = 0 the multiplier is absent.
    plat::backspace_unit(IN);
    const plat::Chr<20> id(UTOUPPER_COPY(name));
    int w = 0;
    for (int v = 1; v <= MNWMAX; ++v) {
      if (WELLID(v) == id) {
        w = v;
        WELLVAR(1, v) = 1.0;
        ++NACTIVE;
        empty_line();
        plat::wlist(io, "WELLNAME = ", id);
      }
    }
    if (w == 0) {
      plat::wlist(io, "***ERROR*** Well name not found in list");
      plat::ListReader skip(IN);  // the record named in the console line
      input_stop(IN, "MNW2 ERROR - WELLID");
    }
    const int pumpcap = ival(WELLVAR(22, w));
    {
      plat::ListReader rd(IN);
      double capmult = WELLVAR(24, w);
      rd >> name >> qdes;
      if (pumpcap != 0) rd >> capmult;
      for (int a = 1; a <= naux; ++a) rd >> WELLVAR(30 + a, w);
      check_read(rd, IN, "AN MNW2 WELL RECORD");
      WELLVAR(24, w) = capmult;
    }
    if (naux > 0 && MNWPRNT >= 1) {
      // Each name fills its 16 columns; the gaps stand only between the groups.
      std::string names, values;
      for (int a = 1; a <= naux; ++a) {
        if (a > 1) {
          names += "  ";
          values += std::string(14, ' ');
        }
        names += plat::sfmt("(A16)", AUXNAME(a));
        values += plat::sfmt("(F4.0)", WELLVAR(30 + a, w));
      }
      plat::wfmt(io, "(2X,'Auxiliary Variable Information:  ',A)", names);
      plat::wfmt(io, "(35X,A)", values);
    }
    // The limit has its own line right after the well record, so it can be read only once that
    // record has been read for the second time.
    if (WELLVAR(6, w) < 0.0) read_limit(IN, w, true);
    WELLVAR(5, w) = qdes;
    const int first = ival(WELLVAR(4, w));
    // The whole desired rate is put on the well's first node as its starting value.
    if (first >= 1) NODEVAR(4, first) = qdes;
    plat::wfmt(io, "('MNW2 Well ',A20,' active, desired Q =',1P,E12.4,' for stress period ',I4)", id, qdes, KPER);
    if (pumpcap >= 1) {
      // A negative rate is a withdrawal. Capacity limits apply to withdrawal alone, so with
      // injection or a zero rate they are switched off for this period through row 25.
      if (qdes >= 0.0) {
        WELLVAR(25, w) = 0.0;
        WELLVAR(27, w) = 0.0;
      } else {
        WELLVAR(25, w) = 1.0;
        // Completes the last table entry with the size of the rate the first time the well
        // withdraws water. With PUMPCAP = 3 and a rate of -500, entry 5 gets 500; a rate of -800
        // in a later period leaves it at 500.
        if (CapTable(w, pumpcap + 2, 2) <= 0.0) CapTable(w, pumpcap + 2, 2) = std::fabs(qdes);
        empty_line();
        plat::wfmt(io, "('Reference head for calculating lift = ',1P,E12.4)", WELLVAR(23, w));
        plat::wfmt(io, "('Pump Capacity Multiplier = ',1P,E12.4)", WELLVAR(24, w));
        if (MNWPRNT >= 1) plat::wfmt(io, "('HWtol = ',1P,E12.4)", WELLVAR(28, w));
        if (MNWPRNT >= 2)
          plat::wfmt(io, "(5X,'(Note: Solution may be sensitive to value of HWtol;',"
                         "' adjust value if solution fails to converge.)')");
        // A multiplier of 0 switches the capacity limit off for the period, undoing the flag set
        // above, though the table is still printed.
        if (WELLVAR(24, w) == 0.0) {
          WELLVAR(25, w) = 0.0;
          WELLVAR(27, w) = 0.0;
        }
        empty_line();
        plat::wlist(io, "Well Capacity Table");
        plat::wlist(io, " Lift     Discharge");
        for (int e = 1; e <= pumpcap + 2; ++e)
          plat::wfmt(io, "(1X,1P,G10.5,G10.4)", CapTable(w, e, 1), CapTable(w, e, 2));
      }
    }
  }
}

}  // namespace

// ---- Set-up and per-grid data ----

void MNW2_SAVE_POINTERS(int IGRID) { SAVED_GRID = IGRID; }
// The package data exist once, as namespace variables, so there is nothing to bring in for a grid.
// The calls in the phase routines keep the usual pattern of loading before use.
void MNW2_LOAD_POINTERS(int) {}

void MNW2_READ_OPTIONS(int IN, int IGRID) {
  const int io = iout();
  plat::wfmt(io, "(/,1X,'MNW2 -- MULTI-NODE WELL 2 PACKAGE, VERSION 1.0.5,',' 04/04/2012.',/,4X,'INPUT READ FROM UNIT ',I3)",
             IN);
  NACTIVE = 0;
  NODEUSED = 0;
  std::string line;
  UREADCOMMENTS(IN, io, line);
  int col = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  // Each call moves col past the word it has taken, so the three numbers and the auxiliary names
  // after them must be parsed in this order.
  UPARSEWORD(line, col, istart, istop, 2, MNWMAX, r, io, IN);
  UPARSEWORD(line, col, istart, istop, 2, IWL2CB, r, io, IN);
  UPARSEWORD(line, col, istart, istop, 2, MNWPRNT, r, io, IN);
  if (MNWMAX >= 1000)
    plat::wfmt(io, "(' ','MAXIMUM OF ',I6,' ACTIVE MULTI-NODE WELLS AT ONE TIME')", MNWMAX);
  else
    plat::wfmt(io, "(' ','MAXIMUM OF ',I4,' ACTIVE MULTI-NODE WELLS AT ONE TIME')", MNWMAX);
  empty_line();
  check_signed_code(IN, IWL2CB, "IWL2CB");
  if (IWL2CB > 0) {
    plat::wfmt(io, "(1X,'CELL-BY-CELL FLOWS WILL BE RECORDED ON UNIT',I3)", IWL2CB);
  } else if (IWL2CB < 0) {
    plat::wlist(io, "IWL2CB = ", IWL2CB);
    plat::wfmt(io, "(1X,'CELL-BY-CELL FLOWS WILL BE PRINTED WHEN ICBCFL NOT 0')");
  }
  plat::wlist(io, "MNWPRNT = ", MNWPRNT);
  AUXNAME.allocate(1, 20, plat::Chr<16>(""));
  int naux = 0;
  for (;;) {
    UPARSEWORD(line, col, istart, istop, 1, n, r, io, IN);
    const std::string_view word = UWORD(line, istart, istop);
    if (word != "AUXILIARY" && word != "AUX") break;
    UPARSEWORD(line, col, istart, istop, 1, n, r, io, IN);
    // Names beyond the fifth are still taken from the line, which keeps the loop in step with the
    // keyword and name pairs, but they are not stored and get no row in WELLVAR.
    if (naux < 5) {
      AUXNAME(++naux) = UWORD(line, istart, istop);
      plat::wfmt(io, "(1X,'AUXILIARY MNW2 VARIABLE: ',A)", UWORD(line, istart, istop));
    }
  }
  // Auxiliary values occupy the rows after 30: two names give 32 rows, with the values in rows 31
  // and 32. The list reader gets the number of names back by subtracting 30, and the allocation
  // below depends on this value.
  NWELLVAR = 30 + naux;
  const int mx = std::max(MNWMAX, 0);
  // The node capacity is formed in 64 bits: node columns are numbered by 32-bit integers.
  const long long nodemax = (static_cast<long long>(mx) + 10) * gb::NLAY + 25;
  // Two wells in a grid of three layers give (2 + 10) x 3 + 25 = 61 columns, shared by all wells.
  // The limit is tested before the result is narrowed to int.
  if (nodemax > std::numeric_limits<int>::max())
    stop_input_value(IN, "MNW2 MAXIMUM OF " + std::to_string(MNWMAX) + " WELLS NEEDS MORE NODE COLUMNS THAN CAN BE NUMBERED");
  NODEMAX = static_cast<int>(std::max(nodemax, 0LL));
  allocate_for_file(IN, "THE MNW2 WELL ARRAYS", [&] {
    WELLVAR.allocate(1, NWELLVAR, 1, mx, 0.0);
    NODEVAR.allocate(1, 34, 1, NODEMAX, 0.0);
    SCREENVAR.allocate(1, 11, 1, NODEMAX, 0.0);
    CapTable.allocate(1, mx, 1, 27, 1, 2, 0.0);
    WELLID.allocate(1, mx + 1, plat::Chr<20>(""));
  });
  MNW2_SAVE_POINTERS(IGRID);
}

void MNW2_DEALLOC(int IGRID) {
  // Loading comes first to make the grid's data current, then the reset frees the arrays and puts
  // the counters back to their starting values.
  MNW2_LOAD_POINTERS(IGRID);
  reset_mnw2_well_data();
}

// ---- Stress period ----

void MNW2_READ_STRESS(int IN, int KPER, int IUSIP, int IUDE4, int, int IUPCG, int, int IUZKR, int IGRID) {
  MNW2_LOAD_POINTERS(IGRID);
  // The definitions are read once, in the first period, and must come before the list, which finds
  // its wells by the names stored there. Later periods find only a list in the file.
  if (KPER <= 1) read_definitions(IN, IUSIP, IUDE4, IUPCG, IUZKR);
  read_well_list(IN, KPER);
}

