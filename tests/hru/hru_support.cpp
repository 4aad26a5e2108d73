#include "hru_support.h"

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "hru/hru_data_read.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"

namespace hru_test {

void make_hrus(int n) {
  reset_all_modules();
  hru_module::hru.allocate(1, n);
  soil_module::soil.allocate(1, n);
  object_counts_module::object_counts.hru = n;
  hru_module_allocate();
}

}  // namespace hru_test
