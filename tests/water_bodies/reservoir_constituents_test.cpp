// Other constituents (cs) of a reservoir: outflow, seepage, settling and reaction at the
// concentration of the previous day, the first constituent's reaction feeding the second.
#include <gtest/gtest.h>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/object_counts_module.h"
#include "input/reservoir_db.h"
#include "water_bodies/reservoir_constituents.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/reservoir_support.h"

namespace {

namespace rm = reservoir_module;
namespace db = db_module;
namespace cm = constituent_mass_module;

class ReservoirConstituents : public reservoir_test::ReservoirProject {};

// Hand values: 1000 m^3 over 1 ha at 10 g/m^3 (10 kg) with 5 kg flowing in; 200 m^3 leave and
// 100 m^3 seep: outflow 2 kg, seepage 1 kg, settling 10/1000 x 10000 x 1 x 0.001 = 0.1 kg,
// reaction 10/1000 x 1000 x 0.05 = 0.5 kg; 11.4 kg are left. The second constituent holds
// nothing yet: its inflow of 3 kg stays, with the first one's 0.5 kg reacted into it. The fourth
// takes the third one's parameters.
TEST_F(ReservoirConstituents, HandValues) {
  use_constituents(0, 4);
  build({});
  climate_module::wst(object(1).wst).weather.tave = 20.f;
  auto& prm = db::res_csdb;
  prm.allocate(0, 1);
  prm(1).cs_settle[0] = 0.001f;
  prm(1).cs_rate[0] = 0.05f;
  prm(1).cs_settle[2] = 0.f;
  prm(1).cs_rate[2] = 0.1f;
  rm::res_stor(1).flo = 1000.f;
  rm::res_wb_d(1).area = 1.f;
  rm::res_wb_d(1).seep = 100.f;
  water_day_.res_outflow = {};
  water_day_.res_outflow.flo = 200.f;
  auto& w = rm::res_water_cs(1);
  w.cs(1) = 10.f;
  w.cs_conc(1) = 10.f;
  w.cs(4) = 20.f;
  w.cs_conc(4) = 20.f;
  cm::CONSTITUENT_MASS in = cm::cs_mass_zero_record();
  in.cs(1) = 5.f;
  in.cs(2) = 3.f;
  cm::CONSTITUENT_MASS out = cm::cs_mass_zero_record();
  const int iob = object_counts_module::object_counts.first_res;
  res_cs_proc(water_day_, 1, 1, iob, in, out);

  const auto& b = rm::res_cs_d(1);
  EXPECT_FLOAT_EQ(b(1).out, 2.f);
  EXPECT_FLOAT_EQ(b(1).seep, 1.f);
  EXPECT_FLOAT_EQ(b(1).setl, 0.1f);
  EXPECT_FLOAT_EQ(b(1).rctn, 0.5f);
  EXPECT_FLOAT_EQ(b(1).mass, 11.4f);
  EXPECT_FLOAT_EQ(w.cs_conc(1), 11.4f);
  EXPECT_FLOAT_EQ(out.cs(1), 2.f);
  EXPECT_FLOAT_EQ(b(2).prod, 0.5f);
  EXPECT_FLOAT_EQ(b(2).mass, 3.5f);
  EXPECT_EQ(b(2).out, 0.f);
  // 20 g/m^3 x 1000 m^3 x 0.1 per day.
  EXPECT_FLOAT_EQ(b(4).rctn, 2.f);
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const auto& x = b(i);
    const float start = i == 1 ? 10.f : i == 4 ? 20.f : 0.f;
    EXPECT_NEAR(start + x.in + x.prod, x.out + x.seep + x.setl + x.rctn + x.mass, 1e-5f);
  }
}

// A reservoir of 1 m^3 or less keeps its constituents: the day's inflow joins the store, and the
// whole mass leaves with any outflow or stays; the table books it (4 kg held + 1 kg in).
TEST_F(ReservoirConstituents, NearlyEmptyReservoirKeepsOrPassesItsInflow) {
  struct Case {
    float outflow_m3, out_kg, mass_kg;
  };
  use_constituents(0, 1);
  build({});
  const Case cases[] = {{0.f, 0.f, 5.f}, {30.f, 5.f, 0.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outflow_m3);
    rm::res_stor(1).flo = 0.5f;
    water_day_.res_outflow = {};
    water_day_.res_outflow.flo = c.outflow_m3;
    rm::res_water_cs(1).cs(1) = 4.f;
    rm::res_water_cs(1).cs_conc(1) = 8.f;
    cm::CONSTITUENT_MASS in = cm::cs_mass_zero_record();
    in.cs(1) = 1.f;
    cm::CONSTITUENT_MASS out = cm::cs_mass_zero_record();
    out.cs(1) = 7.f;
    res_cs_proc(water_day_, 1, 0, 0, in, out);
    const auto& b = rm::res_cs_d(1)(1);
    EXPECT_FLOAT_EQ(out.cs(1), c.out_kg);
    EXPECT_FLOAT_EQ(b.in, 1.f);
    EXPECT_FLOAT_EQ(b.out, c.out_kg);
    EXPECT_FLOAT_EQ(b.mass, c.mass_kg);
    EXPECT_FLOAT_EQ(rm::res_water_cs(1).cs(1), c.mass_kg);
    EXPECT_EQ(b.seep + b.setl + b.rctn + b.prod, 0.f);
    EXPECT_FLOAT_EQ(4.f + b.in, b.out + b.mass);
  }
}

// The water allocation takes irrigation water and its constituents from the reservoir before
// the reservoir's step of the day, and books the mass on the day's balance; the step keeps that
// term, so the day's line closes: 10 kg held - 2 kg withdrawn + 1 kg in = 2 kg out (200 m^3 at
// yesterday's 10 g/m^3) + 7 kg left (no seepage, settling or reaction).
TEST_F(ReservoirConstituents, KeepsTheIrrigationTheAllocationBookedEarlierThatDay) {
  use_constituents(0, 1);
  build({});
  auto& prm = db::res_csdb;
  prm.allocate(0, 1);
  prm(1).cs_settle[0] = 0.f;
  prm(1).cs_rate[0] = 0.f;
  rm::res_stor(1).flo = 1000.f;
  rm::res_wb_d(1).area = 1.f;
  rm::res_wb_d(1).seep = 0.f;
  water_day_.res_outflow = {};
  water_day_.res_outflow.flo = 200.f;
  auto& w = rm::res_water_cs(1);
  // The allocation's withdrawal: 2 kg of the 10 kg at 10 g/m^3 leave with 200 m^3.
  w.cs(1) = 8.f;
  w.cs_conc(1) = 10.f;
  rm::res_cs_d(1)(1).irrg = 2.f;
  cm::CONSTITUENT_MASS in = cm::cs_mass_zero_record();
  in.cs(1) = 1.f;
  cm::CONSTITUENT_MASS out = cm::cs_mass_zero_record();
  res_cs_proc(water_day_, 1, 1, 0, in, out);
  const auto& b = rm::res_cs_d(1)(1);
  EXPECT_FLOAT_EQ(b.irrg, 2.f);
  EXPECT_FLOAT_EQ(b.out, 2.f);
  EXPECT_FLOAT_EQ(b.mass, 7.f);
  EXPECT_FLOAT_EQ(10.f + b.in - b.irrg, b.out + b.seep + b.setl + b.rctn + b.mass);
}

}  // namespace
