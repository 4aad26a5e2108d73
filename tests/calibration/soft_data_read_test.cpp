// Soft-calibration inputs: the switches of "codes.sft" and the flag they set, the land-use
// targets of "water_balance.sft" with the targets derived from the water yield, the regions'
// HRUs, the parameter bounds, and the channel-sediment regions.
#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "calibration/soft_calibration_module.h"
#include "calibration/soft_data_read.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

namespace {

namespace cal = calibration_module;

class SoftDataRead : public ::testing::Test {
 protected:
  SoftDataRead() : folder({}, true) {
    reset_all_modules();
    object_counts_module::object_counts.hru = 3;
    object_counts_module::object_counts.chandeg = 5;
    object_counts_module::ls_area = 200.0f;
    // HRU t is element t, with basin shares 0.5, 0.3 and 0.2.
    cal::lsu_elem_count = 3;
    cal::lsu_elements.allocate(1, 3);
    const float frac[] = {0.5f, 0.3f, 0.2f};
    for (int t = 1; t <= 3; ++t) {
      cal::lsu_elements(t).obj_type = "hru";
      cal::lsu_elements(t).obj_number = t;
      cal::lsu_elements(t).basin_frac = frac[t - 1];
    }
    plat::open_unit(plat::DIAGNOSTICS_UNIT, folder.file("diagnostics.out"), plat::output_options());
  }
  ~SoftDataRead() override { reset_all_modules(); }
  std::string diagnostics() const { return folder.get("diagnostics.out"); }

  // A water-balance or bound file with one mistake: reading both files stops with the message.
  struct StopCase {
    const char* what;
    const char* file;
    std::string text;
    const char* message;
  };
  void expect_each_stops(const std::vector<StopCase>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      folder.put(c.file, c.text);
      const auto out = test_support::run_capturing_stop([] {
        water_balance_sft_read();
        wb_parms_sft_read();
      });
      EXPECT_EQ(out.status, 1);
      EXPECT_NE(out.console.find(c.message), std::string::npos) << out.console;
      std::filesystem::remove(folder.file(c.file));
    }
  }
  test_support::TestFolder folder;
};

TEST_F(SoftDataRead, SwitchesSetTheSoftCalibrationFlag) {
  struct Case {
    const char* line;
    const char* flag;
    const char* switch2;  // as kept after reading
    bool warned;
  };
  const Case cases[] = {
      {"a n n n n n n n", "y", "n", false},
      {"y n n n n n n n", "y", "n", false},
      {"N n n n n n n n", "n", "n", false},  // "N" is "n": the switches take either letter case
      {"n n n n y n n n", "y", "n", false},  // switch 5 has no step but still sets the flag
      {"n n Y n n n n n", "y", "n", false},  // "Y" is "y"
      {"n n x n n n n n", "n", "n", false},  // other switches count only when "y"
      {"n n n n n n n n", "n", "n", false},
      {"n y n n n n n n", "y", "y", false},  // hru_lte hydrology has soft data of its own
  };
  for (const auto& c : cases) {
    reset_all_modules();
    folder.put("codes.sft", std::string("codes.sft\nhyd hlt plt sed c5 chs c7 c8\n") + c.line + "\n");
    folder.put("diagnostics.out", "");
    plat::open_unit(plat::DIAGNOSTICS_UNIT, folder.file("diagnostics.out"), plat::output_options());
    calsoft_codes_read();
    plat::close_unit(plat::DIAGNOSTICS_UNIT);
    EXPECT_EQ(cal::cal_soft, c.flag) << c.line;
    EXPECT_EQ(cal::cal_codes(2), c.switch2) << c.line;
    EXPECT_EQ(cal::cal_codes(1), std::string(1, static_cast<char>(std::tolower(c.line[0])))) << c.line;
    EXPECT_EQ(diagnostics().find("switch 2") != std::string::npos, c.warned) << c.line;
  }
}

