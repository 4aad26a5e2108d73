// Input helpers shared by the surface-water routing readers: dataset banners, comment lines,
// list-control lines and lists of numbers, the widening of input reals, the sorts, the stop that
// names the file and line, the save records of the grids and the section timers.
#pragma once

#include <string>
#include <string_view>

#include "karstel/swr/swr_state.h"
#include "platform/farray.h"

// Announces a dataset in the listing file.
void SSWR_DATASET_BANNER(std::string_view label);
// Passes over blank and comment lines ("#", "!", "//"), leaving the unit before its next data line.
void SSWR_SKIP_COMMENTS(int IU);
// Reads the list-control line of a list whose records the caller reads itself. IU receives the
// unit to read from; ICLOSE, 0 on the first call, is 1 when a file was opened for the list, and a
// second call with it closes that file.
void SSWR_LIST_CONTROL(int IN, int IOUT, int& IU, int& ICLOSE);
// Reads NROW rows of NCOL reals under an optional list-control line into VALUES(1..NCOL*NROW),
// which it sizes once a long list is known to fit the lines of its file.
void SSWR_READ_LIST(int IN, int IOUT, int NCOL, int NROW, plat::Array1<float>& VALUES);
// The single-precision value through its seven-digit decimal form, as a double.
double SSWR_R4_TO_R8(float value);
// A list value read as a real and taken as a whole number, truncated toward zero; a value no
// 32-bit integer holds stops the run, naming the list row.
int swr_list_int(float value);
// Sorts A ascending and keeps its distinct values.
void SSWR_SORT_DISTINCT(plat::Array1<double>& A);
// Sorts A ascending in place.
void SSWR_SORT(plat::Array1<double>& A);

// Stops the run after an input error: the file and line read last on the unit in use go to the
// listing and the screen, then the message through the framework's stop.
[[noreturn]] void swr_input_stop(std::string_view message);
// While the rows of the list read last are checked: the row a stop names (0: the unit's line).
void swr_list_row(int row);
// Writes a warning line to the listing file.
void swr_listing_warning(std::string_view message);

// Per-grid state: the store at the end of the set-up and the restore at every phase's entry.
void SGWF2SWR7STORE(int IGRID);
void SGWF2SWR7SETPTR(int IGRID);
// Timed sections: the start stores the processor time, the stop adds the span to SWRCPUTOTAL.
void SSWR_TIMER_START(gwfswrmodule::Section s);
void SSWR_TIMER_STOP(gwfswrmodule::Section s);
// RTMIN from the step lengths of the TIME tabular item.
void SSWR_MIN_TABTIME();

// The KARSTEL listing unit.
int swr_listing_unit();
