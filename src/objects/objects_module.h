// The spatial objects of the watershed: one record per object, indexed by object number
// (1..objs of "object.cnt"), with the parallel constituent records, the link and inflow
// lists that the connection set-up builds, and the work state of the daily command loop.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/record_pool.h"
#include "platform/fchar.h"

namespace objects_module {

using plat::PooledList;
using plat::RecordPool;

using hydrograph_module::HYDROGRAPH;

// Hydrograph codes of a link and their index into the sender's outflow list hd.
inline constexpr int HYD_TOT = 1;
inline constexpr int HYD_RHG = 2;
inline constexpr int HYD_SUR = 3;
inline constexpr int HYD_LAT = 4;
inline constexpr int HYD_TIL = 5;
// How a receiver books a link: the five codes above and the aquifer code, which carries the
// sender's total outflow; 0 = a code that books nothing.
inline constexpr int BOOK_AQU = 6;

// The words of an outflow link's receiver type and hydrograph code, which the connection files
// give and the 3-character fields `obtyp_out` and `htyp_out` hold: a word is checked whole
// against these before it is stored.
inline constexpr std::string_view link_type_words[] = {"hru", "hlt", "ru",  "aqu", "cha",
                                                       "res", "exc", "dr", "out", "vkc"};
inline constexpr std::string_view link_hyd_words[] = {"tot", "rhg", "sur", "lat", "til", "aqu"};

// Object types, in numbering order, as an integer code beside the type keyword.
enum ObjType : int {
  OBJ_NONE = 0,
  OBJ_HRU,
  OBJ_HRU_LTE,
  OBJ_RU,
  OBJ_GWFLOW,
  OBJ_AQU,
  OBJ_CHAN,
  OBJ_RES,
  OBJ_RECALL,
  OBJ_EXCO,
  OBJ_DR,
  OBJ_OUTLET,
  OBJ_CHANDEG,
  OBJ_KARSTEL
};

// Seven exchange values, indexed 1..7.
struct AUX_VALUES {
  float v[7] = {0, 0, 0, 0, 0, 0, 0};
  float& operator()(int m) {
    PLAT_CHECK_BOUND("aux values", m, 1, 7);
    return v[m - 1];
  }
  float operator()(int m) const {
    PLAT_CHECK_BOUND("aux values", m, 1, 7);
    return v[m - 1];
  }
};

// Flow-duration statistics of a period: 30 reals, the first a running minimum.
struct FDC_RECORD {
  float val[30] = {1.0e10f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                   0,       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};
// Sub-daily store of one inflow link: its unit hydrograph and its spread flows, both
// (kept days, steps per day).
struct SUBDAILY_STORE {
  plat::Array2<float> uh;
  plat::Array2<float> hyd_flo;
};

// How a link fills the receiver's sub-daily inflow, from the source's type and the link's code
// (fixed at set-up): nothing; the source's sub-daily surface volumes of its current kept day plus
// its lateral and tile volumes spread over the steps (land source, "tot"); those surface volumes
// alone (land source, "sur"); the carried hydrograph's volume spread evenly; the source's first
// kept day (chandeg); by the recall series' time step.
enum SubdailyRule : signed char {
  SUB_NONE = 0,
  SUB_LAND_TOT,
  SUB_LAND_SUR,
  SUB_SPREAD,
  SUB_CHANDEG,
  SUB_RECALL
};

// One inflow link as the daily pass reads it, packed together (derived from the inflow lists
// at set-up): source object, the place of the carried hydrograph hd(k) of the source in the
// outflow pool, its fraction and how the receiver books it.
struct INFLOW_LINK {
  int src = 0;
  int hd_at = 0;          // position of the source's hd(k) in hd_pool
  float frac = 0.0f;
  signed char k = 0;      // index into the source's hd
  signed char book = 0;   // HYD_* or BOOK_AQU; 0 books nothing
  signed char split = 0;  // 1: a "tot" link from a source with surface, lateral and tile parts
  signed char sub = SUB_NONE;
};

// The pools behind the pooled lists of the objects.
inline RecordPool<HYDROGRAPH> hd_pool;      // outflow hydrographs, object after object
inline RecordPool<INFLOW_LINK> link_pool;   // inflow links, receiver after receiver
inline RecordPool<HYDROGRAPH> hin_d_pool;   // the day's hydrograph of every inflow link
inline RecordPool<float> hin_sub_pool;      // the day's sub-daily inflows, object after object
// The lists of the outflow links, object after object, and of the inflow links, receiver after
// receiver (the link lists of SPATIAL_OBJECT below).
inline RecordPool<int> obtyp_noout_pool;
inline RecordPool<float> frac_out_pool;
inline RecordPool<int> ihtyp_out_pool;
inline RecordPool<HYDROGRAPH> hout_m_pool;
inline RecordPool<HYDROGRAPH> hout_y_pool;
inline RecordPool<HYDROGRAPH> hout_a_pool;
inline RecordPool<plat::Chr<3>> obtyp_out_pool;
inline RecordPool<plat::Chr<3>> htyp_out_pool;
inline RecordPool<int> obj_out_pool;
inline RecordPool<int> rcv_pos_pool;
inline RecordPool<int> obtyp_noin_pool;
inline RecordPool<float> frac_in_pool;
inline RecordPool<HYDROGRAPH> hin_m_pool;
inline RecordPool<HYDROGRAPH> hin_y_pool;
inline RecordPool<HYDROGRAPH> hin_a_pool;
inline RecordPool<plat::Chr<8>> obtyp_in_pool;
inline RecordPool<plat::Chr<3>> htyp_in_pool;
inline RecordPool<int> obj_in_pool;
inline RecordPool<int> ihtyp_in_pool;

// The exchange values of every object, by object number (entry 0 belongs to no object).
inline RecordPool<AUX_VALUES> aux_out_pool = RecordPool<AUX_VALUES>{std::vector<AUX_VALUES>(1)};
inline RecordPool<AUX_VALUES> aux_in_pool = RecordPool<AUX_VALUES>{std::vector<AUX_VALUES>(1)};

using HYD_LIST = PooledList<HYDROGRAPH, hd_pool>;

// An object's exchange values: its entry of pool P, indexed 1..7 like the values themselves.
// The entry is the object's number, given when the object's arrays are created.
template <RecordPool<AUX_VALUES>& P>
class AuxEntry {
 public:
  float& operator()(int m) { return values()(m); }
  float operator()(int m) const { return values()(m); }
  AUX_VALUES& values() {
    check();
    return P.v[static_cast<std::size_t>(at_)];
  }
  const AUX_VALUES& values() const {
    check();
    return P.v[static_cast<std::size_t>(at_)];
  }
  int entry() const { return at_; }
  // Takes entry iob of the pool, with every value 0.
  void assign(int iob) {
    if (P.size() <= iob) P.v.resize(static_cast<std::size_t>(iob) + 1);
    at_ = iob;
    P.v[static_cast<std::size_t>(iob)] = AUX_VALUES{};
  }

