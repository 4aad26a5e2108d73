// Subsidence package: set-up, stress-period start, formulate, budget, restart records and the
// release of the package's data. No-delay interbeds store water elastically above their critical
// head and inelastically below it, at once with their cell's head; delay interbeds drain through a
// string of nodes solved in every outer iteration. The output phase is in gwf2sub7_output.cpp.
#include "karstel/subsidence/gwf2sub7.h"

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/solvers/classic_solvers.h"
#include "karstel/solvers/sip7.h"
#include "karstel/subsidence/interbed_shared.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace sb = sub_interbed_data;

constexpr const char* kPackage = "SUB";

[[noreturn]] void stop(int IN) { interbed_stop(kPackage, IN); }

// Reads the next line that is not a comment and parses n integer (code 2) or real (code 3) words.
void read_words(int IN, int IOUT, const int* codes, int* ints, float* reals, int n) {
  // Both output arrays are filled at the same index, so the caller picks a word from ints or reals
  // by the code it passed: in record 1, DBEXTR is reals[6] while ITDBMN is ints[8].
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int lloc = 1, istart = 0, istop = 0;
  for (int w = 0; w < n; ++w) {
    int iv = 0;
    float rv = 0.0f;
    UPARSEWORD(line, lloc, istart, istop, codes[w], iv, rv, IOUT, IN);
    ints[w] = iv;
    reals[w] = rv;
  }
}

// A list of n integers read list-directed from the next line that is not a comment.
void read_layer_list(int IN, int IOUT, plat::Array1<int>& list, int n, const char* what) {
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  // The whole list has to fit on the one line just read, because the reader works on that string
  // and not on the unit. A nonzero status ends the run, so callers always get n numbers back.
  plat::ListReader rd{std::string_view(line)};
  rd.items(list.data(), n);
  if (rd.iostat() == 0) return;
  plat::wfmt(IOUT, "(1X,/,1X,'ERROR READING ',A,' OF THE SUB FILE: FEWER THAN',I4,' LAYER NUMBERS')", what, n);
  stop(IN);
}

void system_line(int IOUT, int k, const char* kind) {
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(1X,' SYSTEM',I4,A)", k, kind);
}

// Cell (j, i) of slice k of a per-cell-and-system array: its value in a 2-D view of the slice.
int cell(int j, int i) { return (i - 1) * gb::NCOL + (j - 1); }

// A no-delay interbed's preconsolidation head follows the head down wherever the head falls below
// it; an inactive cell's head is a marker, so its interbeds keep their state.
void lower_no_delay_preconsolidation_heads() {
  for (int k = 1; k <= sb::NSYSND; ++k) {
    const int K = sb::LAYND(k);
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        if (gb::IBOUND(j, i, K) <= 0) continue;
        // The head is narrowed to single precision before the test, so the value compared is the
        // value stored. With a critical head of 50, a head of 47.5 lowers it to 47.5, and a later
        // recovery to 52 leaves it there. That memory is what makes inelastic compaction
        // permanent.
        const float h = static_cast<float>(gb::HNEW(j, i, K));
        if (h < sb::HPCND(j, i, k)) sb::HPCND(j, i, k) = h;
      }
  }
}

}  // namespace

// Nothing is copied here: the package holds one set of data, and this number says which grid owns
// it.
void SGWF2SUB7SAVEPTRS(int IGRID) { sb::GRID = IGRID; }

void SGWF2SUB7SETPTRS(int IGRID) {
  // The test for IGRID below 1 is separate because a grid number of 0 could otherwise match a GRID
  // that has not been set.
  if (sb::GRID != IGRID || IGRID < 1) {
    plat::wfmt(gb::ILISTUNIT, "(1X,/,1X,'GRID',I4,' HAS NO SUBSIDENCE DATA')", IGRID);
    stop(0);
  }
}

