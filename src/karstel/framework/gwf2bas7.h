// The basic package of the KARSTEL framework: set-up (name file, discretisation, cell status
// and starting heads, output control, multiplier and zone arrays, parameter values), the
// stress-period start, time-step advance and formulate start, per-step output control and the
// output driver, and the release of the grid's data.
#pragma once

#include <string>
#include <string_view>

#include "karstel/framework/karstel_unit_table.h"
#include "platform/fchar.h"

// Basic-package set-up; INUNIT is the unit of the open name file.
// IUDIS, IUZON, IUMLT, IUOC and IUPVAL are the package-table slots of those files.
void GWF2BAS7AR(int INUNIT, std::string_view CUNIT_VERSION, karstel_unit_table::Slot IUDIS,
                karstel_unit_table::Slot IUZON, karstel_unit_table::Slot IUMLT, int& MAXUNIT, int IGRID,
                karstel_unit_table::Slot IUOC, plat::Chr<80> (&HEADNG)[2], karstel_unit_table::Slot IUPVAL,
                std::string_view EDITION);
// Name-file reader: opens the listing file and every listed file, fills the unit table.
void SGWF2BAS7OPEN(int INUNIT, int& IOUT, int NIUNIT, std::string_view VERSION, int& INBAS, int& MAXUNIT,
                   std::string_view EDITION);
// Finds an existing name file from the first command-line argument or a keyboard prompt.
void UGETNAMEFILE(std::string& FNAME, int argc = 0, char** argv = nullptr);
void SGWF2BAS7ARDIS(karstel_unit_table::Slot IUDIS, int IOUT);
void SGWF2BAS7MULTZONE(int INZONE, int INMULT);
void SGWF2BAS7PVAL(karstel_unit_table::Slot IUPVAL);
void SGWF2BAS7PVALCHECK();
// Stops the run when the stress periods cannot cover a coupled run of NDAYS days.
void SGWF2BAS7CHECKDAYS(int NDAYS);

void GWF2BAS7PERIODSTART(int KPER, int IGRID);
void GWF2BAS7ADVANCE(int KPER, int KSTP, int IGRID);
void GWF2BAS7FORMULATE(int IGRID);

void SGWF2BAS7OCINIT(int NLAY, int INOC, int IOUT, int IFREFM, int NBUDTERMS);
void GWF2BAS7OCSTEP(int KSTP, int KPER, int ICNVG, int INOC, int IGRID);

void GWF2BAS7OUTPUT(int KSTP, int KPER, int ICNVG, int IFLOWEQ, int IGRID, float& BUDPERC);
void SGWF2BAS7HEADOUT(int KSTP, int KPER, int& IPFLG, int IFLOWEQ);
void SGWF2BAS7DDNOUT(int KSTP, int KPER, int& IPFLG, int IFLOWEQ);
void SGWF2BAS7IBNDSAVE(int KSTP, int KPER);
void SGWF2BAS7BUDSUM(int NBUDNEXT, int KSTP, int KPER, int IOUT, float& BUDPERC);
void SGWF2BAS7TIMESUM(int KSTP, int KPER, float DELT, float PERTIM, float TOTIM, int ITMUNI, int IOUT);

void GWF2BAS7DEALLOC(int IGRID);