TEST_F(SoftDataRead, MissingSoftFilesAreReportedAndNotCreated) {
  calsoft_codes_read();
  water_balance_sft_read();
  wb_parms_sft_read();
  EXPECT_EQ(cal::cal_soft, "n");
  EXPECT_EQ(cal::wb_region_count, 0);
  EXPECT_EQ(cal::wb_regions.ubound(), 0);
  EXPECT_EQ(cal::wb_regions(0).name, "basin");
  EXPECT_EQ(cal::wb_parms.ubound(), 0);
  EXPECT_EQ(cal::wb_parms(0).adj_max, 0.0f);
  EXPECT_FALSE(folder.exists("codes.sft"));
  EXPECT_FALSE(folder.exists("water_balance.sft"));
  EXPECT_NE(diagnostics().find("water_balance.sft: file not found"), std::string::npos);
}

TEST_F(SoftDataRead, LandUseTargetsDeriveFromWaterYieldOutsideTheAllParameterMode) {
  struct Case {
    const char* hyd;
    float srr, lfr, wyld, bflow;
  };
  // The line gives srr 0, lfr 0, wyld 0.3 and a base-flow share of 0.4.
  const Case cases[] = {
      {"y", 0.18f, 0.012f, 0.3f, 0.12f},
      {"a", 0.0f, 0.0f, 0.3f, 0.4f},
  };
  for (const auto& c : cases) {
    reset_all_modules();
    object_counts_module::object_counts.hru = 0;
    cal::cal_codes(1) = c.hyd;
    folder.put("water_balance.sft",
               "wb\n1\nheader\nbasin 1\nlum srr lfr pcr etr tfr v6 sed wyld bflow v10\n"
               "forest 0 0 0 0.5 0 0 0.2 0.3 0.4 0\n");
    water_balance_sft_read();
    ASSERT_EQ(cal::wb_soft(1).lum.ubound(), 1) << c.hyd;
    const auto& t = cal::wb_soft(1).lum(1).target;
    EXPECT_EQ(t.name, "forest");
    EXPECT_FLOAT_EQ(t.srr, c.srr) << c.hyd;
    EXPECT_FLOAT_EQ(t.lfr, c.lfr) << c.hyd;
    EXPECT_FLOAT_EQ(t.wyld, c.wyld) << c.hyd;
    EXPECT_FLOAT_EQ(t.bflow, c.bflow) << c.hyd;
    EXPECT_FLOAT_EQ(t.etr, 0.5f);
    EXPECT_FLOAT_EQ(t.sedyld, 0.2f);
  }
}

TEST_F(SoftDataRead, RegionsHoldEveryHruWhenNamedBasinOrAlone) {
  struct Case {
    const char* body;
    int regions;
    std::vector<int> hru_counts;  // per region
    std::vector<int> lum_counts;
  };
  const Case cases[] = {
      {"1\nh\nnorth 0\n", 1, {3}, {0}},
      {"2\nh\nbasin 1\nh\nforest 0 0 0 0 0 0 0 0.3 0.5 0\nnorth 0\n", 2, {3, 0}, {1, 0}},
      {"2\nh\nbasin_x 0\nnorth 2\nh\nforest 0 0 0 0 0 0 0 0.3 0.5 0\npast 0 0 0 0 0 0 0 0.3 0.5 0\n", 2, {0, 0},
       {0, 2}},
  };
  for (const auto& c : cases) {
    folder.put("water_balance.sft", std::string("title\n") + c.body);
    water_balance_sft_read();
    ASSERT_EQ(cal::wb_region_count, c.regions) << c.body;
    for (int i = 1; i <= c.regions; ++i) {
      EXPECT_EQ(cal::wb_regions(i).hru_count, c.hru_counts[i - 1]) << c.body << " region " << i;
      EXPECT_EQ(cal::wb_soft(i).lum.ubound(), c.lum_counts[i - 1]) << c.body << " region " << i;
    }
  }
  // Areas of the whole-basin region: basin share times the landscape area.
  folder.put("water_balance.sft", "title\n1\nh\nnorth 0\n");
  water_balance_sft_read();
  EXPECT_FLOAT_EQ(cal::wb_regions(1).hru_ha(1), 100.0f);
  EXPECT_FLOAT_EQ(cal::wb_regions(1).hru_ha(2), 60.0f);
  EXPECT_FLOAT_EQ(cal::wb_regions(1).hru_ha(3), 40.0f);
  EXPECT_EQ(cal::wb_regions(1).hrus(3), 3);
}