// Reads the package input strictly in file order, so moving a read shifts everything after it.
// Counts come first because they size the layer lists, the bed numbers size the node arrays, and
// the material zones must be in the table before the zone indices are checked against it.
void GWF2SUB7SETUP(int IN, int IGRID) {
  const int IOUT = gb::ILISTUNIT;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY, NPER = gb::NPER;
  reset_sub_interbed_data();
  sb::ISBPRF.allocate(1, 6, 0);
  sb::ISBSVU.allocate(1, 6, 0);
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(A,A,A,I3)", "SUB7 -- SUBSIDENCE PACKAGE, VERSION 7,", " 03/31/2006", " INPUT READ FROM UNIT", IN);

  int nstpt = 0;
  for (int p = 1; p <= NPER; ++p) {
    // The total over all periods sizes the output flags, which hold one column per time step of
    // the run.
    nstpt += gb::NTSTEPS(p);
    if (p > 1 && gb::ISTEADY(p) != 0) {
      plat::wfmt(IOUT, "(1X,A,A)", "SUBSIDENCE CANNOT BE USED IN SIMULATIONS",
                 " IN WHICH STRESS PERIODS OTHER THAN THE ");
      plat::wfmt(IOUT, "(1X,A)", " FIRST ARE STEADY-STATE. SIMULATION ABORTED.");
      stop(IN);
    }
  }
  // Keeps at least one entry even with no periods, since the output-control part below writes
  // entry 1 unconditionally.
  sb::NSTPBF.allocate(1, NPER > 0 ? NPER : 1, 0);

  // Record 1.
  static const int codes1[11] = {2, 2, 2, 2, 2, 2, 3, 3, 2, 2, 2};
  int iv[11];
  float rv[11];
  read_words(IN, IOUT, codes1, iv, rv, 11);
  sb::ISBCBU = iv[0];
  const int ISBOCR = iv[1];
  sb::NSYSND = iv[2];
  sb::NSYSDL = iv[3];
  interbed_check_system_count(IN, sb::NSYSND, "SYSTEMS OF NO-DELAY INTERBEDS");
  interbed_check_system_count(IN, sb::NSYSDL, "SYSTEMS OF DELAY INTERBEDS");
  sb::NMATZN = iv[4];
  sb::NN = iv[5];
  sb::DBEXTR = rv[6];
  sb::DBRELX = rv[7];
  sb::ITDBMN = iv[8];
  sb::IRSTSV = iv[9];
  const int IRSTRD = iv[10];
  // A relaxation weight entered as 0 would freeze the node heads, so it is taken as 1, which
  // applies the solved head changes in full.
  if (sb::DBRELX == 0.0f) sb::DBRELX = 1.0f;
  sb::LNDSYS = 1;
  sb::LDLSYS = 1;
  // A count below 1 turns that kind of interbed off. The other phases test LNDSYS and LDLSYS
  // before touching its arrays, which are then one-element placeholders.
  if (sb::NSYSND < 1) {
    sb::LNDSYS = 0;
    sb::NSYSND = 0;
  }
  if (sb::NSYSDL < 1) {
    sb::LDLSYS = 0;
    sb::NSYSDL = 0;
    sb::NMATZN = 0;
    sb::NN = 0;
  }
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(A,I3)", "         NUMBER OF SYSTEMS OF NO-DELAYED INTERBEDS:", sb::NSYSND);
  plat::wfmt(IOUT, "(A,I3)", "              NUMBER OF SYSTEMS OF DELAY INTERBEDS:", sb::NSYSDL);
  plat::wfmt(IOUT, "(A,I3)", "                          NUMBER OF MATERIAL ZONES:", sb::NMATZN);
  plat::wfmt(IOUT, "(A,I3)", "                    NUMBER OF NODES IN EACH STRING:", sb::NN);
  if (sb::IRSTSV < 1) {
    plat::wfmt(IOUT, "(A,A)", " RESTART INFORMATION WILL NOT BE SAVED FOR DELAY", " INTERBEDS");
  } else {
    plat::wfmt(IOUT, "(A,I5,A)", " RESTART INFORMATION WILL BE SAVED ON UNIT ", sb::IRSTSV, " FOR DELAY INTERBEDS");
  }
  if (IRSTRD < 1) {
    plat::wfmt(IOUT, "(A,A)", " RESTART INFORMATION WILL NOT BE READ FOR DELAY", " INTERBEDS");
  } else {
    plat::wfmt(IOUT, "(A,I5,A)", " RESTART INFORMATION WILL BE READ FROM UNIT ", IRSTRD, " FOR DELAY INTERBEDS");
  }
  if (sb::LNDSYS == 0 && sb::LDLSYS == 0) {
    plat::wfmt(IOUT, "(1X,A,A)", "NO LAYERS WITH INTERBED STORAGE OF EITHER TYPE ", "WERE SPECIFIED IN INPUT.");
    plat::wfmt(IOUT, "(1X,A)", "SIMULATION ABORTED.");
    stop(IN);
  }
  if (sb::LDLSYS != 0 && sb::NMATZN < 1) {
    plat::wlist(IOUT, " STOPPING-- At least one property zone must ", "be specified for delay beds.");
    stop(IN);
  }
  // A string needs separate face and mid-plane nodes. With a single node, the face equation in
  // SGWF2SUB7DBEQNS would read the next string's head as its neighbour, and the mid-plane equation
  // would never be formed.
  if (sb::LDLSYS != 0 && sb::NN < 2) {
    plat::wlist(IOUT, " STOPPING-- Number of nodes in strings for ", "delay beds (NN) should be at least 2.");
    stop(IN);
  }
  // Every zone of the table serves delay cells of the delay systems, which the grid bounds.
  if (sb::LDLSYS != 0) check_grid_list_size(IN, sb::NMATZN, "MATERIAL ZONE TABLE");
  if (sb::LDLSYS != 0 && sb::DBRELX <= 0.0f)
    plat::wfmt(IOUT,
               "(1X,/,1X,'***WARNING*** DBRELX OF THE SUB PACKAGE IS',G14.6,': THE SOLVED DELAY-BED HEAD',"
               "' CHANGES ARE',/,1X,'APPLIED WITH THAT WEIGHT, WHICH DOES NOT MOVE THEM TOWARD THE SOLUTION')",
               sb::DBRELX);
  if (sb::ISBCBU >= 1) plat::wfmt(IOUT, "(1X,A,I3)", "CELL-BY-CELL FLOW TERMS WILL BE SAVED ON UNIT", sb::ISBCBU);
  if (ISBOCR >= 1) plat::wfmt(IOUT, "(1X,A,A)", "OUTPUT CONTROL RECORDS FOR SUB PACKAGE WILL BE ", "READ.");
  // From here on a value above 0 in ISBCBU or IRSTSV is what permits a save, so both are replaced
  // by the helper's result after the requested numbers have been listed.
  sb::ISBCBU = interbed_binary_unit(sb::ISBCBU, kPackage, "CELL-BY-CELL");
  sb::IRSTSV = interbed_binary_unit(sb::IRSTSV, kPackage, "RESTART");

  // System layers.
  auto layers = [&](plat::Array1<int>& lay, int nsys, const char* kind, const char* bad) {
    lay.allocate(1, nsys, 0);
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(A,I3,A,A)", " MODEL LAYER ASSIGNMENTS FOR EACH OF", nsys, kind, " SYSTEMS OF INTERBEDS:");
    read_layer_list(IN, IOUT, lay, nsys, kind);
    {
      plat::FmtWriter w(IOUT, "(1X,25I4)");
      w.items(lay.data(), nsys);
    }
    for (int n = 1; n <= nsys; ++n) {
      // Each entry is used as a layer index into the head, status and budget arrays without
      // another check, so a number outside 1 to NLAY has to stop the run here.
      if (lay(n) >= 1 && lay(n) <= NLAY) continue;
      plat::write_line(IOUT, "");
      plat::wfmt(IOUT, "(A,A)", bad, "INTERBEDS.");
      plat::write_line(IOUT, " ABORTING...");
      stop(IN);
    }
  };
  if (sb::LNDSYS != 0) {
    layers(sb::LAYND, sb::NSYSND, " NO-DELAY", " IMPROPER LAYER ASSIGNMENT FOR NO-DELAY SYSTEM OF ");
  } else {
    sb::LAYND.allocate(1, 1, 0);
  }
  if (sb::LDLSYS != 0) {
    layers(sb::LAYDL, sb::NSYSDL, " DELAY", " IMPROPER LAYER ASSIGNMENT FOR DELAY SYSTEM OF ");
  } else {
    sb::LAYDL.allocate(1, 1, 0);
  }

  // Numbers of delay beds.
  sb::NDBNOD = 0;
  if (sb::LDLSYS != 0) {
    // RNB is read ahead of the other delay arrays because it decides which cells own a node
    // string, and so how long the node arrays must be.
    allocate_for_file(IN, "SUB DELAY-BED ARRAYS", [&] { sb::RNB.allocate(1, NCOL, 1, NROW, 1, sb::NSYSDL, 0.0f); });
    // The count ignores IBOUND: an inactive cell with RNB of 1 or more still owns a string. Loops
    // that walk the strings must therefore advance past such cells too. Three such cells with NN
    // of 20 give 60 nodes.
    long long ncells = 0;
    for (int k = 1; k <= sb::NSYSDL; ++k) {
      system_line(IOUT, k, " OF DELAY BEDS:");
      UREAD2DREAL(layer_view(sb::RNB, k), "NUMBER OF BEDS IN SYSTEM", NROW, NCOL, sb::LAYDL(k), IN, IOUT);
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j)
          if (sb::RNB(j, i, k) >= 1.0f) ++ncells;
    }
    // The product is tested in 64-bit arithmetic before it is narrowed to int, so a huge grid
    // cannot wrap to a small or negative node count.
    if (ncells * sb::NN > 200000000LL) stop_input_value(IN, "SUB DELAY-BED NODES ARE TOO MANY TO HOLD");
    sb::NDBNOD = static_cast<int>(ncells * sb::NN);
    if (sb::NDBNOD < 1) {
      plat::wlist(IOUT, " STOPPING-- Delay beds were not found in ", " array specifying numbers of delay beds (RNB).");
      stop(IN);
    }
  } else {
    sb::RNB.allocate(1, 1, 1, 1, 1, 1, 0.0f);
  }

  const int ntot = nstpt > 0 ? nstpt : 1;
  allocate_for_file(IN, "SUB ARRAYS", [&] {
    sb::LSBOUT.allocate(1, 13, 1, ntot, 0);
    sb::LSBLAY.allocate(1, NLAY, 0);
    if (sb::LNDSYS != 0) {
      sb::HPCND.allocate(1, NCOL, 1, NROW, 1, sb::NSYSND, 0.0f);
      sb::SNDELA.allocate(1, NCOL, 1, NROW, 1, sb::NSYSND, 0.0f);
      sb::SNDINL.allocate(1, NCOL, 1, NROW, 1, sb::NSYSND, 0.0f);
      sb::NDCOMP.allocate(1, NCOL, 1, NROW, 1, sb::NSYSND, 0.0f);
      sb::NDSLST.allocate(1, sb::NSYSND, 0);
    } else {
      sb::HPCND.allocate(1, 1, 1, 1, 1, 1, 0.0f);
      sb::SNDELA.allocate(1, 1, 1, 1, 1, 1, 0.0f);
      sb::SNDINL.allocate(1, 1, 1, 1, 1, 1, 0.0f);
      sb::NDCOMP.allocate(1, 1, 1, 1, 1, 1, 0.0f);
      sb::NDSLST.allocate(1, 1, 0);
    }
    if (sb::LDLSYS != 0) {
      sb::IDBZON.allocate(1, NCOL, 1, NROW, 1, sb::NSYSDL, 0);
      sb::DZ.allocate(1, NCOL, 1, NROW, 1, sb::NSYSDL, 0.0f);
      sb::DBCOMP.allocate(1, NCOL, 1, NROW, 1, sb::NSYSDL, 0.0f);
      sb::HNODEO.allocate(1, sb::NDBNOD, 0.0f);
      sb::HNODE.allocate(1, sb::NDBNOD, 0.0f);
      sb::HPCNOD.allocate(1, sb::NDBNOD, 0.0f);
      sb::ZONPRP.allocate(1, sb::NMATZN, 1, 3, 0.0f);
      sb::DBBUD.allocate(1, sb::NSYSDL, 1, 4, 0.0f);
      sb::DBDIAG.allocate(1, sb::NN, 0.0f);
      sb::DBOFFD.allocate(1, sb::NN, 0.0f);
      sb::DBRHS.allocate(1, sb::NN, 0.0f);
    } else {
      sb::IDBZON.allocate(1, 1, 1, 1, 1, 1, 0);
      sb::DZ.allocate(1, 1, 1, 1, 1, 1, 0.0f);
      sb::DBCOMP.allocate(1, 1, 1, 1, 1, 1, 0.0f);
      sb::HNODEO.allocate(1, 1, 0.0f);
      sb::HNODE.allocate(1, 1, 0.0f);
      sb::HPCNOD.allocate(1, 1, 0.0f);
      sb::ZONPRP.allocate(1, 1, 1, 1, 0.0f);
      sb::DBBUD.allocate(1, 1, 1, 1, 0.0f);
      sb::DBDIAG.allocate(1, 1, 0.0f);
      sb::DBOFFD.allocate(1, 1, 0.0f);
      sb::DBRHS.allocate(1, 1, 0.0f);
    }
  });

  // Restart records: the node heads and preconsolidation heads of an earlier run.
  if (sb::LDLSYS != 0 && IRSTRD >= 1) {
    if (!plat::unit_is_binary_output(IRSTRD)) {
      plat::wfmt(IOUT,
                 "(1X,/,1X,'RESTART UNIT',I6,' OF THE SUB PACKAGE IS NOT A BINARY FILE OF THE NAME FILE',"
                 "/,1X,'(DATA(BINARY) LINE) -- SIMULATION ABORTING')",
                 IRSTRD);
      stop(IN);
    }
    // The record starts with its node count, followed by all node heads and then all
    // preconsolidation heads, as GWF2SUB7SAVERESTART writes them. The values carry no cell
    // indices, so they fit a run whose strings occupy the same cells in the same order.
    int count = 0;
    const bool short_file = plat::read_bytes(IRSTRD, &count, sizeof count) != 0;
    if (short_file || count != sb::NDBNOD) {
      plat::wfmt(IOUT, "(A,A)", " HEAD AND PRECONSOLIDATION HEAD FOR DELAY BEDS ",
                 "CANNOT BE READ FROM RESTART RECORDS");
      plat::write_line(IOUT, " SIMULATION ABORTING");
      stop(IN);
    }
    plat::wfmt(IOUT, "(A,A)", " HEAD AND PRECONSOLIDATION HEAD FOR DELAY BEDS ARE", " BEING READ FROM RESTART RECORDS");
    const std::size_t bytes = static_cast<std::size_t>(sb::NDBNOD) * sizeof(float);
    if (plat::read_bytes(IRSTRD, sb::HNODE.data(), bytes) != 0 ||
        plat::read_bytes(IRSTRD, sb::HPCNOD.data(), bytes) != 0) {
      plat::wfmt(IOUT, "(A,A)", " HEAD AND PRECONSOLIDATION HEAD FOR DELAY BEDS ",
                 "CANNOT BE READ FROM RESTART RECORDS");
      plat::write_line(IOUT, " SIMULATION ABORTING");
      stop(IN);
    }
    // The step-start heads are not in the record. Setting them equal to the node heads makes the
    // first step measure its release from the restart state.
    for (int n = 1; n <= sb::NDBNOD; ++n) sb::HNODEO(n) = sb::HNODE(n);
  }

  // No-delay arrays.
  if (sb::LNDSYS != 0) {
    for (int k = 1; k <= sb::NSYSND; ++k) {
      const int K = sb::LAYND(k);
      system_line(IOUT, k, " OF NO-DELAY BEDS:");
      UREAD2DREAL(layer_view(sb::HPCND, k), "   PRECONSOLIDATION HEAD", NROW, NCOL, K, IN, IOUT);
      system_line(IOUT, k, " OF NO-DELAY BEDS:");
      UREAD2DREAL(layer_view(sb::SNDELA, k), "ELASTIC INTERBED STORAGE", NROW, NCOL, K, IN, IOUT);
      system_line(IOUT, k, " OF NO-DELAY BEDS:");
      UREAD2DREAL(layer_view(sb::SNDINL, k), " VIRGIN INTERBED STORAGE", NROW, NCOL, K, IN, IOUT);
      system_line(IOUT, k, " OF NO-DELAY BEDS:");
      UREAD2DREAL(layer_view(sb::NDCOMP, k), "     STARTING COMPACTION", NROW, NCOL, K, IN, IOUT);
    }
    // Capacities per unit head change; critical heads not above the starting head of an active
    // cell (an inactive cell's head is a marker, not a head).
    for (int k = 1; k <= sb::NSYSND; ++k) {
      const int K = sb::LAYND(k);
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          // The coefficients are multiplied by the cell area once, here, so the later phases work
          // in volumes. A coefficient of 0.001 on a 100 by 200 cell becomes 20 volume units per
          // unit of head. GWF2SUB7BUDGET divides by the same area to get compaction back as a
          // length.
          const float area = gb::DELC(i) * gb::DELR(j);
          sb::SNDELA(j, i, k) = sb::SNDELA(j, i, k) * area;
          sb::SNDINL(j, i, k) = sb::SNDINL(j, i, k) * area;
          if (gb::IBOUND(j, i, K) > 0 && gb::HNEW(j, i, K) < static_cast<double>(sb::HPCND(j, i, k)))
            sb::HPCND(j, i, k) = static_cast<float>(gb::HNEW(j, i, K));
        }
    }
  }

  if (sb::LDLSYS != 0) {
    // Material zones.
    plat::write_line(IOUT, "");
    plat::write_line(IOUT, " MATERIAL PROPERTIES OF INTERBEDS WITH DELAY PROPERTIES");
    plat::write_line(IOUT, "");
    plat::wfmt(IOUT, "(A,A)", "   ZONE        HYDRAULIC           ELASTIC            INEL", "ASTIC       ");
    plat::wfmt(IOUT, "(A,A)", "  NUMBER      CONDUCTIVITY     SPECIFIC STORA", "GE    SPECIFIC STORAGE   ");
    plat::write_line(IOUT, " " + std::string(69, '-'));
    for (int z = 1; z <= sb::NMATZN; ++z) {
      float p[3] = {0.0f, 0.0f, 0.0f};
      plat::ListReader rd(IN);
      rd.items(p, 3);
      if (rd.iostat() != 0) {
        plat::wfmt(IOUT, "(1X,/,1X,'ERROR READING THE PROPERTIES OF MATERIAL ZONE',I4,' OF THE SUB FILE',/,1X,A)", z,
                   rd.iostat() < 0 ? std::string("END OF FILE") : rd.message());
        stop(IN);
      }
      // Column 1 is the vertical conductivity, column 2 the elastic and column 3 the inelastic
      // specific storage. The formulate and budget phases address them by these numbers.
      for (int c = 1; c <= 3; ++c) sb::ZONPRP(z, c) = p[c - 1];
    }
    for (int z = 1; z <= sb::NMATZN; ++z)
      plat::wfmt(IOUT, "(I5,4X,A,5X,A,5X,A)", z, interbed_g15(sb::ZONPRP(z, 1)), interbed_g15(sb::ZONPRP(z, 2)),
                 interbed_g15(sb::ZONPRP(z, 3)));

    // Delay arrays and node strings.
    std::vector<float> work(static_cast<std::size_t>(NCOL) * static_cast<std::size_t>(NROW), 0.0f);
    const ArrayView<float> wv(work);
    // These counters run on across systems and are not reset for each one. They number the nodes
    // by system, row, column and node, the same order in which the later phases step through the
    // strings.
    int nh = 0, np = 0;
    for (int k = 1; k <= sb::NSYSDL; ++k) {
      const int K = sb::LAYDL(k);
      // With a restart unit, the two head arrays are not read for any delay system, so the input
      // must not contain them; the next array expected is the initial compaction.
      if (IRSTRD < 1) {
        system_line(IOUT, k, " OF DELAY BEDS:");
        UREAD2DREAL(wv, "     DELAY STARTING HEAD", NROW, NCOL, K, IN, IOUT);
        for (int i = 1; i <= NROW; ++i)
          for (int j = 1; j <= NCOL; ++j) {
            if (sb::RNB(j, i, k) < 1.0f) continue;
            for (int n = 1; n <= sb::NN; ++n) {
              ++nh;
              sb::HNODE(nh) = wv[cell(j, i)];
              sb::HNODEO(nh) = wv[cell(j, i)];
            }
          }
        system_line(IOUT, k, " OF DELAY BEDS:");
        UREAD2DREAL(wv, "   DELAY PRECOLSOL. HEAD", NROW, NCOL, K, IN, IOUT);
        for (int i = 1; i <= NROW; ++i)
          for (int j = 1; j <= NCOL; ++j) {
            if (sb::RNB(j, i, k) < 1.0f) continue;
            for (int n = 1; n <= sb::NN; ++n) {
              ++np;
              sb::HPCNOD(np) = wv[cell(j, i)];
              // A preconsolidation head above the starting head is pulled down to it, so no node
              // starts in the inelastic range. A start of 80 with an entered value of 85 gives 80.
              if (sb::HPCNOD(np) > sb::HNODE(np)) sb::HPCNOD(np) = sb::HNODE(np);
            }
          }
      }
      system_line(IOUT, k, " OF DELAY BEDS:");
      UREAD2DREAL(layer_view(sb::DBCOMP, k), "DELAY INITIAL COMPACTION", NROW, NCOL, K, IN, IOUT);
      system_line(IOUT, k, " OF DELAY BEDS:");
      UREAD2DREAL(layer_view(sb::DZ, k), "DELAY INTERBED THICKNESS", NROW, NCOL, K, IN, IOUT);
      system_line(IOUT, k, " OF DELAY BEDS:");
      UREAD2DINT(layer_view(sb::IDBZON, k), "   MATERIAL ZONE INDICES", NROW, NCOL, K, IN, IOUT);
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          // The test has to run on the thickness as entered, before it is turned into a spacing
          // below. A zero spacing would later divide the conductivity.
          if (sb::RNB(j, i, k) >= 1.0f && sb::DZ(j, i, k) <= 0.0f) {
            plat::wfmt(IOUT, "(A,A)", " A VALUE OF ZERO WAS FOUND IN THE DZ ARRAY WHERE ", "DELAY INTERBEDS OCCUR.");
            plat::wfmt(IOUT, "(A,A)", " MAKE SURE THAT", " DZ IS GREATER THAN 0.0 AT ALL CELLS WHERE RNB ");
            plat::write_line(IOUT, " IS 1.0 OR MORE. SIMULATION ABORTING");
            stop(IN);
          }
          // DZ changes meaning here from bed thickness to node spacing. Only half the bed is
          // modelled, with the first node half a spacing from the face and the last on the
          // mid-plane. A thickness of 10 with NN of 3 gives 5 / 2.5 = 2, which puts the nodes at
          // 1, 3 and 5 from the face.
          sb::DZ(j, i, k) = sb::DZ(j, i, k) * 0.5f / (static_cast<float>(sb::NN) - 0.5f);
        }
      // Every delay cell needs a zone of the table with a positive vertical conductivity and
      // storages that are not negative, so that its string's equations have no zero pivot.
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          if (sb::RNB(j, i, k) < 1.0f) continue;
          const int z = sb::IDBZON(j, i, k);
          const char* bad = nullptr;
          if (z < 1 || z > sb::NMATZN) {
            bad = "IS NOT A ZONE OF THE MATERIAL TABLE";
          } else if (sb::ZONPRP(z, 1) <= 0.0f) {
            bad = "HAS A VERTICAL HYDRAULIC CONDUCTIVITY OF 0 OR LESS";
          } else if (sb::ZONPRP(z, 2) < 0.0f || sb::ZONPRP(z, 3) < 0.0f) {
            bad = "HAS A NEGATIVE SPECIFIC STORAGE";
          }
          if (bad == nullptr) continue;
          plat::wfmt(IOUT, "(1X,/,1X,'DELAY SYSTEM',I4,', ROW',I6,', COLUMN',I6,': MATERIAL ZONE',I6,1X,A,/,1X,A)", k,
                     i, j, z, bad, "SIMULATION ABORTING");
          stop(IN);
        }
      for (int c = 1; c <= 4; ++c) sb::DBBUD(k, c) = 0.0f;
    }
  }

  // Output control.
  sb::LSBOUT.fill(0);
  sb::NSTPBF(1) = 0;
  // Each entry is the number of time steps before that period, which turns a period and step into
  // a column of LSBOUT. Periods of 10, 5 and 20 steps give 0, 10 and 15, so step 4 of period 3 is
  // column 19.
  for (int p = 2; p <= NPER; ++p) sb::NSTPBF(p) = sb::NSTPBF(p - 1) + gb::NTSTEPS(p - 1);
  if (ISBOCR >= 1) {
    static const int codes8[12] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    int v8[12];
    float r8[12];
    read_words(IN, IOUT, codes8, v8, r8, 12);
    for (int q = 1; q <= 6; ++q) {
      // Formats and units alternate in the record: item 3 takes its format from v8[4] and its unit
      // from v8[5].
      sb::ISBPRF(q) = v8[2 * q - 2];
      sb::ISBSVU(q) = v8[2 * q - 1];
    }
    static const char* const labels[12] = {
        "             SUBSIDENCE PRINT FORMAT IS NUMBER", "                 UNIT FOR SAVING SUBSIDENCE IS",
        "    COMPACTION BY LAYER PRINT FORMAT IS NUMBER", "        UNIT FOR SAVING COMPACTION BY LAYER IS",
        "   COMPACTION BY SYSTEM PRINT FORMAT IS NUMBER", "       UNIT FOR SAVING COMPACTION BY SYSTEM IS",
        "  VERTICAL DISPLACEMENT PRINT FORMAT IS NUMBER", "      UNIT FOR SAVING VERTICAL DISPLACEMENT IS",
        " NO-DELAY CRITICAL HEAD PRINT FORMAT IS NUMBER", "     UNIT FOR SAVING NO-DELAY CRITICAL HEAD IS",
        "    DELAY CRITICAL HEAD PRINT FORMAT IS NUMBER", "        UNIT FOR SAVING DELAY CRITICAL HEAD IS"};
    plat::write_line(IOUT, "");
    for (int q = 0; q < 12; ++q) plat::wfmt(IOUT, "(A,I4)", labels[q], v8[q]);
    static const int codes9[17] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    for (int r = 1; r <= ISBOCR; ++r) {
      int v9[17];
      float r9[17];
      read_words(IN, IOUT, codes9, v9, r9, 17);
      // The first four words of a record select the steps and the other 13 are the flags, one for
      // each row of LSBOUT.
      interbed_apply_oc(sb::LSBOUT, 13, v9[0], v9[1], v9[2], v9[3], v9 + 4, sb::NSTPBF);
    }
  }
  // The grid is recorded last, once all input has been accepted, so that SGWF2SUB7SETPTRS lets the
  // other phases use the data.
  SGWF2SUB7SAVEPTRS(IGRID);
}

