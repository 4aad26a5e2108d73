// Interbed-storage package: interbeds of selected layers store water elastically while the head
// stays at or above their critical head and inelastically below it; the critical head follows the
// lowest head reached. The package adds that storage to the flow equation in transient steps,
// enters it in the budget as "INTERBED STORAGE" and reports compaction, subsidence and critical
// heads.
#include "karstel/subsidence/gwf2ibs7.h"

#include <string>

#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/subsidence/interbed_shared.h"
#include "platform/format.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace ib = ibs_interbed_data;

constexpr const char* kPackage = "IBS";

// One fixed-format record of integers; a record that does not fit or the end of the file stops.
void read_ints(int IN, const char* fmt, int* values, int n, const char* what) {
  plat::FmtReader rd(IN, fmt);
  rd.items(values, n);
  // Zero means the record was read. A negative status is reported as end of file, a positive one
  // with the reader's own message, and both end in interbed_stop, so callers use the values
  // without a check of their own.
  if (rd.iostat() == 0) return;
  plat::wfmt(gb::ILISTUNIT, "(1X,/,1X,A,A,/,1X,A)", "ERROR READING ", what,
             rd.iostat() < 0 ? std::string("END OF FILE") : rd.message());
  interbed_stop(kPackage, IN);
}

}  // namespace

// Only the grid number is stored; no array is copied. Setup calls this last, once the input has
// been read and scaled.
void SGWF2IBS7SAVEPTRS(int IGRID) { ib::GRID = IGRID; }

// Entry check for the period, formulate, budget and output routines. Nothing is switched: the
// stored grid must equal the requested one, and a number below 1 is refused even when the two
// agree.
void SGWF2IBS7SETPTRS(int IGRID) {
  if (ib::GRID != IGRID || IGRID < 1) {
    plat::wfmt(gb::ILISTUNIT, "(1X,/,1X,'GRID',I4,' HAS NO INTERBED-STORAGE DATA')", IGRID);
    interbed_stop(kPackage, 0);
  }
}

