// Per-channel records of the degradation ("chandeg") channels, channel numbers 1..n with a
// spare element 0 that holds the defaults, and the work state of the channel daily steps.
#pragma once

#include "constituents/constituent_mass_module.h"
#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/fchar.h"
#include "water_bodies/ch_pesticide_module.h"
#include "water_bodies/reservoir_module.h"

namespace vk_channel_module {

using hydrograph_module::HYDROGRAPH;
using reservoir_module::WATER_BODY_BALANCE;

// The flood plain of a channel: the landscape elements that "chan-surf.lin" lists for it.
struct FLOODPLAIN_PARAMETERS {
  plat::Chr<25> name = "floodplain";
  int num = 0;                          // elements listed
  int hru_num = 0;                      // HRUs of the expanded list
  float ha = 0.0f;                      // total area of those HRUs, ha
  plat::Array1<plat::Chr<3>> obtyp;     // element type codes ("hru", "ru"), 1..num
  plat::Array1<int> obtypno;            // element numbers within their types, 1..num
  plat::Array1<int> hru;                // HRU numbers of the expanded list, 1..hru_num
  plat::Array1<float> hru_fr;           // each HRU's share of ha
};

// A channel's parameters and state.
struct ZEVEVIV_CHANNEL_DYNAMIC {
  plat::Chr<25> name = "default";
  int obj_no = 0;       // spatial-object number of the channel
  int wallo_no = 0;     // water-allocation object taking water from the channel
  int aqu_link = 0;     // aquifer whose channel list holds the channel
  int aqu_link_ch = 0;  // position of the channel in that list
  plat::Chr<25> hs_label;                    // second text of the "hyd-sed-lte.cha" record
  float use_value = 0.0f;                    // value set with hs_label by the channel-change action
  float chw = 3.0f;     // bankfull top width, m
  float chd = 0.5f;     // bankfull depth, m
  float chs = 0.01f;    // channel slope, m/m
  float chl = 0.1f;     // channel length, km
  float chn = 0.0f;     // Manning's n of the channel
  float chk = 0.0f;     // bed hydraulic conductivity (transmission losses), mm/day
  float cov = 0.0f;     // cover value of the channel
  float shape_co = 0.0f;       // channel sinuosity, at least 1.05 once initialised
  float flood_sedfrac = 0.0f;  // fraction of overbank sediment deposited
  float d50 = 0.0f;            // critical shear stress of the bed, N/m2
  float ch_clay = 0.0f;        // clay content of the bank, %
  float carbon = 0.0f;         // carbon content of the bed, %
  float ch_bd = 0.0f;          // bulk density of the bed, g/cm3
  float chss = 0.0f;           // bank side slope, horizontal per vertical
  float bankfull_flo = 0.0f;   // factor on the bankfull flow for flood-plain deposition
  float fps = 0.0f;            // flood-plain slope, m/m
  float fpn = 0.0f;            // Manning's n of the flood plain
  float hc_kh = 0.0f;          // headcut erodibility
  float hc_hgt = 0.0f;         // headcut height
  float hc_ini = 0.0f;         // initial headcut position
  float cherod = 0.0f;         // bed erodibility, m of downcutting per N/m2 of excess shear per day
  float hc_switch = 0.0f;      // headcut erosion runs only above 1e-6
  float hc_co = 0.0f;          // headcut coefficient
  float hc_len_tot = 0.0f;     // cumulative headcut length, m
  float in1_vol = 0.0f;        // inflow of the previous routing sub-step, m3
  float out1_vol = 0.0f;       // outflow of the previous routing sub-step, m3
  float msk_k01 = 0.0f;        // travel time at 0.1 bankfull depth, h
  float msk_kbf = 0.0f;        // travel time at bankfull depth, h
  int nsub_day = 1;            // routing sub-steps per day
  int nsub = 1;                // routing sub-steps per time step
  float msk_c1 = 0.0f;         // normalised Muskingum coefficients
  float msk_c2 = 0.0f;
  float msk_c3 = 0.0f;
  FLOODPLAIN_PARAMETERS fp;
  plat::Array1<float> pest_mix;  // benthic mixing velocity of each pesticide, m/day
  plat::Chr<2> bank_state;                   // "ib" in banks, "ob" out of banks
  float ttime_last = 0.0f;  // travel time of the channel's latest day with flow, h
  float stor_flo_left = -1.0f;  // water the channel's day left in its store, m3; -1 before its first day
  // Phosphorus and organic N of the soil of its banks and bed, kg per t, formed at set-up from the
  // land the reach drains (channel_bank_soil_setup); bank_p below 0 before.
  float bank_p = -1.0f;
  float bank_orgn = 0.0f;
  // The fines that the reach's kept water settled on its bed and that lie there still: sediment
  // (t), with the organic N and the sediment-bound P (kg) that settled with it.
  float bed_fines_sed = 0.0f;
  float bed_fines_orgn = 0.0f;
  float bed_fines_sedp = 0.0f;
};

// One point of a channel's rating table.
struct VK_RATING_POINT {
  float flo = 0.0f;        // flow rate, m3/s
  float area = 0.0f;       // flow cross-section area, m2
  float surf_area = 0.0f;  // water-surface area: top width (m) x length (km)
  float dep = 0.0f;        // flow depth, m
  float top_wid = 0.0f;    // water-surface width, m
  float vol = 0.0f;        // water in the reach, m3
  float vol_fp = 0.0f;     // the part above bankfull depth, m3
  float vol_ch = 0.0f;     // the part inside the banks, m3
  float wet_perim = 0.0f;  // wetted perimeter, m
  float ttime = 0.0f;      // travel time through the reach, h
};

// A channel's rating table: four points at 0.1, 1.0, 1.2 and 2.0 times bankfull depth and the
// working points of the routing (inflow and outflow, one sub-step earlier and now).
struct VK_RATING_TABLE {
  int npts = 4;
  VK_RATING_POINT in1;
  VK_RATING_POINT in2;
  VK_RATING_POINT out1;
  VK_RATING_POINT out2;
  VK_RATING_POINT pt[4];
  VK_RATING_POINT& point(int i) {
    PLAT_CHECK_BOUND("rating table point", i, 1, 4);
    return pt[i - 1];
  }
  const VK_RATING_POINT& point(int i) const {
    PLAT_CHECK_BOUND("rating table point", i, 1, 4);
    return pt[i - 1];
  }
};

// Trapezoidal channel geometry and travel-time coefficients.
struct VK_CHANNEL_GEOMETRY {
  float area_bf = 0.0f;  // flow area at bankfull depth, m2
  float flo_bf = 0.0f;   // bankfull flow, m3/s
  float wid_btm = 0.0f;  // bottom width, m
  float dep_bf = 0.0f;   // bankfull depth, m
  float vel_bf = 0.0f;   // velocity at bankfull depth, m/s
  float cel_bf = 0.0f;   // wave celerity at bankfull depth, m/s
  float tt_bf = 0.0f;    // travel time at bankfull depth, h
  float vel_01 = 0.0f;   // the same three at 0.1 bankfull depth
  float cel_01 = 0.0f;
  float tt_01 = 0.0f;
};

// A channel's storage balance of the day, m3.
struct VK_STORAGE_BALANCE {
  float inflo = 0.0f;
  float outflo = 0.0f;
  float tl = 0.0f;  // transmission losses
  float ev = 0.0f;  // evaporation
  float ch_stor_init = 0.0f;
  float ch_stor = 0.0f;
  float fp_stor_init = 0.0f;
  float fp_stor = 0.0f;
  float tot_stor_init = 0.0f;
  float tot_stor = 0.0f;
  float wet_stor_init = 0.0f;
  float wet_stor = 0.0f;
};

// Channel morphology record of a day: 26 reals in the order of the morphology output columns
// (1 flo_in, 2 geo_bf, 3 flo_out, 4 peakr (m3/s); 5 sed_in, 6 sed_out, 7 washld, 8 bedld,
// 9 dep, 10 deg_btm, 11 deg_bank, 12 hc_sed (tons); 13 width, 14 depth (m), 15 slope (m/m);
// 16 deg_btm, 17 deg_bank, 18 hc_len (m); 19 flo_in_mm, 20 aqu_in_mm, 21 flo_out_mm (mm);
// 22 sed_stor (tons), 23 n_tot, 24 p_tot (kg), 25 dep_bf (m), 26 velav_bf (bankfull flow, m3/s)).
struct VK_MORPH_RECORD {
  float val[26] = {};
  float& operator()(int i) {
    PLAT_CHECK_BOUND("channel morphology record", i, 1, 26);
    return val[i - 1];
  }
  float operator()(int i) const {
    PLAT_CHECK_BOUND("channel morphology record", i, 1, 26);
    return val[i - 1];
  }
};
// Places of the morphology fields.
enum MorphField {
  MF_FLO_IN = 1, MF_GEO_BF, MF_FLO_OUT, MF_PEAKR, MF_SED_IN, MF_SED_OUT, MF_WASHLD, MF_BEDLD, MF_DEP,
  MF_DEG_BTM_T, MF_DEG_BANK_T, MF_HC_SED, MF_WIDTH, MF_DEPTH, MF_SLOPE, MF_DEG_BTM_M, MF_DEG_BANK_M,
  MF_HC_LEN, MF_FLO_IN_MM, MF_AQU_IN_MM, MF_FLO_OUT_MM, MF_SED_STOR, MF_N_TOT, MF_P_TOT, MF_DEP_BF,
  MF_VELAV_BF
};

// A channel's exchange with the coupled groundwater model of a period.
struct VK_GW_EXCHANGE_RECORD {
  float gwsw = 0.0f;  // groundwater to stream, m3
  float canl = 0.0f;  // canal
  float drng = 0.0f;  // drains
  float gwsw_n = 0.0f, canl_n = 0.0f, drng_n = 0.0f;  // nitrogen loads, kg
  float gwsw_p = 0.0f, canl_p = 0.0f, drng_p = 0.0f;  // phosphorus loads, kg
};

// One "channel-lte.cha" record: the names of the channel's sets and their resolved numbers.
struct VK_LTE_RECORD {
  plat::Chr<16> name;
  plat::Chr<16> init;  // "initial.cha" set
  plat::Chr<16> hyd;   // "hyd-sed-lte.cha" record
  plat::Chr<16> sed;   // sediment name (kept only)
  plat::Chr<16> nut;   // "nutrients.cha" record
  int init_idx = 1;
  int hyd_idx = 1;
  int sed_idx = 1;
  int nut_idx = 1;
};

// Salt-ion or constituent balance of a channel, per ion, kg (conc mg/L): 1 in, 2 gw (from the
// linked aquifer), 3 out, 4 seep, 5 irr, 6 div, 7 mass (held in the water), 8 conc (outflow).
struct CH_SALT_RECORD {
  float val[8] = {};
  float& operator()(int i) {
    PLAT_CHECK_BOUND("channel salt record", i, 1, 8);
    return val[i - 1];
  }
  float operator()(int i) const {
    PLAT_CHECK_BOUND("channel salt record", i, 1, 8);
    return val[i - 1];
  }
};
enum SaltField { SF_IN = 1, SF_GW, SF_OUT, SF_SEEP, SF_IRR, SF_DIV, SF_MASS, SF_CONC };

// ---- Per-channel arrays (0..n; element 0 keeps the defaults) ----
inline plat::Array1<float> vk_hc_seed;  // 1..7 headcut seed values (zero; values 5..7 used)
inline plat::Array1<ZEVEVIV_CHANNEL_DYNAMIC, 0> vk_ch;
inline plat::Array1<VK_RATING_TABLE, 0> rating_tables;
inline plat::Array1<VK_CHANNEL_GEOMETRY, 0> vk_ch_geo;
inline plat::Array1<VK_MORPH_RECORD, 0> ch_morph_d;
inline plat::Array1<VK_MORPH_RECORD, 0> ch_morph_m;
inline plat::Array1<VK_MORPH_RECORD, 0> ch_morph_y;
inline plat::Array1<VK_MORPH_RECORD, 0> ch_morph_a;
inline plat::Array1<constituent_mass_module::CONSTITUENT_MASS, 0> ch_water;    // constituents of the reach water
inline plat::Array1<constituent_mass_module::CONSTITUENT_MASS, 0> ch_benthic;  // constituents of the bed
inline plat::Array1<HYDROGRAPH, 0> ch_stor;   // water in the banks
inline plat::Array1<HYDROGRAPH, 0> fp_stor;   // water above bankfull (flood plain)
inline plat::Array1<HYDROGRAPH, 0> tot_stor;  // all water in the reach (sub-daily routing)
inline plat::Array1<HYDROGRAPH, 0> wet_stor;  // wetland storage of the flood-plain HRUs
inline plat::Array1<VK_STORAGE_BALANCE, 0> ch_wb;
inline plat::Array1<WATER_BODY_BALANCE, 0> ch_wat_d;
inline plat::Array1<WATER_BODY_BALANCE, 0> ch_wat_m;
inline plat::Array1<WATER_BODY_BALANCE, 0> ch_wat_y;
inline plat::Array1<WATER_BODY_BALANCE, 0> ch_wat_a;
inline plat::Array1<HYDROGRAPH, 0> ch_in_d;   // the day's inflow (flow m3/s)
inline plat::Array1<HYDROGRAPH, 0> ch_in_m;
inline plat::Array1<HYDROGRAPH, 0> ch_in_y;
inline plat::Array1<HYDROGRAPH, 0> ch_in_a;
// The chandeg channels' outflow hydrographs (flow m3/s): the day's, and the month, year and
// whole-run sums, named for their outflow apart from the "cha" channels' output records, so
// that the two do not share a name.
inline plat::Array1<HYDROGRAPH, 0> ch_outflow_d;
inline plat::Array1<HYDROGRAPH, 0> ch_outflow_m;
inline plat::Array1<HYDROGRAPH, 0> ch_outflow_y;
inline plat::Array1<HYDROGRAPH, 0> ch_outflow_a;
inline plat::Array1<HYDROGRAPH, 0> ch_stor_ini;  // storages at the start, for calibration re-runs
// Seepage (m3 a day, into the aquifer) that the KARSTEL linkage's river and canal cells of each
// channel take at the aquifer's latest heads, written after each aquifer day: what the channel's
// day keeps in its store for the aquifer's next day (channel_keep_for_aquifer). 0 without it.
inline plat::Array1<float> ch_aqu_claim;
inline plat::Array1<HYDROGRAPH, 0> fp_stor_ini;
inline plat::Array1<plat::Array1<CH_SALT_RECORD>, 0> ch_salt_d;  // per channel, one record per salt ion
inline plat::Array1<plat::Array1<CH_SALT_RECORD>, 0> ch_salt_m;
inline plat::Array1<plat::Array1<CH_SALT_RECORD>, 0> ch_salt_y;
inline plat::Array1<plat::Array1<CH_SALT_RECORD>, 0> ch_salt_a;
inline plat::Array1<plat::Array1<CH_SALT_RECORD>, 0> ch_cs_d;    // per channel, one record per constituent
inline plat::Array1<plat::Array1<CH_SALT_RECORD>, 0> ch_cs_m;
inline plat::Array1<plat::Array1<CH_SALT_RECORD>, 0> ch_cs_y;
inline plat::Array1<plat::Array1<CH_SALT_RECORD>, 0> ch_cs_a;
inline plat::Array1<VK_GW_EXCHANGE_RECORD, 0> ch_gwx_d;
inline plat::Array1<VK_GW_EXCHANGE_RECORD, 0> ch_gwx_m;
inline plat::Array1<VK_GW_EXCHANGE_RECORD, 0> ch_gwx_y;
inline plat::Array1<VK_GW_EXCHANGE_RECORD, 0> ch_gwx_a;
inline plat::Array2<float> ch_sed_cls;      // (1..7, 1..n): size-class values held in the reach
inline plat::Array2<float> ch_sed_cls_out;  // (1..n, 1..8): class outflows of the day, m3/s, and 0
inline plat::Array1<VK_LTE_RECORD, 0> vk_lte;  // 0..largest id of "channel-lte.cha"
// Separation of each channel's flow of the day by source (m3/s): 1 surface runoff, 2 soil
// lateral flow, 3 groundwater discharge, 4 seepage to the aquifer, 5 groundwater saturation
// excess, 6 saturation-excess runoff, 7 tile drains.
inline plat::Array2<float> ch_hydsep;

// Result of the latest lookup of rating_by_depth or rating_by_flow (the channel set-up's; the
// channel day keeps its lookups in its record).
inline VK_RATING_POINT rating_result;

// ---- Work state of the channel being processed ----
// A channel's day: what its steps read and write between taking the inflow and handing on the
// outflow. The steps take it as an argument; the command loop holds the record and hands it to
// each channel's step, which begins it afresh at the start of the channel's day
// (channel_day_begin).
struct CHANNEL_DAY {
  int ich = 0;       // the channel
  int ich2 = 0;      // its second record index
  int iob = 0;       // its spatial object
  int jrch = 0;      // channel of the water-quality and pesticide steps
  int iwst_ch = 0;   // weather station of the channel
  int inut = 0;      // nutrient record ("nutrients.cha") of the channel
  float peakrate = 0.0f;   // peak flow rate of the day, m3/s
  float rchdep = 0.0f;     // flow depth, m
  float rcharea = 0.0f;    // flow area, m2
  float hyd_rad = 0.0f;    // hydraulic radius, m
  float rttime = 0.0f;     // travel time through the reach, h
  float wtemp = 0.0f;      // water temperature, deg C
  float sfc_area = 0.0f;   // water-surface area chw x chl, m x km
  // The day's erosion terms.
  float ebank_m = 0.0f;    // bank erosion rate, m
  float ebank_t = 0.0f;    // bank erosion, t
  float ebtm_m = 0.0f;     // bed downcutting, m
  float ebtm_t = 0.0f;     // bed erosion, t
  float fp_dep_t = 0.0f;   // deposition, t
  float sed_reduc_t = 0.0f;  // sediment leaving, t
  // Inflow (masses), outflow (masses, or concentrations during the water-quality step) and the
  // inflow in concentrations handed to the water-quality step.
  HYDROGRAPH ht_in;
  HYDROGRAPH ht_out;
  HYDROGRAPH ht_in_conc;
  // Constituent inflow, outflow and total masses. Their lists keep their sizes from one
  // channel's day to the next; each day sets what it uses.
  constituent_mass_module::CONSTITUENT_MASS cs_in_work;
  constituent_mass_module::CONSTITUENT_MASS cs_out_work;
  constituent_mass_module::CONSTITUENT_MASS cs_tot_work;
  // Salt ions and other constituents (kg) of the day's inflow that joined the store for the
  // gwflow cells to take (channel_inflow_to_store); the day's balance counts them with the inflow.
  plat::Array1<float> salt_in_stored;
  plat::Array1<float> cs_in_stored;
  // The latest rating-table lookup of the day's sub-daily routing.
  VK_RATING_POINT rating;
  // Flow properties of each time step of the day (1..steps per day), from the sub-daily routing.
  plat::Array1<float> step_hyd_rad;  // hydraulic radius of the inflow, m
  plat::Array1<float> step_ttime;    // travel time of the inflow, h
  plat::Array1<float> step_dep;      // flow depth of the inflow, m
  // Pesticides of the day (1..pesticides): the step's process terms and each pesticide's
  // dissolved and sorbed fractions.
  ch_pesticide_module::CH_PESTICIDE_OUTPUT ch_pest_wrk;
  plat::Array1<float> pest_frac_sol;
  plat::Array1<float> pest_frac_sor;
};

// The module's current channel number, which the command loop, the output loop and a table's
// "chan_change" set. No channel step reads it: a channel's day works on the channel of its record,
// so a "chan_change" on another channel leaves the rest of the day on the day's own channel.
inline int ich = 0;

// Begins the day of channel ich (second record index ich2): the scalars and work hydrographs at
// zero. The constituent records, the time-step and the pesticide lists keep their sizes, which
// serve every channel in turn; the day's inflow, routing and pesticide steps set what the day
// uses of them.
inline void channel_day_begin(CHANNEL_DAY& day, int ich, int ich2) {
  day.ich = ich;
  day.ich2 = ich2;
  day.iob = day.jrch = day.iwst_ch = day.inut = 0;
  day.peakrate = day.rchdep = day.rcharea = day.hyd_rad = day.rttime = day.wtemp = day.sfc_area = 0.0f;
  day.ebank_m = day.ebank_t = day.ebtm_m = day.ebtm_t = day.fp_dep_t = day.sed_reduc_t = 0.0f;
  day.ht_in = HYDROGRAPH{};
  day.ht_out = HYDROGRAPH{};
  day.ht_in_conc = HYDROGRAPH{};
  day.rating = VK_RATING_POINT{};
}

inline void reset_vk_channel_module() {
  vk_hc_seed = {};
  vk_ch = {};
  rating_tables = {};
  vk_ch_geo = {};
  ch_morph_d = {};
  ch_morph_m = {};
  ch_morph_y = {};
  ch_morph_a = {};
  ch_water = {};
  ch_benthic = {};
  ch_stor = {};
  ch_aqu_claim = {};
  fp_stor = {};
  tot_stor = {};
  wet_stor = {};
  ch_wb = {};
  ch_wat_d = {};
  ch_wat_m = {};
  ch_wat_y = {};
  ch_wat_a = {};
  ch_in_d = {};
  ch_in_m = {};
  ch_in_y = {};
  ch_in_a = {};
  ch_outflow_d = {};
  ch_outflow_m = {};
  ch_outflow_y = {};
  ch_outflow_a = {};
  ch_stor_ini = {};
  fp_stor_ini = {};
  ch_salt_d = {};
  ch_salt_m = {};
  ch_salt_y = {};
  ch_salt_a = {};
  ch_cs_d = {};
  ch_cs_m = {};
  ch_cs_y = {};
  ch_cs_a = {};
  ch_gwx_d = {};
  ch_gwx_m = {};
  ch_gwx_y = {};
  ch_gwx_a = {};
  ch_sed_cls = {};
  ch_sed_cls_out = {};
  vk_lte = {};
  ch_hydsep = {};
  rating_result = {};
  ich = 0;
}

// Creates every channel array 0..n at its defaults, with the constituent lists of channels
// 1..n at the counts of the constituent catalog, unless the records already cover n channels.
void vk_channel_records_ensure(int n);

}  // namespace vk_channel_module
