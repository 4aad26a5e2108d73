#include "climate/cli_lapse.h"

#include <gtest/gtest.h>

#include "climate/cli_daily.h"
#include "climate/climate_module.h"
#include "climate/climate_support.h"
#include "climate/weather_wgn.h"
#include "control/object_counts_module.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "objects/objects_module.h"

namespace {

using namespace climate_module;
using climate_testing::ClimateTest;

class ElevationLapse : public ClimateTest {
 protected:
  void SetUp() override {
    ClimateTest::SetUp();
    auto& dc = database_counts_module::database_counts;
    dc.wgn_count = 1;
    cli_wgn_allocate(1);
    wgn(1).elev = 300.f;
    pcp_series.allocate(0, 1);
    pcp_series(1).elev = 800.f;
    tmp_series.allocate(0, 0);
    dc.weather_sta_count = 2;
    wst.allocate(0, 2);
    // Station 1 generates everything; station 2 measures precipitation only.
    for (int i = 1; i <= 2; ++i) {
      wst(i).gage_name.pgage = i == 1 ? "sim" : "p.pcp";
      wst(i).gage_ix.pgage = i == 1 ? 0 : 1;
      wst(i).gage_name.tgage = "sim";
    }
    object_counts_module::object_counts.objs = 3;
    objects_module::spatial_object.allocate(1, 3);
  }
  static objects_module::SPATIAL_OBJECT& ob(int i) { return objects_module::spatial_object(i); }
  static void place(int i, int station, float elev) {
    ob(i).wst = station;
    ob(i).elev = elev;
  }
};

TEST_F(ElevationLapse, TermsFollowTheReferenceElevations) {
  basin_module::basin_parameters.plaps = 20.f;
  basin_module::basin_parameters.tlaps = 6.5f;
  place(1, 1, 1300.f);  // 1000 m above its generator
  place(2, 1, 300.f);   // level with it
  place(3, 2, 1300.f);  // precipitation from a series at 800 m, temperature from the generator
  cli_lapse_setup();
  EXPECT_FLOAT_EQ(ob(1).pcp_lapse, 20.f);
  EXPECT_FLOAT_EQ(ob(1).tmp_lapse, -6.5f);
  EXPECT_FLOAT_EQ(ob(2).pcp_lapse, 0.f);
  EXPECT_FLOAT_EQ(ob(2).tmp_lapse, 0.f);
  EXPECT_FLOAT_EQ(ob(3).pcp_lapse, 10.f);
  EXPECT_FLOAT_EQ(ob(3).tmp_lapse, -6.5f);
}

TEST_F(ElevationLapse, DefaultRatesGiveNoPrecipitationTerm) {
  place(1, 1, 2300.f);
  place(2, 2, 50.f);
  place(3, 1, 300.f);
  cli_lapse_setup();
  for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(ob(i).pcp_lapse, 0.f) << i;
  EXPECT_FLOAT_EQ(ob(1).tmp_lapse, -13.f);
  EXPECT_FLOAT_EQ(ob(2).tmp_lapse, 1.625f);
}

TEST_F(ElevationLapse, SeriesNameNotFoundTakesTheGeneratorElevation) {
  // Station 2's temperature names a series no file bears: its temperatures are generated
  // every day, and so refer to the generator's 300 m, not to a height of 0.
  basin_module::basin_parameters.plaps = 20.f;
  wst(2).gage_name.tgage = "missing.tmp";
  wst(2).gage_ix.tgage = 0;
  wst(2).gage_name.pgage = "missing.pcp";
  wst(2).gage_ix.pgage = 0;
  place(1, 2, 1300.f);
  place(2, 2, 300.f);
  place(3, 1, 300.f);
  cli_lapse_setup();
  EXPECT_FLOAT_EQ(ob(1).tmp_lapse, -6.5f);
  EXPECT_FLOAT_EQ(ob(1).pcp_lapse, 20.f);
  EXPECT_FLOAT_EQ(ob(2).tmp_lapse, 0.f);
  EXPECT_FLOAT_EQ(ob(2).pcp_lapse, 0.f);
}

TEST_F(ElevationLapse, ComputedOnceADayHoweverOftenAsked) {
  place(1, 1, 1300.f);
  place(2, 1, 300.f);
  place(3, 1, 300.f);
  cli_lapse_setup();
  EXPECT_FLOAT_EQ(ob(1).tmp_lapse, -6.5f);
  // Later calls of the same day (every channel and reservoir step) find the terms in place;
  // a new day computes them again, with the rates then in force.
  basin_module::basin_parameters.tlaps = 5.f;
  cli_lapse_setup();
  EXPECT_FLOAT_EQ(ob(1).tmp_lapse, -6.5f);
  ++cli_day_count;
  cli_lapse_setup();
  EXPECT_FLOAT_EQ(ob(1).tmp_lapse, -5.f);
}

}  // namespace
