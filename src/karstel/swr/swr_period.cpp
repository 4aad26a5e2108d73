// Stress-period input of the surface-water routing package: dataset 5 and the rebuild it asks
// for, the boundary types (6), the stresses (7 to 9), the geometry (10 and 11), the stages (14)
// and the auxiliary values (15), the Newton-system structure and the first-period group volumes.
#include <algorithm>
#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/swr/gwf2swr7.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "platform/format.h"
#include "platform/units.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;

namespace {

// Lists the faulty record and stops the run. Callers use the number as an index into REACH right
// after this call, so it relies on swr_input_stop not returning.
void reach_number_error(const char* heading, int item, int value) {
  const int IOUT = swr_listing_unit();
  plat::wfmt(IOUT, "(//1X,A,/1X,'ERROR REACH ITEM',I10,' WITH SPECIFIED ',A10,' = ',I10,/3X,"
                   "' IS LESS THAN ZERO OR GREATER THAN NREACHES [',I10,']')",
             heading, item, "     REACH", value, SWR->NREACHES);
  swr_input_stop(" ");
}

// Reads a list of nrow rows of ncol values after the dataset banner and its comment lines.
plat::Array1<float> read_rows(int IN, const char* banner, int ncol, int nrow, bool skip_comments = true) {
  SSWR_DATASET_BANNER(banner);
  // Datasets 14A and 15 pass false because their readers have already passed over the comment
  // lines before the banner is written.
  if (skip_comments) SSWR_SKIP_COMMENTS(IN);
  // The values come back in one flat array, row after row: column c of row i is at ncol * (i - 1)
  // + c, counted from 1. With two columns, row 3 holds its reach number at 5 and its value at 6.
  plat::Array1<float> rows;
  SSWR_READ_LIST(IN, swr_listing_unit(), ncol, nrow, rows);
  return rows;
}

// A view of the array's own storage, not a copy, so what UREAD2DREAL reads lands in a. The view
// must not outlive the array.
ArrayView<float> whole(plat::Array2<float>& a) { return ArrayView<float>(a.data(), static_cast<int>(a.size())); }

void read_grid_array(int IN, const char* banner, const char* label, plat::Array2<float>& a) {
  SSWR_DATASET_BANNER(banner);
  // The column is the first index and the row the second, which is why the callers look up a reach
  // with a(JRCHCOL, IRCHROW).
  a.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  SSWR_SKIP_COMMENTS(IN);
  INPUT_UNIT_IN_USE = IN;
  UREAD2DREAL(whole(a), label, gb::NROW, gb::NCOL, 0, IN, swr_listing_unit());
}

}  // namespace