void GWF2SUB7PERIODSTART(int KPER, int IGRID) {
  SGWF2SUB7SETPTRS(IGRID);
  // The set-up refuses steady periods after the first, so the start of period 2 is the one place
  // where a steady solution can hand over to transient steps. GWF2SUB7FORMULATE skips the steady
  // period, which leaves the node heads at their input values until this point.
  if (KPER != 2 || gb::ISTEADY(1) == 0) return;
  // The steady heads of period 1 are the starting state of the transient run.
  if (sb::LNDSYS != 0) lower_no_delay_preconsolidation_heads();
  if (sb::LDLSYS != 0) {
    // Here p counts the nodes before the current string, so the string covers p + 1 to p + NN. The
    // formulate and budget phases instead let p be the string's first node.
    int p = 0;
    for (int k = 1; k <= sb::NSYSDL; ++k) {
      const int K = sb::LAYDL(k);
      for (int i = 1; i <= gb::NROW; ++i)
        for (int j = 1; j <= gb::NCOL; ++j) {
          if (sb::RNB(j, i, k) < 1.0f) continue;
          if (gb::IBOUND(j, i, K) > 0) {
            const float h = static_cast<float>(gb::HNEW(j, i, K));
            for (int n = p + 1; n <= p + sb::NN; ++n) {
              sb::HNODE(n) = h;
              sb::HNODEO(n) = h;
              if (h < sb::HPCNOD(n)) sb::HPCNOD(n) = h;
            }
          }
          // The advance is outside the IBOUND test because inactive cells own strings as well;
          // skipping it would give every later cell the wrong nodes.
          p += sb::NN;
        }
    }
  }
}

