// Per-grid references and the budget-table entry shared by every package budget routine.
#include "karstel/framework/karstel_grid_block.h"

#include <string>

#include "karstel/framework/utl7.h"
#include "platform/format.h"

namespace {
// The model holds one grid; its state lives in the module variables. The grid whose references
// were last recorded is the one that is current (0 until the basic-package set-up records it).
int g_recorded_grid = 0;

// Both entry points call this before they compare with the recorded grid, so 1 and 10 pass while 0
// and 11 stop the run.
void check_grid(int IGRID) {
  if (IGRID < 1 || IGRID > 10) USTOPMSG("GRID NUMBER " + std::to_string(IGRID) + " IS OUTSIDE 1 TO 10");
}
}  // namespace

void SGWF2BAS7SAVEPTRS(int IGRID) {
  check_grid(IGRID);
  // Recording the same number again is accepted; a second, different number stops the run, because
  // the module variables can hold only one grid.
  if (g_recorded_grid != 0 && g_recorded_grid != IGRID)
    USTOPMSG("ONLY ONE KARSTEL GRID IS SUPPORTED (GRID " + std::to_string(IGRID) + ")");
  g_recorded_grid = IGRID;
}

// There are no references to switch: the call only checks that IGRID agrees with the recorded
// number and changes nothing.
void SGWF2BAS7SETPTRS(int IGRID) {
  check_grid(IGRID);
  if (g_recorded_grid != 0 && g_recorded_grid != IGRID)
    USTOPMSG("KARSTEL GRID " + std::to_string(IGRID) + " HAS NOT BEEN SET UP");
}

void reset_karstel_grid_block() {
  using namespace karstel_grid_block;
  NCOL = NROW = NLAY = NPER = 0;
  NBOTELEV = NCONFBED = 0;
  ITIMEUNIT = ILENUNIT = ITRANSIENT = 0;
  IXSECTION = IUBAS = IFREEFMT = NCELLS = ILISTUNIT = 0;
  // MXITER, ICBCFORM and HDRYVAL start at non-zero values; keep them equal to the initialisers in
  // the header.
  MXITER = 1;
  IRESTART = IRSTPER = IRSTSTEP = IRSTUNIT = 0;
  for (plat::Array3<double>* a : {&HNEW, &HCOEF, &RHSIDE}) a->deallocate();
  for (plat::Array3<float>* a : {&HPREV, &CONDROW, &CONDCOL, &CONDVERT, &BUFF, &STRT, &DDREFSTORE, &BOTELEV})
    a->deallocate();
  IBOUND.deallocate();
  // A reset of the drawdown reference may have left this pointing at DDREFSTORE, which has just
  // been released, so it goes back to STRT.
  DDREFHEAD = &STRT;
  for (plat::Array1<int>* a : {&LAYTRANHD, &LAYSTORHD, &LAYCONFBED, &LBOTIDX, &NTSTEPS, &ISTEADY}) a->deallocate();
  for (plat::Array1<float>* a : {&DELR, &DELC, &PERLEN, &TSMULT}) a->deallocate();
  IHEADPFMT = IHEADUNIT = IDDNPFMT = IDDNUNIT = IBNDUNIT = 0;
  LABELHEAD = LABELDDN = LABELIBND = 0;
  IBUDPRT = ICBCFL = IHDDOUT = 0;
  IAUXSAVE = 0;
  ICBCFORM = 1;
  IOCPER = IOCSTEP = 0;
  ICHTOCH = 0;
  IDDRSTNOW = IDDRSTREQ = 0;
  DELT = PERTIME = TOTIM = 0.0f;
  HNOFLO = 0.0f;
  HDRYVAL = 1.0e30f;
  STOPERR = 0.0f;
  HEADSFMT = DDNSFMT = IBNDSFMT = plat::Chr<20>();
  IOFLG.deallocate();
  g_recorded_grid = 0;
}

void reset_karstel_budget_table() {
  using namespace karstel_budget_table;
  // With room for 0 terms, entering a term stops the run (1 > 0) until the table is sized again.
  NBUDNEXT = 1;
  MAXBUDTERMS = 0;
  BUDVAL.deallocate();
  BUDNAM.deallocate();
}

namespace karstel_budget_table {

// A term has no identity but its position, so the packages must enter their terms in the same
// order each step, with NBUDNEXT back at 1 first; otherwise volumes add up under another term's
// name.
void enter_budget_term(const plat::Chr<16>& name, float rate_in, float rate_out) {
  const int n = NBUDNEXT;
  if (n < 1 || n > MAXBUDTERMS) {
    const int iout = karstel_grid_block::ILISTUNIT;
    plat::wfmt(iout, "(1X,/,1X,'THE VOLUMETRIC BUDGET HOLDS AT MOST ',I4,' TERMS; TERM \"',A,'\" DOES NOT FIT')",
               MAXBUDTERMS, name);
    USTOPMSG(" ");
  }
  const float delt = karstel_grid_block::DELT;
  // Rates replace those of the last step while volumes accumulate: a rate of 2 over a DELT of 0.5
  // adds 1 to the volume.
  BUDVAL(3, n) = rate_in;
  BUDVAL(1, n) = BUDVAL(1, n) + rate_in * delt;
  BUDVAL(4, n) = rate_out;
  BUDVAL(2, n) = BUDVAL(2, n) + rate_out * delt;
  BUDNAM(n) = name;
  NBUDNEXT = n + 1;
}

}  // namespace karstel_budget_table
