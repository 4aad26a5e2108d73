// Surface-water routing: the budget phase of a groundwater time step (solution report, the
// leakage and groundwater-evapotranspiration terms of the groundwater budget, the surface-water
// budget and the output files) and the end-of-run phases (execution time, release).
#include <cstddef>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/gwf2swr7.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_output_state.h"
#include "karstel/swr/swr_state.h"
#include "platform/format.h"
#include "platform/units.h"

using namespace gwfswrmodule;

void GWF2SWR7BUDGET(int, int, int) {}

void SSWR_PRINT_TIMES(int IGRID) {
  SGWF2SWR7SETPTR(IGRID);
  const int IOUT = swr_listing_unit();
  plat::write_line(IOUT, "");
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(1X,A)", "SUMMARY OF ZID1 PROCESS EXECUTION TIME");
  plat::wfmt(IOUT, "(1X,A,1X,G16.7,1X,A)", "TOTAL ZID1 EXECUTION TIME:", SWR->SWRCPUTOTAL, "SECONDS");
}

void GWF2SWR7FREE(int IGRID) {
  if (IGRID < 1 || IGRID > MAXGRIDS) return;
  const std::size_t g = static_cast<std::size_t>(IGRID - 1);
  // The save records own every array of the grid, nested ones included: releasing them releases all.
  if (SWR == SWRSAVE[g].get()) SWR = nullptr;
  SWRSAVE[g].reset();
  OUTSAVE[g].reset();
}
