// Set-up of every channel before the first day.
#include "water_bodies/channel_setup.h"

#include "constituents/cs_read.h"
#include "control/object_counts_module.h"
#include "input/aqu_cha_order.h"
#include "input/channel_read.h"
#include "objects/objects_module.h"
#include "water_bodies/cha_sed_module.h"
#include "water_bodies/cha_sediment.h"
#include "water_bodies/channel_bed_settling.h"
#include "water_bodies/chan_surf_lin.h"
#include "water_bodies/channel_init.h"
#include "water_bodies/floodplain_lists.h"
#include "water_bodies/tc_runoff_lag.h"

void channel_setup() {
  initial_cha_read();
  initial_cha_cs_read();
  hyd_sed_lte_read();
  read_hydrology_cha();
  sediment_cha_read();
  read_nutrients_cha();
  channel_cha_read();
  vk_channel_allocate_read();
  vk_channel_init();
  // The HRUs' soils are initialised and the channels' sources connected: the soil of the reaches'
  // banks and beds is formed from them.
  channel_bank_soil_setup();
  cha_salt_cs_init();
  // The per-channel records of the "cha" channels.
  const auto& oc = object_counts_module::object_counts;
  cha_sed_module::cha_bed.allocate(1, oc.cha);
  cha_sed_module::cha_geo.allocate(1, oc.cha);
  cha_sed_module::cha_wq.allocate(1, oc.cha);
  for (int ich = 1; ich <= oc.cha; ++ich) cha_geometry_init(ich);
  for (int ich = 1; ich <= oc.cha; ++ich) {
    const int iob = oc.first_cha + ich - 1;
    const int props = objects_module::spatial_object.in_bounds(iob) ? objects_module::spatial_object(iob).props : 0;
    cha_bed_material_init(props, ich);
  }
  // The flood-plain elements of "chan-surf.lin" go into the chandeg channel records, which
  // exist only now (the reading after the connection files finds none), whether or not the run
  // has "cha" channels.
  read_chan_surf_lin();
  chandeg_hru_list_setup();
  tc_runoff_lag_init();
}