// The input is read strictly in sequence: the first record, the layer flags, four arrays for each
// flagged layer, then the formats and units if IBSOCR is positive. Moving one read would shift the
// values taken by those after it.
void GWF2IBS7SETUP(int IN, int INSUB, int IGRID) {
  const int IOUT = gb::ILISTUNIT;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  reset_ibs_interbed_data();
  ib::IBSFLG.allocate(1, NLAY, 0);
  ib::LAYIB.allocate(1, NLAY, 0);

  plat::wfmt(IOUT, "(A,A,A,A,I3)", "0", "IBS -- INTERBED STORAGE PACKAGE, VERSION 7,", " 12/27/2005",
             " INPUT READ FROM UNIT", IN);
  plat::write_line(IOUT, "0***NOTICE*** AS OF SEPTEMBER 2003, THE INTERBED STORAGE PACKAGE HAS ");
  plat::write_line(IOUT, "BEEN SUPERSEDED BY THE SUBSIDENCE AND AQUIFER-SYSTEM COMPACTION PACKAGE.");
  plat::write_line(IOUT, " SUPPORT FOR IBS MAY BE DISCONTINUED IN THE FUTURE.");
  if (INSUB > 0) {
    plat::write_line(IOUT, "0***ERROR*** THE IBS AND SUB PACKAGE SHOULD NOT BOTH BE USED IN ");
    plat::write_line(IOUT, "THE SAME SIMULATION. ********STOPPING******** ");
    interbed_stop(kPackage, IN);
  }
  // Interbed storage is meaningful only from one steady state onward: a steady period after the
  // first is refused before any period runs.
  for (int p = 2; p <= gb::NPER; ++p) {
    if (gb::ISTEADY(p) == 0) continue;
    plat::write_line(IOUT, " INTERBED STORAGE INAPPROPRIATE FOR A STEADY-STATE");
    plat::write_line(IOUT, " STRESS PERIOD AFTER PERIOD 1 -- SIMULATION STOPPING.");
    interbed_stop(kPackage, IN);
  }

  int rec1[2] = {0, 0};
  read_ints(IN, "(2I10)", rec1, 2, "THE FIRST RECORD OF THE IBS FILE");
  ib::IBSCBU = rec1[0];
  ib::IBSOCR = rec1[1];
  if (ib::IBSCBU > 0) plat::wfmt(IOUT, "(A,A,I3)", " ", "CELL-BY-CELL FLOW TERMS WILL BE SAVED ON UNIT", ib::IBSCBU);
  if (ib::IBSOCR > 0)
    plat::wfmt(IOUT, "(A,A,A)", " ", "OUTPUT CONTROL RECORDS FOR IBS PACKAGE WILL BE ", "READ EACH TIME STEP.");
  // The listing shows the unit as it was read. The value kept is the one returned here, and the
  // budget routine saves cell-by-cell terms only while it is above zero.
  ib::IBSCBU = interbed_binary_unit(ib::IBSCBU, kPackage, "CELL-BY-CELL");

  read_ints(IN, "(40I2)", ib::IBSFLG.data(), NLAY, "THE LAYER FLAGS OF THE IBS FILE");
  // Builds the index from package layer m to model layer K, in ascending order. Flags 0, 1, 0, 1
  // give LAYIB = 2, 4 and NIBLAY = 2. The package arrays are indexed by m and the grid arrays by
  // K, so the two must not be interchanged.
  int n = 0;
  for (int k = 1; k <= NLAY; ++k)
    if (ib::IBSFLG(k) > 0) ib::LAYIB(++n) = k;
  ib::NIBLAY = n;
  {
    plat::FmtWriter w(IOUT, "(1X,'INTERBED STORAGE IN LAYER(S) ',80I2)");
    w.items(ib::LAYIB.data(), n);
  }

  // With no flagged layer the arrays still get one zero cell, while the loops over NIBLAY run zero
  // times and never touch it.
  const int nl = n > 0 ? n : 1;
  const int nc = n > 0 ? NCOL : 1, nr = n > 0 ? NROW : 1;
  ib::HPCIB.allocate(1, nc, 1, nr, 1, nl, 0.0f);
  ib::SIBELA.allocate(1, nc, 1, nr, 1, nl, 0.0f);
  ib::SIBINL.allocate(1, nc, 1, nr, 1, nl, 0.0f);
  ib::COMPIB.allocate(1, nc, 1, nr, 1, nl, 0.0f);
  for (int m = 1; m <= n; ++m) {
    const int K = ib::LAYIB(m);
    UREAD2DREAL(layer_view(ib::HPCIB, m), "   PRECONSOLIDATION HEAD", NROW, NCOL, K, IN, IOUT);
    UREAD2DREAL(layer_view(ib::SIBELA, m), "ELASTIC INTERBED STORAGE", NROW, NCOL, K, IN, IOUT);
    UREAD2DREAL(layer_view(ib::SIBINL, m), " VIRGIN INTERBED STORAGE", NROW, NCOL, K, IN, IOUT);
    UREAD2DREAL(layer_view(ib::COMPIB, m), "     STARTING COMPACTION", NROW, NCOL, K, IN, IOUT);
  }
  // Capacities per unit head change; critical heads not above the starting head of an active
  // cell (an inactive cell's head is a marker, not a head).
  for (int m = 1; m <= n; ++m) {
    const int K = ib::LAYIB(m);
    for (int i = 1; i <= NROW; ++i) {
      for (int j = 1; j <= NCOL; ++j) {
        // The storage values arrive per unit area and become volumes per unit head: 0.001 on a 100
        // by 50 cell gives 5. This must happen once only, since the result replaces the input.
        // COMPIB stays a length and is not scaled.
        const float area = gb::DELR(j) * gb::DELC(i);
        ib::SIBELA(j, i, m) = ib::SIBELA(j, i, m) * area;
        ib::SIBINL(j, i, m) = ib::SIBINL(j, i, m) * area;
        // A critical head of 50 under a starting head of 45 becomes 45; one of 40 stays 40. Cells
        // with negative IBOUND are passed over as well as those with zero.
        if (gb::IBOUND(j, i, K) > 0 && static_cast<double>(ib::HPCIB(j, i, m)) > gb::HNEW(j, i, K))
          ib::HPCIB(j, i, m) = static_cast<float>(gb::HNEW(j, i, K));
      }
    }
  }

  if (ib::IBSOCR > 0) {
    int rec4[6] = {0, 0, 0, 0, 0, 0};
    read_ints(IN, "(6I10)", rec4, 6, "THE PRINT FORMATS AND SAVE UNITS OF THE IBS FILE");
    ib::ISUBPF = rec4[0];
    ib::ICOMPF = rec4[1];
    ib::IHCPF = rec4[2];
    ib::ISUBSU = rec4[3];
    ib::ICOMSU = rec4[4];
    ib::IHCSU = rec4[5];
    plat::wfmt(IOUT, "(A,A,I4)", "0", "    SUBSIDENCE PRINT FORMAT IS NUMBER", ib::ISUBPF);
    plat::wfmt(IOUT, "(A,I4)", "     COMPACTION PRINT FORMAT IS NUMBER", ib::ICOMPF);
    plat::wfmt(IOUT, "(A,I4)", "  CRITICAL HEAD PRINT FORMAT IS NUMBER", ib::IHCPF);
    if (ib::ISUBSU > 0) plat::wfmt(IOUT, "(A,A,I4)", "0", "    UNIT FOR SAVING SUBSIDENCE IS", ib::ISUBSU);
    if (ib::ICOMSU > 0) plat::wfmt(IOUT, "(A,A,I4)", " ", "    UNIT FOR SAVING COMPACTION IS", ib::ICOMSU);
    if (ib::IHCSU > 0) plat::wfmt(IOUT, "(A,A,I4)", " ", " UNIT FOR SAVING CRITICAL HEAD IS", ib::IHCSU);
  }
  SGWF2IBS7SAVEPTRS(IGRID);
}