 private:
  void check() const { PLAT_CHECK_BOUND("exchange values of an object (entry)", at_, 1, P.size() - 1); }
  int at_ = 0;
};

// The record starts on a cache line, and the fields that the daily pass touches for every
// object fill its first two lines: the counts and list places, then the day's inflow.
struct alignas(64) SPATIAL_OBJECT {
  int itype = OBJ_NONE;  // type code of `type`
  int in_tot = 0;        // number of inflow links
  int src_tot = 0;       // number of outflow links
  int num = 1;           // number within the type; indexes the type's own tables
  int day_cur = 0;       // current day slot of hyd_flo
  int day_max = 0;       // number of day slots in hyd_flo, uh and hd_sub
  HYD_LIST hd;                                  // outflow hydrographs by hydrograph code
  PooledList<INFLOW_LINK, link_pool> in_link;   // per inflow, packed for the daily pass
  PooledList<HYDROGRAPH, hin_d_pool> hin_d;     // per inflow: the day's hydrograph
  PooledList<float, hin_sub_pool> hin_sub;      // the day's sub-daily inflow, m^3 per step
  HYDROGRAPH hin;        // the day's total inflow

  AuxEntry<aux_out_pool> aux_out;  // values left by the HRU, routing-unit and channel steps
  AuxEntry<aux_in_pool> aux_in;    // fraction-weighted sums of the sources' aux_out
  int next_cmd = 0;      // next object in the command order, 0 after the last
  int hyd_count = 0;     // number of outflow hydrographs (length of hd and hd_sum)

  // Outflow links, 1..src_tot (the lists the outflow output reads every day come first).
  PooledList<int, obtyp_noout_pool> obtyp_noout;      // receiver number within its type
  PooledList<float, frac_out_pool> frac_out;          // fraction of its hydrograph sent
  PooledList<int, ihtyp_out_pool> ihtyp_out;          // index of its code into hd
  PooledList<HYDROGRAPH, hout_m_pool> hout_m;         // period sums of the outflow output
  PooledList<HYDROGRAPH, hout_y_pool> hout_y;
  PooledList<HYDROGRAPH, hout_a_pool> hout_a;
  PooledList<plat::Chr<3>, obtyp_out_pool> obtyp_out; // receiver type code
  PooledList<plat::Chr<3>, htyp_out_pool> htyp_out;   // hydrograph code
  PooledList<int, obj_out_pool> obj_out;              // receiver object number
  PooledList<int, rcv_pos_pool> rcv_pos;              // position of the link in the receiver's inflow lists

