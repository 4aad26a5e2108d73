#include "constituents/hru_outflow_hyds.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "constituents/constituent_mass_module.h"
#include "constituents/salt_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/unit_hydrograph.h"
#include "input/basin_module.h"
#include "input/channel_db.h"
#include "objects/objects_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "plant/nutrient_day_module.h"
#include "platform/four_lanes.h"
#include "platform/numeric_routines.h"
#include "platform/value_memo.h"

// The five hydrograph lists, which the outflow step reads for every outflow of every HRU, lie
// together at the start of the constituent mass record.
static_assert(offsetof(constituent_mass_module::CONSTITUENT_MASS, cs) + sizeof(plat::Array1<float>) <= 80 &&
                  offsetof(constituent_mass_module::CONSTITUENT_MASS, salt) < 80 &&
                  offsetof(constituent_mass_module::CONSTITUENT_MASS, hmet) < 80 &&
                  offsetof(constituent_mass_module::CONSTITUENT_MASS, path) < 80 &&
                  offsetof(constituent_mass_module::CONSTITUENT_MASS, pest) < 80,
              "the five hydrograph lists come first in the constituent mass record");

namespace {

constexpr int HD_TOT = 1, HD_RHG = 2, HD_SUR = 3, HD_LAT = 4, HD_TIL = 5;

// The first making of an outflow's list, once a run: out of line.
[[gnu::noinline]] void allocate_list(plat::Array1<float>& a, int n) { a.allocate(1, n, 0.0f); }

// Makes a list of an outflow's masses exist at its group's count; a list that exists keeps its
// values, which the outflow step then overwrites or zeroes. A group without constituents is not
// touched: nothing reads its elements. The test, made for every list of every HRU-day, is always
// in line.
[[gnu::always_inline]] inline void ensure_list(plat::Array1<float>& a, int n) {
  if (n > 0 && !a.allocated()) allocate_list(a, n);
}

using MassList = plat::Array1<float> constituent_mass_module::CONSTITUENT_MASS::*;

// Makes the lists of one group of the five outflows exist at the group's count n > 0 and zeroes
// their elements 1..n. A short list (most runs carry a few pathogens or metals at most) takes N
// lanes of zeros in line, the count tested once for the five lists, rather than a call of the
// library's block fill.
template <MassList List, int N>
[[gnu::always_inline]] inline void zero_group_lists(constituent_mass_module::CONSTITUENT_MASS* ms, int n) {
#pragma GCC unroll 5
  for (int k = 0; k < 5; ++k) {
    plat::Array1<float>& a = ms[k].*List;
    ensure_list(a, n);
    static_cast<void>(a(n));  // test builds check the list's bounds
    plat::store_zeros(&a(1), N > 0 ? N : n);
  }
}

template <MassList List>
[[gnu::always_inline]] inline void zero_group(constituent_mass_module::CONSTITUENT_MASS* ms, int n) {
  switch (n) {
    case 1: zero_group_lists<List, 1>(ms, n); break;
    case 2: zero_group_lists<List, 2>(ms, n); break;
    case 3: zero_group_lists<List, 3>(ms, n); break;
    case 4: zero_group_lists<List, 4>(ms, n); break;
    default: zero_group_lists<List, 0>(ms, n); break;
  }
}

// Pesticide masses (kg) of the five outflows from the day's balance (kg/ha); without a balance
// of the day they are 0. The lists exist at the pesticide count np > 0. Always in line: the one
// call a day of each HRU.
[[gnu::always_inline]] inline void pesticide_outflows(int j, float area, int np, constituent_mass_module::CONSTITUENT_MASS* ms) {
  const auto& bal = pest_balance_module::hru_pest_d;
  if (!bal.allocated() || j > bal.ubound(2)) {
    zero_group<&constituent_mass_module::CONSTITUENT_MASS::pest>(ms, np);
    return;
  }
  // Element p of each list, and pesticide p's balance of the HRU, at [p - 1] (test builds
  // check the last places).
  auto first = [np](plat::Array1<float>& a) {
    static_cast<void>(a(np));
    return &a(1);
  };
  float* const sur = first(ms[HD_SUR - 1].pest);
  float* const rhg = first(ms[HD_RHG - 1].pest);
  float* const lat = first(ms[HD_LAT - 1].pest);
  float* const til = first(ms[HD_TIL - 1].pest);
  float* const tot = first(ms[HD_TOT - 1].pest);
  static_cast<void>(bal(np, j));
  const auto* const row = &bal(1, j);
  for (int p = 0; p < np; ++p) {
    const auto& b = row[p];
    const float to_sur = (b.sed + b.surq) * area;
    const float to_lat = b.latq * area;
    const float to_til = b.tileq * area;
    sur[p] = to_sur;
    rhg[p] = b.perc * area;
    lat[p] = to_lat;
    til[p] = to_til;
    tot[p] = to_sur + to_lat + to_til;
  }
}

// Salt-ion and other-constituent masses (kg) of the five outflows from the day's paths (kg/ha):
// runoff, urban runoff, what leaves on sediment and the HRU wetland's release leave with the
// surface water, percolation recharges.
// One instance per group (salt ions, other constituents).
template <bool Salt, std::size_t S>
void path_outflows(int j, float area, int n, const std::array<const salt_module::HruIonTable*, S>& surface,
                   const salt_module::HruIonTable& latq, const salt_module::HruIonTable& tile,
                   const salt_module::HruIonTable& perc,
                   plat::Array1<constituent_mass_module::CONSTITUENT_MASS>& hd_cs) {
  constituent_mass_module::CONSTITUENT_MASS* const ms = &hd_cs(1);  // outflow k at ms[k - 1]
  static_cast<void>(hd_cs(5));
  auto list = [ms](int k) -> plat::Array1<float>& {
    if constexpr (Salt)
      return ms[k - 1].salt;
    else
      return ms[k - 1].cs;
  };
  plat::Array1<float>& tot = list(HD_TOT);
  plat::Array1<float>& sur = list(HD_SUR);
  plat::Array1<float>& lat = list(HD_LAT);
  plat::Array1<float>& til = list(HD_TIL);
  plat::Array1<float>& rhg = list(HD_RHG);
  auto holds = [](const plat::Array1<float>& x, int k) { return (x.lbound() <= 1) && (x.ubound() >= k); };
  // Every list holds the ions 1..n (and so exists), as on every day after the first; otherwise
  // the lists that do not exist yet are made at the count, and those that exist keep theirs.
  const bool whole = holds(tot, n) && holds(sur, n) && holds(lat, n) && holds(til, n) && holds(rhg, n);
  if (!whole) [[unlikely]] {
    for (int k = 1; k <= 5; ++k) ensure_list(list(k), n);
  }
  // The ions 1..m that the total's list holds.
  const int m = whole ? n : tot.lbound() <= 1 ? std::min(n, tot.ubound()) : 0;
  if (m < 1) return;
  // When every list holds the ions 1..m and every path row that the HRU has holds them too, each
  // ion's outflows are formed in one pass over plain pointers: its surface sum starts at +0 and
  // adds the surface rows in the order given, as the table-by-table sum below does; a surface
  // table without the HRU's row adds nothing there either.
  auto list_holds = [m, &holds](const plat::Array1<float>& x) { return holds(x, m); };
  constexpr int max_surface = 4;
  const float* sv[max_surface] = {};
  int ns = 0;
  bool direct = surface.size() <= max_surface &&
                (whole || (list_holds(sur) && list_holds(lat) && list_holds(til) && list_holds(rhg)));
#pragma GCC unroll 4
  for (const auto* a : surface) {
    if (!direct) break;
    const salt_module::HruIonRow r(*a, j);
    if (r.n == 0) continue;
    direct = r.n >= m;
    sv[ns++] = r.v;
  }
  const salt_module::HruIonRow lat_row(latq, j), til_row(tile, j), rhg_row(perc, j);
  if (direct && lat_row.n >= m && til_row.n >= m && rhg_row.n >= m) {
    float* const po = &tot(1);
    float* const ps = &sur(1);
    float* const pl = &lat(1);
    float* const pt = &til(1);
    float* const pr = &rhg(1);
    // The pass with K surface rows, four ions at a time, a last three together and the rest one
    // by one: each lane takes the sums and products of its ion alone, in the same order (the
    // lists and the path rows are different blocks); the fourth lane of a last three is +0 and
    // never stored. Both are expanded in place.
    auto pass = [&]<int K>() __attribute__((always_inline)) {
      auto lanes = [&](int i, auto load, auto store) __attribute__((always_inline)) {
        plat::Float4 s = {};
        if constexpr (K > 0) s = s + load(sv[0] + i);
        if constexpr (K > 1) s = s + load(sv[1] + i);
        if constexpr (K > 2) s = s + load(sv[2] + i);
        if constexpr (K > 3) s = s + load(sv[3] + i);
        const plat::Float4 to_sur = s * area;
        const plat::Float4 to_lat = load(lat_row.v + i) * area;
        const plat::Float4 to_til = load(til_row.v + i) * area;
        store(ps + i, to_sur);
        store(pl + i, to_lat);
        store(pt + i, to_til);
        store(pr + i, load(rhg_row.v + i) * area);
        store(po + i, to_sur + to_lat + to_til);
      };
      int i = 0;
      for (; i + 4 <= m; i += 4)
        lanes(
            i, [](const float* q) { return plat::load4(q); }, [](float* q, plat::Float4 v) { plat::store4(q, v); });
      if (m - i == 3) {
        lanes(i, plat::load3, plat::store3);
        i = m;
      }
      for (; i < m; ++i) {
        float s = 0.0f;
        for (int k = 0; k < K; ++k) s += sv[k][i];
        const float to_sur = s * area;
        const float to_lat = lat_row.v[i] * area;
        const float to_til = til_row.v[i] * area;
        ps[i] = to_sur;
        pl[i] = to_lat;
        pt[i] = to_til;
        pr[i] = rhg_row.v[i] * area;
        po[i] = to_sur + to_lat + to_til;
      }
    };
    switch (ns) {
      case 0: pass.template operator()<0>(); break;
      case 1: pass.template operator()<1>(); break;
      case 2: pass.template operator()<2>(); break;
      case 3: pass.template operator()<3>(); break;
      default: pass.template operator()<4>(); break;
    }
    return;
  }
  // The surface tables are summed into the surface list table by table, so that each ion's sum
  // adds them in the order given. An ion that a table does not hold adds nothing: a sum that
  // starts at +0 is never -0, so adding 0 would leave it as it is.
  for (int i = 1; i <= m; ++i) sur(i) = 0.0f;
  for (const auto* a : surface) {
    const salt_module::HruIonRow r(*a, j);
    const int k = std::min(m, r.n);
    for (int i = 1; i <= k; ++i) sur(i) += r.v[i - 1];
  }
  for (int i = 1; i <= m; ++i) {
    const float to_sur = sur(i) * area;
    const float to_lat = lat_row(i) * area;
    const float to_til = til_row(i) * area;
    sur(i) = to_sur;
    lat(i) = to_lat;
    til(i) = to_til;
    rhg(i) = rhg_row(i) * area;
    tot(i) = to_sur + to_lat + to_til;
  }
}

// The tables of each group's paths that leave with the surface water, in the order they add up.
constexpr std::array<const salt_module::HruIonTable*, 3> salt_surface{&salt_module::salt_surq, &salt_module::salt_urbq,
                                                                      &salt_module::salt_wetq};
constexpr std::array<const salt_module::HruIonTable*, 4> cs_surface{&salt_module::cs_surq, &salt_module::cs_sedm,
                                                                    &salt_module::cs_urbq, &salt_module::cs_wetq};

// The soil water's oxygen at saturation by air temperature, kept by the temperature's bits: a
// pure function of the temperature, so the memo returns what forming it again would.
plat::ValueMemo soil_water_oxygen_memo;

}  // namespace

