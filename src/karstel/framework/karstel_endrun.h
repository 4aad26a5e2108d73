// End of a KARSTEL run and the largest-head-change log of an outer iteration.
#pragma once

#include "platform/farray.h"

// The final outputs that a coupled run writes when the watershed run ends (the run goes on to its
// own end): the delay-bed restart records of the subsidence package and the final tables and files
// of the head and flow observations. Nothing when KARSTEL was not set up.
void karstel_final_outputs();
// Final outputs, elapsed time, release of every package's data, closing line; ends the run.
[[noreturn]] void GWF2ENDRUN();
// Writes the end time and the elapsed time since IBDT (year, month, day, UTC offset in minutes,
// hour, minute, second, millisecond) to the screen and, when IPRTIM > 0, to the listing file.
void UELAPSEDTIME(int IOUT, const int (&IBDT)[8], int IPRTIM);
// The same with the end time given.
void UELAPSEDTIME_AT(int IOUT, const int (&IBDT)[8], const int (&IEDT)[8], int IPRTIM);
// Finds the largest head rise or fall of an outer iteration among the active cells, returns it
// and appends one CSV line (with a heading at iteration 1) to unit IUNIT when it is above 0.
void UHEADCHANGECSV(int IUNIT, int ITER, int KSTP, int KPER, int NCOL, int NROW, int NLAY,
                    const plat::Array3<int>& IBOUND, const plat::Array3<double>& HNEW, const plat::Array3<float>& HOLD,
                    double DAMP, double& BIGCHANGE);
