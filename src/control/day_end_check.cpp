#include "control/day_end_check.h"

#include <cmath>
#include <string>

#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/lak/gwf2lak7.h"
#include "objects/hydrograph.h"
#include "objects/objects_module.h"
#include "platform/stop.h"
#include "platform/sysutil.h"
#include "platform/units.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

// A namespace of its own, so that the helpers' plain names meet no other file's in a batch.
namespace day_end_values {
namespace {

// Every value looked at is summed in double precision: a sum of finite single-precision values
// cannot overflow there, so the sum is finite exactly when each of its values is, and the values
// are searched one by one only on the day that one is not.

std::string not_finite_text(double v) {
  if (std::isnan(v)) return "NaN";
  return v > 0 ? "Infinity" : "-Infinity";
}

std::string object_text(int ob) {
  const auto& so = objects_module::spatial_object;
  if (!so.in_bounds(ob)) return "object " + std::to_string(ob);
  return "object " + std::to_string(ob) + " (" + so(ob).type.str() + " \"" + so(ob).name.str() + "\")";
}

std::string fault(const std::string& quantity, const std::string& where, double v) {
  return quantity + " of " + where + " is " + not_finite_text(v);
}

// Every field of a hydrograph: its water, sediment, nutrients, oxygen and temperature.
double hyd_sum(const hydrograph_module::HYDROGRAPH& h) {
  const float* v = &h.flo;
  double s = 0.0;
  for (int f = 0; f < 18; ++f) s += static_cast<double>(v[f]);
  return s;
}

// The first field of a hydrograph that is not finite, as "the outflow <field> (<unit>)"; -1 when all are.
int hyd_fault_field(const hydrograph_module::HYDROGRAPH& h) {
  const float* v = &h.flo;
  for (int f = 0; f < 18; ++f)
    if (!std::isfinite(v[f])) return f;
  return -1;
}

std::string hyd_field_text(const char* what, int f) {
  return std::string(what) + " " + hydrograph_module::hyd_headings[f] + " (" + hydrograph_module::hyd_units[f] + ")";
}

// The total outflow of every object, each of its fields.
double outflow_sum() {
  const auto& so = objects_module::spatial_object;
  const int n = object_counts_module::object_counts.objs;
  double s = 0.0;
  for (int i = 1; i <= n && i <= so.ubound(); ++i) {
    const auto& o = so(i);
    if (o.hyd_count < 1) continue;
    s += hyd_sum(o.hd(1));
  }
  return s;
}

std::string outflow_fault() {
  const auto& so = objects_module::spatial_object;
  const int n = object_counts_module::object_counts.objs;
  for (int i = 1; i <= n && i <= so.ubound(); ++i) {
    const auto& o = so(i);
    if (o.hyd_count < 1) continue;
    const auto& h = o.hd(1);
    if (const int f = hyd_fault_field(h); f >= 0)
      return fault(hyd_field_text("the outflow", f), object_text(i), (&h.flo)[f]);
  }
  return {};
}

// The constituent masses of every object's total outflow (pesticides, pathogens, heavy metals,
// salt ions, the other constituents), and the masses and concentrations of the channels' reach
// water.
const char* const constituent_kinds[] = {"pesticide", "pathogen", "heavy metal", "salt ion", "constituent",
                                         "salt-ion concentration (mg/L)", "constituent concentration (mg/L)"};

// Calls visit(kind, index, value) for every value of a record's kinds, first to last, until it
// returns false; returns false when it was stopped.
template <class Visit>
bool visit_masses(const constituent_mass_module::CONSTITUENT_MASS& m, bool with_conc, Visit&& visit) {
  const plat::Array1<float>* kinds[] = {&m.pest, &m.path, &m.hmet, &m.salt, &m.cs, &m.salt_conc, &m.cs_conc};
  for (int k = 0; k < (with_conc ? 7 : 5); ++k)
    for (int c = kinds[k]->lbound(); c <= kinds[k]->ubound(); ++c)
      if (!visit(k, c, (*kinds[k])(c))) return false;
  return true;
}

// Calls visit(where, kind, index, value) over the outflows, then over the channels' reach water.
template <class Visit>
void visit_constituents(Visit&& visit) {
  const auto& oc = objects_module::object_constituents;
  const int n = object_counts_module::object_counts.objs;
  for (int i = 1; i <= n && i <= oc.ubound(); ++i) {
    if (!oc.in_bounds(i) || !oc(i).hd_cs.in_bounds(1)) continue;
    if (!visit_masses(oc(i).hd_cs(1), false, [&](int k, int c, float v) { return visit(-i, k, c, v); })) return;
  }
  const auto& cw = vk_channel_module::ch_water;
  for (int i = cw.lbound(); i <= cw.ubound(); ++i)
    if (!visit_masses(cw(i), true, [&](int k, int c, float v) { return visit(i, k, c, v); })) return;
}

double constituent_sum() {
  double s = 0.0;
  visit_constituents([&](int, int, int, float v) {
    s += static_cast<double>(v);
    return true;
  });
  return s;
}

std::string constituent_fault() {
  std::string what;
  visit_constituents([&](int where, int k, int c, float v) {
    if (std::isfinite(v)) return true;
    // A negative place is an object's outflow, a positive one a channel's reach water.
    what = where < 0 ? fault(std::string("the outflow mass of ") + constituent_kinds[k] + " " + std::to_string(c),
                             object_text(-where), v)
                     : fault(std::string("the reach water's ") + constituent_kinds[k] + " " + std::to_string(c),
                             "channel " + std::to_string(where), v);
    return false;
  });
  return what;
}

// The soil water of every HRU.
double soil_water_sum() {
  const auto& soil = soil_module::soil;
  const int n = object_counts_module::object_counts.hru;
  double s = 0.0;
  for (int j = 1; j <= n && j <= soil.ubound(); ++j) s += soil(j).sw;
  return s;
}

std::string soil_water_fault() {
  const auto& soil = soil_module::soil;
  const int n = object_counts_module::object_counts.hru;
  for (int j = 1; j <= n && j <= soil.ubound(); ++j) {
    if (std::isfinite(soil(j).sw)) continue;
    const auto& hru = hru_module::hru;
    const std::string where =
        "HRU " + std::to_string(j) + (hru.in_bounds(j) ? ", " + object_text(hru(j).obj_no) : std::string());
    return fault("the soil water (mm)", where, soil(j).sw);
  }
  return {};
}

// The stored water of the aquifers, and the stored water and masses of the channels and
// reservoirs.
double storage_sum() {
  double s = 0.0;
  for (const auto& a : aquifer_module::aqu_d) s += a.stor;
  for (const auto& c : vk_channel_module::ch_stor) s += hyd_sum(c);
  for (const auto& r : reservoir_module::res_stor) s += hyd_sum(r);
  return s;
}

std::string storage_fault() {
  const auto& aqu = aquifer_module::aqu_d;
  for (int i = aqu.lbound(); i <= aqu.ubound(); ++i)
    if (!std::isfinite(aqu(i).stor)) return fault("the stored water (mm)", "aquifer " + std::to_string(i), aqu(i).stor);
  const auto& cha = vk_channel_module::ch_stor;
  for (int i = cha.lbound(); i <= cha.ubound(); ++i)
    if (const int f = hyd_fault_field(cha(i)); f >= 0)
      return fault(hyd_field_text("the stored", f), "channel " + std::to_string(i), (&cha(i).flo)[f]);
  const auto& res = reservoir_module::res_stor;
  for (int i = res.lbound(); i <= res.ubound(); ++i)
    if (const int f = hyd_fault_field(res(i)); f >= 0)
      return fault(hyd_field_text("the stored", f), "reservoir " + std::to_string(i), (&res(i).flo)[f]);
  return {};
}

// The heads of the gwflow cells.
bool gwflow_on() { return basin_module::basin_codes.gwflow_on == 1 && gwflow_module::gw_cell.allocated(); }

double gwflow_sum() {
  double s = 0.0;
  for (const auto& c : gwflow_module::gw_cell) s += c.head;
  return s;
}

std::string gwflow_fault() {
  const auto& cells = gwflow_module::gw_cell;
  for (int i = cells.lbound(); i <= cells.ubound(); ++i)
    if (!std::isfinite(cells(i).head)) return fault("the head (m)", "gwflow cell " + std::to_string(i), cells(i).head);
  return {};
}

// The KARSTEL heads (double precision: a head beyond the single-precision range is finite) and
// lake stages.
double karstel_sum() {
  double s = 0.0;
  const auto& h = karstel_grid_block::HNEW;
  const double* p = h.data();
  const std::size_t n = h.size();
  // Summed in single steps of the whole grid; heads of double precision are scaled down first so
  // that a large finite head cannot overflow the sum.
  for (std::size_t k = 0; k < n; ++k) s += p[k] * 1.0e-9;
  const auto& stg = lak_lake_state::STGCUR;
  for (int l = 1; l <= lak_lake_state::NLAKES && l <= stg.ubound(); ++l) s += stg(l) * 1.0e-9;
  return s;
}

std::string karstel_fault() {
  namespace gb = karstel_grid_block;
  const auto& h = gb::HNEW;
  if (h.size() > 0) {
    for (int k = h.lbound(3); k <= h.ubound(3); ++k)
      for (int i = h.lbound(2); i <= h.ubound(2); ++i)
        for (int j = h.lbound(1); j <= h.ubound(1); ++j)
          if (!std::isfinite(h(j, i, k)))
            return fault("the head", "KARSTEL cell (layer " + std::to_string(k) + ", row " + std::to_string(i) +
                                         ", column " + std::to_string(j) + ")",
                         h(j, i, k));
  }
  const auto& stg = lak_lake_state::STGCUR;
  for (int l = 1; l <= lak_lake_state::NLAKES && l <= stg.ubound(); ++l)
    if (!std::isfinite(stg(l))) return fault("the stage", "KARSTEL lake " + std::to_string(l), stg(l));
  return {};
}

}  // namespace
}  // namespace day_end_values