// Builds the tridiagonal equations of one string, whose first node is p, for the changes in head
// and not the heads themselves. Each right side is the node's storage term minus the row applied
// to the current heads, so it goes to zero as the string converges. HB is the head at the bed
// face, C the conductivity over the spacing and A the spacing over the time step.
void SGWF2SUB7DBEQNS(float HB, float C, float A, float SE, float SV, int NN, int p) {
  for (int i = 1; i <= NN; ++i) {
    const float H = sb::HNODE(p + i - 1), P = sb::HNODEO(p + i - 1), CP = sb::HPCNOD(p + i - 1);
    // The storage follows the current iterate, so a node may switch between elastic and inelastic
    // from one call to the next. CP and P stay fixed during the step.
    const float S = H < CP ? SV : SE;
    const float r = A * ((CP - P) * SE - S * CP);
    sb::DBOFFD(i) = C;
    if (i == 1) {
      // The face is half a spacing away, which doubles that conductance: 2C to the face plus C to
      // the next node gives 3C. The face head is known, so its part goes to the right side.
      sb::DBDIAG(i) = -3.0f * C - A * S;
      sb::DBRHS(i) = r - 2.0f * C * HB - sb::DBDIAG(i) * H - C * sb::HNODE(p + 1);
    } else if (i < NN) {
      sb::DBDIAG(i) = -2.0f * C - A * S;
      sb::DBRHS(i) = r - C * sb::HNODE(p + i - 2) - sb::DBDIAG(i) * H - C * sb::HNODE(p + i);
    } else {
      // The mid-plane node has one neighbour, since no water crosses the plane by symmetry, and it
      // represents half a spacing. Its storage terms are halved to match.
      sb::DBDIAG(i) = -C - 0.5f * A * S;
      sb::DBRHS(i) = 0.5f * r - C * sb::HNODE(p + i - 2) - sb::DBDIAG(i) * H;
    }
  }
}