// Reads the boundary code of the listed reaches, then derives the flags of all groups again from
// all reaches, so that groups with unlisted reaches stay right too. A negative code means constant
// stage, zero inactive, positive active. A group must hold only one of these kinds, otherwise the
// run stops.
void swr_read_boundaries(int IN) {
  const int nr = SWR->NREACHES;
  const plat::Array1<float> rows = read_rows(IN, "6", 2, SWR->IRDBND);
  for (int i = 1; i <= SWR->IRDBND; ++i) {
    swr_list_row(i);
    const int R = swr_list_int(rows(2 * i - 1));
    if (R < 1 || R > nr) reach_number_error("INPUT ITEM 6: SWR BOUNDARY", i, R);
    TREACH& r = SWR->REACH(R);
    r.ISWRBND = swr_list_int(rows(2 * i));
    // A reach that becomes inactive loses its flow terms and aquifer exchange records, so that
    // nothing from its active time is carried on.
    if (r.ISWRBND == 0) {
      r.QTERMS = TQTERMS();
      // One past the last layer, so it matches no real layer: with 3 layers it is 4.
      r.LAYACT = gb::NLAY + 1;
      for (int k = r.QAQTERMS.lbound(); r.QAQTERMS.allocated() && k <= r.QAQTERMS.ubound(); ++k)
        r.QAQTERMS(k) = TQAQTERMS();
      if (SWR->INEWTONCORR != 0 && r.QAQZKR.allocated()) r.QAQZKR.fill(TQAQZKR());
    }
  }
  swr_list_row(0);
  const int ng = SWR->NRCHGRP;
  plat::Array1<int> nconst, ninact, nact;
  nconst.allocate(1, std::max(ng, 1), 0);
  ninact.allocate(1, std::max(ng, 1), 0);
  nact.allocate(1, std::max(ng, 1), 0);
  // The flags are cleared for all groups before the reaches set them, otherwise a group that was
  // inactive in an earlier period would stay so.
  for (int g = 1; g <= ng; ++g) SWR->RCHGRP(g).CONSTANT = SWR->RCHGRP(g).INACTIVE = false;
  for (int R = 1; R <= nr; ++R) {
    TREACH& r = SWR->REACH(R);
    TRCHGRP& g = SWR->RCHGRP(r.IRG);
    // Overwritten by each reach of the group, so the code of the last reach in number order
    // remains. Its sign stands for the whole group, because mixed groups do not get past the check
    // below.
    g.ISWRBND = r.ISWRBND;
    if (r.ISWRBND < 0) {
      g.CONSTANT = true;
      ++nconst(r.IRG);
    } else if (r.ISWRBND == 0) {
      g.INACTIVE = true;
      ++ninact(r.IRG);
    } else {
      ++nact(r.IRG);
      r.QTERMS.QCRFLOW = 0.0;
    }
  }
  const int IOUT = swr_listing_unit();
  plat::wfmt(IOUT, "(//2X,A,/1X,4(A,1X),/1X,4(A,1X))", "SUMMARY OF SWR REACH BOUNDARY CONDITIONS", "       IRG",
             "  INACTIVE", "  CONSTANT", "    ACTIVE", std::string(10, '-'), std::string(10, '-'),
             std::string(10, '-'), std::string(10, '-'));
  bool mixed = false;
  const plat::Format& row = plat::format("(1X,4(I10,1X))");
  for (int g = 1; g <= ng; ++g) {
    plat::FmtWriter(IOUT, row) << g << ninact(g) << nconst(g) << nact(g);
    // Each comparison counts as 0 or 1. A group with 3 active and 1 constant reach gives 2 and is
    // mixed; one with 4 active reaches gives 1.
    const int kinds = (nconst(g) > 0) + (ninact(g) > 0) + (nact(g) > 0);
    if (kinds > 1) mixed = true;
  }
  // The stop comes only after the summary and the messages for all groups are in the listing, so
  // one run shows every mixed group in the table.
  if (mixed) {
    for (int R = 1; R <= nr; ++R) {
      const TREACH& r = SWR->REACH(R);
      if (r.ISWRBND <= 0) continue;
      const TRCHGRP& g = SWR->RCHGRP(r.IRG);
      if (g.CONSTANT)
        plat::wfmt(IOUT, "(/1X,A,1X,I5,1X,A)", "ALL REACHES IN RCHGRP", r.IRG, "SHOULD BE SPECIFIED AS CONSTANT STAGE REACHES");
      if (g.INACTIVE)
        plat::wfmt(IOUT, "(/1X,A,1X,I5,1X,A)", "ALL REACHES IN RCHGRP", r.IRG, "SHOULD BE SPECIFIED AS INACTIVE REACHES");
    }
    swr_input_stop("ERROR SPECIFYING ISWRBND");
  }
  plat::wfmt(IOUT, "(//25X,A,/1X,A)", "CONSTANT STAGE/INACTIVE REACH GROUPS", std::string(90, '-'));
  bool any = false;
  for (int g = 1; g <= ng; ++g) {
    const TRCHGRP& grp = SWR->RCHGRP(g);
    if (grp.CONSTANT) {
      plat::wfmt(IOUT, "(1X,'REACH GROUP =',1X,I5,1X,'IS DEFINED AS A ',A14,1X,'ELEMENT')", g, "CONSTANT STAGE");
      any = true;
    }
    if (grp.INACTIVE) {
      plat::wfmt(IOUT, "(1X,'REACH GROUP =',1X,I5,1X,'IS DEFINED AS A ',A14,1X,'ELEMENT')", g, "INACTIVE      ");
      any = true;
    }
  }
  if (!any) plat::wfmt(IOUT, "(1X,'ALL REACHES ACTIVE',/)");
}

