// HRU, "hru_lte", basin and landscape-unit tables of the water balance, nutrient balance,
// losses and plants and weather, and the start values of the printed period.
#include "output/landscape/landscape_output_writers.h"

#include <algorithm>

#include "calibration/calibration_module.h"
#include "climate/climate_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_lte_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/plant_db.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_lines.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace lo = landscape_output_module;
namespace cal = calibration_module;
using landscape_lines::FamilyTable;
using landscape_lines::ObjectTables;

namespace {

// Text line formats: date, object number and GIS id (or fixed texts), name, the fields.
constexpr std::string_view kHruWb = "(4i6,2i8,2x,a16,43f12.3)";
constexpr std::string_view kHruNb = "(4i6,2i8,2x,a8,4f12.3,15f17.3)";
constexpr std::string_view kHruLs = "(4i6,2i8,2x,a16,12f12.3)";
constexpr std::string_view kHruPw = "(4i6,2i8,2x,a16,25f12.3)";
constexpr std::string_view kHltLs = "(1x,4i6,i7,i8,2x,a16,12f12.3)";
constexpr std::string_view kHltPw = "(1x,4i6,i7,i8,2x,a16,25f12.3)";
constexpr std::string_view kBsnWb = "(4i6,2a8,2x,a16,43f12.3)";
constexpr std::string_view kBsnNb = "(4i6,2a8,2x,a16,4f12.3,15f17.3)";
constexpr std::string_view kBsnLs = "(4i6,2a8,2x,a16,12f12.3)";
constexpr std::string_view kBsnPw = "(4i6,2a8,2x,a16,25f12.3)";
constexpr std::string_view kLsuWb = "(1x,4i6,i7,a8,2x,a16,43f12.3)";
constexpr std::string_view kLsuNb = "(4i6,i8,a8,2x,a16,4f12.3,15f17.3)";
constexpr std::string_view kLsuLs = "(1x,4i6,i7,a8,2x,a16,12f12.3)";
constexpr std::string_view kLsuPw = "(1x,4i6,i7,a8,2x,a16,25f12.3)";
constexpr std::string_view kCropYld = "(4i6,i8,4x,a40,5x,4f12.3)";

const basin_module::BASIN_PRINT_CODES& pc() { return basin_module::basin_print_codes; }

// The HRU tables, read for every HRU each day: fixed places, formed once by the compiler.
constexpr ObjectTables kHruTables{{plat::HRU_WB_BASE, &basin_module::basin_print_codes.hru_wb, kHruWb},
                                  {plat::HRU_NB_BASE, &basin_module::basin_print_codes.hru_nb, kHruNb},
                                  {plat::HRU_LS_BASE, &basin_module::basin_print_codes.hru_ls, kHruLs},
                                  {plat::HRU_PW_BASE, &basin_module::basin_print_codes.hru_pw, kHruPw}};
const ObjectTables& hru_tables() { return kHruTables; }
ObjectTables hlt_tables() {
  const auto& p = pc();
  return {{plat::HRU_LTE_WB_BASE, &p.hru_lte_wb, kHruWb},
          {0, nullptr, {}},
          {plat::HRU_LTE_LS_BASE, &p.hru_lte_ls, kHltLs},
          {plat::HRU_LTE_PW_BASE, &p.hru_lte_pw, kHltPw}};
}
ObjectTables basin_tables() {
  const auto& p = pc();
  return {{plat::BASIN_WB_BASE, &p.basin_wb, kBsnWb},
          {plat::BASIN_NB_BASE, &p.basin_nb, kBsnNb},
          {plat::BASIN_LS_BASE, &p.basin_ls, kBsnLs},
          {plat::BASIN_PW_BASE, &p.basin_pw, kBsnPw}};
}
ObjectTables lsu_tables() {
  const auto& p = pc();
  return {{plat::LSUNIT_WB_BASE, &p.lsunit_wb, kLsuWb},
          {plat::LSUNIT_NB_BASE, &p.lsunit_nb, kLsuNb},
          {plat::LSUNIT_LS_BASE, &p.lsunit_ls, kLsuLs},
          {plat::LSUNIT_PW_BASE, &p.lsunit_pw, kLsuPw}};
}

const objects_module::SPATIAL_OBJECT* spatial(int first, int j) {
  const int ob = first + j - 1;
  return objects_module::spatial_object.in_bounds(ob) ? &objects_module::spatial_object(ob) : nullptr;
}

// The day records of the object that landscape element e stands for (its type and its number
// within the type), or nullptr when it stands for none.
const lo::LANDSCAPE_PERIOD* element_day(const cal::LANDSCAPE_ELEMENT& e) {
  const int n = e.obj_number;
  if (e.obj_type == "hru") return lo::hru_out.in_bounds(n) ? &lo::hru_out(n).d : nullptr;
  if (e.obj_type == "hlt") return lo::hlt_out.in_bounds(n) ? &lo::hlt_out(n).d : nullptr;
  return nullptr;
}

// Adds the element's day records weighted by f into the day records `sum`; the end state is
// summed by hand because the weighting drops it.
void add_weighted(lo::LANDSCAPE_PERIOD& sum, const lo::LANDSCAPE_PERIOD& el, float f) {
  const float sw = sum.wb.sw_final + el.wb.sw_final * f;
  const float sno = sum.wb.sno_final + el.wb.sno_final * f;
  sum.wb = lo::lswb_rec_add(sum.wb, lo::lswb_rec_mul(el.wb, f));
  sum.wb.sw_final = sw;
  sum.wb.sno_final = sno;
  sum.nb = lo::lsnb_rec_add(sum.nb, lo::lsnb_rec_mul(el.nb, f));
  sum.ls = lo::lsls_rec_add(sum.ls, lo::lsls_rec_mul(el.ls, f));
  sum.pw = lo::lspw_rec_add(sum.pw, lo::lspw_rec_mul(el.pw, f));
}

// Clears the day records of an aggregate, keeping its carried start values.
void clear_day(lo::LANDSCAPE_PERIOD& d) {
  const float sw = d.wb.sw_init, sno = d.wb.sno_init;
  d = {};
  d.wb.sw_init = sw;
  d.wb.sno_init = sno;
}

// The day's soil-water and snow means of an aggregate, from its start and end values.
void aggregate_day_state(lo::LANDSCAPE_WB_RECORD& wb) {
  wb.sw_ave = (wb.sw_init + wb.sw_final) * 0.5f;
  wb.snopack = (wb.sno_init + wb.sno_final) * 0.5f;
}

void set_start(lo::LANDSCAPE_SET& s, float sw, float sno) {
  for (auto* p : {&s.d, &s.m, &s.y, &s.a}) {
    p->wb.sw_init = sw;
    p->wb.sno_init = sno;
  }
  s.d.wb.sw_final = sw;
  s.d.wb.sno_final = sno;
}

void clear_accumulators(lo::LANDSCAPE_SET& s) {
  s.m = {};
  s.y = {};
  s.a = {};
}

// Makes sure every "hru_lte" object has its records.
void hlt_records() {
  const int n = std::max(0, object_counts_module::object_counts.hru_lte);
  if (!lo::hlt_out.allocated() || lo::hlt_out.ubound() != n) lo::hlt_out.allocate(1, n);
}

// Crop-yield lines of HRU j's plants: the yield per harvest, computed on a copy so that the
// plants' yield sums stay as they are.
void crop_yield_lines(int j, int unit, bool run_total, bool csv) {
  if (!plant_module::pcom.in_bounds(j) || !organic_mineral_mass_module::pl_mass.in_bounds(j)) return;
  const auto& pcom = plant_module::pcom(j);
  const auto& pm = organic_mineral_mass_module::pl_mass(j);
  const auto date = landscape_lines::today();
  for (int i = 1; i <= pcom.npl && i <= pcom.status.ubound(); ++i) {
    const auto& st = pcom.status(i);
    const auto& yields = run_total ? pm.yield_tot : pm.yield_yr;
    organic_mineral_mass_module::ORGANIC_MASS y = yields.in_bounds(i) ? yields(i) : organic_mineral_mass_module::ORGANIC_MASS{};
    const int n = run_total ? st.harv_count : st.harv_count_yr;
    if (n > 0) y = organic_mineral_mass_module::om_div(y, static_cast<float>(n));
    const float v[4] = {y.mass, y.carbon, y.nitrogen, y.phosphorus};
    const plat::Chr<40> name = db_module::plant_db.in_bounds(st.pl_db) ? db_module::plant_db(st.pl_db).name
                                                                         : plat::Chr<40>("");
    for (const int u : {unit, unit + 1}) {
      if (u == unit + 1 && !csv) break;
      if (!plat::unit_is_open(u)) continue;
      plat::FmtWriter w(u, plat::format(u == unit ? kCropYld : landscape_lines::csv_format));
      w << date[0] << date[1] << date[2] << date[3] << j << name;
      w.items(v, 4);
    }
  }
}

}  // namespace

