// Output at the end of a solved time step: the non-convergence line, head and drawdown prints
// and saves, the IBOUND save, the volumetric budget summary, the drawdown-reference reset and
// the time summary.
#include <cmath>
#include <string>

#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"

using namespace karstel_grid_block;

namespace {

// Head (false) or drawdown (true) output of the flagged layers.
void head_or_drawdown(bool ddn, int KSTP, int KPER, int& IPFLG, int IFLOWEQ) {
  // The second index of IOFLG picks the output: 1 prints heads, 2 prints drawdowns, 3 saves heads
  // and 4 saves drawdowns. SGWF2BAS7IBNDSAVE uses 5 for the IBOUND save.
  const int cprint = ddn ? 2 : 1, csave = ddn ? 4 : 3;
  const int ipfmt = ddn ? IDDNPFMT : IHEADPFMT;
  const int iunit = ddn ? IDDNUNIT : IHEADUNIT;
  const plat::Chr<20>& sfmt = ddn ? DDNSFMT : HEADSFMT;
  const int label = ddn ? LABELDDN : LABELHEAD;
  const plat::Chr<16> text(ddn ? "        DRAWDOWN" : "            HEAD");
  const char* msg = ddn ? "(1X,/,1X,'DRAWDOWN WILL BE SAVED ON UNIT ',I4,' AT END OF TIME STEP',I5,', STRESS PERIOD ',I4)"
                        : "(1X,/,1X,'HEAD WILL BE SAVED ON UNIT ',I4,' AT END OF TIME STEP',I5,', STRESS PERIOD ',I4)";
  const plat::Array3<float>& ref = *DDREFHEAD;

  for (int k = 1; k <= NLAY; ++k) {
    // A cross section is printed and saved as one array, so the flags of row 1 stand for every
    // layer.
    const int row = IXSECTION != 0 ? 1 : k;
    // A skipped layer leaves old values in BUFF. The loops below test the same flags, so they
    // never pass on a layer that was not filled here.
    if (IOFLG(row, cprint) == 0 && IOFLG(row, csave) == 0) continue;
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        BUFF(j, i, k) = static_cast<float>(HNEW(j, i, k));
        // An inactive cell keeps its head, such as the no-flow value, instead of a meaningless
        // difference. For an active cell with a reference head of 50.0 and a head of 47.5 the
        // drawdown is 2.5, positive when the head has dropped. The subtraction is done in double
        // precision and narrowed afterwards.
        if (ddn && IBOUND(j, i, k) != 0)
          BUFF(j, i, k) = static_cast<float>(static_cast<double>(ref(j, i, k)) - HNEW(j, i, k));
      }
  }
  auto print = [&](ArrayView<const float> a, int rows, int layer) {
    // The sign of the format code selects the layout and its magnitude the number format: -7
    // prints strips with code 7, while 7 or 0 prints wrapped rows.
    if (ipfmt < 0) {
      UPRINT2DSTRIP(a, text.view(), KSTP, KPER, NCOL, rows, layer, -ipfmt, ILISTUNIT);
    } else {
      UPRINT2DWRAP(a, text.view(), KSTP, KPER, NCOL, rows, layer, ipfmt, ILISTUNIT);
    }
  };
  auto save = [&](ArrayView<const float> a, int rows, int layer) {
    // A blank save format selects the binary file. The label flag has a meaning only for formatted
    // output, so the binary call does not take it.
    if (sfmt.blank()) {
      USAVE2DBIN(a, text, KSTP, KPER, PERTIME, TOTIM, NCOL, rows, layer, iunit);
    } else {
      USAVE2DFMT(a, text, KSTP, KPER, PERTIME, TOTIM, NCOL, rows, layer, iunit, sfmt, label);
    }
  };
  // With no flow equation the prints are left out, but the saves further down still run. IPFLG is
  // raised only by a print, so a step that merely saves arrays does not ask for the time summary.
  if (IFLOWEQ != 0) {
    if (IXSECTION == 0) {
      for (int k = 1; k <= NLAY; ++k) {
        if (IOFLG(k, cprint) == 0) continue;
        print(layer_view(BUFF, k), NROW, k);
        IPFLG = 1;
      }
    } else if (IOFLG(1, cprint) != 0) {
      // Set-up accepts a cross section only when NROW is 1, so the whole of BUFF can be passed as
      // NLAY rows of NCOL columns. The layer number -1 marks such a section.
      print(array_view(BUFF), NLAY, -1);
      IPFLG = 1;
    }
  }
  if (iunit <= 0) return;
  if (IXSECTION == 0) {
    bool first = true;
    for (int k = 1; k <= NLAY; ++k) {
      if (IOFLG(k, csave) == 0) continue;
      // The message appears once, ahead of the first layer saved, and not at all when no layer is
      // flagged.
      if (first) plat::wfmt(ILISTUNIT, msg, iunit, KSTP, KPER);
      first = false;
      save(layer_view(BUFF, k), NROW, k);
    }
  } else if (IOFLG(1, csave) != 0) {
    plat::wfmt(ILISTUNIT, msg, iunit, KSTP, KPER);
    save(array_view(BUFF), NLAY, -1);
  }
}

