// Channel, wetland and aquifer parameter files.
#include <gtest/gtest.h>


#include "control/input_file_module.h"
#include "gwflow/gwflow_module.h"
#include "input/aquifer_db.h"
#include "input/aquifer_read.h"
#include "input/basin_module.h"
#include "input/channel_db.h"
#include "input/channel_read.h"
#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/wetland_db.h"
#include "input/wetland_read.h"
#include "input/exco_db.h"
#include "input/exco_read.h"
#include "input/reservoir_db.h"
#include "input/reservoir_read.h"
#include "platform/listio.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

class WaterBodyDb : public input_test::ProjectDir {};

TEST_F(WaterBodyDb, ChannelHydrologyWithItsLimits) {
  copy_fixture("hydrology.cha");
  read_hydrology_cha();
  ASSERT_EQ(database_counts.hydrology_cha_count, 3);
  const auto& m = db::ch_hyd(1);
  EXPECT_EQ(m.name, "hyd_main");
  EXPECT_FLOAT_EQ(m.chw, 12.f);
  EXPECT_FLOAT_EQ(m.chd, 1.5f);
  EXPECT_FLOAT_EQ(m.chs, 0.002f);
  EXPECT_FLOAT_EQ(m.chl, 4.5f);
  EXPECT_FLOAT_EQ(m.chn, 0.035f);
  EXPECT_FLOAT_EQ(m.side_slope, 1.5f);
  const auto& e = db::ch_hyd(2);
  EXPECT_FLOAT_EQ(e.chs, 0.0001f);
  EXPECT_FLOAT_EQ(e.chl, 0.001f);
  EXPECT_FLOAT_EQ(e.chn, 0.01f);
  EXPECT_FLOAT_EQ(e.side_slope, 2.f);
  EXPECT_FLOAT_EQ(db::ch_hyd(3).chn, 0.7f);
  EXPECT_FLOAT_EQ(db::ch_hyd(0).chw, 2.f);  // defaults
  EXPECT_FLOAT_EQ(db::ch_hyd(0).spare7, 6.f);
}

TEST_F(WaterBodyDb, ChannelDefinitionsPlacedByIdWithLinksAndReports) {
  copy_fixture("hydrology.cha");
  copy_fixture("channel.cha");
  // The fixture's cha_two names a hydrology that the file lacks (the next test): here "null".
  std::string text = test_support::read_file(dir_ / "channel.cha");
  text.replace(text.find("no_such"), 7, "null   ");
  put("channel.cha", text);
  read_hydrology_cha();
  channel_cha_read();
  EXPECT_EQ(database_counts.channel_cha_count, 5);
  ASSERT_EQ(db::ch_dat.ubound(), 5);
  EXPECT_EQ(db::ch_dat_c(1).name, "cha_one");
  EXPECT_EQ(db::ch_dat_c(2).name, "cha_two");
  EXPECT_EQ(db::ch_dat_c(5).name, "cha_five");
  EXPECT_EQ(db::ch_dat_c(3).name, "default");
  EXPECT_EQ(db::ch_dat(1).hyd, 1);
  EXPECT_EQ(db::ch_dat(5).hyd, 3);
  EXPECT_EQ(db::ch_dat(2).hyd, 0);
  EXPECT_EQ(db::ch_dat(3).hyd, 0);
  // The sets named "null" (none) are not reported; elements 3 and 4 are not reported.
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

// A hydrology set that the hydrology file (which holds records) lacks would run the channel on
// the defaults: the read stops at the channel's line, naming the set and the file.
TEST_F(WaterBodyDb, ChannelSetTheTableLacksStops) {
  copy_fixture("hydrology.cha");
  copy_fixture("channel.cha");
  read_hydrology_cha();
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [] { channel_cha_read(); },
      "channel.cha line 5: channel record cha_two names channel hydrology \"no_such\", but the channel hydrology "
      "database \"hydrology.cha\" does not hold it"));
}

TEST_F(WaterBodyDb, ChannelSetsNamedButMissingAreReported) {
  copy_fixture("hydrology.cha");
  put("channel.cha", "title\nid name init hyd sed nut\n1 cha_one ini_gone hyd_main sed_gone nut_gone\n");
  read_hydrology_cha();
  channel_cha_read();
  // The tables are empty, so every name that is not "null" is looked up and missed.
  const std::string d = diagnostics();
  EXPECT_EQ(diagnostic_lines(), 3) << d;
  EXPECT_NE(d.find("ini_gone         not found (initial.cha)"), std::string::npos) << d;
  EXPECT_NE(d.find("sed_gone         not found (sediment.cha)"), std::string::npos) << d;
  EXPECT_NE(d.find("nut_gone         not found (nutrients.cha)"), std::string::npos) << d;
  EXPECT_EQ(db::ch_dat(1).sed, 0);
}