void wb_init_sw_snow() {
  const auto& oc = object_counts_module::object_counts;
  hlt_records();
  // Every accumulator starts the run from zero; then the start values are set, not added.
  for (int j = lo::hru_out.lbound(); j <= lo::hru_out.ubound(); ++j) clear_accumulators(lo::hru_out(j));
  for (int j = lo::hru_carb.lbound(); j <= lo::hru_carb.ubound(); ++j) lo::hru_carb(j) = {};
  for (int j = lo::hlt_out.lbound(); j <= lo::hlt_out.ubound(); ++j) clear_accumulators(lo::hlt_out(j));
  clear_accumulators(lo::bsn_out);
  for (int u = lo::lsu_out.lbound(); u <= lo::lsu_out.ubound(); ++u) clear_accumulators(lo::lsu_out(u));

  for (int j = 1; j <= oc.hru && j <= lo::hru_out.ubound(); ++j) {
    const float sw = soil_module::soil.in_bounds(j) ? soil_module::soil(j).sw : 0.0f;
    const float sno = hru_module::hru.in_bounds(j) ? hru_module::hru(j).sno_mm : 0.0f;
    set_start(lo::hru_out(j), sw, sno);
  }
  for (int j = 1; j <= lo::hlt_out.ubound(); ++j) {
    const bool has = hru_lte_module::hlt.in_bounds(j);
    set_start(lo::hlt_out(j), has ? hru_lte_module::hlt(j).sw : 0.0f, has ? hru_lte_module::hlt(j).snow : 0.0f);
  }

  // Basin and landscape units: the elements' start values weighted by their fractions, in one
  // pass over the elements whatever their type.
  float s = 0.0f, w = 0.0f;
  for (int k = 1; k <= cal::lsu_elem_count && k <= cal::lsu_elements.ubound(); ++k) {
    const auto& e = cal::lsu_elements(k);
    const auto* d = element_day(e);
    if (d == nullptr || e.basin_frac <= 1.0e-12f) continue;
    s += d->wb.sw_init * e.basin_frac;
    w += d->wb.sno_init * e.basin_frac;
  }
  set_start(lo::bsn_out, s, w);
  for (int u = 1; u <= cal::lsu_count && u <= lo::lsu_out.ubound() && u <= cal::lsu_units.ubound(); ++u) {
    const auto& unit = cal::lsu_units(u);
    float us = 0.0f, uw = 0.0f;
    for (int i = 1; i <= unit.element_count; ++i) {
      const int k = unit.elements(i);
      if (!cal::lsu_elements.in_bounds(k)) continue;
      const auto& e = cal::lsu_elements(k);
      const auto* d = element_day(e);
      if (d == nullptr || e.unit_frac <= 1.0e-9f) continue;
      us += d->wb.sw_init * e.unit_frac;
      uw += d->wb.sno_init * e.unit_frac;
    }
    set_start(lo::lsu_out(u), us, uw);
  }
}

