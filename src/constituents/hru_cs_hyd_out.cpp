/*
 * Converts one HRU's daily losses into recharge, surface, lateral and tile hydrographs, then
 * stores them with a total in its object. Runoff, tile flow and weather are read without an HRU
 * index, so they must still hold HRU j's day.
 */
#include "constituents/hru_cs_hyd_out.h"

#include "hru/hru_module.h"
#include "objects/objects_module.h"

void hru_cs_hyd_out(int j, int icmd) {
  using namespace hru_module;
  using hydrograph_module::HYDROGRAPH;
  auto& ob = objects_module::spatial_object(icmd);
  if (ob.hd.ubound() < 5) return;
  const float a = hru(j).area_ha;
  // One mm over 1 ha is 10 m3, so 5 mm from 2 ha gives 100 m3.
  const float a10 = 10.0f * a;  // m3 per mm

  // Water in mm to m3, masses in kg/ha to kg; sediment is already in t.
  HYDROGRAPH rhg;
  rhg.flo = perc(j) * a10;
  rhg.no3 = percn(j) * a;

  HYDROGRAPH sur;
  sur.flo = surq_out * a10;
  sur.sed = sedyld(j);
  sur.orgn = sedorgn(j) * a;
  sur.sedp = (sedorgp(j) + sedminp_act(j) + sedminp_sta(j)) * a;
  sur.no3 = surqno3(j) * a;
  sur.solp = surqsolp(j) * a;
  sur.chla = surq_chla(j) * a;
  sur.cbod = surq_cbod(j) * a;
  sur.dox = surq_dox(j) * a;
  sur.san = sed_san(j);
  sur.sil = sed_sil(j);
  sur.cla = sed_cla(j);
  sur.sag = sed_sag(j);
  sur.lag = sed_lag(j);
  sur.temp = 0.75f * w.tave + 5.0f;

  HYDROGRAPH lat;
  lat.flo = latq(j) * a10;
  lat.no3 = latno3(j) * a;

  HYDROGRAPH til;
  til.flo = qtile_day * a10;
  til.no3 = tileno3(j) * a;

  // Percolation stays out of the total; it leaves only through slot 2.
  HYDROGRAPH tot = hydrograph_module::hyd_add(hydrograph_module::hyd_add(sur, lat), til);
  ob.hd(1) = tot;
  ob.hd(2) = rhg;
  ob.hd(3) = sur;
  ob.hd(4) = lat;
  ob.hd(5) = til;
}