void GWF2IBS7PERIODSTART(int KPER, int IGRID) {
  SGWF2IBS7SETPTRS(IGRID);
  if (KPER == 1) return;
  if (gb::ISTEADY(KPER) != 0) {
    const int IOUT = gb::ILISTUNIT;
    plat::write_line(IOUT, " INTERBED STORAGE INAPPROPRIATE FOR A STEADY-STATE");
    plat::write_line(IOUT, " STRESS PERIOD AFTER PERIOD 1 -- SIMULATION STOPPING.");
    interbed_stop(kPackage, 0);
  }
  // Budget returns in a steady step before it lowers critical heads, so the solved heads of period
  // 1 have not been applied yet. That is made up here, once, on entry to period 2.
  if (KPER != 2 || gb::ISTEADY(1) == 0) return;
  // The steady heads of period 1 are the starting state of the transient run.
  for (int m = 1; m <= ib::NIBLAY; ++m) {
    const int K = ib::LAYIB(m);
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        if (gb::IBOUND(j, i, K) <= 0) continue;
        const float h = static_cast<float>(gb::HNEW(j, i, K));
        if (h < ib::HPCIB(j, i, m)) ib::HPCIB(j, i, m) = h;
      }
  }
}

// The release rate AEL*(HPREV - HCRIT) + ASEL*(HCRIT - h) is split into a part that multiplies the
// unknown head, taken from HCOEF, and a constant part, taken from RHSIDE. With HPREV 10, HCRIT 9,
// h 8, AEL 2 and ASEL 20, HCOEF drops by 20 and RHSIDE by 182, and the release is 182 - 160 = 22.
// Both arrays are added to, not set.
void GWF2IBS7FORMULATE(int KPER, int IGRID) {
  SGWF2IBS7SETPTRS(IGRID);
  if (gb::ISTEADY(KPER) != 0) return;
  const float RDELT = 1.0f / gb::DELT;
  for (int m = 1; m <= ib::NIBLAY; ++m) {
    const int K = ib::LAYIB(m);
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        if (gb::IBOUND(j, i, K) <= 0) continue;
        const float HCRIT = ib::HPCIB(j, i, m);
        const float AEL = ib::SIBELA(j, i, m) * RDELT;
        float ASEL = AEL;
        // The choice rests on the latest head, so it can change between iterations. At a head
        // equal to HCRIT both capacities give the same flow, so the switch causes no jump.
        if (gb::HNEW(j, i, K) < static_cast<double>(HCRIT)) ASEL = ib::SIBINL(j, i, m) * RDELT;
        // Elastic change from the start-of-step head to the critical head, inelastic below it.
        const float t1 = AEL * gb::HPREV(j, i, K);
        const float t2 = HCRIT * (ASEL - AEL);
        gb::RHSIDE(j, i, K) = gb::RHSIDE(j, i, K) - static_cast<double>(t1) - static_cast<double>(t2);
        gb::HCOEF(j, i, K) = gb::HCOEF(j, i, K) - static_cast<double>(ASEL);
      }
  }
}

