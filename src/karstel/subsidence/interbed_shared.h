// Helpers shared by the three interbed-storage packages (IBS, SUB, SWT): the stop that names the
// input file, the checks of save units, the array print by the sign of its format code, and the
// run-wide output-control flag tables of SUB and SWT.
#pragma once

#include <string>
#include <string_view>

#include "karstel/framework/array_view.h"
#include "platform/farray.h"
#include "platform/fchar.h"

// Ends the run after the package has written its refusal to the listing: one console line names
// the package, the input file on unit IN with the line last read (when IN is an open file) and the
// listing file.
[[noreturn]] void interbed_stop(std::string_view package, int IN);

// A cell-by-cell, save or restart unit is used only when the name file opened it as a binary file
// ("DATA(BINARY)"). Any other positive unit gets a warning in the listing and 0 is returned (no
// save); 0 or a negative unit is returned unchanged.
int interbed_binary_unit(int unit, std::string_view package, std::string_view what);

// Prints one layer: a format code of 0 or more wraps the rows, a negative one prints column strips
// with the code's absolute value.
void interbed_print(ArrayView<const float> A, std::string_view text, int KSTP, int KPER, int ILAY, int code);

// Saves one layer on unit ICHN when that unit is a binary file of the name file. Otherwise nothing
// is written and, once per package item (warned is that item's flag), a warning goes to the listing.
void interbed_save(ArrayView<const float> A, const plat::Chr<16>& text, int KSTP, int KPER, int ILAY, int ICHN,
                   std::string_view package, int& warned);

// Applies one output-control record to a run-wide flag table FLAGS(1..nflags, step): the periods
// and steps are clamped to the run, a value of 1 or more sets a flag, 0 clears it and a negative one
// keeps it. STEPOFF(p) is the number of time steps before period p.
void interbed_apply_oc(plat::Array2<int>& FLAGS, int nflags, int IPERFR, int IPERTO, int ISTPFR, int ISTPTO,
                       const int* values, const plat::Array1<int>& STEPOFF);

// Stops naming the file and line when nsys systems of interbeds, each holding an array over the
// grid's columns and rows, hold more values than the grid's list limit (grid_list_limit).
void interbed_check_system_count(int IN, long long nsys, std::string_view what);

// Column of step KSTP of period KPER in a flag table of STEPOFF's run, or 0 for a step beyond the
// table (a coupled run past its last period or step): its flags are off, and the first such step
// writes one warning to the listing (warned is the package's flag).
int interbed_step_column(int KPER, int KSTP, const plat::Array1<int>& STEPOFF, int ncolumns, std::string_view package,
                         int& warned);

// Writes, once per package (warned is its flag), the warning that step KSTP of period KPER lies
// beyond the package's output control, so that nothing is printed or saved by it in such steps.
void interbed_warn_beyond_output_control(int KPER, int KSTP, std::string_view package, int& warned);

// Enters one term in the volumetric budget of the step: its rates in and out, and the volumes of
// the step added to its cumulative volumes.
void interbed_budget_entry(const plat::Chr<16>& name, float rate_in, float rate_out, float vol_in, float vol_out);

// A real in a general field of 15 columns with 5 significant digits.
std::string interbed_g15(float v);