  // Inflow links, 1..in_tot (likewise: what the inflow output reads every day first).
  PooledList<int, obtyp_noin_pool> obtyp_noin;        // source number within its type
  PooledList<float, frac_in_pool> frac_in;            // fraction of the source's hydrograph carried
  PooledList<HYDROGRAPH, hin_m_pool> hin_m;           // period sums of the inflow output
  PooledList<HYDROGRAPH, hin_y_pool> hin_y;
  PooledList<HYDROGRAPH, hin_a_pool> hin_a;
  PooledList<plat::Chr<8>, obtyp_in_pool> obtyp_in;   // source type
  PooledList<plat::Chr<3>, htyp_in_pool> htyp_in;     // hydrograph code of the source link
  PooledList<int, obj_in_pool> obj_in;                // source object number
  PooledList<int, ihtyp_in_pool> ihtyp_in;            // index of the code into the source's hd
  int props = 1;         // data-record number (grid cell for gwflow and KARSTEL objects)
  int props2 = 0;        // second data number
  int elem_tot = 0;      // routing unit: number of its elements
  float area_ha = 80.0f;  // area, ha
  // The day's surface, lateral, tile and aquifer inflows; only HRUs, routing units and
  // "hru_lte" objects book inflows here, every other object keeps them at zero.
  HYDROGRAPH hin_sur;
  HYDROGRAPH hin_lat;
  HYDROGRAPH hin_til;
  HYDROGRAPH hin_aqu;
  plat::Array2<float> hyd_flo;       // sub-daily outflow volumes, m^3 (kept days, steps)
  // The HRU outflow step's record of the day: peak runoff rate (m^3/s) and the volumes of
  // surface runoff, lateral flow and saturation-excess flow to the channel (m^3).
  alignas(64) float peak_rate = 0.0f;  // the record starts a line of its own, apart from hyd_flo
  float sep_surq_m3 = 0.0f;
  float sep_latq_m3 = 0.0f;
  float sep_satex_chan_m3 = 0.0f;

  plat::Chr<16> name = "default";  // object name
  plat::Chr<8> type;               // type keyword
  float lat = 0.0f;                // latitude, degrees
  float long_ = 0.0f;              // longitude, degrees
  float elev = 100.0f;             // elevation, m
  float pcp_lapse = 0.0f;          // precipitation adjustment for the station elevation
  float tmp_lapse = 0.0f;          // temperature adjustment for the station elevation
  int type_seq = 1;                // position in the type's block, 1 for the first
  float drain_area = 80.0f;        // drainage area, ha
  plat::Chr<50> wst_name;          // weather-station name
  int wst = 1;                     // weather-station number
  int const_no = 0;                // constituent data number
  plat::Chr<16> rule;              // decision-table name
  long long gis_id = 0;            // GIS identifier
  long con_line = 0;               // line of the connection file the object was read from
  int ordered = 0;                 // 1 once placed in the command order
  int prev_cmd = 0;                // previous object in the command order, 0 for the first
  int cmd_pass = 0;                // ordering pass in which the object was placed
  int ru_member_tot = 0;           // routing-unit listings that name this object
  plat::Array1<int> ru_numbers;    // routing-unit numbers listing this object
  int elem_pos = 0;                // position in the element list of the last unit listing it

  plat::Array1<SUBDAILY_STORE> in_subdaily;

  // Flow-duration stores.
  int fdc_head = 1;
  int fdc_tail = 1;
  FDC_RECORD fdc_all;
  plat::Array1<FDC_RECORD> fdc_year;
  float fdc_sum_dq = 0.0f;
  float fdc_sum_q = 0.0f;
  float fdc_q_prev = 0.0f;

  plat::Array1<HYDROGRAPH> hd_sum;   // running sums of hd
  plat::Array2<HYDROGRAPH> hd_sub;   // sub-daily outflows (kept days, steps)
  plat::Array2<float> uh;            // sub-daily unit hydrograph (kept days, steps)
  // No day-to-day carry hydrograph is kept: no channel step adds one to its inflow.
  HYDROGRAPH wallo_rtn_in;           // water-allocation return water waiting to enter a channel
  HYDROGRAPH hd_in_sum;              // sums of daily inflows and outflows for the outputs
  HYDROGRAPH hd_out_sum;
  HYDROGRAPH hdep_1;                 // accumulators of the deposition output
  HYDROGRAPH hdep_2;
  HYDROGRAPH hdep_3;
  plat::Array1<int> ru_list;         // object numbers of the routing units holding this object

