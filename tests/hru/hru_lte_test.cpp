// "hru-lte.hru" elements: their set-up from the records and their daily water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "climate/climate_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_daily.h"
#include "hru/hru_lte_module.h"
#include "input/con_support.h"
#include "hru/hru_lte_read.h"
#include "input/plant_db.h"
#include "input/soil_db.h"
#include "management/decision_table_module.h"
#include "objects/objects_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

namespace {

using namespace hru_lte_module;

const char* const heading = "hru-lte.hru: test\nid name area cn2 ...\n";
// Record 3: 2 km2, cn 110, tc 0 on a 5 % slope, 1000 mm of loam, shallow start, harg PET.
const char* const record3 =
    "3 lte3 2.0 110 0.5 0 1000 0.6 0.05 50 0.8 0.1 0.05 0.2 0.1 0.5 0 0 0 0 45 loam x t_start t_end nothere 1.0 "
    "harg no_irr outside_bsn 24 0.3 0.2 0.5 0\n";
const char* const record5 =
    "5 lte5 1.0 70 0.2 30 800 0.5 0.02 40 0.9 0.1 0.02 0.1 0.1 1.2 0 0 0 0 45 loam x t_start t_end nothere 1.0 "
    "pt no_irr outside_bsn 0 0.3 0.2 0.5 0\n";

class HruLte : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_modules();
    folder_.emplace(std::string(), true);
    plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
    db_module::soil_lte.allocate(0, 1);
    db_module::soil_lte(1).texture = "loam";
    db_module::soil_lte(1).awc = 0.15f;
    db_module::soil_lte(1).por = 0.45f;
    db_module::soil_lte(1).scon = 10.f;
  }
  void TearDown() override {
    folder_.reset();
    reset_all_modules();
  }
  // n elements on objects 1..n naming the given records, all on station 1.
  void elements(std::initializer_list<int> props) {
    auto& oc = object_counts_module::object_counts;
    oc.hru_lte = static_cast<int>(props.size());
    oc.first_hru_lte = 1;
    objects_module::spatial_object.allocate(1, oc.hru_lte);
    int i = 0;
    for (const int p : props) {
      auto& o = objects_module::spatial_object(++i);
      o.props = p;
      o.hd.allocate(1, 1);
    }
    climate_module::wst.allocate(0, 1);
  }
  std::optional<test_support::TestFolder> folder_;
};

TEST_F(HruLte, RecordsAndElementSetUp) {
  elements({3, 3, 5});
  folder_->put("hru-lte.hru", std::string(heading) + record5 + record3);
  read_hru_lte_hru();
  ASSERT_EQ(hlt_db.ubound(), 5);
  EXPECT_EQ(hlt_db(4).name.str(), "");
  const auto& e = hlt(1);
  EXPECT_FLOAT_EQ(e.cn2, 98.f);  // bounded in the element
  EXPECT_FLOAT_EQ(e.awc, 150.f);
  EXPECT_FLOAT_EQ(e.ul, 450.f);
  EXPECT_FLOAT_EQ(e.hk, 30.f);
  EXPECT_FLOAT_EQ(e.sw, 75.f);
  // tc = 0.0078 x 6420^0.77 x 0.05^-0.385 minutes, in seconds; converted once for both elements.
  const float tc = 0.0078f * std::pow(6420.f, 0.77f) * std::pow(0.05f, -0.385f) * 60.f;
  EXPECT_NEAR(hlt_db(3).tc, tc, 1e-3f * tc);
  EXPECT_FLOAT_EQ(hlt(2).tc, hlt(1).tc);
  EXPECT_NEAR(hlt_db(3).abf, std::exp(-0.05f), 1e-6f);
  EXPECT_FLOAT_EQ(hlt(3).tc, 1800.f);
  EXPECT_FLOAT_EQ(e.lai, 0.15f);
  EXPECT_FLOAT_EQ(e.phu, 2000.f);
  const std::string diag = folder_->get("diagnostics.out");
  EXPECT_NE(diag.find("nothere not found (plants.plt)"), std::string::npos);
  EXPECT_NE(diag.find("t_start entry in (hru-lte.hru) not found in (lum.dtl)"), std::string::npos);
}