landscape_lines::PeriodClock hru_outputs_clock() {
  auto c = landscape_lines::period_clock();
  const ObjectTables& t = hru_tables();
  using landscape_lines::switch_on;
  c.daily_due = c.daily_due && (switch_on(t.wb, landscape_lines::day) || switch_on(t.nb, landscape_lines::day) ||
                                switch_on(t.ls, landscape_lines::day) || switch_on(t.pw, landscape_lines::day));
  return c;
}

void write_hru_outputs(int j) { write_hru_outputs(j, hru_outputs_clock()); }

namespace {

// The day's state of HRU j's water balance, set before the day is summed: profile soil water
// and snow at the end of the HRU's day, and their means over the day.
void hru_day_state(lo::LANDSCAPE_WB_RECORD& d, int j) {
  d.sw_final = soil_module::soil.in_bounds(j) ? soil_module::soil(j).sw : 0.0f;
  d.sno_final = hru_module::hru.in_bounds(j) ? hru_module::hru(j).sno_mm : 0.0f;
  d.sw_ave = (d.sw_init + d.sw_final) * 0.5f;
  d.snopack = (d.sno_init + d.sno_final) * 0.5f;
}

void hru_crop_yield_lines(int j, const landscape_lines::PeriodClock& c) {
  const char cy = pc().crop_yield.c[0];
  if (c.year_end && (cy == 'y' || cy == 'b')) crop_yield_lines(j, plat::CROP_YLD_YR_UNIT, false, c.csv);
  if (c.run_end && (cy == 'a' || cy == 'b')) crop_yield_lines(j, plat::CROP_YLD_AA_UNIT, true, c.csv);
}

}  // namespace