void swr_echo_boundaries() {
  const int IOUT = swr_listing_unit();
  plat::wfmt(IOUT, "(/1X,A,/1X,A,1X,A,1X,A,/1X,A)", "SURFACE-WATER ROUTING BOUNDARY DATA ", "     REACH", "   ISWRBND",
             "BND TYPE       ", std::string(36, '-'));
  for (int R = 1; R <= SWR->NREACHES; ++R) {
    const int b = SWR->REACH(R).ISWRBND;
    // The texts are padded to 15 characters to fill the A15 field and line up under the heading.
    const char* kind = b < 0 ? " CONSTANT STAGE" : b == 0 ? "       INACTIVE" : "         ACTIVE";
    plat::wfmt(IOUT, "(1X,I10,1X,I10,1X,A15)", R, b, kind);
  }
}

// Handles rainfall, evaporation and lateral inflow with one loop over a small table. The sign of
// each count picks the form: positive reads that many list rows, negative reads a grid array, and
// zero leaves the values of the period before. In list form, reaches that are not named also keep
// their earlier values.
void swr_read_stresses(int IN) {
  const int nr = SWR->NREACHES;
  struct Dataset {
    int count;
    const char* list_banner;
    const char* array_banner;
    const char* label;
    const char* heading;
    int which;  // 0 rain, 1 evaporation, 2 lateral inflow
  };
  // The order of the rows is the order in which the datasets are read from the input unit, so it
  // must not be changed.
  const Dataset sets[3] = {
      {SWR->IRDRAI, "7A", "7B", "        2D RAINFALL DATA", "INPUT ITEM 7A: SWR REACH RAINFALL", 0},
      {SWR->IRDEVP, "8A", "8B", "     2D EVAPORATION DATA", "INPUT ITEM 8A: SWR REACH EVAPORATION", 1},
      {SWR->IRDLIN, "9A", "9B", "  2D LATERAL INFLOW DATA", "INPUT ITEM 9A: SWR REACH LATERAL INFLOW", 2},
  };
  // Returns a reference to the field itself, so assigning to the result changes the reach.
  auto target = [](TREACH& r, int which) -> double& { return which == 0 ? r.RAIN : which == 1 ? r.EVAP : r.QLATFLOW; };
  // Rainfall and evaporation are rates into and out of the reach: neither may be negative.
  auto check_sign = [](const TREACH& r, int which) {
    if (which == 0 && r.RAIN < 0.0) swr_input_stop("POSITIVE REACH RAIN VALUE REQUIRED");
    if (which == 1 && r.EVAP < 0.0) swr_input_stop("POSITIVE REACH EVAP VALUE REQUIRED");
  };
  for (const Dataset& d : sets) {
    if (d.count > 0) {
      // Comment lines before the list-control line are passed over for all three lists, so a
      // comment after the lateral-inflow banner is not taken for its control line.
      const plat::Array1<float> rows = read_rows(IN, d.list_banner, 2, d.count, true);
      for (int i = 1; i <= d.count; ++i) {
        swr_list_row(i);
        const int R = swr_list_int(rows(2 * i - 1));
        if (R < 1 || R > nr) reach_number_error(d.heading, i, R);
        // A listed lateral inflow belongs to the reach as given; only the grid form below shares a
        // value by length.
        target(SWR->REACH(R), d.which) = SSWR_R4_TO_R8(rows(2 * i));
        check_sign(SWR->REACH(R), d.which);
      }
      swr_list_row(0);
    } else if (d.count < 0) {
      plat::Array2<float> a;
      read_grid_array(IN, d.array_banner, d.label, a);
      for (int R = 1; R <= nr; ++R) {
        TREACH& r = SWR->REACH(R);
        const double V = SSWR_R4_TO_R8(a(r.JRCHCOL, r.IRCHROW));
        // Rain and evaporation are rates, so every reach in a cell takes the cell value unchanged.
        if (d.which < 2) {
          target(r, d.which) = V;
          check_sign(r, d.which);
        } else {
          // The cell value is shared over the group by the reaches' given lengths.
          const double glen = SWR->RCHGRP(r.IRG).GLENGTH;
          // Written as a negated comparison so that a length that is not a number is stopped as
          // well as zero or a negative one, before it is used as a divisor.
          if (!(glen > 0.0))
            swr_input_stop("REACH GROUP " + std::to_string(r.IRG) + " HAS NO LENGTH TO SHARE ITS LATERAL INFLOW");
          // With a cell value of 10, a group length of 500 and a reach length of 200, the reach
          // gets 4.
          r.QLATFLOW = V * r.DLENINPUT / glen;
        }
      }
    }
  }
}

