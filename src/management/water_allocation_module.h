// Water-allocation objects of "water_allocation.wro": each ties its demands (irrigated HRUs,
// municipal users, diversions) to the sources that supply them (channels, reservoirs,
// groundwater, diversion accounts, unlimited outside water), with the day's outputs and the
// diversion accounts. Volumes are m3 of the day unless a field says otherwise.
#pragma once

#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace water_allocation_module {

using hydrograph_module::HYDROGRAPH;

struct WALLO_SOURCE {
  int num = 0;
  plat::Chr<3> typ;          // "cha", "res", "aqu", "div" or "unl"
  int ob_num = 0;            // channel, reservoir, aquifer or cell (0: the demand's cells), recall object
  float limit_mon[12] = {};  // withdrawal limit by month, January first; meaning by type
};

struct WALLO_DEMAND_SOURCE {
  int src_idx = 0;      // position in the object's source list
  float frac = 0.f;     // share of the day's demand asked of that source
  plat::Chr<1> comp;    // "y": asked again for what the others failed to give
};

// Source and demand types as codes, resolved from their texts at read time.
enum WalloSourceKind : int { SRC_NONE = 0, SRC_CHA, SRC_RES, SRC_AQU, SRC_DIV, SRC_UNL };
enum WalloDemandKind : int { DMD_NONE = 0, DMD_HRU, DMD_MUNI, DMD_DIVERT };

struct WALLO_SOURCE_OBJECT {
  plat::Chr<10> typ;
  int num = 0;
  int kind = SRC_NONE;  // code of typ
};

struct WALLO_DEMAND {
  int num = 0;
  plat::Chr<10> typ;          // "hru", "muni" or "divert"
  int ob_num = 0;             // HRU of an "hru" demand; the number groundwater sources use otherwise
  plat::Chr<25> dmd_rule;     // "ave_day", or the table or series that sets the day's demand
  float amount = 0.f;         // "hru": mm per application; otherwise m3 a day
  plat::Chr<2> code;
  plat::Chr<25> treat_typ;    // "out", "treat", "recall"; any other word: no return water
  plat::Chr<25> treat_name;
  plat::Chr<10> rcv_typ;      // "cha", "res", "aqu"; "null" none
  int rcv_num = 0;
  plat::Chr<10> rcv_code;
  int rec_num = 0;            // recall object ("muni") or flow-control table ("divert") of dmd_rule
  int trt_num = 0;            // treatment record or recall object of treat_name
  int src_count = 0;
  float unmet_m3 = 0.f;       // the day's demand not yet met
  float withdr_tot = 0.f;     // the day's volume withdrawn from all sources
  float irr_eff = 0.f;        // from the irrigation operation of the HRU's table
  float irr_surq = 0.f;       // share of applied irrigation that runs off
  HYDROGRAPH withdr_hyd;      // the water withdrawn today, with what it carries
  HYDROGRAPH rtn_hyd;         // the return water of the day
  plat::Array1<WALLO_DEMAND_SOURCE> dmd_src;  // 1..src_count
  plat::Array1<WALLO_SOURCE_OBJECT> src_ob;   // 1..src_count
  int kind = DMD_NONE;      // code of typ
  bool ave_day = false;     // dmd_rule is "ave_day"
  bool treat_out = false;   // treat_typ is "out"
  bool returns = false;     // rcv_typ is not "null"
};

struct WATER_ALLOCATION {
  plat::Chr<25> name;
  plat::Chr<25> tag;
  int src_count = 0;
  int dmd_count = 0;
  plat::Chr<1> cha_ob = "n";  // "n": run by the time loop; otherwise only by a channel it draws from
  int cha_num = 0;            // channel of the last "cha" source, 0 none
  float tot_demand = 0.f;
  float tot_withdraw = 0.f;
  float tot_unmet = 0.f;
  plat::Array1<WALLO_SOURCE> src;  // 1..src_count
  plat::Array1<WALLO_DEMAND> dmd;  // 1..dmd_count
  int chan_run = 0;  // channel whose daily step runs the object (0: none), so the time loop leaves it
  long day_run = -1;  // day stamp of the latest run, so that an object runs at most once a day
};

struct WALLO_SOURCE_OUTPUT {
  float demand = 0.f;
  float withdraw = 0.f;
  float unmet = 0.f;
};

struct WALLO_DEMAND_OUTPUT {
  float demand = 0.f;
  float spare = 0.f;
  plat::Array1<WALLO_SOURCE_OUTPUT> src;  // one per source of the demand
};

struct WALLO_OUTPUT {
  plat::Array1<WALLO_DEMAND_OUTPUT> dmd;  // 1..dmd_count
};

inline int wallo_count = 0;
inline plat::Array1<WATER_ALLOCATION, 0> wallo;  // 0..wallo_count (0 an empty object)
inline plat::Array1<WALLO_OUTPUT> wallo_day, wallo_mon, wallo_yr, wallo_aa;  // 1..wallo_count

// Diversion accounts by recall object, present when some object has a "div" source.
inline plat::Array1<float> div_vol_day;     // the day's smoothed diverted volume
inline plat::Array1<float> div_vol_cum;     // volume made available since the start of the run
inline plat::Array1<float> div_withdr_cum;  // volume withdrawn since the start of the run
inline float div_lag_factor = 0.f;          // exp(-1 / (lag + 1e-6)) of the diversion lag in days

// The water a "cha" source draws from: the channel's water of the day, set by the channel step
// before it runs its allocation object (null outside that step: a "cha" source then gives
// nothing).
inline HYDROGRAPH* ch_work_hyd = nullptr;
// The object of that channel (0 outside the step).
inline int ch_work_ob = 0;

// Day terms of the water-allocation wells handed to KARSTEL that could not be added because the
// well list was full (reported once).
inline bool karstel_wells_full_reported = false;

// The current object, demand and source of the step.
inline int iwallo_cur = 0;
inline int idmd_cur = 0;
inline int isrc_cur = 0;

inline void reset_water_allocation_module() {
  wallo_count = 0;
  wallo = {};
  wallo_day = {};
  wallo_mon = {};
  wallo_yr = {};
  wallo_aa = {};
  div_vol_day = {};
  div_vol_cum = {};
  div_withdr_cum = {};
  div_lag_factor = 0.f;
  ch_work_hyd = nullptr;
  ch_work_ob = 0;
  karstel_wells_full_reported = false;
  iwallo_cur = 0;
  idmd_cur = 0;
  isrc_cur = 0;
}

}  // namespace water_allocation_module