// Call once for each finished step: compaction accumulates here and critical heads move at the
// end, so a repeated call would count the step's compaction again.
void GWF2IBS7BUDGET(int KSTP, int KPER, int IGRID) {
  SGWF2IBS7SETPTRS(IGRID);
  const bool steady = gb::ISTEADY(KPER) != 0;
  const bool savecbc = gb::ICBCFL != 0 && ib::IBSCBU > 0;
  // BUFF is shared with the output routine, which leaves subsidence in its first layer, so it must
  // be cleared before the rates are summed into it.
  if (savecbc) gb::BUFF.fill(0.0f);
  const float RATEF = steady ? 1.0f : 1.0f / gb::DELT;
  float VIN = 0.0f, VOUT = 0.0f;
  if (!steady) {
    for (int m = 1; m <= ib::NIBLAY; ++m) {
      const int K = ib::LAYIB(m);
      for (int i = 1; i <= gb::NROW; ++i)
        for (int j = 1; j <= gb::NCOL; ++j) {
          if (gb::IBOUND(j, i, K) <= 0) continue;
          const float HN = static_cast<float>(gb::HNEW(j, i, K));
          const float HCRIT = ib::HPCIB(j, i, m);
          const float CEL = ib::SIBELA(j, i, m);
          const float CSEL = HN < HCRIT ? ib::SIBINL(j, i, m) : CEL;
          // Volume released from interbed storage during the step (positive: compaction).
          const float VREL = gb::HPREV(j, i, K) * CEL + HCRIT * (CSEL - CEL) - HN * CSEL;
          // Dividing by the cell area turns volume into thickness: 500 released from an area of
          // 5000 adds 0.1. A recovering head gives a negative VREL, which reduces the compaction.
          ib::COMPIB(j, i, m) = ib::COMPIB(j, i, m) + VREL / (gb::DELR(j) * gb::DELC(i));
          if (savecbc) gb::BUFF(j, i, K) = gb::BUFF(j, i, K) + RATEF * VREL;
          // VREL is subtracted when negative, so both totals stay non-negative; a release of -4
          // adds 4 to VOUT.
          if (VREL < 0.0f) {
            VOUT = VOUT - VREL;
          } else if (VREL != 0.0f) {
            VIN = VIN + VREL;
          }
        }
    }
  }
  const plat::Chr<16> text("INTERBED STORAGE");
  if (savecbc) UBUDSV(KSTP, KPER, text, ib::IBSCBU, array_view(gb::BUFF), gb::NCOL, gb::NROW, gb::NLAY, gb::ILISTUNIT);
  // The entry is also made in steady steps, with zero rates and volumes.
  interbed_budget_entry(text, VIN * RATEF, VOUT * RATEF, VIN, VOUT);
  if (steady) return;
  // Critical heads are lowered only after the volumes are computed, because those need the value
  // from the start of the step. With HPREV 10, HCRIT 9, head 8 and capacities 2 and 20 the release
  // is 22; lowering HCRIT to 8 first would make it 4.
  for (int n = 1; n <= ib::NIBLAY; ++n) {
    const int K = ib::LAYIB(n);
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) {
        if (gb::IBOUND(j, i, K) <= 0) continue;
        const float h = static_cast<float>(gb::HNEW(j, i, K));
        if (h < ib::HPCIB(j, i, n)) ib::HPCIB(j, i, n) = h;
      }
  }
}