void swr_echo_stresses() {
  const int IOUT = swr_listing_unit();
  plat::wfmt(IOUT, "(/1X,A,/1X,A,1X,A,1X,A,1X,A,/1X,A)", "SURFACE-WATER ROUTING REACH STRESS DATA ", "     REACH",
             "      RAIN", "      EVAP", "  QLATFLOW", std::string(43, '-'));
  for (int R = 1; R <= SWR->NREACHES; ++R) {
    const TREACH& r = SWR->REACH(R);
    plat::wfmt(IOUT, "(1X,I10,1X,3(E10.3,1X))", R, r.RAIN, r.EVAP, r.QLATFLOW);
  }
}

// Takes stages from a list, from a grid array or, in the first period without stage data, from the
// reach bottoms. It then updates the stage tables if geometry or stages were given. It must run
// after the boundaries are read, because the boundary code decides which reaches take a new stage
// later on.
void swr_read_stages(int IN, int KPER) {
  const int IOUT = swr_listing_unit();
  const int nr = SWR->NREACHES;
  if (SWR->IRDSTG != 0) {
    const bool array_form = SWR->IRDSTG < 0;
    // The stored count loses its sign once the form is known, so that the test for IRDSTG >= 1
    // further down also holds for the grid form.
    if (array_form) SWR->IRDSTG = std::abs(SWR->IRDSTG);
    // The grid form gives a stage to every reach, whatever the size of the negative count.
    const int N = array_form ? nr : SWR->IRDSTG;
    plat::Array1<int> prch;
    plat::Array1<double> pstg;
    plat::Array1<std::string> pstat;
    // Zero marks a record without a usable reach. Records outside the valid range keep it and are
    // passed over when the stages are applied.
    prch.allocate(1, std::max(N, 1), 0);
    pstg.allocate(1, std::max(N, 1), 0.0);
    pstat.allocate(1, std::max(N, 1), "     RAW  ");
    SSWR_SKIP_COMMENTS(IN);
    if (!array_form) {
      const plat::Array1<float> rows = read_rows(IN, "14A", 2, N, false);
      for (int i = 1; i <= N; ++i) {
        swr_list_row(i);
        const int R = swr_list_int(rows(2 * i - 1));
        if (R >= 1 && R <= nr) {
          prch(i) = R;
          pstg(i) = SSWR_R4_TO_R8(rows(2 * i));
          // Marks the group so that its rating curve is printed below; the flags were set to 0 at
          // the start of the period.
          SWR->RCHGRP(SWR->REACH(R).IRG).IGEOCHG = 1;
        } else {
          swr_listing_warning("WARNING: ZID1 DATASET 14A NAMES REACH " + std::to_string(R) +
                              " OUTSIDE 1 TO NREACHES; THE RECORD IS NOT USED");
        }
      }
      swr_list_row(0);
    } else {
      plat::Array2<float> a;
      read_grid_array(IN, "14B", "           2D STAGE DATA", a);
      for (int R = 1; R <= nr; ++R) {
        const TREACH& r = SWR->REACH(R);
        prch(R) = R;
        pstg(R) = SSWR_R4_TO_R8(a(r.JRCHCOL, r.IRCHROW));
        SWR->RCHGRP(r.IRG).IGEOCHG = 1;
      }
    }
    SSWR_CALC_STGOFFSET(prch, pstg, N);
    if (SWR->IPTFLG > 0)
      plat::wfmt(IOUT, "(//1X,'STAGE DATA FOR STRESS PERIOD',1X,I10,/1X,'REACH',1X,'     STAGE',1X,'    STATUS',/1X,A)",
                 KPER, std::string(27, '-'));
    for (int i = 1; i <= N; ++i) {
      const int R = prch(i);
      if (R < 1) continue;
      TREACH& r = SWR->REACH(R);
      double D = pstg(i);
      // A stage below the bottom is lifted to the minimum depth above it. With a bottom of 2.0 and
      // a minimum depth of 0.01, a given 1.5 becomes 2.01 and is listed as adjusted.
      if (D < r.GBELEV) {
        D = r.GBELEV + SWR->DMINDPTH;
        pstat(i) = "ADJUSTED  ";
      }
      // After the first period only constant-stage reaches take the new value; the others keep the
      // stage the solution has reached.
      if (KPER == 1 || r.ISWRBND < 0) r.STAGE = D;
      // Cutting to 8 characters drops the trailing blanks, so both status texts have the same
      // width.
      if (SWR->IPTFLG > 0) plat::wfmt(IOUT, "(1X,I5,1X,G10.3,3X,A)", R, D, pstat(i).substr(0, 8));
    }
    if (SWR->IPTFLG > 0) {
      plat::wfmt(IOUT, "(//1X,A)", "REACH OFFSETS FOR STRESS PERIOD");
      std::string text = " ";
      for (int R = 1; R <= nr; ++R) {
        text += plat::sfmt("(I10,1X)", R);
        // Ten values to a line; the test for the last reach writes out a line that is not full.
        if (R % 10 == 0 || R == nr) {
          plat::write_line(IOUT, text);
          text = " ";
        }
      }
      plat::wfmt(IOUT, "(1X,A)", std::string(109, '-'));
      for (int R = 1; R <= nr; ++R) {
        text += plat::sfmt("(F10.4,1X)", SWR->REACH(R).STGOFFSET);
        if (R % 10 == 0 || R == nr) {
          plat::write_line(IOUT, text);
          text = " ";
        }
      }
      plat::wfmt(IOUT, "(//1X,A,A,/1X,A)", "DOWNSTREAM REACH FOR EACH REACH GROUP ", "(RCHGRP) FOR STRESS PERIOD",
                 std::string(83, '-'));
      text.clear();
      for (int g = 1; g <= SWR->NRCHGRP; ++g) {
        text += plat::sfmt("(1X,'RG',I4.4,1X,'=',1X,I4)", g, SWR->RCHGRP(g).IRCHREF);
        if (g % 6 == 0 || g == SWR->NRCHGRP) {
          plat::write_line(IOUT, text);
          text.clear();
        }
      }
    }
  } else if (KPER == 1) {
    // Without stages every reach starts at its bottom plus the minimum depth, and the reference
    // reaches and offsets follow from those stages.
    for (int R = 1; R <= nr; ++R) {
      TREACH& r = SWR->REACH(R);
      r.STAGE = r.GBELEV + SWR->DMINDPTH;
    }
    // The count is set as if every reach had been given a stage, so that the stage tables below
    // and the stage adjustment at the end of GWF2SWR7READPERIOD are also done in this case.
    SWR->IRDSTG = nr;
    // One-element arrays stand in for the stage list; the count of 0 in the call says that there
    // are no records in them.
    plat::Array1<int> none;
    plat::Array1<double> nostg;
    none.allocate(1, 1, 0);
    nostg.allocate(1, 1, 0.0);
    SSWR_CALC_STGOFFSET(none, nostg, 0);
  }
  if (SWR->IRDGEO >= 1 || SWR->IRDSTG >= 1) {
    SSWR_SET_RCHGRP_STAGETAB();
    if (SWR->IPTFLG > 0) {
      bool first = true;
      for (int g = 1; g <= SWR->NRCHGRP; ++g) {
        const TRCHGRP& grp = SWR->RCHGRP(g);
        // Only groups marked in this period are listed, and the heading is printed once, before
        // the first of them.
        if (grp.IGEOCHG != 1) continue;
        if (first)
          plat::wfmt(IOUT, "(//1X,A,A,/1X,A)", "NEW RATING CURVE FOR REACH GROUPS FOR ", "STRESS PERIOD",
                     std::string(90, '-'));
        first = false;
        plat::wfmt(IOUT, "(/1X,'REACH GROUP =',1X,I5,1X,'GROUP =',1X,I5,//1X,A,3(1X,A),/1X,A,1X,3(A,1X))", g, grp.IRG,
                   "         N", "  ELEVATION [L]", "      DEPTH [L]", "    VOLUME [L3]", std::string(10, '-'),
                   std::string(15, '-'), std::string(15, '-'), std::string(15, '-'));
        // Depth is measured from the first table entry, so row 1 always shows a depth of zero.
        for (int n = 1; n <= grp.STAGETAB.ubound(); ++n)
          plat::wfmt(IOUT, "(1X,I10,3(1X,G15.7))", n, grp.STAGETAB(n), grp.STAGETAB(n) - grp.STAGETAB(1),
                     grp.VOLUMETAB(n));
      }
    }
  }
}

