// Aquifer-channel link records ("aqu_cha.lin"): per aquifer the linked channels and their shares.
#pragma once

#include "constituents/constituent_mass_module.h"
#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace aqu_cha_module {

// One linked channel of an aquifer: its area (ha), length (km), the length of the channels after
// it (km) and its share of the aquifer's daily amount.
struct AQU_CHA_ORDER {
  float area = 0.0f;
  float length = 0.0f;
  float length_after = 0.0f;
  float share = 0.0f;
};

struct AQU_CHA_LINK {
  plat::Chr<16> name;
  int chan_tot = 0;                   // linked channels after expansion
  plat::Array1<int> chan_list;        // chandeg channel numbers in file order
  float chan_length_tot = 0.0f;       // total length of the linked channels, km
  float chan_day_amount = 0.0f;       // the day's aquifer amount the channels share
  plat::Array1<AQU_CHA_ORDER> chan_order;
  hydrograph_module::HYDROGRAPH hd;   // the aquifer's baseflow of the day, shared by the channels
};

// One link record per aquifer (1..aquifers), or the single default record 0 without a file.
inline plat::Array1<AQU_CHA_LINK, plat::ANY_LBOUND> aq_ch = plat::Array1<AQU_CHA_LINK, plat::ANY_LBOUND>(0, 0);
// Constituents that each aquifer hands to its linked channels (1..aquifers; only with links
// and constituents).
inline plat::Array1<constituent_mass_module::CONSTITUENT_MASS> aqu_cha_cs;

inline void reset_aqu_cha_module() {
  aq_ch = plat::Array1<AQU_CHA_LINK, plat::ANY_LBOUND>(0, 0);
  aqu_cha_cs = {};
}

}  // namespace aqu_cha_module
