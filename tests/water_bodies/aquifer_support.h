// Aquifer test projects: a fresh folder made the current folder, every module at its starting
// values, aquifer objects read from a connection file and set up from an "aquifer.aqu" written
// from records, and days of one aquifer run with a given recharge.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "objects/objects_module.h"
#include "support/test_folder.h"
#include "water_bodies/aquifer_module.h"

namespace aquifer_test {

// The values of one "aquifer.aqu" record, with the file's defaults.
struct AquiferRecord {
  float flo_init = 0.05f;
  float dep_bot = 0.f;
  float dep_wt = 0.f;
  float no3 = 0.f;
  float minp = 0.f;
  float cbn = 0.5f;
  float flo_dist = 50.f;
  float bf_max = 0.f;
  float alpha = 0.f;
  float revap_co = 0.f;
  float deep_seep = 0.f;
  float sp_yld = 0.f;
  float hlife_n = 30.f;
  float flo_min = 0.f;
  float revap_min = 0.f;
};

// "aquifer.aqu" holding the records as ids 1, 2, ...
std::string aquifer_aqu(const std::vector<AquiferRecord>& records);

class AquiferProject : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // `aquifers` aquifer objects (as many as records when below 0), aquifer i of `area` ha naming
  // record i and sending its baseflow to the one outlet; the connection set-up and the aquifer
  // set-up run.
  // Aquifers beyond the records name record `extra_record` when it is 0 or above, else their own number.
  void build(const std::vector<AquiferRecord>& records, float area = 100.f, int aquifers = -1, int extra_record = -1);
  // Copies a file of tests/fixtures/water_bodies/ into the project folder.
  void copy_fixture(const std::string& name) const;
  // One day of aquifer i: recharge (mm over the aquifer), its nitrate (kg/ha) and the station's
  // potential evapotranspiration (mm).
  void day(int i, float rchrg_mm, float no3_kg_ha = 0.f, float pet = 0.f);

  objects_module::SPATIAL_OBJECT& object(int i);
  aquifer_module::AQUIFER_BALANCE& state(int i) { return aquifer_module::aqu_d(i); }

  std::optional<test_support::TestFolder> folder_;
};

}  // namespace aquifer_test