// Each row holds a reach number followed by NAUXSWR values. With two variables row 3 starts at 7,
// and its values are at 8 and 9. If a reach is named twice, the later row replaces the earlier
// one.
void swr_read_auxiliary(int IN, int KPER) {
  const int IOUT = swr_listing_unit();
  const int na = SWR->NAUXSWR, nr = SWR->NREACHES;
  SSWR_SKIP_COMMENTS(IN);
  const plat::Array1<float> rows = read_rows(IN, "15", na + 1, SWR->IRDAUX, false);
  for (int i = 1; i <= SWR->IRDAUX; ++i) {
    const int R = swr_list_int(rows((na + 1) * (i - 1) + 1));
    if (R < 1 || R > nr) {
      // Unlike the boundary and stress lists, a reach number out of range only gives a warning
      // here, and the row is dropped.
      swr_listing_warning("WARNING: ZID1 DATASET 15 NAMES REACH " + std::to_string(R) +
                          " OUTSIDE 1 TO NREACHES; THE RECORD IS NOT USED");
      continue;
    }
    for (int j = 1; j <= na; ++j)
      SWR->AUXVALUE(j, R) = static_cast<float>(SSWR_R4_TO_R8(rows((na + 1) * (i - 1) + 1 + j)));
  }
  if (SWR->IPTFLG <= 0) return;
  plat::wfmt(IOUT, "(//1X,'AUXILIARY VARIABLES DATA FOR STRESS PERIOD',1X,I10)", KPER);
  std::string head = " REACH", dash = " -----";
  for (int j = 1; j <= na; ++j) {
    head += " " + std::string(SWR->CAUXSWR[static_cast<std::size_t>(j - 1)].view());
    // 17 dashes per variable match the width of the values below, 7 blanks and a G10.3 field.
    dash += std::string(17, '-');
  }
  plat::write_line(IOUT, head);
  plat::write_line(IOUT, dash);
  // Goes through the rows again but prints the stored values, so a reach named twice shows its
  // final values both times. Rows out of range were already reported and are left out without
  // another message.
  for (int i = 1; i <= SWR->IRDAUX; ++i) {
    const int R = swr_list_int(rows((na + 1) * (i - 1) + 1));
    if (R < 1 || R > nr) continue;
    std::string text = plat::sfmt("(1X,I5)", R);
    for (int j = 1; j <= na; ++j) text += plat::sfmt("(7X,G10.3)", SWR->AUXVALUE(j, R));
    plat::write_line(IOUT, text);
  }
}

