// Subsidence package output: subsidence, compaction by layer and by system, vertical displacement,
// the critical heads of no-delay and delay interbeds, printed and saved under the run's output-control
// flags, and the volumetric budget table of the delay interbeds.
#include <string>

#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/subsidence/gwf2sub7.h"
#include "karstel/subsidence/interbed_shared.h"
#include "platform/format.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace sb = sub_interbed_data;

constexpr const char* kPackage = "SUB";

// Clears the shared work array BUFF over its whole extent; the sums below add into it, so a missed
// call would carry in what an earlier item left there.
void zero_buff() { gb::BUFF.fill(0.0f); }

// Adds slice m of a to slice K of BUFF without clearing first, so systems that share a layer
// accumulate when the caller adds them one after another.
void add_slice(plat::Array3<float>& a, int m, int K) {
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) gb::BUFF(j, i, K) = gb::BUFF(j, i, K) + a(j, i, m);
}

void system_header(int m, const char* kind) {
  plat::write_line(gb::ILISTUNIT, "");
  plat::wfmt(gb::ILISTUNIT, "(1X,' SYSTEM',I4,A)", m, kind);
}

// 100 (a + b) / a, or 0 when a is exactly 0.
float percent(float a, float b) {
  if (a == 0.0f) return 0.0f;
  // With opposite signs for storage and boundary flow, a balanced budget gives a value near 0: a =
  // 200 and b = -198 give 100 * 2 / 200 = 1 percent.
  const float s = 100.0f * (a + b);
  return s / a;
}

// A and D1 are the cumulative storage change and boundary flow, R and D2 the same two as rates of
// the step. The sum and the percentage after each pair are worked out here and are not stored.
void budget_line(int IOUT, const std::string& lead, float A, float D1, float R, float D2) {
  plat::write_line(IOUT, lead + interbed_g15(A) + interbed_g15(D1) + interbed_g15(A + D1) +
                             interbed_g15(percent(A, D1)) + interbed_g15(R) + interbed_g15(D2) +
                             interbed_g15(R + D2) + interbed_g15(percent(R, D2)));
}

void budget_table(int KSTP, int KPER) {
  const int IOUT = gb::ILISTUNIT;
  plat::write_line(IOUT, "");
  plat::write_line(IOUT, std::string(31, ' ') + "VOLUMETRIC BUDGET FOR SYSTEMS OF DELAY INTERBEDS");
  plat::wfmt(IOUT, "(42X,A,I3,A,A,I3)", "AT END OF TIME STEP", KSTP, " IN ", "STRESS PERIOD", KPER);
  plat::write_line(IOUT, "");
  plat::write_line(IOUT, std::string("          |   C U M U L A T I V E   ") +
                             "V O L U M E S   L**3           | R A T E S   F O R  T H I S" +
                             "  T I M E  S T E P   L**3/T  |");
  plat::write_line(IOUT, std::string("   SYSTEM |    CHANGE IN") +
                             "     BOUNDARY                    PERCENT   |    CHANGE IN  " +
                             "   BOUNDARY                    PERCENT   |");
  plat::write_line(IOUT, std::string("   NUMBER | ") + "    STORAGE        FLOW           SUM      DISCREPANCY |   " +
                             "  STORAGE        FLOW           SUM      DISCREPANCY |");
  const std::string dashes = "  " + std::string(8, '-') + "|" + std::string(56, '-') + "|" + std::string(56, '-') + "|";
  plat::write_line(IOUT, dashes);
  // The totals are summed beside the rows, and the discrepancy of the last line is computed from
  // these sums, not from the percentages of the systems.
  float tA = 0.0f, tD1 = 0.0f, tR = 0.0f, tD2 = 0.0f;
  for (int m = 1; m <= sb::NSYSDL; ++m) {
    const float A = sb::DBBUD(m, 1), D1 = sb::DBBUD(m, 2), R = sb::DBBUD(m, 3), D2 = sb::DBBUD(m, 4);
    budget_line(IOUT, plat::sfmt("(I7)", m), A, D1, R, D2);
    tA = tA + A;
    tD1 = tD1 + D1;
    tR = tR + R;
    tD2 = tD2 + D2;
  }
  // With a single delay system the totals would repeat its row, so they are left out.
  if (sb::NSYSDL > 1) {
    plat::write_line(IOUT, dashes);
    budget_line(IOUT, " TOTALS:", tA, tD1, tR, tD2);
  }
}

}  // namespace

