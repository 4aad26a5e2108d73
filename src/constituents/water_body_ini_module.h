// Initial constituent sets of water bodies that the aquifer, channel and reservoir set-ups
// look up by name: pesticides ("pest_water.ini"), aquifer salt ions ("salt_aqu.ini") and
// aquifer other constituents ("cs_aqu.ini"). Each table runs 1..its count.
#pragma once

#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace water_body_ini_module {

struct PEST_WATER_SET {
  plat::Array1<float> water;    // one value per pesticide
  plat::Array1<float> benthic;  // one value per pesticide
};

struct SALT_AQU_INIT {
  plat::Chr<16> name;
  plat::Array1<float> conc;  // one concentration per salt ion, mg/L
  float minerals[5] = {0.f, 0.f, 0.f, 0.f, 0.f};
};

// Dissolved concentrations of the n cs constituents (mg/L), then their sorbed ones (mg/kg).
struct CS_WATER_SET {
  plat::Chr<16> name;
  plat::Array1<float> conc;  // 1..2n
};

// "om_water.ini": per set a hydrograph of concentrations (mg/L) whose flo is the initial
// volume as a fraction of the water body's principal volume or bankfull depth.
inline plat::Array1<hydrograph_module::HYDROGRAPH, 0> om_water_ini;
inline plat::Array1<plat::Chr<16>, 0> om_water_names;
inline plat::Array1<PEST_WATER_SET> pest_water_ini;
inline plat::Array1<plat::Chr<16>> pest_water_names;
inline plat::Array1<SALT_AQU_INIT> salt_aqu_init_db;
inline plat::Array1<CS_WATER_SET> cs_aqu_ini_sets;

// ---- Other constituents of channels and HRU wetlands, and the stream observations ----
// A record of "cs_channel.ini": concentrations of the n constituents, mg/L.
struct CS_CHANNEL_SET {
  plat::Chr<16> name;
  plat::Array1<float> conc;  // 1..n
};
// A record of "initial.cha_cs": the constituent sets that channel initial record k takes.
struct CHANNEL_CS_SETS {
  plat::Chr<16> name = "default";
  plat::Chr<16> set2;
  plat::Chr<16> path_set;
  plat::Chr<16> set4;
  plat::Chr<16> salt_set;
  plat::Chr<16> cs_set;
  long line = 0;  // line of "initial.cha_cs" that gives the record
};
// A record of "wetland.wet_cs": the salt and other-constituent data of an HRU wetland record.
struct WETLAND_CS_SETS {
  plat::Chr<25> name;
  plat::Chr<25> set2;
  plat::Chr<25> salt_data;
  plat::Chr<25> cs_data;
};
inline plat::Array1<CS_CHANNEL_SET> cs_channel_ini_sets;  // 1..cs_channel_ini_count
inline int cs_channel_ini_count = 0;
inline plat::Array1<CHANNEL_CS_SETS, 0> channel_cs_sets;     // 0..records, element 0 the default
inline plat::Array1<WETLAND_CS_SETS> wetland_cs_sets;     // one per record of "wetland.wet"
// "cs_streamobs": the channels whose daily concentrations and loads are written.
inline bool cs_obs_on = false;
inline int cs_obs_count = 0;
inline plat::Array1<int> cs_obs_channels;  // 1..cs_obs_count

inline void reset_water_body_ini_module() {
  om_water_ini = {};
  om_water_names = {};
  pest_water_ini = {};
  pest_water_names = {};
  salt_aqu_init_db = {};
  cs_aqu_ini_sets = {};
  cs_channel_ini_sets = {};
  cs_channel_ini_count = 0;
  channel_cs_sets = {};
  wetland_cs_sets = {};
  cs_obs_on = false;
  cs_obs_count = 0;
  cs_obs_channels = {};
}

}  // namespace water_body_ini_module