void write_hru_outputs(int j, const landscape_lines::PeriodClock& c) {
  if (!lo::hru_out.in_bounds(j)) return;
  const auto& oc = object_counts_module::object_counts;
  const auto* ob = spatial(oc.first_hru, j);
  if (ob == nullptr) return;
  auto& s = lo::hru_out(j);
  hru_day_state(s.d.wb, j);

  // The community's N and P close the periods: read only on the days a period closes.
  std::array<float, 2> np{};
  if ((c.month_end || c.year_end || c.run_end) && organic_mineral_mass_module::pl_mass.in_bounds(j)) {
    const auto& t = organic_mineral_mass_module::pl_mass(j).tot_com;
    np = {t.nitrogen, t.phosphorus};
  }
  landscape_lines::PeriodOptions o;
  o.plant_np = &np;
  o.aa_wb_always = true;
  o.irr_mark = lo::hru_irr_mark.in_bounds(j) ? &lo::hru_irr_mark(j) : nullptr;
  o.wb_aa_out = lo::hru_wb_aa.in_bounds(j) ? &lo::hru_wb_aa(j) : nullptr;
  const int num = j;
  const long long gis = ob->gis_id;
  const auto& name = ob->name;
  auto lead = [&](plat::FmtWriter& w) { w << num << gis << name; };
  landscape_lines::landscape_periods(s, hru_tables(), c, lead, o);
  hru_crop_yield_lines(j, c);
}

void write_hru_day_outputs(int j, const landscape_lines::PeriodClock& c, bool day_read) {
  if (!lo::hru_out.in_bounds(j)) return;
  if (spatial(object_counts_module::object_counts.first_hru, j) == nullptr) return;
  if (day_read) {
    auto& d = lo::hru_out(j).d.wb;
    hru_day_state(d, j);
    d.sw_init = d.sw_final;
    d.sno_init = d.sno_final;
  }
  hru_crop_yield_lines(j, c);
}

