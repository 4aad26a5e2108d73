// Reservoir test projects: a fresh folder made the current folder, every module at its starting
// values, reservoirs read from a connection file and set up from hydrology, sediment and
// "reservoir.res" files written by the test, and days of one reservoir run on a given inflow.
#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "objects/hydrograph.h"
#include "objects/objects_module.h"
#include "support/test_folder.h"
#include "water_bodies/reservoir_module.h"

namespace reservoir_test {

// The values of the one "hydrology.res" record (areas ha, volumes 10^4 m^3).
struct Hydrology {
  int yr_op = 0;
  int mon_op = 0;
  float psa = 10.f;
  float pvol = 10.f;
  float esa = 15.f;
  float evol = 20.f;
  float k_res = 0.f;
  float evrsv = 0.f;
  float rise_co = 0.f;
  float fall_co = 0.f;
};

class ReservoirProject : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Pesticides p1..pn and cs constituents c1..cm in the constituent lists, each pesticide its
  // own database record; called before build.
  void use_constituents(int npest, int ncs);
  // `n` reservoirs, each sending everything to the one outlet and naming "hydrology.res" record
  // h, the "sediment.res" record `sediment` (its values after the name) and the release table
  // `release`; the connection set-up and the reservoir set-up run.
  void build(const Hydrology& h, int n = 1, const std::string& sediment = "0 0 0 0 1 0",
             const std::string& release = "null");
  // One day of reservoir i: inflow, the station's precipitation, potential evapotranspiration
  // (mm) and mean air temperature, on the day record water_day_ (which keeps what the day left in
  // it, as the command loop's record does for the next reservoir).
  void day(int i, const hydrograph_module::HYDROGRAPH& in, float precip = 0.f, float pet = 0.f, float tave = 20.f);

  objects_module::SPATIAL_OBJECT& object(int i);

  std::optional<test_support::TestFolder> folder_;
  reservoir_module::WATER_BODY_DAY water_day_;
};

}  // namespace reservoir_test
