// The soft-calibration driver: print settings of the re-runs, the steps it runs by switch and
// the calibrated parameter files it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "calibration/cal_save.h"
#include "calibration/calibration_module.h"
#include "calibration/calsoft.h"
#include "calibration/soft_calibration_module.h"
#include "control/basin_module.h"
#include "control/input_file_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "hru/hru_lte_module.h"
#include "hru/hru_module.h"
#include "input/hru_hydrology_module.h"
#include "input/hru_hydrology_read.h"
#include "platform/listio.h"
#include "support/test_folder.h"

namespace {

namespace cal = calibration_module;

int driver_count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Two HRUs with distinct hydrology values, one hru_lte element, one channel class that changed.
class CalsoftDriver : public ::testing::Test {
 protected:
  CalsoftDriver() : dir("", true) {
    reset_all_modules();
    object_counts_module::object_counts.hru = 2;
    hru_module::hru.allocate(0, 2);
    for (int j = 1; j <= 2; ++j) {
      auto& h = hru_module::hru(j);
      const float f = static_cast<float>(j);
      h.hyd_name = j == 1 ? "hyd_crop" : "hyd_grass";
      h.lat_ttime = 1.0f - std::exp(-1.0f / 2.5f);  // lag factor of a travel time of 2.5 days
      h.lat_sed = 0.01f * f;
      h.canmx = 2.0f + f;
      h.esco = 0.123456f * f;
      h.epco = 0.9f;
      h.erorgn = 0.0f;
      h.erorgp = 1.0f / 3.0f;
      h.cn3_swf = 0.654321f / f;
      h.biomix = 0.2f;
      h.perco = 0.777777f;
      h.lat_orgn = 5.0f;
      h.lat_orgp = 0.5f;
      h.petco = 1.0987654f;
      h.latq_co = 0.3141593f * f;
      h.perco_lim = 0.0123f;
    }
    object_counts_module::object_counts.hru_lte = 1;
    hru_lte_module::hlt_db.allocate(0, 1);
    auto& d = hru_lte_module::hlt_db(1);
    d.name = "lte_rec";
    d.cn2 = 60.0f;
    d.tc = 600.0f;   // 10 minutes, in seconds after set-up
    d.abf = 0.5f;    // exp(-abf) after set-up
    d.bio_fac = 0.5f;
    hru_lte_module::hlt.allocate(1, 1);
    auto& e = hru_lte_module::hlt(1);
    e.name = "lte_one";
    e.props = 1;
    e.cn2 = 66.0f;
    e.cn3_swf = 0.25f;
    e.perco = 0.75f;
    e.etco = 1.1f;
    e.revapc = 0.05f;
    e.bio_fac = 0.8f;
    cal::ch_sed_parms.allocate(1, 1);
    cal::ch_sed_parms(1).name = "cherod";
    cal::ch_sed_parms(1).chg_typ = "pctchg";
    cal::ch_sed_region_count = 1;
    cal::ch_sed_regions.allocate(1, 1);
    auto& reg = cal::ch_sed_regions(1);
    reg.item_count = 2;
    reg.items.allocate(1, 2);
    reg.items(1).run_sum.val[0] = 0.5f;
    reg.items(1).adj[1] = 1.25f;
    reg.items(2).adj[1] = 3.0f;  // no channel change: no line
    cal_init_save();
  }
  ~CalsoftDriver() override { reset_all_modules(); }
  std::string output(const char* name) {
    plat::close_all_units();
    return dir.exists(name) ? dir.get(name) : std::string("(none)");
  }
  test_support::TestFolder dir;
};

TEST_F(CalsoftDriver, ReRunsPrintOnlyTheBasinWaterBalanceAfterTheSameWarmUp) {
  auto& pc = basin_module::basin_print_codes;
  pc.warmup_years = 2;
  pc.basin_wb.d = "y";
  pc.basin_nb.a = "y";
  pc.csv = "y";
  calsoft_print_reset();
  EXPECT_EQ(pc.warmup_years, 2);
  EXPECT_EQ(pc.basin_wb.a, "y");
  EXPECT_EQ(pc.basin_wb.d, "n");
  EXPECT_EQ(pc.basin_nb.a, "n");
  EXPECT_EQ(pc.csv, "");
}

TEST_F(CalsoftDriver, SwitchesDecideWhichFilesReceiveWhat) {
  struct Case {
    const char* codes;
    int hyd_copies;  // copies of "hydrology-cal.hyd"
    int lte_lines;   // lines of "hru-out.cal"
    int chan_lines;  // channel lines of "hru-new.cal"
  };
  const Case cases[] = {
      {"annnnnnn", 1, 0, 0},
      {"ynynnnnn", 2, 0, 0},  // hydrology and plant growth: two copies, one per step
      {"aynnnnnn", 0, 1, 0},  // the hru_lte step turns hydrology off
      {"nnnnnynn", 0, 0, 1},  // channel lines without the hydrology step
  };
  for (const auto& c : cases) {
    for (int k = 1; k <= 8; ++k) cal::cal_codes(k) = std::string(1, c.codes[k - 1]);
    calsoft_control();
    const std::string hyd = output("hydrology-cal.hyd");
    EXPECT_EQ(driver_count_of(hyd, "hydrology-cal.hyd developed from soft data calibration"), c.hyd_copies) << c.codes;
    EXPECT_EQ(driver_count_of(hyd, "hyd_grass"), c.hyd_copies) << c.codes;
    EXPECT_EQ(driver_count_of(output("hru-out.cal"), "lte_one"), c.lte_lines) << c.codes;
    EXPECT_EQ(driver_count_of(output("hru-new.cal"), "cherod"), c.chan_lines) << c.codes;
    for (const char* f : {"hydrology-cal.hyd", "hru-out.cal", "hru-new.cal", "hru_lte_cal.log"})
      std::filesystem::remove(dir.path() / f);
  }
}

TEST_F(CalsoftDriver, HydrologyFileReadsBackAsTheValuesUsed) {
  // HRU 2's record gives no travel time: the set-up worked its lag out from the soil, and the
  // file keeps the 0 that asks for it again.
  namespace hh = hru_hydrology_module;
  hh::hyd_db.allocate(0, 2);
  hh::hyd_db(1).lat_ttime = 2.5f;
  hru_module::hru(1).db.hyd = 1;
  hru_module::hru(2).db.hyd = 2;
  hydrology_cal_write();
  plat::close_all_units();
  input_file_module::input_file_names.hru_hydrology.hydrology_hyd = "hydrology-cal.hyd";
  hydrology_hyd_read();
  ASSERT_GE(hh::hyd_db.ubound(), 2);
  for (int j = 1; j <= 2; ++j) {
    const auto& h = hru_module::hru(j);
    const auto& y = hh::hyd_db(j);
    SCOPED_TRACE(j);
    EXPECT_EQ(y.name, h.hyd_name);
    const float got[] = {y.lat_ttime, y.lat_sed, y.canmx,  y.esco,     y.epco,     y.erorgn, y.erorgp,
                         y.cn3_swf,   y.biomix,  y.perco,  y.lat_orgn, y.lat_orgp, y.petco,  y.latq_co};
    // The travel time (days) of the HRU's lag factor, as the hydrology file gives it.
    const float used[] = {j == 1 ? 2.5f : 0.0f, h.lat_sed, h.canmx,  h.esco,     h.epco,     h.erorgn, h.erorgp,
                          h.cn3_swf,   h.biomix,  h.perco,  h.lat_orgn, h.lat_orgp, h.petco,  h.latq_co};
    for (int k = 0; k < 14; ++k) EXPECT_NEAR(got[k], used[k], 2.0e-6f * (1.0f + used[k])) << k;
  }
  const auto lines = test_support::lines_of(dir.get("hydrology-cal.hyd"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].substr(0, 67), " NAME" + std::string(38, ' ') + "LAT_TTIME" + std::string(12, ' ') + "LAT");
}

TEST_F(CalsoftDriver, CalibratedFilesCarryTheirLayouts) {
  hru_out_cal_write();
  hru_new_cal_write();
  // The hru_lte body: the calibrated cn2, cn3_swf, perco, etco, revapc and bio_fac, the time of
  // concentration and the recession back in the record's units (minutes, 1/day).
  const auto lte = test_support::lines_of(output("hru-out.cal"));
  ASSERT_EQ(lte.size(), 1u);
  std::string name;
  float v[19] = {};
  {
    plat::ListReader r(lte[0]);
    r >> name;
    for (float& x : v) r >> x;
  }
  EXPECT_EQ(name, "lte_one");
  EXPECT_FLOAT_EQ(v[1], 66.0f);
  EXPECT_FLOAT_EQ(v[2], 0.25f);
  EXPECT_FLOAT_EQ(v[3], 10.0f);
  EXPECT_FLOAT_EQ(v[5], 0.75f);
  EXPECT_FLOAT_EQ(v[8], 1.1f);
  EXPECT_NEAR(v[10], 0.6931472f, 1.0e-5f);
  EXPECT_FLOAT_EQ(v[11], 0.05f);
  EXPECT_NE(lte[0].find(" 0.8000000 "), std::string::npos) << lte[0];
  EXPECT_EQ(output("hru-new.cal"),
            "cherod          pctchg               1.25000     0      0      0      0      0      0      0      0      0\n");
}

}  // namespace
