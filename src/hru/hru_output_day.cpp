#include "hru/hru_output_day.h"

#include <algorithm>

#include "control/object_counts_module.h"
#include "control/run_needs_module.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

namespace lo = landscape_output_module;

void hru_output_allocate() {
  const int n = std::max(0, object_counts_module::object_counts.hru);
  lo::hru_out.allocate(1, n);
  // The carbon sums are made by the carbon writer on its first day: most runs print no carbon
  // table and never need them.
  lo::hru_carb.deallocate();
  // The nutrient-cycle and nutrient-carbon tables are headed only, and no process fills the day
  // record of the carbon moved between soil pools (its lines print zeros): those per-HRU records
  // stay unallocated.
  lo::hru_irr_mark.allocate(1, n, 0);
  lo::hru_wb_aa.allocate(1, n, std::array<float, 6>{});
  lo::hru_yield_seen.allocate(1, n, 0.0f);
  lo::hru_runoff_links.allocate(1, n);
  lo::hru_runoff_link_pool.clear();
}

namespace {

// What one outflow link of receiver type `type` and hydrograph code `hyd` carries of the HRU's
// generated runoff and lateral flow: channels ("cha", "vkc"), reservoirs and other landscape
// objects ("hru", "ru", "hlt") receive them, any other receiver nothing.
lo::RUNOFF_LINK runoff_link(const plat::Chr<3>& type, const plat::Chr<3>& hyd) {
  lo::RUNOFF_LINK l;
  if (type == "cha" || type == "vkc") l.dest = lo::RUNOFF_TO_CHANNEL;
  else if (type == "res") l.dest = lo::RUNOFF_TO_RESERVOIR;
  else if (type == "hru" || type == "ru" || type == "hlt") l.dest = lo::RUNOFF_TO_LANDSCAPE;
  else return l;
  l.surface = hyd == "sur" || hyd == "tot";
  l.lateral = hyd == "lat" || hyd == "tot";
  return l;
}

// The object whose outflow links share HRU j's flows: the HRU's own, or the first routing unit
// listing it when it belongs to one; 0 when there is none.
int runoff_object(int j) {
  const auto& objs = objects_module::spatial_object;
  int iob = hru_module::hru(j).obj_no;
  if (!objs.in_bounds(iob)) return 0;
  if (objs(iob).ru_member_tot > 0 && objs(iob).ru_numbers.in_bounds(1))
    iob = object_counts_module::object_counts.first_ru + objs(iob).ru_numbers(1) - 1;
  return objs.in_bounds(iob) ? iob : 0;
}

// HRU j's outflow links as decided on its first day, decided anew when its object or the
// object's link count is not the one they were decided for; nullptr without the HRU's record.
const lo::HRU_RUNOFF_LINKS* decided_links(int j) {
  auto& all = lo::hru_runoff_links;
  if (!all.in_bounds(j)) return nullptr;
  auto& c = all(j);
  const auto& objs = objects_module::spatial_object;
  const int obj_no = hru_module::hru(j).obj_no;
  if (c.count >= 0 && c.obj_no == obj_no && (c.iob == 0 || (objs.in_bounds(c.iob) && objs(c.iob).src_tot == c.count)))
    return &c;
  auto& pool = lo::hru_runoff_link_pool;
  c.obj_no = obj_no;
  c.iob = runoff_object(j);
  c.first = static_cast<int>(pool.size());
  c.count = 0;
  if (c.iob == 0) return &c;
  const auto& ob = objs(c.iob);
  for (int k = 1; k <= ob.src_tot; ++k) pool.push_back(runoff_link(ob.obtyp_out(k), ob.htyp_out(k)));
  c.count = ob.src_tot;
  return &c;
}

// The day's generated runoff and lateral flow of HRU j by destination (channels, reservoirs,
// other landscape objects), shared by the fractions of the outflow links of the HRU's object, or
// of the first routing unit listing it when it belongs to one.
void hru_runoff_destinations(int j, landscape_output_module::LANDSCAPE_WB_RECORD& wb) {
  using namespace hru_module;
  wb.surq_cha = wb.surq_res = wb.surq_ls = 0.0f;
  wb.latq_cha = wb.latq_res = wb.latq_ls = 0.0f;
  float* const surq_to[] = {nullptr, &wb.surq_cha, &wb.surq_res, &wb.surq_ls};
  float* const lat_to[] = {nullptr, &wb.latq_cha, &wb.latq_res, &wb.latq_ls};
  const auto& objs = objects_module::spatial_object;
  const auto* c = decided_links(j);
  const int iob = c ? c->iob : runoff_object(j);
  if (iob == 0) return;
  const auto& ob = objs(iob);
  for (int k = 1; k <= ob.src_tot; ++k) {
    const lo::RUNOFF_LINK l =
        c ? lo::hru_runoff_link_pool[static_cast<std::size_t>(c->first + k - 1)] : runoff_link(ob.obtyp_out(k), ob.htyp_out(k));
    if (l.dest == lo::RUNOFF_NOWHERE) continue;
    const float f = ob.frac_out(k);
    if (l.surface) *surq_to[l.dest] += surq_gen(j) * f;
    if (l.lateral) *lat_to[l.dest] += latq(j) * f;
  }
}

// What the end of HRU j's day hands on whether or not its day records are read: with the
// gwflow grid, the water leaving the profile bottom (perc, mm) recharges its cells, and the
// demand that evaporation and transpiration (et, mm) left unmet may be drawn from shallow
// groundwater (pet, mm, the day's potential evapotranspiration); the day's irrigation is booked
// once, so the next day starts without it.
void hand_over_day(int j, float perc, float et, float pet) {
  using namespace hru_module;
  if (basin_module::basin_codes.gwflow_on == 1) {
    auto& rech = gwflow_module::hru_gw_rech;
    if (rech.in_bounds(j)) rech(j) = perc;
    auto& et_left = gwflow_module::hru_gw_et;
    if (et_left.in_bounds(j)) et_left(j) = pet - et;
  }
  if (irrig.in_bounds(j)) irrig(j).applied = irrig(j).runoff = 0.0f;
}

}  // namespace