TEST_F(SoftDataRead, AWholeBasinRegionNeedsALandscapeElementForEveryHru) {
  cal::lsu_elements(2).obj_type = "hlt";
  folder.put("water_balance.sft", "title\n1\nh\nbasin 0\n");
  EXPECT_NE(test_support::stop_status([] { water_balance_sft_read(); }), -1);
}

TEST_F(SoftDataRead, ParameterBoundsAreReadInOrder) {
  folder.put("wb_parms.sft",
             "wb_parms\n2\nname chg_typ adj_min adj_max val_min val_max\n"
             "cn2 abschg -10 10 35 95\nesco absval 0 1 0 1\n");
  wb_parms_sft_read();
  ASSERT_EQ(cal::wb_parms_count, 2);
  EXPECT_EQ(cal::wb_parms(1).name, "cn2");
  EXPECT_EQ(cal::wb_parms(1).chg_typ, "abschg");
  EXPECT_FLOAT_EQ(cal::wb_parms(1).adj_min, -10.0f);
  EXPECT_FLOAT_EQ(cal::wb_parms(1).val_max, 95.0f);
  EXPECT_EQ(cal::wb_parms(2).name, "esco");
  // A count of none and nothing after it: no records.
  folder.put("ch_sed_parms.sft", "t\n0\n");
  ch_sed_parms_sft_read();
  EXPECT_EQ(cal::ch_sed_parms.ubound(), 0);
}

// A count, a land-use count, a target or a bound that does not read would leave regions,
// targets or bounds at their defaults: the run stops at set-up naming the file, the line and
// the field.
TEST_F(SoftDataRead, AValueThatDoesNotReadStopsNamingFileLineAndField) {
  const char* const lum_head = "lum srr lfr pcr etr tfr v6 sed wyld bflow v10\n";
  expect_each_stops({
      {"region count", "water_balance.sft", "wb\nx7q\nheader\nbasin 0\n",
       "file \"water_balance.sft\", line 2: cannot read \"x7q\" as an integer (field 1)"},
      {"land-use count", "water_balance.sft", "wb\n1\nheader\nbasin x7q\n",
       "file \"water_balance.sft\", line 4: cannot read \"x7q\" as an integer (field 2)"},
      {"first target", "water_balance.sft",
       std::string("wb\n1\nheader\nbasin 1\n") + lum_head + "forest x7q 0 0 0.5 0 0 0.2 0.3 0.4 0\n",
       "file \"water_balance.sft\", line 6: cannot read \"x7q\" as a real number (field 2)"},
      {"base flow of the second land use", "water_balance.sft",
       std::string("wb\n1\nheader\nbasin 2\n") + lum_head + "forest 0 0 0 0.5 0 0 0.2 0.3 0.4 0\n" +
           "past 0 0 0 0.5 0 0 0.2 0.3 x7q 0\n",
       "file \"water_balance.sft\", line 7: cannot read \"x7q\" as a real number (field 10)"},
      {"bound count", "wb_parms.sft", "wb_parms\nx7q\nheader\ncn2 abschg -10 10 35 95\n",
       "file \"wb_parms.sft\", line 2: cannot read \"x7q\" as an integer (field 1)"},
      {"adjustment bound", "wb_parms.sft", "wb_parms\n2\nheader\ncn2 abschg -10 10 35 95\nesco absval 0 x7q 0 1\n",
       "file \"wb_parms.sft\", line 5: cannot read \"x7q\" as a real number (field 4)"},
      {"value bound", "wb_parms.sft", "wb_parms\n1\nheader\ncn2 abschg -10 10 35 x7q\n",
       "file \"wb_parms.sft\", line 4: cannot read \"x7q\" as a real number (field 6)"},
  });
}

