// Creation of the degradation-channel records.
#include "constituents/constituent_mass_module.h"
#include "water_bodies/vk_channel_module.h"

namespace vk_channel_module {

void vk_channel_records_ensure(int n) {
  if (vk_ch.allocated() && vk_ch.lbound() == 0 && vk_ch.ubound() == n) return;
  vk_ch.allocate(0, n);
  ch_stor.allocate(0, n);
  ch_in_d.allocate(0, n);
  ch_out_d.allocate(0, n);
  ch_morph_d.allocate(0, n);
  ch_water.allocate(0, n);
  ch_salt_d.allocate(0, n);
  ch_hydsep.allocate(1, n, 1, 7, 0.0f);
  const int nsalt = constituent_mass_module::constituent_catalog.salt_list.num;
  for (int i = 1; i <= n; ++i) {
    if (nsalt > 0) {
      ch_water(i).salt.allocate(1, nsalt, 0.0f);
      ch_salt_d(i).allocate(1, nsalt);
    }
  }
}

}  // namespace vk_channel_module
