// The plov executable: runs the simulation in the current folder and returns its status.
#include "control/plov_main.h"
#include "platform/stop.h"
#include "platform/units.h"

int main() {
  try {
    plov_main();
  } catch (const plat::StopRun& s) {
    plat::flush_all_units();
    return s.status;
  }
  plat::flush_all_units();
  return 0;
}
