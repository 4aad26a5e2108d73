#include "hru/unit_hydrograph.h"

void unit_hydrograph_init(float& tc, plat::Array2<float>& uh) {
  (void)tc;
  (void)uh;
}
