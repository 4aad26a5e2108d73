// Sediment records of the "cha" channels ("sediment.cha", indexed 0..count) and the
// per-channel bed material, geometry and water quality of the "cha" channels (1..count).
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"
#include "water_bodies/vk_channel_module.h"

namespace cha_sed_module {

struct CHA_SED_RECORD {
  plat::Chr<16> name;
  int fac_opt = 0;        // below 1: bed_fac and bnk_fac are fractions 0..1, else factors 1..25
  float bed_fac = 0.1f;   // factor on the derived bed critical shear stress
  float bnk_fac = 0.1f;   // factor on the derived bank critical shear stress
  float bed_co = 0.0f;    // bed coefficient (1.4 when not given)
  float bnk_co = 0.0f;    // bank coefficient (1.5 when not given)
  float bed_kd = 0.0f;    // bed erodibility
  float bnk_kd = 0.0f;    // bank erodibility
  float bed_d50 = 0.0f;   // median particle size of the bed, micrometres
  float bnk_d50 = 0.0f;   // median particle size of the banks, micrometres
  float bed_tc = 0.0f;    // critical shear stress of the bed
  float bnk_tc = 0.0f;    // critical shear stress of the banks
  float mon_fac[12] = {};  // monthly factors, January to December
};

// Bed and bank particle-size fractions of a "cha" channel.
struct CHA_BED_MATERIAL {
  float bnk_san = 0.0f, bnk_sil = 0.0f, bnk_cla = 0.0f, bnk_gra = 0.0f;
  float bed_san = 0.0f, bed_sil = 0.0f, bed_cla = 0.0f, bed_gra = 0.0f;
};

// Water quality of a "cha" channel's water, mg/L; the calibration changes its values by their
// parameter names.
struct CHANNEL_WATER_QUALITY {
  float algae = 0.0f;     // algae (chlorophyll-a)
  float ammonian = 0.0f;  // ammonia N
  float nitriten = 0.0f;  // nitrite N
  float organicn = 0.0f;  // organic N
  float organicp = 0.0f;  // organic P
  float disolvp = 0.0f;   // dissolved P
  float rch_cbod = 0.0f;  // carbonaceous oxygen demand
  float rch_dox = 0.0f;   // dissolved oxygen
};

inline plat::Array1<CHA_SED_RECORD, 0> cha_sed;
inline plat::Array1<CHA_BED_MATERIAL> cha_bed;                           // 1.."cha" channels
inline plat::Array1<vk_channel_module::VK_CHANNEL_GEOMETRY> cha_geo;    // 1.."cha" channels
inline plat::Array1<CHANNEL_WATER_QUALITY> cha_wq;                       // 1.."cha" channels

inline void reset_cha_sed_module() {
  cha_sed = {};
  cha_bed = {};
  cha_geo = {};
  cha_wq = {};
}

}  // namespace cha_sed_module