// Solves the symmetric tridiagonal system in place and leaves the solution in DBRHS; DBDIAG and
// DBOFFD are overwritten, so the equations must be rebuilt before another solve. There is no
// pivoting: positive conductivity and non-negative storage keep the pivots negative.
void SGWF2SUB7DBSOLVE(int N) {
  for (int i = 1; i <= N - 1; ++i) {
    // The order inside the loop matters: the next row needs the undivided right side and the
    // original off-diagonal of this row before both are replaced. With diagonals -2, off-diagonal
    // 1 and right sides -1, m is -0.5, the second row becomes -1.5 and -1.5, and both unknowns
    // come out as 1.
    const float m = sb::DBOFFD(i) / sb::DBDIAG(i);
    sb::DBDIAG(i + 1) = sb::DBDIAG(i + 1) - sb::DBOFFD(i) * m;
    sb::DBRHS(i + 1) = sb::DBRHS(i + 1) - m * sb::DBRHS(i);
    sb::DBRHS(i) = sb::DBRHS(i) / sb::DBDIAG(i);
    sb::DBOFFD(i) = m;
  }
  sb::DBRHS(N) = sb::DBRHS(N) / sb::DBDIAG(N);
  for (int i = N - 1; i >= 1; --i) sb::DBRHS(i) = sb::DBRHS(i) - sb::DBOFFD(i) * sb::DBRHS(i + 1);
}

