// Daily step of a manure-allocation object.
#include "management/manure_allocation.h"

#include <string>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/manure_allocation_module.h"
#include "input/table_reader.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "management/mgt_fertilizer.h"
#include "management/wallo_irrigate.h"

namespace ma = manure_allocation_module;

namespace {

void clear_request(ma::MANURE_DEMAND& d) {
  d.rq_flag = 0;
  d.rq_src = 0;
  d.rq_amt = 0.f;
  d.rq_op = 0;
}

// The fertilizer record of source s's manure, 0 when the source or its manure is unknown.
int manure_record(const ma::MANURE_ALLOCATION& m, int s) {
  if (s < 1 || s > m.src_count || !m.src.in_bounds(s)) return 0;
  const int f = m.src(s).manure_pos;
  const int n = database_counts_module::database_counts.fertilizer_count;
  return f >= 1 && f <= n && db_module::fertdb.in_bounds(f) ? f : 0;
}

}  // namespace

void manure_allo_daily(int imallo) {
  if (imallo < 1 || imallo > ma::manure_allo_count) return;
  auto& m = ma::manure_allocation(imallo);
  const auto& t = time_module::sim_time;
  for (float& v : m.day_totals) v = 0.f;

  // Every source is credited the production of the month on its first day.
  if (t.day == 1 && t.mon >= 1 && t.mon <= 12) {
    for (int s = 1; s <= m.src_count; ++s) {
      auto& src = m.src(s);
      src.prod = src.prod_mon[t.mon - 1];
      src.stock += src.prod;
    }
  }

  // Requests: each demand's land-use table, evaluated for its HRU.
  namespace dt = decision_table_module;
  ma::imallo_cur = imallo;
  for (int idmd = 1; idmd <= m.dmd_count; ++idmd) {
    auto& d = m.dmd(idmd);
    if (d.dtbl_name == "null" || d.dtbl_pos < 1 || !dt::lum_dtbls.in_bounds(d.dtbl_pos)) continue;
    ma::idmd_cur = idmd;
    dt::DECISION_TABLE& table = dt::lum_dtbls(d.dtbl_pos);
    int j = d.ob_num;
    int id = d.dtbl_pos;
    int dmd = idmd;
    dtbl_conditions(table, j, id);
    dtbl_actions(table, j, dmd, id);
  }

  // Applications: a request is served when its source's stock holds the amount asked.
  for (int idmd = 1; idmd <= m.dmd_count; ++idmd) {
    auto& d = m.dmd(idmd);
    if (!(d.rq_amt > 0.f)) continue;
    const int s = d.rq_src;
    int fert = manure_record(m, s);
    if (fert == 0 || !hru_module::hru.in_bounds(d.ob_num) || d.ob_num < 1) {
      // A request naming no source of the object, or a source whose manure is not in the
      // fertilizer database, can never be served.
      dbio::diag(plat::NoteEffect::changes_results, "manure allocation " + m.name.str() + ": demand " +
                                                        std::to_string(idmd) + " asks source " + std::to_string(s) +
                                                        ", which has no known manure or HRU; request dropped");
      clear_request(d);
      continue;
    }
    float a = d.rq_amt;
    auto& src = m.src(s);
    if (src.stock < a) continue;  // kept for another day
    int op = d.rq_op;
    // The manure's nitrogen and phosphorus are booked in the HRU's nutrient record as manure.
    fert_to_soil_layers(d.ob_num, fert, a, op, FertBooking::manure);
    clear_request(d);
    // The source's withdrawal of the day is the sum of its applications, so the source table's
    // applied column accounts for the whole fall of the stock.
    src.withdr += a;
    src.stock -= a;
    if (d.withdr_d.in_bounds(s)) d.withdr_d(s) = a;
    // The amounts of the application by form, kg/ha: nitrate N, ammonium N, organic N,
    // mineral P, organic P.
    const auto& f = db_module::fertdb(fert);
    const float vals[6] = {a, a * f.fminn * (1.f - f.fnh3n), a * f.fminn * f.fnh3n, a * f.forgn, a * f.fminp,
                           a * f.forgp};
    std::string name(f.name.view());
    name.resize(16, ' ');
    wallo_mgt_line(d.ob_num, name, "    MANU", 1, vals, 6);
  }
}