void hru_output_day_fill(const hru_module::HRU_DAY& hday) {
  const auto& w = hday.w;
  const int j = hday.ihru;
  using namespace hru_module;
  if (!lo::hru_out.in_bounds(j) || !hru.in_bounds(j) || !soil_module::soil.in_bounds(j)) return;
  const auto& h = hru(j);
  const auto& sol = soil_module::soil(j);
  auto& day = lo::hru_out(j).d;

  // A run whose HRU day records nothing reads but, perhaps, the decision tables' tile flow: that
  // flow, the day's hand-overs to the gwflow grid and the booking of the irrigation are all the
  // day leaves here.
  if (!run_needs_module::run_needs.hru_day_records) {
    if (run_needs_module::run_needs.hru_tile_flow) day.wb.qtile = hday.qtile_day;
    hand_over_day(j, perc(j), hday.ecanopy + hday.eplant + hday.esoil, hday.pet);
    return;
  }

  // Water balance; the six soil-water and snow state fields are the writer's.
  // Runoff columns: "surq_gen" is the surface runoff that leaves the lag storage today (the HRU
  // array `surq_gen` holds it before the lag, the day's `surq_out` after), "surq_cont" the runoff generated
  // on the HRU before the lag. Lateral and tile flow are what their lag storages release, so
  // surq_gen + latq + qtile is the water yield. The HRU's water balance closes with surq_cont,
  // latq, qtile and the change of the lateral ("laglatq") and tile lag storages.
  auto& wb = day.wb;
  wb.precip = w.precip;
  wb.snofall = hday.snofall;
  wb.snomlt = hday.snomlt;
  wb.surq_gen = hday.surq_out;
  wb.latq = latq(j);
  wb.qtile = hday.qtile_day;
  wb.wateryld = wateryld(j);
  wb.perc = perc(j);
  wb.ecanopy = hday.ecanopy;
  wb.eplant = hday.eplant;
  wb.esoil = hday.esoil;
  wb.et = hday.ecanopy + hday.eplant + hday.esoil;  // the soil evaporation holds what sublimated from the snow
  wb.surq_cont = surq_gen(j);
  wb.cn = cn_day(j);
  wb.sw_300 = sol.sw_300;
  wb.pet = hday.pet;
  wb.irr = irrig.in_bounds(j) ? irrig(j).applied : 0.0f;
  hand_over_day(j, wb.perc, wb.et, hday.pet);
  wb.surq_runon = hday.surq_runon;
  wb.latq_runon = hday.latq_runon;
  wb.overbank = h.overbank;
  wb.gwsoilq = gwsoilq(j);
  wb.satex = sat_excess(j);
  wb.satex_chan = hday.satex_out;
  wb.sw_change = hday.sw_change;
  wb.lagsurf = lag_store(1, j);
  wb.laglatq = lat_lag_store(1, j);
  wb.lagsatex = satex_lag_store(1, j);
  hru_runoff_destinations(j, wb);
  wb.wet_evap = h.wet_evap;
  wb.wet_seep = h.wet_seep;
  if (h.db.surf_stor > 0 && hru_wet_bal.in_bounds(j) && hru_wet_stor.in_bounds(j) && h.area_ha > 0.0f) {
    // Pond volumes, m3, as depths over the HRU, mm.
    wb.wet_oflo = hru_wet_bal(j).outflow / (10.0f * h.area_ha);
    wb.wet_stor = hru_wet_stor(j).flo / (10.0f * h.area_ha);
  } else {
    wb.wet_oflo = 0.0f;
    wb.wet_stor = 0.0f;
  }

  // Nutrient balance and losses, kg/ha (sediment t/ha).
  auto& nb = day.nb;
  const auto& nd = nutrient_day_module::hnb_day.in_bounds(j) ? nutrient_day_module::hnb_day(j)
                                                             : nutrient_day_module::NUTRIENT_BALANCE_DAY{};
  nb = {};
  nb.grzn = nd.grzn;
  nb.grzp = nd.grzp;
  nb.lab_min_p = nd.lab_min_p;
  nb.act_sta_p = nd.act_sta_p;
  nb.fertn = nd.fertn;
  nb.fertp = nd.fertp;
  nb.fixn = nd.fixn;
  nb.denit = nd.denit;
  nb.act_nit_n = nd.act_nit_n;
  nb.act_sta_n = nd.act_sta_n;
  nb.org_lab_p = nd.org_lab_p;
  nb.rsd_nitorg_n = nd.rsd_nitorg_n;
  nb.rsd_laborg_p = nd.rsd_laborg_p;
  nb.no3atmo = hday.no3atmo;
  nb.nh4atmo = hday.nh4atmo;
  nb.nuptake = nd.nuptake;
  nb.puptake = nd.puptake;
  nb.gwsoiln = gwsoiln(j);
  nb.gwsoilp = gwsoilp(j);

  auto& ls = day.ls;
  const auto& ld = nutrient_day_module::hls_day.in_bounds(j) ? nutrient_day_module::hls_day(j)
                                                             : nutrient_day_module::NUTRIENT_LOSSES_DAY{};
  ls = {};
  ls.sedyld = h.area_ha > 0.0f ? sedyld(j) / h.area_ha : 0.0f;
  ls.sedorgn = sedorgn(j);
  ls.sedorgp = sedorgp(j);
  ls.surqno3 = surqno3(j);
  ls.lat3no3 = latno3(j);
  ls.surqsolp = surqsolp(j);
  ls.usle = hday.usle;
  ls.sedminp = sedminp_act(j) + sedminp_sta(j);
  ls.tileno3 = tileno3(j);
  ls.lchlabp = ld.lchlabp;
  ls.tilelabp = ld.tilelabp;

  // Plants and weather: the community's state at the end of the day and the HRU's weather.
  auto& pw = day.pw;
  pw = {};
  if (plant_module::pcom.in_bounds(j)) {
    const auto& pc = plant_module::pcom(j);
    for (int ip = 1; ip <= pc.npl && ip <= pc.growth.ubound(); ++ip) pw.lai += pc.growth(ip).lai;
    // Stresses as the day's shortfall of the growth factors (0 none, 1 full), averaged over the
    // plants that grew today: growing, not dormant and not yet mature. Others keep the factors of
    // their last growing day, which are not today's; with no such plant every stress is 0.
    int counted = 0;
    for (int ip = 1; ip <= pc.npl && ip <= pc.stress.ubound() && ip <= pc.status.ubound(); ++ip) {
      const auto& st = pc.status(ip);
      // The one-character codes compared by their character ("y" growing, "n" not dormant).
      if (st.gro.c[0] != 'y' || st.dorm.c[0] != 'n' || st.phu_plant > 1.0f) continue;
      const auto& s = pc.stress(ip);
      pw.strsw += 1.0f - s.strsw;
      pw.strsa += 1.0f - s.strsa;
      pw.strstmp += 1.0f - s.strstmp;
      pw.strsn += 1.0f - s.strsn;
      pw.strsp += 1.0f - s.strsp;
      pw.strss += 1.0f - s.strss;
      ++counted;
    }
    if (counted > 1) {
      const float n = static_cast<float>(counted);
      pw.strsw /= n;
      pw.strsa /= n;
      pw.strstmp /= n;
      pw.strsn /= n;
      pw.strsp /= n;
      pw.strss /= n;
    }
  }
  if (organic_mineral_mass_module::pl_mass.in_bounds(j)) {
    const auto& pm = organic_mineral_mass_module::pl_mass(j);
    pw.bioms = pm.tot_com.mass;
    pw.nplt = pm.tot_com.nitrogen;
    pw.pplnt = pm.tot_com.phosphorus;
    // The day's harvest: what the plants' run-total yields grew by today (a community that was
    // replaced starts its sum anew).
    float harvested = 0.0f;
    for (int ip = pm.yield_tot.lbound(); ip <= pm.yield_tot.ubound(); ++ip) harvested += pm.yield_tot(ip).mass;
    if (lo::hru_yield_seen.in_bounds(j)) {
      pw.yield = std::max(0.0f, harvested - lo::hru_yield_seen(j));
      lo::hru_yield_seen(j) = harvested;
    }
  }
  if (organic_mineral_mass_module::rsd1.in_bounds(j)) pw.residue = organic_mineral_mass_module::rsd1(j).tot_com.mass;
  if (sol.nly >= 2) pw.sol_tmp = sol.phys(2).tmp;
  else if (sol.nly == 1) pw.sol_tmp = sol.phys(1).tmp;
  pw.percn = percn(j);
  pw.tmx = w.tmax;
  pw.tmn = w.tmin;
  pw.tmpav = w.tave;
  pw.solarad = w.solar;
  pw.wndspd = w.wind_speed;
  pw.rhum = w.rhum;
  pw.phubas0 = phubase(j);
}
