// KARSTEL's run record and its set-up, run once before the first simulated day (the linkage's
// daily driver runs each day's steps: linkage/qlnk_karstel_day.h).
#pragma once

#include "platform/fchar.h"

namespace karstel_run_record {
inline int IGRID = 1;                   // the one grid of the run
inline int NSOL = 1;                    // solute count handed to the stream and lake set-up
inline plat::Chr<200> NAMEFILE;         // "karstel.nam"
inline plat::Chr<80> HEADNG[2];         // heading lines of the basic-package file
inline int IBDT[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // wall clock at set-up
inline int NFAILCONV = 0;               // time steps accepted without convergence
}  // namespace karstel_run_record

inline void reset_karstel_run_record() {
  using namespace karstel_run_record;
  IGRID = 1;
  NSOL = 1;
  NAMEFILE = plat::Chr<200>();
  HEADNG[0] = HEADNG[1] = plat::Chr<80>();
  for (int& t : IBDT) t = 0;
  NFAILCONV = 0;
}

// Reads the KARSTEL name file and every package input, starts the day clock and reads the
// observation cells of "karstel.obs" when that file exists.
void qlnk_karstel_setup();
// Reads the restart heads into the starting heads and the current heads.
void URESTARTHEAD(int IOUT);
