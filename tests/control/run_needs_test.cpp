// The record of needs from print.prt and the project: each print row switches on what its table
// reads and nothing else, and the reference switch forms every record and sum.
#include <gtest/gtest.h>

#include <functional>

#include "calibration/calibration_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/basin_module.h"
#include "control/module_reset.h"
#include "control/run_needs.h"
#include "control/run_needs_module.h"
#include "input/basin_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

namespace rn = run_needs_module;
using basin_module::PRINT_PERIOD_SWITCHES;

class RunNeeds : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_modules();
    auto& cat = constituent_mass_module::constituent_catalog;
    cat.salt_list.num = 8;
    cat.cs_list.num = 3;
  }
  void TearDown() override { reset_all_modules(); }
};

// The fields a project with salts and constituents but no landscape units forms, in one text.
std::string formed(const rn::RUN_NEEDS& n) {
  std::string s;
  auto put = [&s](const char* name, bool on) {
    if (on) s += std::string(s.empty() ? "" : " ") + name;
  };
  put("hru_period_sums", n.hru_period_sums);
  put("basin_sums", n.basin_sums);
  put("lsunit_sums", n.lsunit_sums);
  put("hru_day_records", n.hru_day_records);
  put("hru_tile_flow", n.hru_tile_flow);
  put("hru_salt_day_record", n.hru_salt_day_record);
  put("hru_cs_day_record", n.hru_cs_day_record);
  put("hru_salt_day_terms", n.hru_salt_day_terms);
  put("hru_cs_day_terms", n.hru_cs_day_terms);
  put("basin_salt_sums", n.basin_salt_sums);
  put("basin_cs_sums", n.basin_cs_sums);
  put("ru_salt_records", n.ru_salt_records);
  put("ru_cs_records", n.ru_cs_records);
  put("soil_mineral_totals", n.soil_mineral_totals);
  put("hyd_link_sums", n.hyd_link_sums);
  put("plant_part_sums", n.plant_part_sums);
  put("unprinted_table_sums", n.unprinted_table_sums);
  put("ru_day_hydrographs", n.ru_day_hydrographs);
  return s;
}

TEST_F(RunNeeds, EachPrintRowFormsWhatItsTableReadsAlone) {
  using Row = std::function<PRINT_PERIOD_SWITCHES&(basin_module::BASIN_PRINT_CODES&)>;
  struct Case {
    const char* row;
    Row switches;
    const char* fields;
  };
  const Case cases[] = {
      {"none", nullptr, ""},
      {"hru_wb", [](auto& p) -> auto& { return p.hru_wb; }, "hru_period_sums hru_day_records"},
      {"basin_wb", [](auto& p) -> auto& { return p.basin_wb; }, ""},  // no landscape-unit elements
      {"hru_salt", [](auto& p) -> auto& { return p.hru_salt; }, "hru_salt_day_record hru_salt_day_terms"},
      {"wetland_salt", [](auto& p) -> auto& { return p.wetland_salt; }, "hru_salt_day_terms"},
      {"rout_unit_salt", [](auto& p) -> auto& { return p.rout_unit_salt; },
       "hru_salt_day_record hru_salt_day_terms ru_salt_records"},
      {"hru_cs", [](auto& p) -> auto& { return p.hru_cs; }, "hru_cs_day_record hru_cs_day_terms"},
      {"reservoir_cs", [](auto& p) -> auto& { return p.reservoir_cs; }, "hru_cs_day_terms"},
      {"rout_unit_cs", [](auto& p) -> auto& { return p.rout_unit_cs; },
       "hru_cs_day_record hru_cs_day_terms ru_cs_records"},
      {"hyd", [](auto& p) -> auto& { return p.hyd; }, "hyd_link_sums"},
      {"ru", [](auto& p) -> auto& { return p.ru; }, "ru_day_hydrographs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Each period alone switches the row on.
    for (int period = 0; period < 4; ++period) {
      SetUp();
      auto& pc = basin_module::basin_print_codes;
      if (c.switches) {
        PRINT_PERIOD_SWITCHES& s = c.switches(pc);
        (period == 0 ? s.d : period == 1 ? s.m : period == 2 ? s.y : s.a) = "y";
      }
      decide_run_needs();
      EXPECT_EQ(formed(rn::run_needs), c.fields) << "period " << period;
    }
  }
}

// Without salt ions (other constituents) there are no terms to leave: the day's end clears them
// as always, and the day copies are formed as the writers expect.
TEST_F(RunNeeds, AProjectWithoutConstituentsLeavesNoTerms) {
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.salt_list.num = 0;
  cat.cs_list.num = 0;
  decide_run_needs();
  EXPECT_EQ(formed(rn::run_needs), "hru_salt_day_record hru_cs_day_record hru_salt_day_terms hru_cs_day_terms");
}

// The reference switch forms every record and sum, the tables' unprinted period sums among them,
// whatever the print rows say; what the project lacks (landscape units) stays unformed.
TEST_F(RunNeeds, TheReferenceSwitchFormsEveryRecordAndSum) {
  rn::balance_checks.every_record = true;
  decide_run_needs();
  EXPECT_EQ(formed(rn::run_needs),
            "hru_period_sums hru_day_records hru_tile_flow hru_salt_day_record hru_cs_day_record hru_salt_day_terms "
            "hru_cs_day_terms basin_salt_sums basin_cs_sums ru_salt_records ru_cs_records soil_mineral_totals "
            "hyd_link_sums plant_part_sums unprinted_table_sums ru_day_hydrographs");
  calibration_module::lsu_elem_count = 2;
  calibration_module::lsu_count = 1;
  decide_run_needs();
  EXPECT_TRUE(rn::run_needs.basin_sums && rn::run_needs.lsunit_sums);
}

// The plant communities' leaf, stem, root and seed sums feed the plant carbon status lines alone:
// they are formed when the carbon status code writes lines and the status table or its csv twin
// is open to take them.
TEST_F(RunNeeds, ThePlantPartSumsFollowTheCarbonStatusLines) {
  const test_support::TestFolder dir;
  struct Case {
    const char* code;
    bool txt;
    bool csv;
    bool formed;
  };
  const Case cases[] = {
      {"d", true, false, true},  {"m", true, false, true},  {"y", true, false, true}, {"a", true, false, true},
      {"d", false, true, true},  {"n", true, true, false},  {"d", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + (c.txt ? " txt" : "") + (c.csv ? " csv" : ""));
    SetUp();
    basin_module::basin_print_codes.carbon_status = c.code;
    if (c.txt) plat::open_unit(plat::HRU_PLC_STAT_UNIT, dir.file("hru_plc_stat.txt"), plat::output_options());
    if (c.csv)
      plat::open_unit(plat::HRU_PLC_STAT_UNIT + plat::CARBON_STAT_CSV_OFFSET, dir.file("hru_plc_stat.csv"),
                      plat::output_options());
    decide_run_needs();
    EXPECT_EQ(rn::run_needs.plant_part_sums, c.formed);
    plat::close_all_units();
  }
}

}  // namespace