// Uses BUFF as work space for subsidence, layer compaction, displacement and the delay critical
// head, so its earlier contents are lost when one of these is requested. The compaction and head
// arrays themselves are not changed.
void GWF2SUB7OUTPUT(int KSTP, int KPER, int /*IUSUB*/, int IGRID) {
  SGWF2SUB7SETPTRS(IGRID);
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  const int IOUT = gb::ILISTUNIT;
  // Finds the column of LSBOUT for this step. The lambdas below test n > 0 before they index the
  // flags, so a step without a column prints and saves no item.
  const int n = interbed_step_column(KPER, KSTP, sb::NSTPBF, sb::LSBOUT.extent(2), kPackage, sb::OCWARNED);
  // Item k has its print flag in row 2k - 1 and its save flag in row 2k: item 3 uses rows 5 and 6.
  // Row 13 is left for the budget table.
  auto P = [&](int k) { return n > 0 && sb::LSBOUT(2 * k - 1, n) != 0; };
  auto S = [&](int k) { return n > 0 && sb::LSBOUT(2 * k, n) != 0; };
  // The table is due at the last step of a period even when flag 13 is off. The test on KPER comes
  // first because NTSTEPS is indexed by period.
  bool B = (KPER <= gb::NPER && KSTP == gb::NTSTEPS(KPER)) || (n > 0 && sb::LSBOUT(13, n) != 0);
  // A steady-state period suppresses the table, also when flag 13 asks for it.
  if (KPER <= gb::NPER && gb::ISTEADY(KPER) == 1) B = false;
  auto print = [&](ArrayView<const float> a, const char* text, int layer, int item) {
    interbed_print(a, text, KSTP, KPER, layer, sb::ISBPRF(item));
  };
  auto save = [&](ArrayView<const float> a, const char* text, int layer, int item) {
    // Items count from 1 but SAVEWARNED from 0, so item 6 keeps its warning mark in element 5.
    interbed_save(a, plat::Chr<16>(text), KSTP, KPER, layer, sb::ISBSVU(item), kPackage, sb::SAVEWARNED[item - 1]);
  };

  // Subsidence: the compaction of every system of both kinds.
  if (P(1) || S(1)) {
    // Subsidence is one map for the whole column of layers, so the systems are added into slice 1
    // whatever layer they lie in.
    zero_buff();
    if (sb::LNDSYS != 0)
      for (int m = 1; m <= sb::NSYSND; ++m) add_slice(sb::NDCOMP, m, 1);
    if (sb::LDLSYS != 0)
      for (int m = 1; m <= sb::NSYSDL; ++m) add_slice(sb::DBCOMP, m, 1);
    if (P(1)) print(layer_view(gb::BUFF, 1), "      SUBSIDENCE", 1, 1);
    if (S(1)) save(layer_view(gb::BUFF, 1), "      SUBSIDENCE", 1, 1);
  }
  // Compaction by system.
  if (P(3) || S(3)) {
    if (sb::LNDSYS != 0)
      for (int m = 1; m <= sb::NSYSND; ++m) {
        if (P(3)) {
          system_header(m, " OF NO-DELAY BEDS:");
          print(layer_view(sb::NDCOMP, m), "NDSYS COMPACTION", sb::LAYND(m), 3);
        }
        // The saved record carries the system number where the printout carries the model layer;
        // two systems in one layer thus stay distinct in the file.
        if (S(3)) save(layer_view(sb::NDCOMP, m), "NDSYS COMPACTION", m, 3);
      }
    if (sb::LDLSYS != 0)
      for (int m = 1; m <= sb::NSYSDL; ++m) {
        if (P(3)) {
          system_header(m, " OF DELAY BEDS:");
          print(layer_view(sb::DBCOMP, m), " DSYS COMPACTION", sb::LAYDL(m), 3);
        }
        if (S(3)) save(layer_view(sb::DBCOMP, m), " DSYS COMPACTION", m, 3);
      }
  }
  // Compaction by layer, then vertical displacement from it.
  if (P(2) || S(2) || P(4) || S(4)) {
    // Marks the layers that hold at least one system; layer compaction is written for those alone.
    // The block also runs when just item 4 is requested, because displacement is built from these
    // layer sums.
    sb::LSBLAY.fill(0);
    zero_buff();
    if (sb::LNDSYS != 0)
      for (int m = 1; m <= sb::NSYSND; ++m) {
        sb::LSBLAY(sb::LAYND(m)) = 1;
        add_slice(sb::NDCOMP, m, sb::LAYND(m));
      }
    if (sb::LDLSYS != 0)
      for (int m = 1; m <= sb::NSYSDL; ++m) {
        sb::LSBLAY(sb::LAYDL(m)) = 1;
        add_slice(sb::DBCOMP, m, sb::LAYDL(m));
      }
    if (P(2))
      for (int K = 1; K <= NLAY; ++K)
        if (sb::LSBLAY(K) != 0) print(layer_view(gb::BUFF, K), "LAYER COMPACTION", K, 2);
    if (S(2))
      for (int K = 1; K <= NLAY; ++K)
        if (sb::LSBLAY(K) != 0) save(layer_view(gb::BUFF, K), "LAYER COMPACTION", K, 2);
  }
  if (P(4) || S(4)) {
    // Works upward in place, so slice K + 1 already holds the sum of what lies beneath:
    // compactions 1, 2, 3 from top to bottom become 6, 5, 3. Layer compaction must be written
    // before this loop overwrites it.
    for (int K = NLAY - 1; K >= 1; --K)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) gb::BUFF(j, i, K) = gb::BUFF(j, i, K) + gb::BUFF(j, i, K + 1);
    if (P(4))
      for (int K = 1; K <= NLAY; ++K) print(layer_view(gb::BUFF, K), "  Z DISPLACEMENT", K, 4);
    if (S(4))
      for (int K = 1; K <= NLAY; ++K) save(layer_view(gb::BUFF, K), "  Z DISPLACEMENT", K, 4);
  }
  // No-delay critical head: once per layer, that of its lowest-numbered system.
  if ((P(5) || S(5)) && sb::LNDSYS != 0) {
    // Here the flag has the opposite sense: 1 means that the layer's critical head is still to be
    // written.
    sb::LSBLAY.fill(1);
    for (int m = 1; m <= sb::NSYSND; ++m) {
      const int L = sb::LAYND(m);
      if (sb::LSBLAY(L) == 0) continue;
      int count = 0;
      // Lists the systems that share layer L. With systems in layers 2, 3, 2, the pass for m = 1
      // lists 1 and 3, and the pass for m = 3 is skipped.
      for (int j = m; j <= sb::NSYSND; ++j)
        if (j == m || sb::LAYND(j) == L) sb::NDSLST(++count) = j;
      sb::LSBLAY(L) = 0;
      if (P(5)) {
        // The format holds 20 numbers, so a longer list is split: 45 systems take lines of 20, 20
        // and 5.
        for (int first = 1; first <= count; first += 20) {
          plat::write_line(IOUT, "");
          plat::FmtWriter w(IOUT, "(1X,' SYSTEM OR SYSTEMS OF NO-DELAY BEDS:',20I3)");
          for (int c = first; c <= count && c < first + 20; ++c) w << sb::NDSLST(c);
        }
        print(layer_view(sb::HPCND, m), "ND CRITICAL HEAD", L, 5);
      }
      if (S(5)) save(layer_view(sb::HPCND, m), "ND CRITICAL HEAD", L, 5);
    }
  }
  // Delay critical head: the preconsolidation head of each string's node on the bed's mid-plane.
  if ((P(6) || S(6)) && sb::LDLSYS != 0) {
    // Runs on across systems and is not reset for each one. The loops must keep the order in which
    // the strings are numbered (system, row, column), or a cell would get another cell's head.
    int c = 0;
    for (int m = 1; m <= sb::NSYSDL; ++m) {
      const int L = sb::LAYDL(m);
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          gb::BUFF(j, i, 1) = 0.0f;
          if (sb::RNB(j, i, m) >= 1.0f) {
            // Moves on by one whole string and so lands on its last node: with NN = 10 the first
            // delay cell reads HPCNOD(10) and the second HPCNOD(20). Cells with fewer than one bed
            // have no string; they keep 0 and do not advance c.
            c += sb::NN;
            gb::BUFF(j, i, 1) = sb::HPCNOD(c);
          }
        }
      if (P(6)) {
        system_header(m, " OF DELAY BEDS:");
        print(layer_view(gb::BUFF, 1), " D CRITICAL HEAD", L, 6);
      }
      if (S(6)) save(layer_view(gb::BUFF, 1), " D CRITICAL HEAD", m, 6);
    }
  }
  if (sb::LDLSYS != 0 && B) budget_table(KSTP, KPER);
}