namespace {

// Volume per unit area released by one string during the step from its current node heads:
// positive when the beds compact. The node on the mid-plane counts half.
float string_release(int p, float dz, float rnb, float SE, float SV) {
  float sum = 0.0f;
  for (int i = 1; i <= sb::NN; ++i) {
    const int n = p + i - 1;
    const float S = sb::HNODE(n) < sb::HPCNOD(n) ? SV : SE;
    // The bracket equals SE * (start head - critical head) + S * (critical head - head). With
    // heads falling from 50 to 40 past a critical head of 45, SE of 0.00001 and SV of 0.001, it is
    // 0.00005 + 0.005 = 0.00505. The factor 2 covers both halves of the bed and rnb the number of
    // beds.
    float t = 2.0f * dz * rnb * (sb::HNODEO(n) * SE + sb::HPCNOD(n) * (S - SE) - sb::HNODE(n) * S);
    if (i == sb::NN) t = t * 0.5f;
    sum = sum + t;
  }
  return sum;
}

}  // namespace

// Adds the interbed terms to the flow equations in each outer iteration. No-delay beds change both
// HCOEF and RHSIDE, while delay beds enter through RHSIDE alone, from node heads updated here. The
// step-start and preconsolidation heads are left untouched, so repeated iterations all refer to
// the same start of step.
void GWF2SUB7FORMULATE(int KPER, int KITER, int IUNITSIP, int IGRID) {
  SGWF2SUB7SETPTRS(IGRID);
  if (gb::ISTEADY(KPER) == 1) return;
  const float TLED = 1.0f / gb::DELT;
  if (sb::LNDSYS != 0) {
    for (int k = 1; k <= sb::NSYSND; ++k) {
      const int K = sb::LAYND(k);
      for (int i = 1; i <= gb::NROW; ++i)
        for (int j = 1; j <= gb::NCOL; ++j) {
          if (gb::IBOUND(j, i, K) <= 0) continue;
          const float rhoe = sb::SNDELA(j, i, k) * TLED;
          float rho = rhoe;
          // The switch to inelastic storage is made anew from the current head in every iteration.
          // With capacities 2 and 200, a step of 10, a start head of 50, a critical head of 48 and
          // a head of 47, rhoe is 0.2 and rho is 20. The release is 10 + 950.4 - 940 = 20.4, which
          // is 0.2 * 2 + 20 * 1.
          if (gb::HNEW(j, i, K) < static_cast<double>(sb::HPCND(j, i, k))) rho = sb::SNDINL(j, i, k) * TLED;
          const float t1 = gb::HPREV(j, i, K) * rhoe;
          const float t2 = sb::HPCND(j, i, k) * (rho - rhoe);
          // Each product in single precision, subtracted in double precision (a single-precision
          // sum of the two would round away the smaller one next to a large start-of-step term).
          gb::RHSIDE(j, i, K) = gb::RHSIDE(j, i, K) - static_cast<double>(t1) - static_cast<double>(t2);
          gb::HCOEF(j, i, K) = gb::HCOEF(j, i, K) - static_cast<double>(rho);
        }
    }
  }
  if (sb::LDLSYS == 0) return;
  // SIP's head changes are those of its latest solve only once an outer iteration has run; before
  // that every delay cell takes no change.
  const bool sip = IUNITSIP > 0;
  const bool use_dh =
      sip && sb::SIPDHREAD != 0 && sip_solver_data::HEAD_CHANGE.size() >= gb::NCOL * gb::NROW * gb::NLAY;
  const float hclose = sip ? static_cast<float>(classic_solver_head_closure(IUNITSIP, 0, 0)) : 0.0f;
  const int npl = gb::NCOL * gb::NROW;
  // Starting one string early makes the first advance land on node 1; with NN of 20 the strings
  // begin at 1, 21, 41 and so on. The advance must stay ahead of the IBOUND test, because inactive
  // cells own strings too.
  int p = 1 - sb::NN;
  for (int k = 1; k <= sb::NSYSDL; ++k) {
    const int K = sb::LAYDL(k);
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        if (sb::RNB(j, i, k) < 1.0f) continue;
        p += sb::NN;
        if (gb::IBOUND(j, i, K) <= 0) continue;
        // The solver's changes form a flat list that starts at 1, with columns varying fastest,
        // then rows, then layers. In a grid of 10 columns and 5 rows, layer 2, row 3, column 4 is
        // entry 50 + 20 + 4 = 74.
        const float h = use_dh ? sip_solver_data::HEAD_CHANGE((K - 1) * npl + (i - 1) * gb::NCOL + j) : 0.0f;
        const int z = sb::IDBZON(j, i, k);
        const float dz = sb::DZ(j, i, k);
        const float c = sb::ZONPRP(z, 1) / dz;
        const float SE = sb::ZONPRP(z, 2), SV = sb::ZONPRP(z, 3);
        // With SIP a string whose cell has settled keeps its heads; the first outer iteration of a
        // step always re-solves, since no SIP change of the step exists yet.
        if (!sip || KITER == 1 || KITER <= sb::ITDBMN || std::fabs(h) >= hclose) {
          // The face head is the cell head carried on by DBEXTR times the last SIP change, to
          // anticipate the coming iteration. A head of 100, a change of -0.4 and a DBEXTR of 0.5
          // give 99.8. With other solvers h is 0 and the cell head is used as it is.
          const float HB = static_cast<float>(gb::HNEW(j, i, K) + static_cast<double>(sb::DBEXTR * h));
          const float a = dz * TLED;
          SGWF2SUB7DBEQNS(HB, c, a, SE, SV, sb::NN, p);
          SGWF2SUB7DBSOLVE(sb::NN);
          // DBRHS now holds head changes, which are added with the relaxation weight. The updated
          // heads are the starting point of the next iteration's equations.
          for (int n = 1; n <= sb::NN; ++n) sb::HNODE(p + n - 1) = sb::HNODE(p + n - 1) + sb::DBRELX * sb::DBRHS(n);
        }
        const float area = gb::DELR(j) * gb::DELC(i);
        // The release is computed even when the solve was passed over, since the cell's equation
        // still needs the flow from the heads the string has kept.
        const float sum = string_release(p, dz, sb::RNB(j, i, k), SE, SV);
        gb::RHSIDE(j, i, K) = gb::RHSIDE(j, i, K) - static_cast<double>(area * TLED * sum);
      }
  }
  // Set after the first pass, so later calls use the SIP changes once a solve has followed.
  if (sip) sb::SIPDHREAD = 1;
}