  // Defined once, out of line: the record is large, and every file that includes this header
  // would otherwise compile its copies and destructor.
  SPATIAL_OBJECT();
  SPATIAL_OBJECT(const SPATIAL_OBJECT&);
  SPATIAL_OBJECT(SPATIAL_OBJECT&&) noexcept;
  SPATIAL_OBJECT& operator=(const SPATIAL_OBJECT&);
  SPATIAL_OBJECT& operator=(SPATIAL_OBJECT&&) noexcept;
  ~SPATIAL_OBJECT();
};

using constituent_mass_module::CONSTITUENT_MASS;

// Constituent masses beside an object's hydrographs.
struct OBJECT_CONSTITUENTS {
  plat::Array1<CONSTITUENT_MASS> hd_cs;       // per outflow hydrograph, indexed like hd
  plat::Array1<CONSTITUENT_MASS> hin_cs;      // (1): total inflow
  plat::Array1<CONSTITUENT_MASS> hin_sur_cs;  // (1): surface inflow
  plat::Array1<CONSTITUENT_MASS> hin_lat_cs;  // (1): lateral inflow
  plat::Array1<CONSTITUENT_MASS> hin_til_cs;  // (1): tile inflow
  plat::Array1<CONSTITUENT_MASS> hin_aqu_cs;  // (1): aquifer inflow
  plat::Array1<CONSTITUENT_MASS> hin_d_cs;    // per inflow: the day's masses and period sums
  plat::Array1<CONSTITUENT_MASS> hin_m_cs;
  plat::Array1<CONSTITUENT_MASS> hin_y_cs;
  plat::Array1<CONSTITUENT_MASS> hin_a_cs;
  plat::Array1<CONSTITUENT_MASS> hout_m_cs;   // per outflow link: period sums for the outputs
  plat::Array1<CONSTITUENT_MASS> hout_y_cs;
  plat::Array1<CONSTITUENT_MASS> hout_a_cs;
};

inline plat::Array1<SPATIAL_OBJECT> spatial_object;
// The objects of the command order, first to last (the chain cmd_first, next_cmd, ... as a list).
inline std::vector<int> command_order;
inline plat::Array1<OBJECT_CONSTITUENTS> object_constituents;
// 1 for objects that carry constituent masses.
inline plat::Array1<int> cs_on;

// Name of the connection file the objects of each type code were read from.
inline std::array<std::string, OBJ_KARSTEL + 1> con_files = {};

// Work state of the daily pass: the current object and the contribution of the outflow link
// being written.
inline int icmd = 0;
inline HYDROGRAPH ht1;
// Source object of the last inflow link the day's pass summed, whatever its receiver; the
// soil-layer carbon lines print it.
inline int last_summed_source = 0;

inline void reset_objects_module() {
  hd_pool = {};
  link_pool = {};
  hin_d_pool = {};
  hin_sub_pool = {};
  obtyp_noout_pool = {};
  frac_out_pool = {};
  ihtyp_out_pool = {};
  hout_m_pool = {};
  hout_y_pool = {};
  hout_a_pool = {};
  obtyp_out_pool = {};
  htyp_out_pool = {};
  obj_out_pool = {};
  rcv_pos_pool = {};
  obtyp_noin_pool = {};
  frac_in_pool = {};
  hin_m_pool = {};
  hin_y_pool = {};
  hin_a_pool = {};
  obtyp_in_pool = {};
  htyp_in_pool = {};
  obj_in_pool = {};
  ihtyp_in_pool = {};
  aux_out_pool = RecordPool<AUX_VALUES>{std::vector<AUX_VALUES>(1)};
  aux_in_pool = RecordPool<AUX_VALUES>{std::vector<AUX_VALUES>(1)};
  spatial_object = {};
  command_order = {};
  object_constituents = {};
  cs_on = {};
  con_files = {};
  icmd = 0;
  ht1 = {};
  last_summed_source = 0;
}

// The exchange values of object iob, read from their pools by object number without visiting
// the object's record (test builds check that the record holds that entry).
template <RecordPool<AUX_VALUES>& P>
AUX_VALUES& pooled_aux(int iob, [[maybe_unused]] AuxEntry<P> SPATIAL_OBJECT::*held) {
#ifdef PLOV_BOUNDS_CHECK
  const int e = (spatial_object(iob).*held).entry();
  if (e != iob) plat::bounds_fail("exchange values entry of an object", e, iob, iob);
#endif
  return P.data()[iob];
}
inline AUX_VALUES& aux_out_of(int iob) { return pooled_aux(iob, &SPATIAL_OBJECT::aux_out); }
inline AUX_VALUES& aux_in_of(int iob) { return pooled_aux(iob, &SPATIAL_OBJECT::aux_in); }

// True when the object carries constituent masses this run.
inline bool carries_cs(int iob) {
  return constituent_mass_module::constituent_catalog.total > 0 && cs_on(iob) == 1;
}

}  // namespace objects_module