std::string day_end_fault() {
  using namespace day_end_values;
  // The stored states first: a value gone wrong there reaches the outflows the same day.
  if (gwflow_on() && !std::isfinite(gwflow_sum())) return gwflow_fault();
  if (!std::isfinite(karstel_sum())) return karstel_fault();
  if (!std::isfinite(storage_sum())) return storage_fault();
  if (!std::isfinite(soil_water_sum())) return soil_water_fault();
  if (!std::isfinite(outflow_sum())) return outflow_fault();
  if (!std::isfinite(constituent_sum())) return constituent_fault();
  return {};
}

void nonfinite_output_check(const std::string& when) {
  const std::string place = plat::first_nonfinite_record();
  if (place.empty()) return;
  plat::stop(when + " a value that is not a finite number (NaN or an infinity) was written to " + place +
             "; the run stops");
}

void day_end_check() {
  const auto& t = time_module::sim_time;
  // A value that is not finite comes from arithmetic on finite ones only through an operation
  // that raises the invalid, overflow or divide-by-zero flag (the inputs hold none, and the state
  // was finite at the end of the day before): the state is walked on the first day of the run
  // and on the days that raised a flag, and not on the others, whose walk finds nothing.
  const bool first_day = t.yr == t.yr_start && t.jday == t.day_start;
  std::string what;
  if (first_day || plat::fp_nonfinite_raised()) {
    what = day_end_fault();
    plat::fp_clear_nonfinite();
  }
  if (what.empty() && plat::first_nonfinite_record().empty()) return;
  const std::string day = "At the end of day " + std::to_string(t.jday) + " of " + std::to_string(t.yr) + " (" +
                          std::to_string(t.mon) + "/" + std::to_string(t.day) + "/" + std::to_string(t.yr) + ")";
  // The stop flushes the day's outputs: they show the value; no completion text follows.
  if (!what.empty()) plat::stop(day + " " + what + ", not a finite number; the run stops");
  nonfinite_output_check(day);
}