// A plant or decision-table name that a database holding records lacks (a typo) would leave the
// element without its plant or its planting and harvest: the run stops naming the record's line
// (record 3 is on line 4). Against empty databases the names are only reported (above).
TEST_F(HruLte, NameADatabaseHoldingRecordsLacksStops) {
  const struct {
    const char* plant;   // the one plant of plants.plt
    const char* table;   // the one table of lum.dtl
    const char* message;  // nullptr: no stop
  } cases[] = {
      {"nothere", "t_start", "hru-lte.hru line 4: hru_lte record 3 (lte3) names decision table \"t_end\", but the "
                             "decision table database \"lum.dtl\" does not hold it"},
      {"corn", "t_start", "hru-lte.hru line 4: hru_lte record 3 (lte3) names plant \"nothere\", but the plant "
                          "database \"plants.plt\" does not hold it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plant);
    elements({3});
    db_module::plant_db.allocate(0, 1);
    db_module::plant_db(1).name = c.plant;
    decision_table_module::lum_dtbls.allocate(0, 1);
    decision_table_module::lum_dtbls(1).name = c.table;
    folder_->put("hru-lte.hru", std::string(heading) + record5 + record3);
    test_support::expect_stop_with(test_support::run_capturing_stop([] { read_hru_lte_hru(); }), c.message);
  }
}

// The evapotranspiration form is a two-way switch: "harg" in any letter case selects the
// Hargreaves form, any other word the Priestley-Taylor form, with a note naming the word. The
// irrigation source is a word of fixed choices: any other took water from outside the basin
// without a word, and stops naming the record's line (record 3 is on line 4).
TEST_F(HruLte, FormIsATwoWaySwitchAndSourceNoneOfItsChoicesStops) {
  const struct {
    const char* pet;
    const char* source;
    bool hargreaves;      // the form selected
    const char* message;  // the stop, or the note in diagnostics.out; nullptr: neither
  } cases[] = {
      {"harg", "outside_bsn", true, nullptr},
      {"HARG", "outside_bsn", true, nullptr},
      {"Harg", "deep_aqu", true, nullptr},
      {"pt", "shal_aqu", false,
       "hru-lte.hru line 4: hru_lte record 3 (lte3) gives pet_formula \"pt\", which is not \"harg\", so it "
       "selects the Priestley-Taylor form (write \"harg\" for the Hargreaves form)"},
      {"hargx", "outside_bsn", false,
       "hru-lte.hru line 4: hru_lte record 3 (lte3) gives pet_formula \"hargx\", which is not \"harg\", so it "
       "selects the Priestley-Taylor form (write \"harg\" for the Hargreaves form)"},
      {"harg", "shallow", true,
       "hru-lte.hru line 4: hru_lte record 3 (lte3) gives irr_src \"shallow\", which is none of \"outside_bsn\", "
       "\"shal_aqu\" and \"deep_aqu\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pet) + " " + c.source);
    elements({3});
    std::string record = record3;
    record.replace(record.find("harg"), 4, c.pet);
    record.replace(record.find("outside_bsn"), 11, c.source);
    folder_->put("hru-lte.hru", std::string(heading) + record5 + record);
    const bool stops = std::string(c.source) == "shallow";
    const auto out = test_support::run_capturing_stop([] { read_hru_lte_hru(); });
    test_support::expect_stop_with(out, stops ? c.message : nullptr);
    if (stops) continue;
    EXPECT_EQ(hlt_db(3).pet_formula == "harg", c.hargreaves);
    plat::close_unit(plat::DIAGNOSTICS_UNIT);
    const std::string diag = folder_->get("diagnostics.out");
    EXPECT_EQ(c.message != nullptr && diag.find(c.message) != std::string::npos, c.message != nullptr) << diag;
    if (c.message == nullptr) {
      EXPECT_EQ(diag.find("(lte3) gives pet_formula"), std::string::npos) << diag;
    }
    plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  }
}

// An element whose connection line names a record the file does not give stops naming the
// connection file and line, the record, the file and what to write.
TEST_F(HruLte, ARecordNumberTheFileLacksStopsNamingTheConnectionLine) {
  elements({7});
  auto& o = objects_module::spatial_object(1);
  o.itype = objects_module::OBJ_HRU_LTE;
  o.con_line = 3;
  con_file_name(objects_module::OBJ_HRU_LTE) = "hru-lte.con";
  folder_->put("hru-lte.hru", std::string(heading) + record5 + record3);
  test_support::expect_stop_with(test_support::run_capturing_stop([] { read_hru_lte_hru(); }),
                                 "hru-lte.con line 3 (hru_lte object 1) names hru_lte record 7, which no line of "
                                 "hru-lte.hru gives (its records run to 5)");
}

TEST_F(HruLte, MissingFileWithElementsStops) {
  elements({1});
  EXPECT_NE(test_support::stop_status([] { read_hru_lte_hru(); }), -1);
}

TEST_F(HruLte, DaysCloseTheElementsWater) {
  elements({5});
  folder_->put("hru-lte.hru", std::string(heading) + record5);
  read_hru_lte_hru();
  struct Day {
    float precip, tmax, tmin;
    float dox;  // mg/L: saturation for water at max(0.1, 5 + 0.75 x the mean air temperature)
  };
  // Rain, a storm, snow, a hard frost and a thaw; all of the outflow, its surface, lateral, tile
  // and groundwater shares alike, carries oxygen at saturation for the water it enters: 17, 16.25,
  // 1.25, 0.1 and 11 deg C.
  const Day days[] = {{20.f, 22.f, 10.f, 9.6650f},
                      {90.f, 18.f, 12.f, 9.8184f},
                      {15.f, -2.f, -8.f, 14.1183f},
                      {0.f, -15.f, -25.f, 14.5797f},
                      {0.f, 12.f, 4.f, 11.0273f}};
  bool ran_off = false, melted = false;
  for (const auto& d : days) {
    auto& wx = climate_module::wst(1).weather;
    wx.precip = d.precip;
    wx.tmax = d.tmax;
    wx.tmin = d.tmin;
    wx.solar = 15.f;
    wx.solar_max = 25.f;
    auto& e = hlt(1);
    const float soil0 = e.sw, snow0 = e.snow, gw0 = e.gw, deep0 = e.gwdeep;
    int i = 1;
    hru_lte_daily(i);
    const auto& r = hlt_day(1);
    // Soil and snow: what fell leaves as runoff, lateral, tile, percolation or ET, or stays.
    EXPECT_NEAR(d.precip + r.irr, r.surq + r.latq + r.qtile + r.perc + r.et + (e.sw - soil0) + (e.snow - snow0),
                1e-3f);
    // Aquifers: percolation feeds groundwater flow, revap and the deep store, or stays.
    const float gf = r.wateryld - r.surq - r.latq - r.qtile;
    EXPECT_NEAR(r.perc, gf + r.revap + (e.gw - gw0) + (e.gwdeep - deep0), 1e-3f);
    EXPECT_NEAR(objects_module::spatial_object(1).hd(1).flo, r.wateryld * 1000.f, 1e-2f);
    // mg/L x m3 / 1000 = kg, over the whole water yield, not its groundwater share alone.
    const float dox_kg = d.dox * r.wateryld * e.area_km2 * 1000.f / 1000.f;
    EXPECT_NEAR(objects_module::spatial_object(1).hd(1).dox, dox_kg, 2e-4f * dox_kg + 1e-6f) << d.tmax;
    if (r.surq + r.latq + r.qtile > 0.f) {
      EXPECT_GT(objects_module::spatial_object(1).hd(1).dox, d.dox * gf * e.area_km2 * (1.f + 1e-3f)) << d.tmax;
    }
    // Its water at 5 + 0.75 x the mean air temperature, flowing and so at least 0.1 deg C: at
    // -20 deg C of air 0.1, not -10.
    const float air = 0.5f * (d.tmax + d.tmin);
    EXPECT_FLOAT_EQ(objects_module::spatial_object(1).hd(1).temp, std::max(0.1f, 5.f + 0.75f * air));
    // The object's peak rate (m3/s): the day's lateral and groundwater flow spread over the day,
    // 1000 x (latq + gf) x km2 / 86400, and the runoff's triangle, 2 x 1000 x surq x km2 / (1.5 x tc).
    const float tc = hlt_db(e.props).tc;
    const float peak = 1000.f * (r.latq + gf) * e.area_km2 / 86400.f + 2.f * 1000.f * r.surq * e.area_km2 / (1.5f * tc);
    EXPECT_NEAR(objects_module::spatial_object(1).peak_rate, peak, 1e-5f * (1.f + peak));
    if (r.surq > 0.f) {
      EXPECT_GT(objects_module::spatial_object(1).peak_rate, 0.f);
    }
    ran_off = ran_off || r.surq > 0.f;
    melted = melted || r.snomlt > 0.f;
  }
  EXPECT_TRUE(ran_off);
  EXPECT_TRUE(melted);
}

TEST_F(HruLte, ManagementLogGetsOneLinePerElementEveryDay) {
  elements({5, 5});
  folder_->put("hru-lte.hru", std::string(heading) + record5);
  read_hru_lte_hru();
  plat::open_unit(plat::YIELD_OUT_UNIT, "yield.out", plat::output_options());
  time_module::sim_time.jday = 150;
  time_module::sim_time.yr = 2021;
  climate_module::wst(1).weather.tmax = 20.f;
  climate_module::wst(1).weather.tmin = 10.f;
  hlt(2).lai = 1.5f;
  hlt(2).bioms = 250.f;
  for (int day = 0; day < 2; ++day) {
    for (int i = 1; i <= 2; ++i) hru_lte_daily(i);
  }
  plat::close_unit(plat::YIELD_OUT_UNIT);
  const std::string log = folder_->get("yield.out");
  size_t lines = 0;
  for (const char c : log) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 4u);  // not growing, yet logged every day
  // Element, day of year, year, the 40-character plant name (blank: not found), lai, biomass, 0.
  const std::string second = " 2 150 2021 " + std::string(40, ' ') + " 1.500000 250.0000 0.000000\n";
  EXPECT_NE(log.find(second), std::string::npos) << log;
}

}  // namespace

namespace {

// A record line short of its last values would run the element on zeros in their place: the
// run stops at the line, naming the first value missing; a slash ends a record early on purpose.
TEST_F(HruLte, LineShortOfItsLastValuesStops) {
  elements({3});
  // Record 3 without its five erosion values (tile_ttime is value 31, uslek value 32).
  std::string cut = record3;
  cut.erase(cut.find(" 24 0.3 0.2 0.5 0"));
  folder_->put("hru-lte.hru", std::string(heading) + record5 + cut + "\n");
  test_support::expect_stop_with(test_support::run_capturing_stop([] { read_hru_lte_hru(); }),
                                 "hru-lte.hru line 4: hru_lte record 3 (lte3) holds 30 of its 35 values; "
                                 "tile_ttime (value 31) is missing");
  // The same record ended by a slash keeps the defaults of the values after it.
  folder_->put("hru-lte.hru", std::string(heading) + record5 + cut + " /\n");
  read_hru_lte_hru();
  EXPECT_FLOAT_EQ(hlt_db(3).uslek, 0.f);
}

}  // namespace