// A file that ends inside a block whose size it announces (the regions, a region's land uses,
// the parameter records), or inside a record, would run the missing targets and bounds as zeros:
// the run stops naming the file, the line and what the count announced.
TEST_F(SoftDataRead, FilesEndingInsideWhatTheyAnnounceStop) {
  const char* const lum_head = "lum srr lfr pcr etr tfr v6 sed wyld bflow v10\n";
  expect_each_stops({
      {"second region missing", "water_balance.sft",
       std::string("wb\n2\nheader\nbasin 1\n") + lum_head + "forest 0 0 0 0.5 0 0 0.2 0.3 0.4 0\n",
       "water_balance.sft line 6: the file ends inside the 2 regions its count announces (1 given)"},
      {"regions after the header missing", "water_balance.sft", "wb\n3\nheader\n",
       "water_balance.sft line 3: the file ends inside the 3 regions its count announces (0 given)"},
      {"land uses after the region line missing", "water_balance.sft", "wb\n1\nheader\nbasin 2\n",
       "water_balance.sft line 4: the file ends inside region basin, which announces 2 land uses (0 given)"},
      {"second land use missing", "water_balance.sft",
       std::string("wb\n1\nheader\nbasin 2\n") + lum_head + "forest 0 0 0 0.5 0 0 0.2 0.3 0.4 0\n",
       "water_balance.sft line 6: the file ends inside region basin, which announces 2 land uses (1 given)"},
      {"target line cut", "water_balance.sft",
       std::string("wb\n1\nheader\nbasin 1\n") + lum_head + "forest 0 0 0 0.5 0 0 0.2\n",
       "water_balance.sft line 6: the file ends inside this record: it holds 8 of its 11 values; value 9 is missing"},
      {"third bound record missing", "wb_parms.sft",
       "wb_parms\n3\nheader\ncn2 abschg -10 10 35 95\nesco absval 0 1 0 1\n",
       "wb_parms.sft line 5: the file ends inside the 3 parameter records its count announces (2 given)"},
      {"bound records after the count missing", "wb_parms.sft", "wb_parms\n10\n",
       "wb_parms.sft line 2: the file ends inside the 10 parameter records its count announces (0 given)"},
      {"bound line cut", "wb_parms.sft", "wb_parms\n2\nheader\ncn2 abschg -10 10 35 95\nesco absval 0 1\n",
       "wb_parms.sft line 5: the file ends inside this record: it holds 4 of its 6 values; value 5 is missing"},
  });
}

TEST_F(SoftDataRead, ChannelSedimentRegionsExpandTheirChannelLists) {
  folder.put("ch_sed_budget.sft",
             "ch_sed\n3\nheader\n"
             "north 2 3 1 -4 7\nh\nbasin 0.1 0.2 3 0\ngully 0.3 0.4 5 0\n"
             "empty 0 0\nh\n"
             "none 1 2 5 -3\nh\nbasin 1 1 1 1\n");
  object_counts_module::object_counts.chandeg = 7;
  ch_sed_budget_sft_read();
  ASSERT_EQ(cal::ch_sed_region_count, 3);
  const auto& north = cal::ch_sed_regions(1);
  std::vector<int> ch;
  for (int k = 1; k <= north.chan_count; ++k) ch.push_back(north.chans(k));
  EXPECT_EQ(ch, (std::vector<int>{1, 2, 3, 4, 7}));
  ASSERT_EQ(north.item_count, 2);
  EXPECT_EQ(north.items(2).target.cls, "gully");
  EXPECT_FLOAT_EQ(north.items(2).target.val[2], 5.0f);
  EXPECT_EQ(cal::ch_sed_regions(2).chan_count, 7);  // no list: every chandeg channel
  EXPECT_EQ(cal::ch_sed_regions(2).item_count, 0);
  EXPECT_EQ(cal::ch_sed_regions(3).chan_count, 0);  // 5, -3 is an empty range
  EXPECT_EQ(cal::ch_sed_regions(3).item_count, 1);
}

// The channel-sediment targets: a region count or a class target that does not read stops
// naming the file, line and field.
TEST_F(SoftDataRead, AChannelSedimentValueThatDoesNotReadStops) {
  object_counts_module::object_counts.chandeg = 7;
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"ch_sed\nx7q\nheader\nnorth 1 0\nh\nbasin 0.1 0.2 3 0\n",
       "file \"ch_sed_budget.sft\", line 2: cannot read \"x7q\" as an integer (field 1)"},
      {"ch_sed\n1\nheader\nnorth 1 0\nh\nbasin 0.1 x7q 3 0\n",
       "file \"ch_sed_budget.sft\", line 6: cannot read \"x7q\" as a real number (field 3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    folder.put("ch_sed_budget.sft", c.text);
    const auto out = test_support::run_capturing_stop(ch_sed_budget_sft_read);
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.console.find(c.message), std::string::npos) << out.console;
  }
}

}  // namespace
