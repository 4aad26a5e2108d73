// Print control: the reader of "print.prt", the daily advance of the print window and the
// opening of every output table.
#pragma once

void print_prt_read();
// Advances the daily print window for day jday of year yr.
void print_window_advance(int jday, int yr);
void write_output_headers();