// A 17-character budget number: E form for large or small values, otherwise F17.4.
std::string budget_text(float v, bool difference) {
  // Totals are compared with their sign, so a negative one falls below 0.1 and takes the E form;
  // differences are compared by size. The bound for differences is ten times lower because the
  // minus sign needs one of the 17 columns. So 250 prints as 250.0000, 0.05 in E form, and exactly
  // 0 in F form.
  const float mag = difference ? std::fabs(v) : v;
  const float bound = difference ? 9.99999e10f : 9.99999e11f;
  if (v != 0.0f && (mag >= bound || mag < 0.1f)) return plat::sfmt("(1P,E17.4)", v);
  return plat::sfmt("(F17.4)", v);
}

}  // namespace

void SGWF2BAS7HEADOUT(int KSTP, int KPER, int& IPFLG, int IFLOWEQ) {
  head_or_drawdown(false, KSTP, KPER, IPFLG, IFLOWEQ);
}

void SGWF2BAS7DDNOUT(int KSTP, int KPER, int& IPFLG, int IFLOWEQ) {
  head_or_drawdown(true, KSTP, KPER, IPFLG, IFLOWEQ);
}

void SGWF2BAS7IBNDSAVE(int KSTP, int KPER) {
  if (IBNDUNIT <= 0) return;
  const plat::Chr<16> text("          IBOUND");
  const char* msg = "(1X,/,1X,'IBOUND WILL BE SAVED ON UNIT ',I4,' AT END OF TIME STEP',I5,', STRESS PERIOD ',I4)";
  if (IXSECTION != 0) {
    if (IOFLG(1, 5) == 0) return;
    plat::wfmt(ILISTUNIT, msg, IBNDUNIT, KSTP, KPER);
    USAVE2DINTFMT(array_view(IBOUND), text, KSTP, KPER, PERTIME, TOTIM, NCOL, NLAY, -1, IBNDUNIT, IBNDSFMT, LABELIBND);
    return;
  }
  bool first = true;
  for (int k = 1; k <= NLAY; ++k) {
    if (IOFLG(k, 5) == 0) continue;
    if (first) plat::wfmt(ILISTUNIT, msg, IBNDUNIT, KSTP, KPER);
    first = false;
    USAVE2DINTFMT(layer_view(IBOUND, k), text, KSTP, KPER, PERTIME, TOTIM, NCOL, NROW, k, IBNDUNIT, IBNDSFMT, LABELIBND);
  }
}

