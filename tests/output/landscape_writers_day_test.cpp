// The HRU's output day records as its day leaves them: the water leaving the soil before its
// lag, evapotranspiration as the sum of its parts, and the day's harvested yield.
#include <gtest/gtest.h>

#include "hru/hru_allocate.h"
#include "output/landscape_writers_support.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

using namespace lsw_test;

TEST(HruDayRecords, TakeTheDaysWaterAndTheHarvestOfTheDay) {
  Landscape ls(1, 0);
  hru_module_allocate();
  namespace h = hru_module;
  h::w.precip = 12.0f;
  h::ecanopy = 1.0f;
  h::ep_day = 2.0f;
  h::esoil = 0.5f;  // holds what sublimated from the snow
  h::esnow = 0.25f;
  h::latq(1) = 3.0f;
  h::qtile_day = 4.0f;
  hru_output_soil_outflows(1);
  // The lag then holds part of the lateral and tile flows back.
  h::latq(1) = 1.0f;
  h::qtile_day = 1.5f;
  organic_mineral_mass_module::pl_mass.allocate(1, 1);
  auto& pm = organic_mineral_mass_module::pl_mass(1);
  pm.yield_tot.allocate(1, 2, {1000.0f, 400.0f, 0.0f, 0.0f});
  hru_output_day_fill(1);
  const auto& d = lo::hru_out(1).d;
  EXPECT_EQ(d.wb.precip, 12.0f);
  EXPECT_EQ(d.wb.et, 3.5f);
  EXPECT_EQ(d.wb.latq, 3.0f);
  EXPECT_EQ(d.wb.qtile, 4.0f);
  EXPECT_EQ(d.pw.yield, 2000.0f);
  // No harvest the next day: nothing yielded.
  hru_output_day_fill(1);
  EXPECT_EQ(lo::hru_out(1).d.pw.yield, 0.0f);
  pm.yield_tot(2).mass += 250.0f;
  hru_output_day_fill(1);
  EXPECT_EQ(lo::hru_out(1).d.pw.yield, 250.0f);
}

}  // namespace
