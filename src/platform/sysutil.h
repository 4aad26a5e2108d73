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

// An interrupt (SIGINT) or termination request (SIGTERM) is only noted by its handler; the time
// loop looks at it at the end of each day and ends the run there. A second signal of the same
// kind ends the program at once.
void catch_interrupts();
// The signal noted since the last clear (0 when none).
int interrupt_signal();
void clear_interrupt();
// "SIGINT", "SIGTERM" or "signal <n>".
std::string signal_name(int sig);

}  // namespace plat