void SGWF2BAS7BUDSUM(int NBUDNEXT, int KSTP, int KPER, int IOUT, float& BUDPERC) {
  using karstel_budget_table::BUDNAM;
  using karstel_budget_table::BUDVAL;
  // An empty budget table returns 0, which replaces the 1.0e30 that GWF2BAS7OUTPUT puts in
  // beforehand.
  BUDPERC = 0.0f;
  // NBUDNEXT is the next free entry, so the terms in use are 1 to NBUDNEXT - 1.
  const int n = NBUDNEXT - 1;
  if (n <= 0) return;
  float totin = 0.0f, totout = 0.0f, ratin = 0.0f, ratout = 0.0f;
  // The first index of BUDVAL is 1 for cumulative inflow, 2 for cumulative outflow, 3 for the
  // inflow rate and 4 for the outflow rate of this step.
  for (int l = 1; l <= n; ++l) {
    totin += BUDVAL(1, l);
    totout += BUDVAL(2, l);
    ratin += BUDVAL(3, l);
    ratout += BUDVAL(4, l);
  }
  plat::wfmt(IOUT, "('1',/,2X,'VOLUMETRIC BUDGET FOR ENTIRE MODEL AT END OF',' TIME STEP',I5,', STRESS PERIOD',I4,/,2X,78('-'))",
             KSTP, KPER);
  UWRITEFMT(IOUT,
             "(1X,/,5X,'CUMULATIVE VOLUMES',6X,'L**3',7X,'RATES FOR THIS TIME STEP',6X,'L**3/T',/,5X,18('-'),17X,"
             "24('-'),/,/,11X,'IN:',38X,'IN:',/,11X,'---',38X,'---')");
  const char* line = "(1X,3X,A16,' =',A17,6X,A16,' =',A17)";
  for (int l = 1; l <= n; ++l)
    plat::wfmt(IOUT, line, BUDNAM(l), budget_text(BUDVAL(1, l), false), BUDNAM(l), budget_text(BUDVAL(3, l), false));
  plat::wfmt(IOUT, "(1X,/,12X,'TOTAL IN =',A,14X,'TOTAL IN =',A)", budget_text(totin, false),
             budget_text(ratin, false));
  UWRITEFMT(IOUT, "(1X,/,10X,'OUT:',37X,'OUT:',/,10X,4('-'),37X,4('-'))");
  for (int l = 1; l <= n; ++l)
    plat::wfmt(IOUT, line, BUDNAM(l), budget_text(BUDVAL(2, l), false), BUDNAM(l), budget_text(BUDVAL(4, l), false));
  plat::wfmt(IOUT, "(1X,/,11X,'TOTAL OUT =',A,13X,'TOTAL OUT =',A)", budget_text(totout, false),
             budget_text(ratout, false));
  // The discrepancy is relative to the mean of inflow and outflow. Rates of 105 in and 95 out give
  // a mean of 100, a difference of 10 and thus 10 percent. A mean of zero gives 0 percent instead
  // of a division by zero.
  const float ravg = (ratin + ratout) * 0.5f;
  const float rdiff = ratin - ratout;
  const float rpct = ravg != 0.0f ? 100.0f * rdiff / ravg : 0.0f;
  const float cavg = (totin + totout) * 0.5f;
  const float cdiff = totin - totout;
  const float cpct = cavg != 0.0f ? 100.0f * cdiff / cavg : 0.0f;
  // The caller receives the discrepancy of this step's rates; the cumulative one is only printed.
  BUDPERC = rpct;
  plat::wfmt(IOUT, "(1X,/,12X,'IN - OUT =',A,14X,'IN - OUT =',A)", budget_text(cdiff, true), budget_text(rdiff, true));
  plat::wfmt(IOUT, "(1X,/,1X,'PERCENT DISCREPANCY =',F15.2,5X,'PERCENT DISCREPANCY =',F15.2,/,/,/)", cpct, rpct);
}

void SGWF2BAS7TIMESUM(int KSTP, int KPER, float DELT_, float PERTIM, float TOTIM_, int ITMUNI, int IOUT) {
  plat::wfmt(IOUT, "(1X,/,/,/,9X,'TIME SUMMARY AT END OF TIME STEP',I5,' IN STRESS PERIOD ',I4)", KSTP, KPER);
  // Seconds per model time unit, with a year of 365.25 days (365.25 * 86400 = 31557600). An
  // unknown unit code leaves 0, and the times are then printed as they are, without conversion.
  float cnv = 0.0f;
  switch (ITMUNI) {
    case 1: cnv = 1.0f; break;
    case 2: cnv = 60.0f; break;
    case 3: cnv = 3600.0f; break;
    case 4: cnv = 86400.0f; break;
    case 5: cnv = 31557600.0f; break;
    default: cnv = 0.0f; break;
  }
  if (cnv == 0.0f) {
    plat::wfmt(IOUT,
               "(21X,'     TIME STEP LENGTH =',G15.6,/,21X,'   STRESS PERIOD TIME =',G15.6,/,21X,'TOTAL "
               "SIMULATION TIME =',G15.6)",
               DELT_, PERTIM, TOTIM_);
    return;
  }
  // Each entry is derived from the one before it. One day (ITMUNI 4) gives 86400 seconds, 1440
  // minutes, 24 hours, 1 day and about 0.00274 years.
  auto conv = [&](float v, float (&out)[5]) {
    out[0] = v * cnv;
    out[1] = out[0] / 60.0f;
    out[2] = out[1] / 60.0f;
    out[3] = out[2] / 24.0f;
    out[4] = out[3] / 365.25f;
  };
  float d[5], p[5], t[5];
  conv(DELT_, d);
  conv(PERTIM, p);
  conv(TOTIM_, t);
  UWRITEFMT(IOUT, "(19X,' SECONDS     MINUTES      HOURS',7X,'DAYS        YEARS',/,20X,59('-'))");
  {
    plat::FmtWriter w(IOUT, "(1X,'  TIME STEP LENGTH',1P,5G12.5)");
    w.items(d, 5);
  }
  {
    plat::FmtWriter w(IOUT, "(1X,'STRESS PERIOD TIME',1P,5G12.5)");
    w.items(p, 5);
  }
  {
    plat::FmtWriter w(IOUT, "(1X,'        TOTAL TIME',1P,5G12.5)");
    w.items(t, 5);
  }
}

