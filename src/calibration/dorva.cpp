/*
 * Creates the folder DORVA and writes a set of text files into it from the model's in-memory
 * records: climate, HRUs, channels, aquifers and reservoirs, plus an index file. The single public
 * routine makes the folder first, then runs the writers one after another. Each writer opens,
 * fills and closes the same shared unit, so two files can't be open at once. Where a link between
 * records is broken, the lookups fall back to default values, so a row is still written. The
 * model's state is only read, except for the climate stations' sums, which are divided in place.
 */
#include "calibration/dorva.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "calibration/calibration_module.h"
#include "climate/climate_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/channel_db.h"
#include "input/database_counts_module.h"
#include "input/hru_hydrology_module.h"
#include "input/reservoir_db.h"
#include "input/wetland_db.h"
#include "objects/hydrograph.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/sysutil.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace hm = hydrograph_module;
namespace om = objects_module;

namespace {

constexpr std::string_view dorva_names_header = " OUTPUT NAMES - TOLM";
constexpr std::string_view dorva_units_header = " OUTPUT UNITS - TOLM";

// Opens a file of the set on the shared unit, replacing an older one.
void dorva_open(const std::string& name) {
  // The path is relative to the working directory, and dorva_input_write creates the folder before
  // the first writer gets here.
  const std::string path = "DORVA/" + name;
  if (plat::open_unit(plat::INPUT_UNIT, path, plat::output_options()) != 0)
    plat::stop("cannot open " + path + " for writing");
}

void dorva_close() { plat::close_unit(plat::INPUT_UNIT); }

// The project name, the count (when the file has one) and the two header lines.
void dorva_heading(bool with_count, int count, bool with_units = true) {
  // Goes straight after dorva_open, since it writes to whatever file the shared unit holds.
  const int u = plat::INPUT_UNIT;
  plat::wlist(u, object_counts_module::project_name);
  if (with_count) plat::wlist(u, count);
  plat::wlist(u, dorva_names_header);
  if (with_units) plat::wlist(u, dorva_units_header);
}

// Outflow sum over inflow sum of an object, field by field (0 where the inflow is nil).
hm::HYDROGRAPH dorva_delivery_ratio(int iob) {
  // An index outside the object array gives a default record, so the caller still writes its row.
  // With 50 in and 40 out, a field's ratio is 0.8.
  if (!om::spatial_object.in_bounds(iob)) return hm::HYDROGRAPH{};
  const auto& ob = om::spatial_object(iob);
  return hm::hyd_div_guarded(ob.hd_out_sum, ob.hd_in_sum);
}

void dorva_ratio_items(plat::ListWriter& w, const hm::HYDROGRAPH& r) {
  w << r.flo << r.sed << r.orgn << r.sedp << r.no3 << r.solp << r.nh3 << r.no2;
}

// The "hyd-sed-lte.cha" record of chandeg channel j, through its "channel-lte.cha" record; a
// channel without one gets the defaults under its own name.
db_module::CHANNEL_HYD_SED_PARAMS dorva_hyd_sed(int j) {
  namespace vk = vk_channel_module;
  // Objects of one kind are numbered in a row from their first index: with first_chandeg 101,
  // channel 3 is object 103.
  const int iob = object_counts_module::object_counts.first_chandeg + j - 1;
  // The chain runs from object to channel record to hydraulic record. A broken link sets the index
  // to 0, which the later tests refuse even if the array has an element 0, so the search ends in
  // the defaults below.
  const int lte = om::spatial_object.in_bounds(iob) ? om::spatial_object(iob).props : 0;
  const int h = vk::vk_lte.in_bounds(lte) && lte >= 1 ? vk::vk_lte(lte).hyd_idx : 0;
  const auto& hs = db_module::hyd_sed;
  if (hs.in_bounds(h) && h >= 1 && h <= database_counts_module::database_counts.hyd_sed_lte_count) return hs(h);
  db_module::CHANNEL_HYD_SED_PARAMS d;
  if (vk::vk_ch.in_bounds(j)) d.name = vk::vk_ch(j).name.view();
  return d;
}

// Names ending in .drv are literals here, so renaming a file in its writer needs the same change
// in this list. The others are taken from the run's own input file names.
void dorva_file_cio() {
  const auto& f = input_file_module::input_file_names;
  const int u = plat::INPUT_UNIT;
  dorva_open("file_cio.drv");
  plat::wlist(u, "DORVA file.cio");
  plat::wlist(u, "BASIN         ", f.sim.object_cnt, f.sim.object_prt, f.sim.constituents_cs);
  plat::wlist(u, "CLIMATE       ", "  precip.drv");
  plat::wlist(u, "CONNECT       ", f.connect.hru_con, f.connect.rout_unit_con, f.connect.aquifer_con,
              f.connect.chandeg_con, f.connect.reservoir_con, f.connect.recall_con, f.connect.outlet_con);
  plat::wlist(u, "CHANNEL       ", "  chan_dat.drv", "  chan_dr.drv");
  plat::wlist(u, "RESERVOIR     ", "  res_dat.drv", "  res_dr.drv");
  plat::wlist(u, "ROUT_UNIT     ", f.routing_unit.rout_unit_def, f.routing_unit.rout_unit_ele);
  plat::wlist(u, "HRU           ", "  hru_dat.drv", "  hru_exco.drv", "  hru_wet.drv", "  hru_bmp.drv",
              "  hru_dr.drv");
  plat::wlist(u, "RECALL        ", f.recall.recall_rec);
  plat::wlist(u, "AQUIFER       ", "  aqu_dr.drv");
  plat::wlist(u, "LS_UNIT       ", f.regions.ls_unit_def, f.regions.ls_unit_ele);
  dorva_close();
}

// Average-annual precipitation and potential evapotranspiration of every station, mm/yr. The
// per-year values are also left in the stations' sums.
void dorva_precip(float yrs) {
  auto& wst = climate_module::wst;
  // An empty station array gives a count of 0 and a file with headings only.
  const int n = wst.in_bounds(1) ? wst.ubound() : 0;
  dorva_open("precip.drv");
  dorva_heading(true, n);
  for (int i = 1; i <= n; ++i) {
    auto& s = wst(i);
    // Without a printed year there is no yearly average.
    s.precip_sum = yrs > 0.0f ? s.precip_sum / yrs : 0.0f;
    // The sums are overwritten, so a second call would divide again: 8000 mm over 10 years becomes
    // 800, then 80.
    s.pet_sum = yrs > 0.0f ? s.pet_sum / yrs : 0.0f;
    plat::wlist(plat::INPUT_UNIT, i, s.name, s.precip_sum, s.pet_sum);
  }
  dorva_close();
}

void dorva_hru_dat(int nhru) {
  const auto& hru = hru_module::hru;
  const auto& topo = hru_hydrology_module::topo_db;
  dorva_open("hru_dat.drv");
  dorva_heading(true, nhru);
  for (int i = 1; i <= nhru; ++i) {
    const auto& h = hru(i);
    // An HRU without a valid topography link takes the slope of record 0.
    const float slope = topo.in_bounds(h.db.topo) ? topo(h.db.topo).slope : topo(0).slope;
    const plat::Chr<16> group = soil_module::soil.in_bounds(i) ? soil_module::soil(i).hydgrp : plat::Chr<16>();
    const plat::Chr<16> name = om::spatial_object.in_bounds(h.obj_no) ? om::spatial_object(h.obj_no).name
                                                                      : plat::Chr<16>();
    plat::wlist(plat::INPUT_UNIT, i, name, hru_module::hru_names(i).land_use_mgt, slope, group, "  null", "   null");
  }
  dorva_close();
}

// Per HRU and outflow kind (total, recharge, surface, lateral, tile): the kind's share of the
// HRU's average-annual precipitation and the concentrations (mg/L) of its last day's outflow.
void dorva_hru_exco(int nhru) {
  const auto& aa = landscape_output_module::hru_wb_aa;
  dorva_open("hru_exco.drv");
  dorva_heading(true, nhru);
  for (int i = 1; i <= nhru; ++i) {
    plat::wlist(plat::INPUT_UNIT, i);
    const int o = hru_module::hru(i).obj_no;
    // An HRU without averages gets six zeros, so its ratios come out as 0.
    const std::array<float, 6> wb = aa.in_bounds(i) ? aa(i) : std::array<float, 6>{};
    // The kind number j indexes both the object's hydrographs and the averages; element 0 of the
    // averages is the precipitation, so the two numberings must stay aligned.
    for (int j = om::HYD_TOT; j <= om::HYD_TIL; ++j) {
      hm::HYDROGRAPH c;
      // This is a copy, so the conversion to concentrations below leaves the object's own masses
      // untouched.
      if (om::spatial_object.in_bounds(o) && j <= om::spatial_object(o).hd.size()) c = om::spatial_object(o).hd(j);
      if (c.flo > 1.0e-6f) {
        hm::hyd_mass_to_conc(c);
      } else {
        c = hm::HYDROGRAPH{};
      }
      // The components by kind: water yield, percolation, surface runoff, lateral and tile flow.
      const float ratio = wb[static_cast<std::size_t>(j)] / (wb[0] + 1.0e-6f);
      plat::ListWriter w(plat::INPUT_UNIT);
      w << ratio << c.sed << c.orgn << c.sedp << c.no3 << c.solp << c.nh3 << c.no2;
    }
  }
  dorva_close();
}

// The HRUs with a wetland: their "hydrology.wet" areas and depths. The count is that of the
// lines that follow.
void dorva_hru_wet(int nhru) {
  const auto& hru = hru_module::hru;
  const auto& wd = db_module::wet_data;
  const auto& wh = db_module::wet_hyd;
  // The count stands above the rows, so the HRUs are passed twice, and both passes must use the
  // same test. If only HRUs 2 and 5 have a wetland, the count is 2 and the rows carry 2 and 5.
  int lines = 0;
  for (int i = 1; i <= nhru; ++i)
    if (hru(i).db.surf_stor > 0) ++lines;
  dorva_open("hru_wet.drv");
  dorva_heading(true, lines);
  for (int i = 1; i <= nhru; ++i) {
    const int w = hru(i).db.surf_stor;
    if (w <= 0) continue;
    // A wetland whose links lead nowhere still gets a row, of default values, which keeps the
    // count true.
    const int k = wd.in_bounds(w) ? wd(w).hyd : 0;
    const db_module::WET_HYDROLOGY r = wh.in_bounds(k) ? wh(k) : db_module::WET_HYDROLOGY{};
    plat::wlist(plat::INPUT_UNIT, i, r.psa, r.pdep, r.esa, r.edep);
  }
  dorva_close();
}

void dorva_chan(int nch) {
  const int u = plat::INPUT_UNIT;
  const int first = object_counts_module::object_counts.first_chandeg;
  dorva_open("chan_dat.drv");
  dorva_heading(false, 0, false);
  for (int j = 1; j <= nch; ++j) {
    const auto hs = dorva_hyd_sed(j);
    plat::ListWriter w(u);
    w << j << hs.name << hs.hs_text << hs.chw << hs.chd << hs.chs << hs.chl << hs.chn << hs.chk << hs.cherod
      << hs.cov << hs.sinuosity << hs.flood_sedfrac << hs.d50 << hs.ch_clay << hs.carbon << hs.ch_bd << hs.chss
      << hs.bankfull_flo << hs.fps << hs.fpn << hs.spare[0] << hs.spare[1] << hs.spare[2];
  }
  dorva_close();

  dorva_open("chan_dr.drv");
  dorva_heading(true, nch);
  for (int j = 1; j <= nch; ++j) {
    const hm::HYDROGRAPH r = dorva_delivery_ratio(first + j - 1);
    // Only the no3 and solp ratios are used; the other six columns are fixed at 1.
    plat::wlist(u, j, dorva_hyd_sed(j).name, 1.0f, 1.0f, 1.0f, 1.0f, r.no3, r.solp, 1.0f, 1.0f);
  }
  dorva_close();
}

void dorva_aqu(int naqu) {
  const int first = object_counts_module::object_counts.first_aqu;
  dorva_open("aqu_dr.drv");
  dorva_heading(true, naqu);
  for (int i = 1; i <= naqu; ++i) {
    plat::ListWriter w(plat::INPUT_UNIT);
    w << i;
    dorva_ratio_items(w, dorva_delivery_ratio(first + i - 1));
  }
  dorva_close();
}

void dorva_res(int nres) {
  namespace rm = reservoir_module;
  const int u = plat::INPUT_UNIT;
  dorva_open("res_dat.drv");
  dorva_heading(true, nres);
  for (int i = 1; i <= nres; ++i) {
    // Index 0 stands for a missing link, and a reservoir without a hydrology record is written
    // with default values.
    const int props = rm::res_ob.in_bounds(i) ? rm::res_ob(i).props : 0;
    const int h = rm::res_links.in_bounds(props) ? rm::res_links(props).hyd : 0;
    const db_module::RES_HYDROLOGY r =
        db_module::res_hyddb.in_bounds(h) ? db_module::res_hyddb(h) : db_module::RES_HYDROLOGY{};
    plat::wlist(u, i, r.name, r.psa, r.pvol, r.esa, r.evol);
  }
  dorva_close();

  const int first = object_counts_module::object_counts.first_res;
  dorva_open("res_dr.drv");
  dorva_heading(true, nres);
  for (int i = 1; i <= nres; ++i) {
    const int iob = first + i - 1;
    plat::ListWriter w(u);
    // The name here is the object's, while res_dat.drv carries the hydrology record's name, so
    // match rows of the two files by number.
    w << i << (om::spatial_object.in_bounds(iob) ? om::spatial_object(iob).name : plat::Chr<16>());
    dorva_ratio_items(w, dorva_delivery_ratio(iob));
  }
  dorva_close();
}

}  // namespace

void dorva_input_write() {
  if (!plat::make_dir("DORVA")) plat::stop("cannot create the folder DORVA for the DORVA input set");
  const auto& oc = object_counts_module::object_counts;
  // The HRU writers index the HRU array directly, so the count is held to the array's size. The
  // channel, aquifer and reservoir counts go in as they are, because those writers check each
  // lookup.
  const int nhru = std::min(oc.hru, hru_module::hru.ubound());
  dorva_file_cio();
  dorva_precip(calibration_module::yrs_prt_saved);
  dorva_hru_dat(nhru);
  dorva_hru_exco(nhru);
  dorva_hru_wet(nhru);
  dorva_chan(oc.chandeg);
  dorva_aqu(oc.aqu);
  dorva_res(oc.res);
}
