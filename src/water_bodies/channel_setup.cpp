#include "water_bodies/channel_setup.h"

#include "input/aqu_cha_order.h"
#include "input/channel_read.h"
#include "water_bodies/cha_sediment.h"
#include "water_bodies/tc_runoff_lag.h"

void channel_setup() {
  initial_cha_read();
  hyd_sed_lte_read();
  read_hydrology_cha();
  sediment_cha_read();
  read_nutrients_cha();
  channel_cha_read();
  cha_salt_cs_init();
  tc_runoff_lag_init();
}

void cha_hyd_init() {}
