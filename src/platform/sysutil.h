// Floating-point mode, clocks and folders.
#pragma once

#include <string>

namespace plat {

// Flush denormal results to zero and read denormal operands as zero, for the whole run.
void set_fp_mode();

struct DateTime {
  int year, month, day;
  int utc_offset_minutes;
  int hour, minute, second, millisecond;
};
DateTime wall_clock();     // local date and time now
double cpu_seconds();      // processor time used by the program
// Creates a folder (no shell). Returns true when it exists afterwards.
bool make_dir(const std::string& path);

}  // namespace plat
