// Parameter-value file: names and values that replace the values given where packages define
// the parameters, and the check that every such name is defined by some package.
#include <string>

#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

void SGWF2BAS7PVAL(karstel_unit_table::Slot IUPVAL) {
  using namespace karstel_parameter_block;
  const int IOUT = karstel_grid_block::ILISTUNIT;
  const int IN = karstel_unit_table::unit(IUPVAL);
  // Without a parameter-value file the count must be zero, which also makes SGWF2BAS7PVALCHECK
  // pass without testing a name.
  if (IN <= 0) {
    NPVAL = 0;
    return;
  }
  plat::wfmt(IOUT, "(1X,/1X,'PARAMETER VALUE INPUT FILE,  INPUT READ FROM UNIT ',I4)", IN);
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int icol = 1, istart = 0, istop = 0;
  float r = 0.0f;
  // Mode 2 reads the word as an integer into NPVAL; r only fills the argument for a real value.
  UPARSEWORD(line, icol, istart, istop, 2, NPVAL, r, IOUT, IN);
  plat::wfmt(IOUT, "(1X,/1X,'NUMBER OF PARAMETER VALUES TO BE READ FROM',' PARAMETER VALUE FILE:',I5)", NPVAL);
  if (NPVAL <= 0) {
    UWRITEFMT(IOUT, "(1X,'NPVAL IN PARAMETER INPUT FILE MUST BE',' > 0 -- STOP EXECUTION')");
    USTOPMSG(" ");
  }
  // This test has to come before the reading loop, since the parameter arrays hold MXPAR entries.
  if (NPVAL > MXPAR) {
    plat::wlist(IOUT, " PARAMETER FILE CONTAINS", NPVAL, " VALUES, BUT THE MAXIMUM NUMBER OF PARAMETERS IS", MXPAR);
    USTOPMSG(" ");
  }
  // The names from this file take entries 1 to NPVAL of the parameter store, so the count of
  // defined parameters starts from there.
  NPRMDEF = NPVAL;
  UWRITEFMT(IOUT,
             "(/,' INFORMATION ON PARAMETERS LISTED IN PARAMETER FILE',/,13X,'  VALUE IN',/,'    NAME     "
             "PARAMETER FILE',/,' ----------  --------------')");
  // Duplicates only raise this flag, so one run lists all of them before it stops. A read error
  // stops at once.
  bool error = false;
  for (int n = 1; n <= NPVAL; ++n) {
    plat::ListReader rd(IN);
    rd >> PRMNAME(n) >> PRMVALUE(n);
    rd.end();
    if (rd.iostat() != 0) {
      UWRITEFMT(IOUT, "(1X,/1X,'ERROR ENCOUNTERED IN READING PARAMETER INPUT FILE',/,' -- STOP EXECUTION')");
      // A negative status means the file ended early; n is then the entry that could not be read.
      if (rd.iostat() < 0) plat::wfmt(IOUT, "(1X,'END OF FILE ',A,' BEFORE ENTRY',I5)", plat::unit_file_name(IN), n);
      USTOPMSG(" ");
    }
    plat::wfmt(IOUT, "(1X,A10,2X,G12.5)", PRMNAME(n), PRMVALUE(n));
    // Names are compared without regard to case, so "Kx" and "KX" count as duplicates. Each name
    // is checked against the earlier ones only, which reports a pair once.
    const std::string upper = UTOUPPER_COPY(PRMNAME(n).view());
    for (int i = 1; i < n; ++i) {
      if (UTOUPPER_COPY(PRMNAME(i).view()) == upper) {
        plat::wfmt(IOUT, "(' PARAMETER \"',A10,'\" IS LISTED MORE THAN ONCE IN PARAMETER FILE',/,' -- STOP EXECUTION')",
                   PRMNAME(n));
        error = true;
      }
    }
  }
  UWRITEFMT(IOUT, "(1X,77('-'))");
  UWRITEFMT(IOUT,
             "(' FOR THE PARAMETERS LISTED IN THE TABLE ABOVE,',' PARAMETER VALUES IN INDIVIDUAL',/,' PACKAGE INPUT "
             "FILES ARE REPLACED BY THE VALUES FROM',' THE PARAMETER INPUT FILE.')");
  if (error) {
    UWRITEFMT(IOUT, "(/,' ERROR FOUND IN PARAMETER INPUT FILE.  SEARCH ABOVE',/,' FOR \"STOP EXECUTION\"')");
    USTOPMSG(" ");
  }
  plat::close_unit(IN);
}

// GWF2BAS7PERIODSTART calls this from the second stress period on. A name that came from the file
// but still has a blank type was not defined by a package.
void SGWF2BAS7PVALCHECK() {
  using namespace karstel_parameter_block;
  const int IOUT = karstel_grid_block::ILISTUNIT;
  bool error = false;
  for (int n = 1; n <= NPVAL; ++n) {
    if (PRMTYPE(n).blank()) {
      plat::wfmt(IOUT, "(1X,/1X,'PARAMETER \"',A10,'\" IN PARAMETER INPUT FILE HAS NOT BEEN DEFINED',/,' -- STOP EXECUTION')",
                 PRMNAME(n));
      error = true;
    }
  }
  // Stopping after the loop lets the listing name every undefined parameter.
  if (error) USTOPMSG(" ");
}
