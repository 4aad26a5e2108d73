// The DORVA input set written from a small model state: the wetland file counts its lines, the
// export ratios and delivery ratios are guarded, and a folder that cannot be made is reported.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "calibration/dorva.h"
#include "climate/climate_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "input/wetland_db.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"
#include "platform/stop.h"
#include "support/test_folder.h"
#include "water_bodies/vk_channel_module.h"

namespace {

// Numbers of a free-format line after its first `skip` words.
std::vector<double> dorva_numbers(const std::string& line, std::size_t skip) {
  std::vector<double> v;
  std::size_t p = 0;
  std::size_t word = 0;
  while (p < line.size()) {
    while (p < line.size() && line[p] == ' ') ++p;
    if (p >= line.size()) break;
    const std::size_t e = line.find(' ', p);
    const std::string w = line.substr(p, e == std::string::npos ? std::string::npos : e - p);
    if (word++ >= skip) v.push_back(std::stod(w));
    p = e == std::string::npos ? line.size() : e;
  }
  return v;
}

// Two HRUs, the second with a wetland; one station; one chandeg channel (object 3) whose
// summed inflow carries no nitrate; no printed year.
class DorvaWrite : public ::testing::Test {
 protected:
  DorvaWrite() {
    reset_all_modules();
    auto& oc = object_counts_module::object_counts;
    object_counts_module::project_name = "dorva_test";
    oc.hru = 2;
    oc.chandeg = 1;
    oc.first_chandeg = 3;
    hru_module::hru.allocate(0, 2);
    hru_module::hru_names.allocate(0, 2);
    hru_module::hru(1).obj_no = 1;
    hru_module::hru(2).obj_no = 2;
    hru_module::hru(2).db.surf_stor = 1;
    db_module::wet_data.allocate(0, 1);
    db_module::wet_data(1).hyd = 1;
    db_module::wet_hyd.allocate(0, 1);
    db_module::wet_hyd(1).psa = 0.2f;
    db_module::wet_hyd(1).pdep = 300.0f;
    db_module::wet_hyd(1).esa = 0.3f;
    db_module::wet_hyd(1).edep = 600.0f;
    landscape_output_module::hru_wb_aa.allocate(1, 2, std::array<float, 6>{1000.0f, 300.0f, 100.0f, 100.0f, 50.0f, 50.0f});
    climate_module::wst.allocate(0, 1);
    climate_module::wst(1).precip_sum = 900.0f;
    objects_module::spatial_object.allocate(1, 3);
    auto& ch = objects_module::spatial_object(3);
    ch.hd_in_sum.flo = 100.0f;
    ch.hd_in_sum.solp = 2.0f;
    ch.hd_out_sum.flo = 90.0f;
    ch.hd_out_sum.no3 = 5.0f;
    ch.hd_out_sum.solp = 1.0f;
    vk_channel_module::vk_ch.allocate(0, 1);
    vk_channel_module::vk_ch(1).name = "reach_one";
    calibration_module::yrs_prt_saved = 0.0f;
  }
  ~DorvaWrite() override { reset_all_modules(); }
};

TEST_F(DorvaWrite, FilesAreGuardedAndTheWetlandFileCountsItsLines) {
  test_support::TestFolder dir({}, true);
  dorva_input_write();
  const auto wet = test_support::lines_of(dir.get("DORVA/hru_wet.drv"));
  ASSERT_EQ(wet.size(), 5u);
  EXPECT_EQ(wet[1], " 1");
  EXPECT_EQ(wet[2], "  OUTPUT NAMES - TOLM");
  EXPECT_EQ(wet[3], "  OUTPUT UNITS - TOLM");
  EXPECT_EQ(dorva_numbers(wet[4], 0), (std::vector<double>{2, 0.2, 300, 0.3, 600}));

  // Without a printed year the yearly averages are 0, not infinite.
  const auto pcp = test_support::lines_of(dir.get("DORVA/precip.drv"));
  ASSERT_EQ(pcp.size(), 5u);
  const auto p = dorva_numbers(pcp[4], 2);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0], 0.0);
  EXPECT_EQ(p[1], 0.0);

  // An HRU without outflow: its ratios of the average-annual components, zero concentrations.
  const auto exco = test_support::lines_of(dir.get("DORVA/hru_exco.drv"));
  ASSERT_EQ(exco.size(), 4u + 2u * 6u);
  EXPECT_EQ(exco[4], " 1");
  const double share[] = {0.3, 0.1, 0.1, 0.05, 0.05};
  for (int j = 0; j < 5; ++j) {
    const auto v = dorva_numbers(exco[5 + static_cast<std::size_t>(j)], 0);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_NEAR(v[0], share[j], 1e-6);
    for (int k = 1; k < 8; ++k) EXPECT_EQ(v[static_cast<std::size_t>(k)], 0.0);
  }

  // The channel: nitrate delivered without nitrate entering gives 0; soluble P 1 / 2.
  const auto dr = test_support::lines_of(dir.get("DORVA/chan_dr.drv"));
  ASSERT_EQ(dr.size(), 5u);
  EXPECT_EQ(dorva_numbers(dr[4], 2), (std::vector<double>{1, 1, 1, 1, 0, 0.5, 1, 1}));
  // No aquifers and no reservoirs: the heading only.
  EXPECT_EQ(test_support::lines_of(dir.get("DORVA/aqu_dr.drv")).size(), 4u);
  EXPECT_EQ(test_support::lines_of(dir.get("DORVA/res_dat.drv")), (std::vector<std::string>{
      " dorva_test               ", " 0", "  OUTPUT NAMES - TOLM", "  OUTPUT UNITS - TOLM"}));
  // The channel data file has no count and no units line; a channel without its record is
  // described by the record's defaults under its own name.
  const auto dat = test_support::lines_of(dir.get("DORVA/chan_dat.drv"));
  ASSERT_EQ(dat.size(), 3u);
  EXPECT_EQ(dat[2].substr(0, 28), " 1 reach_one" + std::string(16, ' '));
  EXPECT_EQ(dorva_numbers(dat[2], 2).size(), 21u);

  // A second export into the folder made by the first replaces the files.
  dorva_input_write();
  EXPECT_EQ(test_support::lines_of(dir.get("DORVA/hru_wet.drv")).size(), 5u);
  dir.leave();
}

TEST_F(DorvaWrite, FolderThatCannotBeMadeStopsWithAMessage) {
  test_support::TestFolder dir({}, true);
  dir.put("DORVA", "a file where the folder should be\n");
  testing::internal::CaptureStdout();
  int status = 0;
  try {
    dorva_input_write();
  } catch (const plat::StopRun& s) {
    status = s.status;
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("DORVA"), std::string::npos) << out;
  dir.leave();
}

}  // namespace
