#include "climate/weather_sta.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "climate/climate_module.h"
#include "climate/climate_support.h"
#include "climate/weather_wgn.h"
#include "control/input_file_module.h"
#include "input/channel_db.h"
#include "input/database_counts_module.h"
#include "platform/stop.h"
#include "support/test_folder.h"
#include "support/stop_capture.h"

namespace {

using namespace climate_module;
using climate_testing::ClimateTest;

class WeatherStations : public ClimateTest {
 protected:
  void SetUp() override {
    ClimateTest::SetUp();
    auto& dc = database_counts_module::database_counts;
    // Two generator records, January mean 14 deg C in record 1.
    dc.wgn_count = 2;
    cli_wgn_allocate(2);
    wgn_names(1) = "alpha";
    wgn_names(2) = "beta";
    wgn(1).tmax_mean(1) = 20.f;
    wgn(1).tmin_mean(1) = 8.f;
    set_list(pcp_names, dc.pcp_count, {"p1.pcp", "p2.pcp"});
    set_list(tmp_names, dc.tmp_count, {"t1.tmp"});
  }
  static void set_list(plat::Array1<plat::Chr<50>>& names, int& count, const std::vector<std::string>& v) {
    names.allocate(1, static_cast<int>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) names(static_cast<int>(i) + 1) = v[i];
    count = static_cast<int>(v.size());
  }
  static std::string diag(const std::string& name, const std::string& msg) {
    return " " + std::string(plat::Chr<50>(name).view()) + msg;
  }
};

// With the temperature list and the deposition file switched off in "file.cio" ("null"), names
// of them are not found and only reported; the station takes generated temperatures.
TEST_F(WeatherStations, LinksEveryNameAndReportsTheOnesNotFound) {
  input_file_module::input_file_names.climate.tmp_cli = "null";
  input_file_module::input_file_names.climate.atmodep_cli = "null";
  put("weather-sta.cli",
      "weather stations\n"
      "name wgn pcp tmp slr hmd wnd pet atmo_dep\n"
      "sta_a alpha p2.pcp sim sim sim sim null null\n"
      "sta_b null sim t9.tmp sim sim sim sim dep1\n"
      "sta_c,beta,p1.pcp,t1.tmp,sim,sim,sim,null,null\n");
  weather_sta_cli_read();
  ASSERT_EQ(database_counts_module::database_counts.weather_sta_count, 3);
  EXPECT_EQ(weather_station_names(2), "sta_b");
  const STATION_GAGE_INDEX& a = wst(1).gage_ix;
  EXPECT_EQ(a.wgn, 1);
  EXPECT_EQ(a.pgage, 2);
  EXPECT_EQ(a.tgage, 0);  // "sim": generated, not reported
  const STATION_GAGE_INDEX& b = wst(2).gage_ix;
  EXPECT_EQ(b.wgn, 1);  // "null" names no generator: the station uses record 1
  EXPECT_EQ(b.tgage, 0);
  EXPECT_EQ(b.petgage, 0);
  EXPECT_EQ(wst(3).gage_ix.wgn, 2);
  EXPECT_EQ(wst(3).gage_ix.pgage, 1);
  EXPECT_EQ(wst(3).gage_ix.tgage, 1);
  EXPECT_EQ(wst(3).gage_name.hgage, "sim");
  // "sim" is the no-entry marker of the series, "null" that of PET and deposition.
  // A name in a list that file.cio switches off is noted with the station's line and what to write.
  EXPECT_EQ(diagnostics(),
            (std::vector<std::string>{
                diag("null", "file not found (wgn)"),
                " weather-sta.cli line 4: station sta_b names temperature series \"t9.tmp\" (tgage), but file.cio "
                "gives \"null\" for the temperature list: the station takes generated values; name the list there, "
                "or write \"sim\"",
                diag("sim", "file not found (petgage)"),
                " weather-sta.cli line 4: station sta_b names deposition station \"dep1\" (atmodep), but file.cio "
                "gives \"null\" for the deposition file: the station receives no deposition; name the file there, "
                "or write \"null\""}));
}

// "sim" names generated weather in any letter case, as "null" names nothing: a station whose
// series read "SIM" or "Sim" takes generated values without a stop, and its generator is needed.
TEST_F(WeatherStations, SimInAnyLetterCaseNamesGeneratedWeather) {
  set_list(pcp_names, database_counts_module::database_counts.pcp_count, {"p1.pcp"});
  set_list(tmp_names, database_counts_module::database_counts.tmp_count, {"t1.tmp"});
  put("weather-sta.cli", "t\nh\ns1 alpha SIM Sim sIm SIM sim null null\n");
  weather_sta_cli_read();
  EXPECT_EQ(wst(1).gage_ix.pgage, 0);
  EXPECT_EQ(wst(1).gage_ix.tgage, 0);
  EXPECT_EQ(wst(1).gage_name.pgage, "sim");
  EXPECT_EQ(wst(1).gage_name.tgage, "sim");
  EXPECT_TRUE(diagnostics().empty());
}

// A generator name that the generator file (which holds records) lacks would give the station
// generator record 1, another station's weather: the read stops at the station's line.
TEST_F(WeatherStations, GeneratorTheGeneratorFileLacksStops) {
  put("weather-sta.cli", "t\nh\nsta_a alpha p2.pcp sim sim sim sim null null\nsta_b zeta sim sim sim sim sim null null\n");
  test_support::expect_stop_with(test_support::run_capturing_stop([] { weather_sta_cli_read(); }),
                                 "weather-sta.cli line 4: station sta_b names weather generator \"zeta\", but the "
                                 "weather generator database \"weather-wgn.cli\" does not hold it");
}

TEST_F(WeatherStations, NamesAreFoundInListsOutOfOrder) {
  set_list(pcp_names, database_counts_module::database_counts.pcp_count,
           {"p9.pcp", "p5.pcp", "p7.pcp", "p1.pcp", "p3.pcp"});
  put("weather-sta.cli",
      "t\nh\n"
      "s1 alpha p1.pcp sim sim sim sim null null\n"
      "s2 alpha p7.pcp sim sim sim sim null null\n"
      "s3 alpha p3.pcp sim sim sim sim null null\n");
  weather_sta_cli_read();
  EXPECT_EQ(wst(1).gage_ix.pgage, 4);
  EXPECT_EQ(wst(2).gage_ix.pgage, 3);
  EXPECT_EQ(wst(3).gage_ix.pgage, 5);
  EXPECT_TRUE(diagnostics().empty());
}

TEST_F(WeatherStations, SwitchedOffSeriesListReportsEveryMeasuredName) {
  input_file_module::input_file_names.climate.pcp_cli = "null";
  set_list(pcp_names, database_counts_module::database_counts.pcp_count, {});
  put("weather-sta.cli", "t\nh\ns1 alpha p1.pcp sim sim sim sim null null\ns2 alpha sim sim sim sim sim null null\n");
  weather_sta_cli_read();
  EXPECT_EQ(wst(1).gage_ix.pgage, 0);
  EXPECT_EQ(diagnostics(), std::vector<std::string>{
                               " weather-sta.cli line 3: station s1 names precipitation series \"p1.pcp\" (pgage), "
                               "but file.cio gives \"null\" for the precipitation list: the station takes generated "
                               "values; name the list there, or write \"sim\""});
}

// A measured member that names a series its list does not hold, while "file.cio" names the list,
// stops naming the station's line: the station would take generated values on every day. "sim",
// "null" and a series the list holds pass.
TEST_F(WeatherStations, SeriesNamedButNotListedStopsNamingTheStationsLine) {
  struct Case {
    const char* what;
    const char* station;  // the second station's line
    const char* pcp_list;  // text of "pcp.cli"; nullptr: no file
    int pcp_count;         // the precipitation list's entries
    const char* message;   // nullptr: the read returns
  };
  const Case cases[] = {
      {"listed", "s2 alpha p1.pcp t1.tmp sim sim sim null null", "t\nh\np1.pcp\np2.pcp\n", 2, nullptr},
      {"generated", "s2 alpha sim sim sim sim sim null null", nullptr, 0, nullptr},
      {"not listed", "s2 alpha p3.pcp sim sim sim sim null null", "t\nh\np1.pcp\np2.pcp\n", 2,
       "weather-sta.cli line 4: station s2 names precipitation series \"p3.pcp\" (pgage), but the precipitation "
       "list \"pcp.cli\" does not hold it; the station would take generated values on every day"},
      {"list deleted", "s2 alpha p1.pcp sim sim sim sim null null", nullptr, 0,
       "weather-sta.cli line 4: station s2 names precipitation series \"p1.pcp\" (pgage), but the precipitation "
       "list \"pcp.cli\" is missing"},
      {"list of its heading only", "s2 alpha p1.pcp sim sim sim sim null null", "t\nh\n", 0,
       "but the precipitation list \"pcp.cli\" holds no entries"},
      {"temperature", "s2 alpha sim t2.tmp sim sim sim null null", "t\nh\np1.pcp\np2.pcp\n", 2,
       "weather-sta.cli line 4: station s2 names temperature series \"t2.tmp\" (tgage), but the temperature list "
       "\"tmp.cli\" does not hold it"},
      {"PET", "s2 alpha sim sim sim sim sim e1.pet null", nullptr, 0,
       "station s2 names PET series \"e1.pet\" (petgage), but the PET list \"pet.cli\" is missing"},
      {"deposition", "s2 alpha sim sim sim sim sim null dep1", nullptr, 0,
       "station s2 names deposition station \"dep1\" (atmodep), but the deposition file \"atmodep.cli\" is "
       "missing; the station would receive no deposition"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> listed;
    if (c.pcp_count == 2) listed = {"p1.pcp", "p2.pcp"};
    set_list(pcp_names, database_counts_module::database_counts.pcp_count, listed);
    if (c.pcp_list != nullptr) put("pcp.cli", c.pcp_list);
    if (c.pcp_list == nullptr) std::remove("pcp.cli");
    put("tmp.cli", "t\nh\nt1.tmp\n");
    put("weather-sta.cli", std::string("t\nh\ns1 alpha sim sim sim sim sim null null\n") + c.station + "\n");
    testing::internal::CaptureStdout();
    const int status = test_support::stop_status([] { weather_sta_cli_read(); });
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.message == nullptr) {
      EXPECT_EQ(status, -1) << out;
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
  }
}

TEST_F(WeatherStations, DailyArraysAndTemperatureRingAreSetUp) {
  set_run(2000, 1, 2, 24);
  put("weather-sta.cli", "t\nh\ns1 alpha sim sim sim sim sim null null\n");
  weather_sta_cli_read();
  const WEATHER_STATION& s = wst(1);
  EXPECT_EQ(s.weather.precip_steps.lbound(), 1);
  EXPECT_EQ(s.weather.precip_steps.ubound(), 24);
  EXPECT_EQ(s.weather.precip_steps_next.ubound(), 24);
  EXPECT_EQ(s.weather.wet_dry, "dry");
  ASSERT_EQ(s.tave_window.ubound(), 6);
  for (float v : s.tave_window) EXPECT_FLOAT_EQ(v, 14.f);
  EXPECT_EQ(s.tave_window_pos, 1);
}

TEST_F(WeatherStations, TemperatureRingKeepsTheChannelLagDays) {
  db_module::w_temp.temp_days = 3;
  put("weather-sta.cli", "t\nh\ns1 alpha sim sim sim sim sim null null\n");
  weather_sta_cli_read();
  EXPECT_EQ(wst(1).tave_window.ubound(), 3);
}

TEST_F(WeatherStations, MissingFileGivesTwoDefaultStations) {
  for (const char* name : {"weather-sta.cli", "null"}) {
    input_file_module::input_file_names.climate.weather_sta_cli = name;
    if (std::string(name) == "null") put("null", "t\nh\ns1 alpha sim sim sim sim sim null null\n");
    weather_sta_cli_read();
    EXPECT_EQ(database_counts_module::database_counts.weather_sta_count, 0) << name;
    EXPECT_EQ(wst.lbound(), 0);
    EXPECT_EQ(wst.ubound(), 1);
    EXPECT_EQ(weather_station_names.size(), 0);
  }
  EXPECT_FALSE(exists("weather-sta.cli"));
}

// A file that holds no station line keeps the two default stations of a missing file, so that
// every object, which keeps its default station 1, finds it.
TEST_F(WeatherStations, FileWithoutStationLinesGivesTwoDefaultStations) {
  for (const char* text : {"t\nh\n", "t\nh", "t\n", ""}) {
    put("weather-sta.cli", text);
    weather_sta_cli_read();
    EXPECT_EQ(database_counts_module::database_counts.weather_sta_count, 0) << text;
    EXPECT_EQ(wst.lbound(), 0) << text;
    EXPECT_EQ(wst.ubound(), 1) << text;
    EXPECT_EQ(wst(1).weather.precip_steps.size(), 1) << text;
    EXPECT_EQ(weather_station_names.size(), 0) << text;
  }
}

// A station record that the end of the file cuts short would be left unlinked, and every
// object that names the station would run on another one: the run stops naming the line.
TEST_F(WeatherStations, RecordCutShortStops) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"t\nh\ns1 beta p1.pcp sim sim sim sim null null\ns2 beta p2.pcp\n",
       "weather-sta.cli line 4: the file ends inside this record: it holds 3 of its 9 values; value 4 is missing"},
      {"t\nh\ns1 beta p1.pcp sim sim sim sim null null\ns2 beta p2.pcp sim sim sim sim null\n",
       "weather-sta.cli line 4: the file ends inside this record: it holds 8 of its 9 values; value 9 is missing"},
  };
  for (const auto& c : cases) {
    put("weather-sta.cli", c.text);
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(weather_sta_cli_read(), plat::StopRun) << c.text;
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

TEST_F(WeatherStations, GeneratedWeatherWithoutGeneratorRecordStops) {
  // No generator file: the station's generated variables would have no statistics.
  database_counts_module::database_counts.wgn_count = 0;
  cli_wgn_allocate(0);
  put("weather-sta.cli",
      "t\nh\nmeasured alpha p1.pcp t1.tmp sim sim sim null null\n");
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(weather_sta_cli_read(), plat::StopRun);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Weather station measured needs generated weather"), std::string::npos) << out;
}

}  // namespace