float soil_water_oxygen(float tave) {
  return plat::memo_value(soil_water_oxygen_memo, tave,
                          [](float t) { return oxygen_saturation(channel_water_temp(t)); });
}

void hru_step_flow_lag(int d, const float* q_m3, int steps, float lag_min, float step_min,
                       plat::Array2<float>& flow_by_step) {
  const int slots = flow_by_step.ubound(1);
  const int n = std::min(steps, flow_by_step.ubound(2));
  if (slots < 1 || d < 1 || d > slots) return;
  const int next = d + 1 > slots ? 1 : d + 1;
  for (int s = 1; s <= n; ++s) flow_by_step(d, s) += q_m3[s - 1];
  if (next != d) {
    for (int s = 1; s <= n; ++s) flow_by_step(next, s) = 0.0f;
  }
  if (step_min <= 0.0f || lag_min <= step_min) return;
  const int m = std::min(n, static_cast<int>(lag_min / step_min));
  if (next != d) {
    for (int s = 1; s <= m; ++s) flow_by_step(next, s) = flow_by_step(d, n - m + s);
  }
  for (int s = n; s >= 1; --s) flow_by_step(d, s) = s > m ? flow_by_step(d, s - m) : 0.0f;
}

void hru_outflow_hyds(const hru_module::HRU_DAY& day) {
  using namespace hru_module;
  using hydrograph_module::HYDROGRAPH;
  const int j = day.ihru;
  if (!hru.in_bounds(j)) return;
  const int iob = hru(j).obj_no;
  if (!objects_module::spatial_object.in_bounds(iob)) return;
  auto& ob = objects_module::spatial_object(iob);
  if (ob.hd.ubound() < 5) return;
  const float a = hru(j).area_ha;
  const float a10 = 10.0f * a;  // m3 per mm
  const auto& wt = db_module::w_temp;
  const float t_base = wt.temp_soil;
  const float tilelabp = nutrient_day_module::hls_day.in_bounds(j) ? nutrient_day_module::hls_day(j).tilelabp : 0.f;

  // Water in mm to m3, masses in kg/ha to kg; sediment is already in t. The four separated
  // outflows are written straight into the object's list, every field (those no flow of an HRU
  // carries are 0), and the total is summed from them there.
  HYDROGRAPH* const hd = ob.hd.begin();  // hydrograph code k at hd[k - 1]
  HYDROGRAPH& rhg = hd[HD_RHG - 1];
  HYDROGRAPH& sur = hd[HD_SUR - 1];
  HYDROGRAPH& lat = hd[HD_LAT - 1];
  HYDROGRAPH& til = hd[HD_TIL - 1];
  rhg = HYDROGRAPH{};
  rhg.flo = perc(j) * a10;
  rhg.no3 = percn(j) * a;
  rhg.temp = t_base;

  sur = HYDROGRAPH{};
  sur.flo = day.surq_out * a10;
  sur.sed = sedyld(j);
  sur.orgn = sedorgn(j) * a;
  sur.sedp = (sedorgp(j) + sedminp_act(j) + sedminp_sta(j)) * a;
  sur.no3 = surqno3(j) * a;
  sur.solp = surqsolp(j) * a;
  // Chlorophyll-a, oxygen demand and dissolved oxygen of the runoff are concentrations (g/m^3):
  // their masses (kg) are the concentration times the runoff volume, not times the area.
  sur.chla = surq_chla(j) * sur.flo / 1000.f;
  sur.cbod = surq_cbod(j) * sur.flo / 1000.f;
  sur.dox = surq_dox(j) * sur.flo / 1000.f;
  sur.san = sed_san(j);
  sur.sil = sed_sil(j);
  sur.cla = sed_cla(j);
  sur.sag = sed_sag(j);
  sur.lag = sed_lag(j);
  // Runoff fed by snowmelt takes the melt-water temperature.
  sur.temp = day.snomlt > 0.1f ? wt.temp_sur : t_base;

  // Lateral and tile water leave the soil's pores, which exchange air with the atmosphere: they
  // carry dissolved oxygen (kg) at saturation, so that a channel fed by soil water has oxygen.
  // The saturation is the one at the day's water temperature from the
  // air (5 + 0.75 x its mean, at least 0.1 deg C), as the runoff's oxygen is, rather than at the
  // outflow's fixed soil-water temperature, which would give summer water winter's oxygen.
  const float soil_water_dox = soil_water_oxygen(day.w.tave);

  lat = HYDROGRAPH{};
  lat.flo = latq(j) * a10;
  lat.no3 = latno3(j) * a;
  lat.dox = soil_water_dox * lat.flo / 1000.f;
  lat.temp = t_base;

  til = HYDROGRAPH{};
  til.flo = day.qtile_day * a10;
  til.no3 = tileno3(j) * a;
  // Soluble P of the tile flow leaves with the tile water.
  til.solp = tilelabp * a;
  til.dox = soil_water_dox * til.flo / 1000.f;
  til.temp = t_base;

  // The day's peak rate and the volumes of the separated flows.
  ob.peak_rate = day.peak_r;
  ob.sep_surq_m3 = sur.flo;
  ob.sep_latq_m3 = lat.flo;
  ob.sep_satex_chan_m3 = day.satex_out * a10;

  using hydrograph_module::hyd_add;
  hd[HD_TOT - 1] = hyd_add(hyd_add(hyd_add(hydrograph_module::hyd_zero, sur), lat), til);

  if (objects_module::carries_cs(iob)) {
    auto& hd_cs = objects_module::object_constituents(iob).hd_cs;
    if (hd_cs.ubound() >= 5) {
      // Pesticides, salt ions and other constituents are written whole below; pathogens and
      // heavy metals never leave an HRU through its outflows and stay 0. Each group's lists of
      // the five outflows exist at its count once written; a group without constituents has
      // nothing to make or write.
      const auto& cat = constituent_mass_module::constituent_catalog;
      const int np = cat.pest_list.num, nk = cat.path_list.num, nh = cat.hmet_list.num, ns = cat.salt_list.num,
                nc = cat.cs_list.num;
      using constituent_mass_module::CONSTITUENT_MASS;
      CONSTITUENT_MASS* const ms = &hd_cs(1);
      if (np > 0) {
#pragma GCC unroll 5
        for (int k = 0; k < 5; ++k) ensure_list(ms[k].pest, np);
        pesticide_outflows(j, a, np, ms);
      }
      if (nk > 0) zero_group<&CONSTITUENT_MASS::path>(ms, nk);
      if (nh > 0) zero_group<&CONSTITUENT_MASS::hmet>(ms, nh);
      namespace sm = salt_module;
      if (ns > 0)
        path_outflows<true>(j, a, ns, salt_surface, sm::salt_latq, sm::salt_tile, sm::salt_perc, hd_cs);
      if (nc > 0)
        path_outflows<false>(j, a, nc, cs_surface, sm::cs_latq, sm::cs_tile, sm::cs_perc, hd_cs);
    }
  }

  // The object's outflow by time step.
  const auto& t = time_module::sim_time;
  const int d = ob.day_cur;
  if (!ob.hyd_flo.allocated() || d < 1 || d > ob.hyd_flo.ubound(1)) return;
  if (t.step < 2) {
    ob.hyd_flo(d, 1) = ob.hd(HD_TOT).flo;
  } else if (basin_module::basin_codes.subdaily_runoff == 1) {
    const int n = std::min(t.step, ob.hyd_flo.ubound(2));
    float q[1440];
    for (int s = 1; s <= n && s <= 1440; ++s) q[s - 1] = j <= surq_step.ubound(1) ? surq_step(j, s) * a10 : 0.f;
    hru_step_flow_lag(d, q, std::min(n, 1440), tconc.in_bounds(j) ? tconc(j) * 60.f : 0.f, t.dtm, ob.hyd_flo);
  } else {
    ru_hyd_dayshift(d, ob.hd(HD_SUR).flo, ob.hd(HD_LAT), ob.hd(HD_TIL), ob.uh, ob.hyd_flo);
  }
}