void GWF2IBS7OUTPUT(int KSTP, int KPER, int IUIBS, int IGRID) {
  SGWF2IBS7SETPTRS(IGRID);
  // A steady period returns before the read below and so uses up no output-control record.
  if (gb::ISTEADY(KPER) != 0) return;
  const int IOUT = gb::ILISTUNIT;
  // Without output control, subsidence is printed at the last step of a period and nothing else is
  // output. KPER is tested first so that NTSTEPS is not indexed past the last period.
  int ISUBPR = (KPER <= gb::NPER && KSTP == gb::NTSTEPS(KPER)) ? 1 : 0;
  int ICOMPR = 0, IHCPR = 0, ISUBSV = 0, ICOMSV = 0, IHCSV = 0;
  if (ib::IBSOCR > 0) {
    // The file holds one record for each time step of a period as the discretization counts them.
    // A step beyond that count (a coupled run that takes more steps than the period's count) reads
    // none, so that the records of later periods stay with their own steps, and outputs nothing.
    if (KSTP > gb::NTSTEPS(KPER)) {
      interbed_warn_beyond_output_control(KPER, KSTP, kPackage, ib::OCWARNED);
      return;
    }
    int f[6] = {0, 0, 0, 0, 0, 0};
    // Each call takes the next record, so calls must follow the order of the steps, one per step.
    read_ints(IUIBS, "(6I10)", f, 6, "AN OUTPUT-CONTROL RECORD OF THE IBS FILE");
    ISUBPR = f[0];
    ICOMPR = f[1];
    IHCPR = f[2];
    ISUBSV = f[3];
    ICOMSV = f[4];
    IHCSV = f[5];
    plat::wfmt(IOUT, "(A,A,A)", "0", "FLAGS FOR PRINTING AND STORING SUBSIDENCE, ", "COMPACTION, AND CRITICAL HEAD:");
    plat::write_line(IOUT, "   ISUBPR    ICOMPR    IHCPR     ISUBSV    ICOMSV    IHCSV   ");
    plat::write_line(IOUT, " ------------------------------------------------------------");
    plat::wfmt(IOUT, "(I6,5I10)", ISUBPR, ICOMPR, IHCPR, ISUBSV, ICOMSV, IHCSV);
  }
  const plat::Chr<16> tsub("      SUBSIDENCE"), tcomp("      COMPACTION"), thc("   CRITICAL HEAD");
  if (ISUBPR > 0 || ISUBSV > 0) {
    // Subsidence is the sum of compaction over the interbed layers: 0.1 and 0.25 give 0.35. Layer
    // 1 of BUFF serves as scratch space and sub views that same storage, so the sums written
    // through BUFF are what is printed and saved. Earlier contents of that layer are lost.
    const ArrayView<float> sub = layer_view(gb::BUFF, 1);
    for (int c = 0; c < sub.size(); ++c) sub[c] = 0.0f;
    for (int m = 1; m <= ib::NIBLAY; ++m)
      for (int i = 1; i <= gb::NROW; ++i)
        for (int j = 1; j <= gb::NCOL; ++j) gb::BUFF(j, i, 1) = gb::BUFF(j, i, 1) + ib::COMPIB(j, i, m);
    if (ISUBPR > 0) interbed_print(sub, tsub.view(), KSTP, KPER, 1, ib::ISUBPF);
    if (ISUBSV > 0) interbed_save(sub, tsub, KSTP, KPER, 1, ib::ISUBSU, kPackage, ib::SAVEWARNED[0]);
  }
  // The slice is chosen by m, but the layer number passed on is the model layer LAYIB(m).
  if (ICOMPR > 0)
    for (int m = 1; m <= ib::NIBLAY; ++m)
      interbed_print(layer_view(ib::COMPIB, m), tcomp.view(), KSTP, KPER, ib::LAYIB(m), ib::ICOMPF);
  if (ICOMSV > 0)
    for (int m = 1; m <= ib::NIBLAY; ++m)
      interbed_save(layer_view(ib::COMPIB, m), tcomp, KSTP, KPER, ib::LAYIB(m), ib::ICOMSU, kPackage,
                    ib::SAVEWARNED[1]);
  if (IHCPR > 0)
    for (int m = 1; m <= ib::NIBLAY; ++m)
      interbed_print(layer_view(ib::HPCIB, m), thc.view(), KSTP, KPER, ib::LAYIB(m), ib::IHCPF);
  if (IHCSV > 0)
    for (int m = 1; m <= ib::NIBLAY; ++m)
      interbed_save(layer_view(ib::HPCIB, m), thc, KSTP, KPER, ib::LAYIB(m), ib::IHCSU, kPackage, ib::SAVEWARNED[2]);
}

void GWF2IBS7DEALLOC(int IGRID) {
  // A grid number other than the stored one is ignored here without stopping, unlike in the entry
  // check.
  if (ib::GRID != IGRID) return;
  reset_ibs_interbed_data();
}