TEST_F(WaterBodyDb, MissingChannelFilesLeaveDefaults) {
  read_hydrology_cha();
  channel_cha_read();
  temperature_cha_read();
  EXPECT_EQ(db::ch_hyd.ubound(), 0);
  EXPECT_EQ(db::ch_dat.ubound(), 0);
  EXPECT_EQ(database_counts.channel_cha_count, 0);
  EXPECT_EQ(db::w_temp.temp_days, 6);
  EXPECT_FLOAT_EQ(db::w_temp.temp_gw, 0.97f);
  EXPECT_EQ(diagnostic_lines(), 0);
}

TEST_F(WaterBodyDb, WaterTemperatureRecord) {
  copy_fixture("temperature.cha");
  temperature_cha_read();
  const auto& t = db::w_temp;
  EXPECT_EQ(t.name, "temp");
  EXPECT_FLOAT_EQ(t.temp_sur, 0.9f);
  EXPECT_FLOAT_EQ(t.temp_gw, 0.95f);
  EXPECT_FLOAT_EQ(t.temp_soil, 0.98f);
  EXPECT_EQ(t.temp_days, 6);  // 0 in the file
  EXPECT_FLOAT_EQ(t.temp_slope, 0.7f);
  EXPECT_FLOAT_EQ(t.temp_intercept, 1.2f);
}