// Reads one stress period for one grid. SGWF2SWR7SETPTR comes first because everything after it
// works through SWR. The readers run in the order of the datasets on the unit; a reader called out
// of turn would take the lines of another dataset.
void GWF2SWR7READPERIOD(int IN, int KPER, int IGRID) {
  SGWF2SWR7SETPTR(IGRID);
  SSWR_TIMER_START(READPERIOD);
  if (SWR->NREACHES < 1) return;
  const int IOUT = swr_listing_unit();
  const int nr = SWR->NREACHES;
  INPUT_UNIT_IN_USE = IN;
  // Becomes 0 for a transient period, 1 for steady state, and 2 for steady state when ISSSTORAGE
  // is not zero.
  SWR->ISWRSS = 0;
  if (gb::ISTEADY(KPER) == 1) {
    plat::wfmt(IOUT, "(//1X,A)", "STEADY-STATE STRESS PERIOD");
    SWR->ISWRSS = SWR->ISSSTORAGE != 0 ? 2 : 1;
  }
  SSWR_DATASET_BANNER("5");
  SSWR_SKIP_COMMENTS(IN);
  INPUT_UNIT_IN_USE = IN;
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  // Each call takes the next integer on the line, since icol is carried from one call to the next.
  // The calls below must therefore keep the order of the fields in dataset 5.
  auto next = [&](int iout) {
    UPARSEWORD(line, icol, istart, istop, 2, n, r, iout, IN);
    return n;
  };
  SWR->IREUSE = next(IOUT);
  // Without new data all reach values and counts stay as they are. That is possible only from the
  // second period on, because the first has nothing to reuse.
  if (SWR->IREUSE < 1) {
    if (KPER > 1) {
      plat::wfmt(IOUT, "(//1X,A)", "REUSING SURFACE-WATER ROUTING REACHES FROM LAST STRESS PERIOD");
      return;
    }
    plat::wfmt(IOUT, "(//1X,A,A)", "ERROR CANNOT REUSE REACH DATA FOR SURFACE-WATER ",
               "ROUTING PACKAGE ON FIRST STRESS PERIOD");
    swr_input_stop(" ");
  }
  SWR->IRDBND = next(IOUT);
  SWR->IRDRAI = next(IOUT);
  SWR->IRDEVP = next(IOUT);
  SWR->IRDLIN = next(IOUT);
  SWR->IRDGEO = next(IOUT);
  SWR->IRDSTR = next(IOUT);
  SWR->IRDSTG = next(IOUT);
  SWR->IPTFLG = next(IOUT);
  // The line has this field only when auxiliary variables exist; otherwise the count is set to
  // zero so that no value from before remains.
  SWR->IRDAUX = SWR->NAUXSWR >= 1 ? next(-1) : 0;
  if (KPER == 1) {
    // Together with the upper limit below, this means the count must be exactly NREACHES in the
    // first period; the same holds for geometry and for auxiliary values when there are any.
    if (SWR->IRDBND < nr) swr_input_stop("IRDBND MUST BE EQUAL TO NREACHES ON THE FIRST STRESS PERIOD");
    if (SWR->IRDGEO < nr) {
      plat::wfmt(IOUT, "(//1X,A,A)", "ERROR CANNOT REUSE REACH GEOMETRY DATA FOR ",
                 "SURFACE-WATER ROUTING PACKAGE ON FIRST STRESS PERIOD");
      swr_input_stop("IRDGEO MUST BE EQUAL TO NREACHES ON THE FIRST STRESS PERIOD");
    }
    if (SWR->NAUXSWR >= 1 && SWR->IRDAUX < nr)
      swr_input_stop("IRDAUX MUST BE EQUAL TO NREACHES ON THE FIRST STRESS PERIOD");
  }
  // Only the upper end is limited here, because a negative count is valid for rainfall,
  // evaporation, lateral inflow and stages, where it asks for the grid form.
  if (SWR->IRDBND > nr) swr_input_stop("IRDBND MUST NOT EXCEED NREACHES");
  if (SWR->IRDRAI > nr) swr_input_stop("IRDRAI MUST NOT EXCEED NREACHES");
  if (SWR->IRDEVP > nr) swr_input_stop("IRDEVP MUST NOT EXCEED NREACHES");
  if (SWR->IRDLIN > nr) swr_input_stop("IRDLIN MUST NOT EXCEED NREACHES");
  if (SWR->IRDGEO > nr) swr_input_stop("IRDGEO MUST NOT EXCEED NREACHES");
  if (SWR->IRDSTR > nr) swr_input_stop("IRDSTR MUST NOT EXCEED NREACHES");
  if (SWR->IRDSTG > nr) swr_input_stop("IRDSTG MUST NOT EXCEED NREACHES");
  if (SWR->IRDAUX > nr) swr_input_stop("IRDAUX MUST NOT EXCEED NREACHES");

  // The geometry marks of the last period are cleared before any reader runs; swr_read_stages sets
  // the group mark again for the groups it touches.
  for (int R = 1; R <= nr; ++R) SWR->REACH(R).IGEONUM = -1;
  for (int g = 1; g <= SWR->NRCHGRP; ++g) SWR->RCHGRP(g).IGEOCHG = 0;
  if (SWR->IRDBND >= 1) swr_read_boundaries(IN);
  // Called without a test because it checks the count of each dataset itself.
  swr_read_stresses(IN);
  if (SWR->IPTFLG > 0) {
    swr_echo_boundaries();
    if (SWR->IRDRAI > 0 || SWR->IRDEVP > 0 || SWR->IRDLIN > 0) swr_echo_stresses();
  }
  if (SWR->IRDGEO >= 1) swr_read_geometry(IN, KPER);
  if (SWR->IRDSTR >= 1) swr_read_structures(IN);
  // Also called without a test: in the first period it must set starting stages even when none are
  // given.
  swr_read_stages(IN, KPER);
  if (SWR->IRDAUX >= 1) swr_read_auxiliary(IN, KPER);
  INPUT_UNIT_IN_USE = IN;

  if (SWR->IRDGEO > 0 || SWR->IRDSTR > 0 || SWR->IRDBND > 0) {
    SSWR_SET_JACSTRUCT();
    if (KPER == 1) {
      for (int g = 1; g <= SWR->NRCHGRP; ++g) {
        TRCHGRP& grp = SWR->RCHGRP(g);
        if (grp.NGCONN < 1) continue;
        grp.CONNFLOW.allocate(1, grp.NGCONN);
        // Flows per output slot are held only when the lateral flow file is wanted, with NPRINTMAX
        // slots for each connection.
        if (SWR->ISWRPQM != 0) grp.CONNFLOWSLOT.allocate(1, grp.NGCONN, 1, SWR->NPRINTMAX);
      }
    }
    if (SWR->IPTFLG > 0) swr_echo_jacstruct();
  }
  if (SWR->IRDSTR > 0) swr_resolve_controlling_structures();
  if (KPER == 1) {
    for (int g = 1; g <= SWR->NRCHGRP; ++g) {
      TRCHGRP& grp = SWR->RCHGRP(g);
      // The group takes the stage of its reference reach. This has to wait until swr_read_stages
      // has set both the stages and the reference reaches.
      grp.STAGE = SWR->REACH(grp.IRCHREF).STAGE;
      grp.VOLUME = 0.0;
      for (int k = 1; k <= grp.NRGREACH; ++k) {
        TREACH& rr = SWR->REACH(grp.REACH(k));
        // The stage of a reach is the group stage plus its own offset: a group stage of 3.0 and an
        // offset of -0.5 give 2.5. The group volume is the sum over its reaches, hence the zero
        // before the loop.
        rr.VOLUME = swr_reach_volume(rr, grp.STAGE + rr.STGOFFSET);
        grp.VOLUME += rr.VOLUME;
      }
    }
  }
  // In the first period this is always true, because swr_read_stages leaves a count that is not
  // zero even when no stages were given. It runs after the starting volumes have been computed.
  if (SWR->IRDGEO != 0 || SWR->IRDSTG != 0) SSWR_ADJUST_RCHGRP_STAGE();
  SSWR_TIMER_STOP(READPERIOD);
}
