// Water-allocation test projects: a fresh folder made the current folder with "diagnostics.out"
// open, every module at its starting values, and HRUs, channels, reservoirs, aquifers and recall
// series built in code as the set-up would leave them.
#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/test_folder.h"

namespace wallo_test {

class WalloProject : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // n HRUs of `area` ha, each with one soil layer and a one-plant community.
  void hrus(int n, float area);
  // n chandeg channels, channel c the spatial object c (objects 1..n).
  void channels(int n);
  // n reservoirs, each with a principal volume of `pvol` m3.
  void reservoirs(int n, float pvol);
  // n aquifers of `area` ha with their specific yield, water-table depth (m) and store (mm).
  void aquifers(int n, float area, float sp_yld, float dep_wt, float stor);
  // n recall objects with daily series of one year whose flows are `flo` every day.
  void recalls(int n, float flo);
  // Writes "water_allocation.wro" and reads it.
  void read_wro(const std::string& text);
  // Copies a file of tests/fixtures/wallo/ into the project folder.
  void copy_fixture(const std::string& name) const;
  // "diagnostics.out" below its heading.
  std::string diagnostics() const;

  std::optional<test_support::TestFolder> folder_;
};

}  // namespace wallo_test