TEST_F(WaterBodyDb, TemperatureDaysBeyondAYearStopNamingFileAndLine) {
  struct Case {
    const char* days;
    bool stops;
  };
  for (const Case c : {Case{"366", false}, Case{"367", true}, Case{"1000000000", true}}) {
    SCOPED_TRACE(c.days);
    put("temperature.cha", std::string("title\nheader\ntemp 0.9 0.95 0.98 ") + c.days + " 0.7 1.2\n");
    testing::internal::CaptureStdout();
    const int status = test_support::stop_status([] { temperature_cha_read(); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status == 1, c.stops) << out;
    if (c.stops) {
      EXPECT_NE(out.find(std::string("temperature.cha line 3: temp_days ") + c.days), std::string::npos) << out;
    }
  }
}

TEST_F(WaterBodyDb, WetlandHydrologyAreasStayFractions) {
  copy_fixture("hydrology.wet");
  read_hydrology_wet();
  ASSERT_EQ(database_counts.hydrology_wet_count, 3);
  const auto& g = db::wet_hyd(1);
  EXPECT_FLOAT_EQ(g.psa, 0.3f);
  EXPECT_FLOAT_EQ(g.pdep, 200.f);
  EXPECT_FLOAT_EQ(g.esa, 0.5f);
  EXPECT_FLOAT_EQ(g.edep, 400.f);
  EXPECT_FLOAT_EQ(g.k, 0.05f);
  EXPECT_FLOAT_EQ(g.evrsv, 0.8f);
  EXPECT_FLOAT_EQ(g.wet_par10, 0.4f);
  const auto& s = db::wet_hyd(2);  // 0.08 x 5 mm
  EXPECT_FLOAT_EQ(s.psa, 0.4f);
  EXPECT_FLOAT_EQ(s.esa, 0.6f);
  EXPECT_FLOAT_EQ(s.evrsv, 0.6f);
  const auto& d = db::wet_hyd(3);  // 0.08 x 50 mm would be 4 times the HRU
  EXPECT_FLOAT_EQ(d.psa, 1.f);
  EXPECT_FLOAT_EQ(d.esa, 1.f);
  EXPECT_FLOAT_EQ(db::wet_hyd(0).evrsv, 0.7f);
  EXPECT_EQ(diagnostic_lines(), 0);
}

TEST_F(WaterBodyDb, GwflowWetlandBedThickness) {
  copy_fixture("hydrology.wet");
  copy_fixture("gwflow.wetland");
  auto& thk = gwflow_module::wetl_bed_thk;
  thk.allocate(1, 4, 0.25f);

  read_hydrology_wet();  // gwflow off: the file is not read
  EXPECT_FLOAT_EQ(thk(1), 0.25f);

  basin_module::basin_codes.gwflow_on = 1;
  gwflow_module::gw_control.wetl_flag = 1;
  plat::open_unit(gwflow_module::GWFLOW_RECORD_UNIT, "gwflow_record", plat::output_options());
  read_hydrology_wet();
  EXPECT_FLOAT_EQ(thk(1), 0.5f);
  EXPECT_FLOAT_EQ(thk(2), 0.75f);
  EXPECT_FLOAT_EQ(thk(3), 0.25f);  // the file ends before record 3: reported, kept
  EXPECT_EQ(diagnostic_lines(), 1) << diagnostics();
  plat::close_unit(gwflow_module::GWFLOW_RECORD_UNIT);
  EXPECT_NE(test_support::read_file(dir_ / "gwflow_record").find("found gwflow.wetland"), std::string::npos);
}

TEST_F(WaterBodyDb, GwflowWetlandWithoutHydrologySetsReadsNoThickness) {
  copy_fixture("gwflow.wetland");
  auto& thk = gwflow_module::wetl_bed_thk;
  thk.allocate(1, 4, 0.25f);
  basin_module::basin_codes.gwflow_on = 1;
  gwflow_module::gw_control.wetl_flag = 1;
  plat::open_unit(gwflow_module::GWFLOW_RECORD_UNIT, "gwflow_record", plat::output_options());
  read_hydrology_wet();
  plat::close_unit(gwflow_module::GWFLOW_RECORD_UNIT);
  EXPECT_EQ(database_counts.hydrology_wet_count, 0);
  for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(thk(i), 0.25f) << i;
  EXPECT_NE(test_support::read_file(dir_ / "gwflow_record")
                .find("          found gwflow.wetland; use wetland specified bed thickness"),
            std::string::npos);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

TEST_F(WaterBodyDb, AquiferRecordsPlacedById) {
  copy_fixture("aquifer.aqu");
  read_aquifer_aqu();
  EXPECT_EQ(database_counts.aquifer_aqu_count, 3);
  ASSERT_EQ(db::aqu_dat.ubound(), 7);
  const auto& a = db::aqu_dat(7);
  EXPECT_EQ(a.name, "aqu_seven");
  EXPECT_EQ(a.cs_init, "aqu_cs1");
  EXPECT_FLOAT_EQ(a.flo_init_mm, 0.1f);
  EXPECT_FLOAT_EQ(a.dep_bot, 20.f);
  EXPECT_FLOAT_EQ(a.dep_wt_init, 5.f);
  EXPECT_FLOAT_EQ(a.no3_init, 2.f);
  EXPECT_FLOAT_EQ(a.minp_init, 0.01f);
  EXPECT_FLOAT_EQ(a.cbn_init, 0.6f);
  EXPECT_FLOAT_EQ(a.flo_dist, 40.f);
  EXPECT_FLOAT_EQ(a.bf_max, 1.5f);
  EXPECT_FLOAT_EQ(a.alpha, 0.05f);
  EXPECT_FLOAT_EQ(a.revap_co, 0.02f);
  EXPECT_FLOAT_EQ(a.deep_seep, 0.01f);
  EXPECT_FLOAT_EQ(a.sp_yld, 0.2f);
  EXPECT_FLOAT_EQ(a.hlife_n, 45.f);
  EXPECT_FLOAT_EQ(a.flo_min, 10.f);
  EXPECT_FLOAT_EQ(a.revap_min, 15.f);
  EXPECT_EQ(db::aqu_dat(1).name, "aqu_one");
  EXPECT_EQ(db::aqu_dat(2).name, "aqu_two");
  for (int i : {0, 3, 6}) {
    EXPECT_TRUE(db::aqu_dat(i).name.blank()) << i;
    EXPECT_FLOAT_EQ(db::aqu_dat(i).flo_init_mm, 0.05f);
    EXPECT_FLOAT_EQ(db::aqu_dat(i).hlife_n, 30.f);
  }
}

// The water-body files read their title and header as whole lines: a blank first line is the
// title, so the first data line is still a record (a one-value read would pass over the blank
// line and take the first record for the header).
// A last record cut short by the end of the file would run on defaults for the values it lacks
// (the same record in the middle of the file takes the next line's values and stops): it stops
// the run naming the line, the values given of the record's (the name and its numbers) and the
// first missing one. A record short of its values in the middle of the file stops at its own line.
TEST_F(WaterBodyDb, RecordCutShortAtTheEndStops) {
  struct Case {
    const char* file;
    const char* text;
    void (*read)();
    const char* message;
  };
  const Case cases[] = {
      {"hydrology.res", "title\nheader\nr1 0 1 10 100 15 150 0.1 0.7 0 0\nr2 0 1 0 0\n", read_hydrology_res,
       "hydrology.res line 4: the file ends inside this record: it holds 5 of its 11 values; value 6 is missing"},
      {"hydrology.cha", "title\nheader\nc1 10 1 0.01 2 0.04 0 0 0 2\nc2 3 0.5 0 -1 0.9\n", read_hydrology_cha,
       "hydrology.cha line 4: the file ends inside this record: it holds 6 of its 10 values; value 7 is missing"},
      // A record is read from its own line: its missing values are never the next line's.
      {"hydrology.res", "title\nheader\nr1 0 1\n10 100 15 150 0.1 0.7 0 0\nr2 0 1 0 0\n", read_hydrology_res,
       "hydrology.res line 3: the line holds 3 values of its record; value 4 is missing"},
      {"hydrology.wet", "title\nheader\nw1 0.3 200 0.5 400 0.05 0.8 1 1 1 0.5\nw2 0 5 0\n", read_hydrology_wet,
       "hydrology.wet line 4: the file ends inside this record: it holds 4 of its 11 values; value 5 is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    put(c.file, c.text);
    EXPECT_FALSE(input_test::reader_returns_or_stops_with(c.read, c.message));
  }
  // A whole record on its own line is read.
  put("hydrology.res", "title\nheader\nr1 0 1 10 100 15 150 0.1 0.7 0 0\n");
  read_hydrology_res();
  ASSERT_EQ(database_counts.hydrology_res_count, 1);
  EXPECT_FLOAT_EQ(db::res_hyddb(1).pvol, 100.f);
}

TEST_F(WaterBodyDb, BlankTitleLineIsTheTitle) {
  struct Case {
    const char* file;
    const char* record;  // named "x1"
    void (*read)();
    std::string (*first_name)();
  };
  const Case cases[] = {
      {"hydrology.res", "x1 2000 1 10 100 15 150 0.1 0.7 0 0", read_hydrology_res,
       [] { return db::res_hyddb.ubound() >= 1 ? db::res_hyddb(1).name.str() : std::string(); }},
      {"sediment.res", "x1 50 0 2 1.1 0.2 1", read_sediment_res,
       [] { return db::res_seddb.ubound() >= 1 ? db::res_seddb(1).name.str() : std::string(); }},
      {"weir.res", "x1 1.8 2.4 4 1", read_weir_res,
       [] { return db::res_weir.ubound() >= 1 ? db::res_weir(1).name.str() : std::string(); }},
      {"hydrology.cha", "x1 10 1 0.01 2 0.04 0 0 0 2", read_hydrology_cha,
       [] { return db::ch_hyd.ubound() >= 1 ? db::ch_hyd(1).name.str() : std::string(); }},
      {"channel.cha", "1 x1 null null null null", channel_cha_read,
       [] { return db::ch_dat_c.ubound() >= 1 ? db::ch_dat_c(1).name.str() : std::string(); }},
      {"temperature.cha", "x1 0.9 0.95 0.98 3 0.7 1.2", temperature_cha_read, [] { return db::w_temp.name.str(); }},
      {"hydrology.wet", "x1 0.3 200 0.5 400 0.05 0.8 1 1 1 0.5", read_hydrology_wet,
       [] { return db::wet_hyd.ubound() >= 1 ? db::wet_hyd(1).name.str() : std::string(); }},
      {"aquifer.aqu", "1 x1 null 0.1 20 5 2 0 0.5 50 1 0.05 0 0 0.2 30 10 15", read_aquifer_aqu,
       [] { return db::aqu_dat.ubound() >= 1 ? db::aqu_dat(1).name.str() : std::string(); }},
      {"exco.exc", "x1 om1 null null null null", exco_read,
       [] { return db::exco_db.ubound() >= 1 ? db::exco_db(1).name.str() : std::string(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    put(c.file, std::string("\nname  value  value\n") + c.record + "\n");
    c.read();
    EXPECT_EQ(c.first_name(), "x1");
  }
}

TEST_F(WaterBodyDb, MissingAquiferFileHoldsTheDefaultRecord) {
  read_aquifer_aqu();
  EXPECT_EQ(db::aqu_dat.ubound(), 0);
  EXPECT_FLOAT_EQ(db::aqu_dat(0).flo_dist, 50.f);
  EXPECT_EQ(database_counts.aquifer_aqu_count, 0);
}

}  // namespace
