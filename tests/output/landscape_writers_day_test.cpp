// The HRU's output day records as its day leaves them: runoff generated and released by the
// surface lag, lateral and tile flow as their lags release them, evapotranspiration as the sum
// of its parts, and the day's harvested yield.
#include <gtest/gtest.h>

#include "hru/hru_allocate.h"
#include "hru/hru_daily.h"
#include "hru/hru_lte_module.h"
#include "hru/hru_module.h"
#include "hru/hru_output_day.h"
#include "output/landscape_writers_support.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

using namespace lsw_test;

TEST(HruDayRecords, TakeTheDaysWaterAndTheHarvestOfTheDay) {
  Landscape ls(1, 0);
  hru_module_allocate();
  namespace h = hru_module;
  h::HRU_DAY day;
  day.w.precip = 12.0f;
  h::hru_day_begin(day, 1, 12.0f);
  day.ecanopy = 1.0f;
  day.eplant = 2.0f;
  day.esoil = 0.5f;  // holds what sublimated from the snow
  day.esnow = 0.25f;
  // The lags held part of the day's flows back: 5 mm of runoff formed and 2 mm left the surface
  // lag; the lateral and tile lags released 1 and 1.5 mm.
  h::surq_gen(1) = 5.0f;
  day.surq_out = 2.0f;
  h::latq(1) = 1.0f;
  day.qtile_day = 1.5f;
  organic_mineral_mass_module::pl_mass.allocate(1, 1);
  auto& pm = organic_mineral_mass_module::pl_mass(1);
  pm.yield_tot.allocate(1, 2, {1000.0f, 400.0f, 0.0f, 0.0f});
  hru_output_day_fill(day);
  const auto& d = lo::hru_out(1).d;
  EXPECT_EQ(d.wb.precip, 12.0f);
  EXPECT_EQ(d.wb.et, 3.5f);
  EXPECT_EQ(d.wb.surq_cont, 5.0f);
  EXPECT_EQ(d.wb.surq_gen, 2.0f);
  EXPECT_EQ(d.wb.latq, 1.0f);
  EXPECT_EQ(d.wb.qtile, 1.5f);
  EXPECT_EQ(d.pw.yield, 2000.0f);
  // No harvest the next day: nothing yielded.
  hru_output_day_fill(day);
  EXPECT_EQ(lo::hru_out(1).d.pw.yield, 0.0f);
  pm.yield_tot(2).mass += 250.0f;
  hru_output_day_fill(day);
  EXPECT_EQ(lo::hru_out(1).d.pw.yield, 250.0f);
}

// An "hru_lte" element's dry day: lateral flow q from the soil water above field capacity and
// groundwater flow gf from the shallow aquifer, no runoff, tile flow, percolation or ET.
// The water-balance "latq" is q + gf, so surface, lateral and tile flow sum to the water yield.
TEST(HruLteDayRecord, LateralColumnCarriesTheGroundwaterFlow) {
  struct Case {
    const char* what;
    float sw, gwflow, q, gf;
  };
  // q = (sw - 100) / (200 - 100) x 0.024 x 100 mm/h x 0.5 / 1 m = 0.6 mm at sw 150;
  // gf = yesterday's 2 mm x 0.5 recession = 1 mm.
  const Case cases[] = {{"lateral and groundwater flow", 150.0f, 2.0f, 0.6f, 1.0f},
                        {"lateral flow alone", 150.0f, 0.0f, 0.6f, 0.0f},
                        {"groundwater flow alone", 90.0f, 2.0f, 0.0f, 1.0f}};
  for (const auto& c : cases) {
    Landscape ls(0, 1);
    namespace hl = hru_lte_module;
    hl::hlt_db.allocate(0, 1);
    auto& d = hl::hlt_db(1);
    d.abf = 0.5f;
    d.slope = 0.5f;
    d.slopelen = 1.0f;
    auto& e = hl::hlt(1);
    e.props = 1;
    e.obj_no = object_counts_module::object_counts.first_hru_lte;
    e.area_km2 = 1.0f;
    e.awc = 100.0f;
    e.ul = 200.0f;
    e.scon = 100.0f;
    e.sw = c.sw;
    e.gw = 50.0f;
    e.gwflow = c.gwflow;
    int one = 1;
    hru_lte_daily(one);
    write_hru_lte_outputs(one);
    const auto& wb = lo::hlt_out(1).d.wb;
    EXPECT_EQ(wb.surq_gen, 0.0f) << c.what;
    EXPECT_EQ(wb.qtile, 0.0f) << c.what;
    EXPECT_NEAR(wb.latq, c.q + c.gf, 1.0e-5f) << c.what;
    EXPECT_NEAR(wb.surq_gen + wb.latq + wb.qtile, wb.wateryld, 1.0e-6f) << c.what;
    // The flows left the soil and the aquifer: nothing else drew on them this day.
    EXPECT_NEAR(e.sw, c.sw - c.q, 1.0e-5f) << c.what;
    EXPECT_NEAR(e.gw, 50.0f - c.gf, 1.0e-5f) << c.what;
  }
}

}  // namespace