void write_hru_lte_outputs(int j) {
  hlt_records();
  if (!lo::hlt_out.in_bounds(j) || !hru_lte_module::hlt_day.in_bounds(j) || !hru_lte_module::hlt.in_bounds(j))
    return;
  const auto* ob = spatial(object_counts_module::object_counts.first_hru_lte, j);
  if (ob == nullptr) return;
  auto& s = lo::hlt_out(j);
  const auto& day = hru_lte_module::hlt_day(j);
  const auto& el = hru_lte_module::hlt(j);

  // The day records from the element's day: its water, sediment, growth and stresses, and the
  // weather of its station.
  auto& wb = s.d.wb;
  wb.precip = day.precip;
  wb.snofall = day.snofall;
  wb.snomlt = day.snomlt;
  wb.surq_gen = day.surq;
  // The element's groundwater flow returns to the stream beside its lateral flow, so both make
  // up the column and surface, lateral and tile flow sum to the water yield. Once the element's
  // step has run, its `gwflow` holds the day's groundwater flow.
  wb.latq = day.latq + el.gwflow;
  wb.wateryld = day.wateryld;
  wb.perc = day.perc;
  wb.et = day.et;
  wb.cn = day.cn;
  wb.pet = day.pet;
  wb.qtile = day.qtile;
  wb.irr = day.irr;
  wb.sw_final = el.sw;
  wb.sw_ave = el.sw;
  // The element's soil is one store without layers: its sw_300 column is the store's water
  // per 300 mm of depth.
  wb.sw_300 = el.sw / 300.0f;
  wb.sno_final = el.snow;
  wb.snopack = el.snow;
  s.d.ls = {};
  s.d.ls.sedyld = el.area_km2 > 0.0f ? day.sedyld / (100.0f * el.area_km2) : 0.0f;
  auto& pw = s.d.pw;
  pw = {};
  pw.lai = el.lai;
  pw.bioms = el.bioms;
  pw.strsw = day.strsw;
  pw.strsa = day.strsa;
  pw.strstmp = day.strstmp;
  const int ist = ob->wst;
  if (climate_module::wst.in_bounds(ist)) {
    const auto& wt = climate_module::wst(ist).weather;
    pw.tmx = wt.tmax;
    pw.tmn = wt.tmin;
    pw.tmpav = wt.tave;
    pw.solarad = wt.solar;
    pw.wndspd = wt.wind_speed;
    pw.rhum = wt.rhum;
    pw.phubas0 = wt.phu_base0;
  }

  landscape_lines::PeriodOptions o;
  const int num = j;
  const long long gis = ob->gis_id;
  const auto& name = ob->name;
  auto lead = [&](plat::FmtWriter& w) { w << num << gis << name; };
  landscape_lines::landscape_periods(s, hlt_tables(), landscape_lines::period_clock(), lead, o);
}

void write_basin_outputs() {
  auto& s = lo::bsn_out;
  clear_day(s.d);
  // One pass over the elements, HRUs and "hru_lte" objects alike, each with its basin share.
  for (int k = 1; k <= cal::lsu_elem_count && k <= cal::lsu_elements.ubound(); ++k) {
    const auto& e = cal::lsu_elements(k);
    if (e.basin_frac <= 1.0e-12f) continue;
    if (const auto* d = element_day(e)) add_weighted(s.d, *d, e.basin_frac);
  }
  aggregate_day_state(s.d.wb);

  landscape_lines::PeriodOptions o;
  o.plant_np_from_day = true;
  o.year_reset_here = true;
  o.basin_wb_aa = true;
  const auto& name = object_counts_module::project_name;
  auto lead = [&](plat::FmtWriter& w) { w << "       1" << "       1" << name; };
  landscape_lines::landscape_periods(s, basin_tables(), landscape_lines::period_clock(), lead, o);
}

void write_lsunit_outputs() {
  const auto c = landscape_lines::period_clock();
  const auto tables = lsu_tables();
  landscape_lines::PeriodOptions o;
  o.plant_np_from_day = true;
  o.aa_plant_np_mean = true;
  o.year_reset_here = true;
  for (int u = 1; u <= cal::lsu_count && u <= lo::lsu_out.ubound() && u <= cal::lsu_units.ubound(); ++u) {
    auto& s = lo::lsu_out(u);
    const auto& unit = cal::lsu_units(u);
    clear_day(s.d);
    for (int i = 1; i <= unit.element_count; ++i) {
      const int k = unit.elements(i);
      if (!cal::lsu_elements.in_bounds(k)) continue;
      const auto& e = cal::lsu_elements(k);
      if (e.unit_frac <= 1.0e-9f) continue;
      if (const auto* d = element_day(e)) add_weighted(s.d, *d, e.unit_frac);
    }
    aggregate_day_state(s.d.wb);
    const int num = u;
    auto lead = [&](plat::FmtWriter& w) { w << num << "       0" << unit.name; };
    landscape_lines::landscape_periods(s, tables, c, lead, o);
  }
}