// Books the storage flows of a finished step, adds to compaction, and then moves the critical
// heads and node heads on to the next step. It must run once per step: another call would add the
// same no-delay release to compaction again.
void GWF2SUB7BUDGET(int KSTP, int KPER, int IGRID) {
  SGWF2SUB7SETPTRS(IGRID);
  const bool steady = gb::ISTEADY(KPER) == 1;
  // A steady period gets zero storage entries in the budget, and its step length is not used as a
  // divisor.
  const float TLED = steady ? 0.0f : 1.0f / gb::DELT;
  const bool IBD = gb::ICBCFL != 0 && sb::ISBCBU > 0;
  const int IOUT = gb::ILISTUNIT;
  if (sb::LNDSYS != 0) {
    float STOIN = 0.0f, STOUT = 0.0f;
    // BUFF is shared by both kinds of interbed and gathers all systems of a layer by addition, so
    // it is cleared before each use.
    if (IBD) gb::BUFF.fill(0.0f);
    if (!steady) {
      for (int k = 1; k <= sb::NSYSND; ++k) {
        const int K = sb::LAYND(k);
        for (int i = 1; i <= gb::NROW; ++i)
          for (int j = 1; j <= gb::NCOL; ++j) {
            if (gb::IBOUND(j, i, K) <= 0) continue;
            const float h = static_cast<float>(gb::HNEW(j, i, K));
            const float SE = sb::SNDELA(j, i, k);
            const float S = sb::HPCND(j, i, k) > h ? sb::SNDINL(j, i, k) : SE;
            // This is a volume, positive when water leaves storage and the bed compacts. With
            // capacities 2 and 200, a start head of 50, a critical head of 48 and a head of 47 it
            // is 100 + 9504 - 9400 = 204. Dividing by the cell area gives the compaction.
            const float q = gb::HPREV(j, i, K) * SE + sb::HPCND(j, i, k) * (S - SE) - h * S;
            sb::NDCOMP(j, i, k) = sb::NDCOMP(j, i, k) + q / (gb::DELC(i) * gb::DELR(j));
            if (IBD) gb::BUFF(j, i, K) = gb::BUFF(j, i, K) + TLED * q;
            if (q > 0.0f) {
              STOIN = STOIN + q;
            } else {
              STOUT = STOUT - q;
            }
          }
      }
    }
    const plat::Chr<16> text("INST. IB STORAGE");
    if (IBD) UBUDSV(KSTP, KPER, text, sb::ISBCBU, array_view(gb::BUFF), gb::NCOL, gb::NROW, gb::NLAY, IOUT);
    // The entry takes rates first and volumes after. The sums here are volumes and are scaled to
    // rates; the delay branch sums rates and scales the other way.
    interbed_budget_entry(text, TLED * STOIN, TLED * STOUT, STOIN, STOUT);
    // This has to follow the flow sums. If the critical head were already at 47 in the example
    // above, the whole drop would count as elastic and give 6 instead of 204.
    lower_no_delay_preconsolidation_heads();
  }
  if (sb::LDLSYS != 0) {
    float STOIN = 0.0f, STOUT = 0.0f;
    if (IBD) gb::BUFF.fill(0.0f);
    if (!steady) {
      int p = 1 - sb::NN;
      for (int k = 1; k <= sb::NSYSDL; ++k) {
        const int K = sb::LAYDL(k);
        float S1 = 0.0f, S2 = 0.0f;
        for (int i = 1; i <= gb::NROW; ++i)
          for (int j = 1; j <= gb::NCOL; ++j) {
            if (sb::RNB(j, i, k) < 1.0f) continue;
            p += sb::NN;
            if (gb::IBOUND(j, i, K) <= 0) continue;
            const int z = sb::IDBZON(j, i, k);
            const float SE = sb::ZONPRP(z, 2), SV = sb::ZONPRP(z, 3);
            float T = 0.0f;
            for (int n = 1; n <= sb::NN; ++n) {
              const int e = p + n - 1;
              const float S = sb::HNODE(e) < sb::HPCNOD(e) ? SV : SE;
              // The same expression as in string_release, evaluated with the final node heads, but
              // added node by node to the compaction. It is a length until the cell area turns T
              // into a volume.
              float t = sb::DZ(j, i, k) * 2.0f * sb::RNB(j, i, k) *
                        (sb::HNODEO(e) * SE + sb::HPCNOD(e) * (S - SE) - sb::HNODE(e) * S);
              if (n == sb::NN) t = t * 0.5f;
              sb::DBCOMP(j, i, k) = sb::DBCOMP(j, i, k) + t;
              T = T + t;
            }
            const float V = gb::DELC(i) * gb::DELR(j) * T;
            S1 = S1 + V;
            const float R = V * TLED;
            if (IBD) gb::BUFF(j, i, K) = gb::BUFF(j, i, K) + R;
            S2 = S2 - R;
            if (R > 0.0f) {
              STOIN = STOIN + R;
            } else {
              STOUT = STOUT - R;
            }
          }
        // Columns 1 and 2 accumulate over the run and columns 3 and 4 hold the rates of this step.
        // The first of each pair is the release from the beds, the second the same flow with its
        // sign reversed, so a pair adds up to zero apart from rounding.
        sb::DBBUD(k, 1) = sb::DBBUD(k, 1) + S1;
        sb::DBBUD(k, 2) = sb::DBBUD(k, 2) + gb::DELT * S2;
        sb::DBBUD(k, 3) = S1 * TLED;
        sb::DBBUD(k, 4) = S2;
      }
    }
    const plat::Chr<16> text("DELAY IB STORAGE");
    if (IBD) UBUDSV(KSTP, KPER, text, sb::ISBCBU, array_view(gb::BUFF), gb::NCOL, gb::NROW, gb::NLAY, IOUT);
    interbed_budget_entry(text, STOIN, STOUT, STOIN * gb::DELT, STOUT * gb::DELT);
    for (int n = 1; n <= sb::NDBNOD; ++n) {
      // The critical heads follow the node heads down and the step-start heads are renewed, both
      // after the compaction has been taken from the old values. Strings of inactive cells pass
      // through as well, but their heads have not moved during the step.
      if (sb::HNODE(n) < sb::HPCNOD(n)) sb::HPCNOD(n) = sb::HNODE(n);
      sb::HNODEO(n) = sb::HNODE(n);
    }
  }
}

void GWF2SUB7SAVERESTART(int IGRID) {
  // A grid that does not own the data returns quietly here, unlike in the other phases, where
  // SGWF2SUB7SETPTRS stops the run.
  if (sb::GRID != IGRID) return;
  if (sb::IRSTSV <= 0 || sb::LDLSYS == 0 || sb::RESTARTWRITTEN != 0) return;
  // The flag makes the record a single one per set-up, however often this is called. The state
  // written is the current one, so the call belongs after the last step's budget, which lowers the
  // preconsolidation heads.
  sb::RESTARTWRITTEN = 1;
  const int n = sb::NDBNOD;
  plat::write_bytes(sb::IRSTSV, &n, sizeof n);
  const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(float);
  plat::write_bytes(sb::IRSTSV, sb::HNODE.data(), bytes);
  plat::write_bytes(sb::IRSTSV, sb::HPCNOD.data(), bytes);
  plat::flush_unit(sb::IRSTSV);
}

void GWF2SUB7DEALLOC(int IGRID) {
  // Another grid's call must not clear the single set of data, so only the recorded owner releases
  // it.
  if (sb::GRID != IGRID) return;
  reset_sub_interbed_data();
}
