// Floating-point mode, clocks and folders.
#pragma once

#include <string>

namespace plat {

// Flush denormal results to zero and read denormal operands as zero, for the whole run.
void set_fp_mode();
// Whether an operation since the last clear made a value that is not finite from finite ones:
// the invalid (0/0, inf - inf, the root of a negative number), overflow or divide-by-zero flag
// of the floating-point unit is raised. The flags cost nothing while the model computes.
bool fp_nonfinite_raised();
void fp_clear_nonfinite();

struct DateTime {
  int year, month, day;
  int utc_offset_minutes;
  int hour, minute, second, millisecond;
};
DateTime wall_clock();     // local date and time now
double cpu_seconds();      // processor time used by the program
// Creates a folder (no shell). Returns true when it exists afterwards.
bool make_dir(const std::string& path);

// A write beyond the file-size limit (ulimit -f) fails as on a full disk, and is reported so,
// instead of ending the program by SIGXFSZ: catch_interrupts sets this up too.
// An interrupt (SIGINT) or termination request (SIGTERM) is only noted by its handler; the time
// loop looks at it at the end of each day and ends the run there. A day still running a grace
// (interrupt_grace_seconds) after the signal is ended inside, where the day's work polls it. A
// second signal of the same kind ends the program at once.
void catch_interrupts();
// The signal noted since the last clear (0 when none).
int interrupt_signal();
void clear_interrupt();
// Seconds a day may go on after the signal before it is ended inside: 2 unless set (tests set 0).
double interrupt_grace_seconds();
void set_interrupt_grace_seconds(double seconds);
// Called where a day's work may take long (between the objects of the day, in long loops): when
// a signal has been noted for longer than the grace, calls the stop set by
// set_in_day_interrupt_stop (which does not return), or stops naming the signal when none is set.
void poll_interrupt_in_day_slow();
inline void poll_interrupt_in_day() {
  if (interrupt_signal() != 0) poll_interrupt_in_day_slow();
}
// The stop that poll_interrupt_in_day calls (nullptr: a plain one), given the signal.
void set_in_day_interrupt_stop(void (*stop)(int sig));
// "SIGINT", "SIGTERM" or "signal <n>".
std::string signal_name(int sig);

// Called as the inputs are read (every record read, every note written): before the day loop
// has begun, a signal noted ends the run at once, naming the record read last. Inside and after
// the day loop its own checks decide.
void poll_interrupt_outside_days_slow();
inline void poll_interrupt_outside_days() {
  if (interrupt_signal() != 0) poll_interrupt_outside_days_slow();
}
// While one lives, poll_interrupt_outside_days does not stop the run (a destructor reading the
// rest of a record must not throw).
struct NoInterruptStop {
  NoInterruptStop();
  ~NoInterruptStop();
  NoInterruptStop(const NoInterruptStop&) = delete;
  NoInterruptStop& operator=(const NoInterruptStop&) = delete;
};

}  // namespace plat
