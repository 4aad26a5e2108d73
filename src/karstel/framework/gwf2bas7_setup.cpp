// Basic-package set-up: creates the grid block and the parameter store, has the name file and
// the discretisation read, reads the options, cell status, no-flow head and starting heads,
// and runs the output-control, multiplier/zone and parameter-value set-up.
#include <string>

#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/utl7.h"
#include "kv4n/kv4n_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/units.h"

using namespace karstel_grid_block;

void GWF2BAS7AR(int INUNIT, std::string_view CUNIT_VERSION, karstel_unit_table::Slot IUDIS,
                karstel_unit_table::Slot IUZON, karstel_unit_table::Slot IUMLT, int& MAXUNIT, int IGRID,
                karstel_unit_table::Slot IUOC, plat::Chr<80> (&HEADNG)[2], karstel_unit_table::Slot IUPVAL,
                std::string_view EDITION) {
  using karstel_unit_table::IUNIT;
  using karstel_unit_table::NIUNIT;
  namespace pb = karstel_parameter_block;

  // 1. Grid-wide values, unit table, parameter store, basic-package state.
  MXITER = 1;
  IUNIT.allocate(1, NIUNIT, 0);
  if (!karstel_unit_table::CUNIT.allocated()) karstel_unit_table::CUNIT.allocate(1, NIUNIT);
  pb::PRMNAME.allocate(1, pb::MXPAR);
  pb::PRMTYPE.allocate(1, pb::MXPAR);
  pb::PRMVALUE.allocate(1, pb::MXPAR, 0.0f);
  pb::PRMACTIVE.allocate(1, pb::MXPAR, 0);
  pb::PRMLOC.allocate(1, 4, 1, pb::MXPAR, 0);
  pb::PRMCLUSTER.allocate(1, 14, 1, pb::MXCLUSTER, 0);
  pb::PRMINSTNAME.allocate(1, pb::MXINSTNAME);
  HEADSFMT = "";
  DDNSFMT = "";
  IBNDSFMT = "";
  HDRYVAL = 1.0e30f;
  STOPERR = 0.0f;
  DDREFHEAD = &STRT;
  DDREFSTORE.deallocate();

  // 2. Name file; from here on every message goes to the listing file.
  int IOUT = 0;
  SGWF2BAS7OPEN(INUNIT, IOUT, NIUNIT, CUNIT_VERSION, IUBAS, MAXUNIT, EDITION);
  ILISTUNIT = IOUT;

  // 3. Banner.
  plat::wfmt(IOUT, "(1X,/1X,'BAS -- BASIC PACKAGE, VERSION 7, 5/2/2005',' INPUT READ FROM UNIT ',I4)", IUBAS);
  plat::write_line(IOUT, "");
  plat::wlist(IOUT, "KARSTEL was compiled using mixed precision");
  plat::wlist(IOUT, "Precision of REAL variables:", 6);
  plat::wlist(IOUT, "Precision of DOUBLE PRECISION variables:", 15);

  // 4. Empty parameter store.
  pb::NPRMCLUSTER = 0;
  pb::NPRMDEF = 0;
  pb::NEXTINSTNAME = 1;
  pb::NPVAL = 0;

  // 5. Discretisation.
  SGWF2BAS7ARDIS(IUDIS, IOUT);

  // 6. Cell arrays and per-layer flags.
  NCELLS = NCOL * NROW * NLAY;
  // The grid's size comes from the discretisation file, which a failed allocation names.
  allocate_for_file(karstel_unit_table::unit(IUDIS), "CELL ARRAYS OF THE GRID", [] {
    HNEW.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0);
    HPREV.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    IBOUND.allocate(1, NCOL, 1, NROW, 1, NLAY, 0);
    CONDROW.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    CONDCOL.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    CONDVERT.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    HCOEF.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0);
    RHSIDE.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0);
    BUFF.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
    STRT.allocate(1, NCOL, 1, NROW, 1, NLAY, 0.0f);
  });
  DDREFHEAD = &STRT;
  LAYTRANHD.allocate(1, NLAY, -1);
  LAYSTORHD.allocate(1, NLAY, -1);

  // 7. Spacing and heading lines.
  UWRITEFMT(IOUT, "(//)");
  HEADNG[0] = "";
  HEADNG[1] = "";
  plat::write_line(IOUT, "");

  // 8. Heading lines from the leading comments; the line left in the buffer is the options line.
  std::string line;
  URDLINE(IUBAS, line, KLINE, "OPTIONS LINE");
  if (line[0] == '#') {
    HEADNG[0] = std::string_view(line).substr(0, 80);
    plat::wfmt(IOUT, "(1X,A)", HEADNG[0]);
    URDLINE(IUBAS, line, KLINE, "OPTIONS LINE");
    if (line[0] == '#') {
      HEADNG[1] = std::string_view(line).substr(0, 80);
      plat::wfmt(IOUT, "(1X,A)", HEADNG[1]);
      UREADCOMMENTS(IUBAS, IOUT, line);
    }
  }

  // 9. Options.
  IXSECTION = 0;
  ICHTOCH = 0;
  IFREEFMT = 0;
  STOPERR = 0.0f;
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  const std::string written = line;  // the options line as written, for the note on a word it does not know
  while (icol < KLINE) {
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IUBAS);
    const std::string_view w = UWORD(line, istart, istop);
    if (w == "XSECTION") {
      IXSECTION = 1;
    } else if (w == "CHTOCH") {
      ICHTOCH = 1;
    } else if (w == "FREE") {
      IFREEFMT = 1;
      UWRITEFMT(IOUT, "(1X,'THE FREE FORMAT OPTION HAS BEEN SELECTED')");
    } else if (w == "PRINTTIME") {
      UWRITEFMT(IOUT, "(1X,'THE PRINTTIME OPTION HAS BEEN SELECTED')");
    } else if (w == "STOPERROR") {
      UPARSEWORD(line, icol, istart, istop, 3, n, STOPERR, IOUT, IUBAS);
      plat::wfmt(IOUT,
                 "(1X,'When solver convergence criteria are not met,'/1X,'execution will continue unless the "
                 "budget percent'/1X,'discrepancy is greater than:',F10.4)",
                 STOPERR);
    } else if (!plat::rtrim(w).empty()) {
      // A word that names no option (a misspelt "FREE") is passed over, as the options line has
      // it, but named first on the console, in the listing and in "diagnostics.out": the reads
      // it would have switched fail later in another file.
      const std::string note = plat::unit_file_name(IUBAS) + " line " + std::to_string(plat::unit_line_number(IUBAS)) +
                               ": the options word \"" +
                               std::string(UWORD(written, istart, istop)) +
                               "\" is none of \"XSECTION\", \"CHTOCH\", \"FREE\", \"PRINTTIME\" and "
                               "\"STOPERROR\"; it is passed over";
      plat::wfmt(IOUT, "(1X,A)", note);
      plat::write_line(plat::CONSOLE, " " + note);
      plat::note(plat::NoteEffect::changes_results, note);
    }
  }

  // 10. Option lines written after the whole line.
  if (IXSECTION == 1) UWRITEFMT(IOUT, "(1X,'CROSS SECTION OPTION IS SPECIFIED')");
  if (ICHTOCH == 1) UWRITEFMT(IOUT, "(1X,'CALCULATE FLOW BETWEEN ADJACENT CONSTANT-HEAD CELLS')");
  TOTIM = 0.0f;
  // A cross section is one row of cells; its arrays are read as NLAY rows by NCOL columns.
  if (IXSECTION == 1 && NROW != 1) {
    plat::wfmt(IOUT, "(1X,/,1X,'XSECTION REQUIRES A GRID OF ONE ROW, BUT THE GRID HAS',I8,' ROWS')", NROW);
    USTOPMSG(" ");
  }

  // 11. Cell status.
  if (IXSECTION == 1) {
    UREAD2DINT(array_view(IBOUND), "          BOUNDARY ARRAY", NLAY, NCOL, -1, IUBAS, IOUT);
  } else {
    for (int k = 1; k <= NLAY; ++k)
      UREAD2DINT(layer_view(IBOUND, k), "          BOUNDARY ARRAY", NROW, NCOL, k, IUBAS, IOUT);
  }

  // 12. Constant-head cells, counted once for the transport model's list of them.
  int nchd = 0;
  for (int v : IBOUND)
    if (v < 0) ++nchd;
  kv4n_module::kv4n_control.MXCNH = NLAY < 1 ? 0 : nchd;

  // 13. No-flow head.
  if (IFREEFMT != 0) {
    plat::ListReader rd(IUBAS);
    rd >> HNOFLO;
    if (rd.iostat() != 0) {
      plat::wfmt(IOUT, "(1X,/,1X,'ERROR READING HNOFLO FROM FILE ',A,': ',A)", plat::unit_file_name(IUBAS),
                 rd.iostat() < 0 ? std::string("END OF FILE") : rd.message());
      USTOPMSG(" ");
    }
  } else {
    URDLINE(IUBAS, line, KLINE, "HNOFLO");
    plat::FmtReader rd(line, "(F10.0)", 0);
    rd >> HNOFLO;
    if (rd.iostat() != 0) {
      plat::wfmt(IOUT, "(1X,/,1X,'ERROR READING HNOFLO FROM FILE ',A,' IN LINE:',/,1X,A)",
                 plat::unit_file_name(IUBAS), plat::rtrim(line));
      USTOPMSG(" ");
    }
  }
  plat::wfmt(IOUT, "(1X,/1X,'AQUIFER HEAD WILL BE SET TO ',1PG12.5,' AT ALL NO-FLOW NODES (IBOUND=0).')", HNOFLO);

  // 14. Starting heads.
  if (IXSECTION == 1) {
    UREAD2DREAL(array_view(STRT), "            INITIAL HEAD", NLAY, NCOL, -1, IUBAS, IOUT);
  } else {
    for (int k = 1; k <= NLAY; ++k)
      UREAD2DREAL(layer_view(STRT, k), "            INITIAL HEAD", NROW, NCOL, k, IUBAS, IOUT);
  }

  // 15. First heads: the starting heads; no-flow cells take HNOFLO.
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        HNEW(j, i, k) = static_cast<double>(STRT(j, i, k));
        if (IBOUND(j, i, k) == 0) HNEW(j, i, k) = static_cast<double>(HNOFLO);
      }

  // 16.-19. Output control, budget table, multiplier and zone arrays, parameter values.
  SGWF2BAS7OCINIT(NLAY, karstel_unit_table::unit(IUOC), IOUT, IFREEFMT, 100);
  karstel_budget_table::BUDVAL.fill(0.0f);
  SGWF2BAS7MULTZONE(karstel_unit_table::unit(IUZON), karstel_unit_table::unit(IUMLT));
  SGWF2BAS7PVAL(IUPVAL);

  // 20. Record the grid's references.
  SGWF2BAS7SAVEPTRS(IGRID);
}
