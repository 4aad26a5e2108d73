// Per-channel records of the degradation ("chandeg") channels, channel numbers 1..n with a
// spare element 0 that holds the defaults.
#pragma once

#include "constituents/constituent_mass_module.h"
#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace vk_channel_module {

using hydrograph_module::HYDROGRAPH;

// The flood plain of a channel: the landscape elements that "chan-surf.lin" lists for it.
struct FLOODPLAIN_PARAMETERS {
  plat::Chr<25> name = "floodplain";
  int num = 0;                          // elements listed
  int hru_num = 0;                      // HRUs of the expanded list
  float ha = 0.0f;                      // total area of those HRUs, ha
  plat::Array1<plat::Chr<3>> obtyp;     // element type codes, 1..num
  plat::Array1<int> obtypno;            // element numbers within their types, 1..num
  plat::Array1<int> hru;                // HRU numbers of the expanded list
  plat::Array1<float> hru_fr;           // each HRU's share of ha
};

// A channel's parameters and state (the fields the daily command loop and the link files use).
struct ZEVEVIV_CHANNEL_DYNAMIC {
  plat::Chr<25> name = "default";
  int obj_no = 0;       // spatial-object number of the channel
  int wallo_no = 0;     // water-allocation object taking water from the channel
  int aqu_link = 0;     // aquifer whose channel list holds the channel
  int aqu_link_ch = 0;  // position of the channel in that list
  float chw = 3.0f;     // bankfull top width, m
  float chd = 0.5f;     // bankfull depth, m
  float chs = 0.01f;    // channel slope, m/m
  float chl = 0.1f;     // channel length, km
  FLOODPLAIN_PARAMETERS fp;
};

// Channel morphology record of a day: 26 reals in the order of the morphology output columns
// (1 flo_in, 2 geo_bf, 3 flo_out, 4 peakr (m^3/s); 5 sed_in, 6 sed_out, 7 washld, 8 bedld,
// 9 dep, 10 deg_btm, 11 deg_bank, 12 hc_sed (tons); 13 width, 14 depth (m), 15 slope (m/m);
// 16 deg_btm, 17 deg_bank, 18 hc_len (m); 19 flo_in_mm, 20 aqu_in_mm, 21 flo_out_mm (mm);
// 22 sed_stor (tons), 23 n_tot, 24 p_tot (kg), 25 dep_bf, 26 velav_bf).
struct VK_MORPH_RECORD {
  float val[26] = {};
  float& operator()(int i) {
    PLAT_CHECK_BOUND("channel morphology record", i, 1, 26);
    return val[i - 1];
  }
};

// Salt-ion or constituent balance of a channel, per ion: in, out, seepage, fertilizer,
// irrigation, diversion, mass, concentration.
struct CH_SALT_RECORD {
  float val[8] = {};
  float& operator()(int i) {
    PLAT_CHECK_BOUND("channel salt record", i, 1, 8);
    return val[i - 1];
  }
};

inline plat::Array1<ZEVEVIV_CHANNEL_DYNAMIC> vk_ch;
inline plat::Array1<HYDROGRAPH> ch_stor;   // water stored in the reach
inline plat::Array1<HYDROGRAPH> ch_in_d;   // the day's inflow
inline plat::Array1<HYDROGRAPH> ch_out_d;  // the day's outflow
inline plat::Array1<VK_MORPH_RECORD> ch_morph_d;
inline plat::Array1<constituent_mass_module::CONSTITUENT_MASS> ch_water;  // constituents of the reach water
inline plat::Array1<plat::Array1<CH_SALT_RECORD>> ch_salt_d;  // per channel, one record per salt ion
// Separation of each channel's flow of the day by source (m3/s): 1 surface runoff, 2 soil
// lateral flow, 3 groundwater discharge, 4 seepage to the aquifer, 5 groundwater saturation
// excess, 6 saturation-excess runoff, 7 tile drains.
inline plat::Array2<float> ch_hydsep;

// The channel being computed and its second record index.
inline int ich = 0;
inline int ich2 = 0;

inline void reset_vk_channel_module() {
  vk_ch = {};
  ch_stor = {};
  ch_in_d = {};
  ch_out_d = {};
  ch_morph_d = {};
  ch_water = {};
  ch_salt_d = {};
  ch_hydsep = {};
  ich = 0;
  ich2 = 0;
}

// Creates the channel records 0..n at their defaults (constituent lists at the counts) unless
// they already cover n channels.
void vk_channel_records_ensure(int n);

}  // namespace vk_channel_module