void GWF2BAS7OUTPUT(int KSTP, int KPER, int ICNVG, int IFLOWEQ, int IGRID, float& BUDPERC) {
  SGWF2BAS7SETPTRS(IGRID);
  int iprtflg = 0;
  // This value stays in place when no budget summary is made, so the caller must not take it for a
  // computed discrepancy.
  BUDPERC = 1.0e30f;
  if (IFLOWEQ == 0) {
    plat::wfmt(ILISTUNIT,
               "(1X,/,9X,'NO FLOW EQUATION TO SOLVE IN TIME STEP',I5,' OF STRESS PERIOD',I3,/,1X,'ALL HEADS ARE 0.0')",
               KSTP, KPER);
    iprtflg = 1;
  }
  if (ICNVG == 0) {
    plat::wfmt(ILISTUNIT,
               "(1X,/,9X,'****FAILED TO MEET SOLVER CONVERGENCE CRITERIA IN TIME STEP',I5,' OF STRESS PERIOD ',I4,"
               "'****')",
               KSTP, KPER);
    iprtflg = 1;
  }
  if (IHDDOUT != 0) {
    // These outputs must come before the drawdown reset below; after it, the reference would equal
    // the present heads and the drawdowns would be about zero.
    SGWF2BAS7HEADOUT(KSTP, KPER, iprtflg, IFLOWEQ);
    SGWF2BAS7DDNOUT(KSTP, KPER, iprtflg, IFLOWEQ);
    SGWF2BAS7IBNDSAVE(KSTP, KPER);
  }
  if (IBUDPRT != 0) {
    SGWF2BAS7BUDSUM(karstel_budget_table::NBUDNEXT, KSTP, KPER, ILISTUNIT, BUDPERC);
    iprtflg = 1;
  }
  if (IDDRSTNOW != 0) {
    // The first reset gives the reference its own array, because writing through the pointer to
    // STRT would overwrite the starting heads. Later resets find the pointer already moved and
    // reuse that array.
    if (DDREFHEAD == &STRT) {
      DDREFSTORE.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
      DDREFHEAD = &DDREFSTORE;
      SGWF2BAS7SAVEPTRS(IGRID);
    }
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) (*DDREFHEAD)(j, i, k) = static_cast<float>(HNEW(j, i, k));
    UWRITEFMT(ILISTUNIT, "(1X,'Drawdown Reference has been reset to the',' end of this time step')");
    // The request holds for one time step; left set, it would move the reference at every step.
    IDDRSTNOW = 0;
  }
  if (iprtflg != 0) {
    SGWF2BAS7TIMESUM(KSTP, KPER, DELT, PERTIME, TOTIM, ITIMEUNIT, ILISTUNIT);
    UWRITEFMT(ILISTUNIT, "('1')");
  }
}

void GWF2BAS7DEALLOC(int IGRID) {
  SGWF2BAS7SETPTRS(IGRID);
  HNEW.deallocate();
  HPREV.deallocate();
  IBOUND.deallocate();
  CONDROW.deallocate();
  CONDCOL.deallocate();
  CONDVERT.deallocate();
  HCOEF.deallocate();
  RHSIDE.deallocate();
  BUFF.deallocate();
  STRT.deallocate();
  DDREFSTORE.deallocate();
  // The pointer must not stay on the array just released. It returns to STRT, the state that
  // set-up also starts from, but STRT is empty too until the next allocation.
  DDREFHEAD = &STRT;
  LAYTRANHD.deallocate();
  LAYSTORHD.deallocate();
  LAYCONFBED.deallocate();
  LBOTIDX.deallocate();
  DELR.deallocate();
  DELC.deallocate();
  BOTELEV.deallocate();
  PERLEN.deallocate();
  TSMULT.deallocate();
  NTSTEPS.deallocate();
  ISTEADY.deallocate();
  IOFLG.deallocate();
  karstel_budget_table::BUDVAL.deallocate();
  karstel_budget_table::BUDNAM.deallocate();
  karstel_budget_table::MAXBUDTERMS = 0;
  // Once this table is released, karstel_final_outputs returns without writing anything.
  karstel_unit_table::IUNIT.deallocate();
  karstel_unit_table::CUNIT.deallocate();
  namespace pb = karstel_parameter_block;
  pb::PRMNAME.deallocate();
  pb::PRMTYPE.deallocate();
  pb::PRMVALUE.deallocate();
  pb::PRMACTIVE.deallocate();
  pb::PRMLOC.deallocate();
  pb::PRMCLUSTER.deallocate();
  pb::PRMINSTNAME.deallocate();
  pb::MULTNAME.deallocate();
  pb::MULTARRAY.deallocate();
  pb::ZONENAME.deallocate();
  pb::ZONEARRAY.deallocate();
  // The counts go back to zero with their arrays, so no loop over parameters can index released
  // storage. NEXTINSTNAME is a position counted from 1, hence its different start value.
  pb::NPRMDEF = pb::NPRMCLUSTER = pb::NPVAL = pb::MULTCOUNT = pb::ZONECOUNT = 0;
  pb::NEXTINSTNAME = 1;
}
