// Channel-surface links ("chan-surf.lin").
#pragma once

#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace chan_surf_module {

// A channel-surface link record, used by the chandeg daily step.
struct CHAN_SURF_LINK {
  plat::Chr<16> name;
  int num = 0;  // surface objects of the record
  int spare = 0;
  plat::Array1<plat::Chr<3>> obtyp;
  plat::Array1<int> obtypno;
  plat::Array1<int> spare_list_1;
  plat::Array1<int> spare_list_2;
  plat::Array1<int> hru;
  plat::Array1<hydrograph_module::HYDROGRAPH> hd;
};

inline plat::Array1<CHAN_SURF_LINK> ch_sur;

inline void reset_chan_surf_module() {
  ch_sur = {};
}

}  // namespace chan_surf_module
