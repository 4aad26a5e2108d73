// The clock of the coupled daily run: which stress period and time step the next call of the
// daily driver continues, and how many whole days of the current period have run.
#pragma once

namespace karstel_day_clock {
inline int NDAYSPERCALL = 1;  // simulated days one daily-driver call covers
inline int KPER = 1;          // current stress period
inline int NDAYSINPER = 0;    // whole days of the current period already run
inline int INEWPERIOD = 1;    // 1 when the next call starts a stress period
inline int KSTP = 0;          // time step within the current period, counted across days
// 1 during the time step that ends the current stress period: the day's last step on the day
// that completes the period. A period's steps are split by days, so this step can come after the
// period's NTSTEPS-th.
inline int IPERIODEND = 0;
}  // namespace karstel_day_clock

inline void reset_karstel_day_clock() {
  karstel_day_clock::NDAYSPERCALL = 1;
  karstel_day_clock::KPER = 1;
  karstel_day_clock::NDAYSINPER = 0;
  karstel_day_clock::INEWPERIOD = 1;
  karstel_day_clock::KSTP = 0;
  karstel_day_clock::IPERIODEND = 0;
}
