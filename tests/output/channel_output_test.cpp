// The tables of the "cha" channels and their basin sums: headings, line forms, the record's
// operators and the period sums of hand-filled day records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "objects/objects_module.h"
#include "output/hyd_output_support.h"
#include "output/routing/channel_output_module.h"
#include "output/routing/routing_output_files.h"
#include "output/routing/routing_output_writers.h"

namespace co = channel_output_module;
using co::CHANNEL_OUTPUT_RECORD;

namespace {

// The string gives the day, month, year and average annual switches in that order and must hold
// four characters, so "nynn" asks for the monthly table alone.
void set_row(basin_module::PRINT_PERIOD_SWITCHES& row, const char* s) {
  row.d = std::string(1, s[0]);
  row.m = std::string(1, s[1]);
  row.y = std::string(1, s[2]);
  row.a = std::string(1, s[3]);
}

// A watershed of `n` "cha" channels named ch1, ch2 ... with GIS ids 301, 302 ...
void channels(const hyd_test::Network& net, int n) {
  // The counts are set before the loop because it takes first_cha from object_counts to find the
  // channels' objects.
  net.counts({.cha = n});
  const auto& oc = object_counts_module::object_counts;
  for (int i = 1; i <= n; ++i) {
    // Channel numbers start at 1, so channel 1 sits on first_cha itself and channel i lies i - 1
    // places after it.
    auto& o = objects_module::spatial_object(oc.first_cha + i - 1);
    o.name = "ch" + std::to_string(i);
    o.gis_id = 300 + i;
  }
}

using test_support::values_at;

// Day pass of the writers, with the day records filled by `fill` first.
void writers_day(const std::function<void()>& fill) {
  // The order matters: the records are filled, then each channel's writer reads its own, and the
  // basin writer runs last because the day records are back at zero once it has finished. A basin
  // call before the loop would leave the channel lines without their values.
  fill();
  for (int i = 1; i <= object_counts_module::object_counts.cha; ++i) write_channel_outputs(i);
  write_basin_cha_outputs();
}

}  // namespace

// The two outflows differ (1 and 3) so that a weighted concentration of 17.5 can be told from the
// plain mean of 15.
TEST(ChannelOutputRecord, OperatorsSumFluxesAndWeightTheConcentrationByOutflow) {
  CHANNEL_OUTPUT_RECORD a, b;
  a.flo_in = 2.0f;
  a.flo_out = 1.0f;
  a.sed_conc = 10.0f;
  a.ch_dep = 0.5f;
  a.tot_ssed = 4.0f;
  b.flo_out = 3.0f;
  b.sed_conc = 20.0f;
  b.ch_dep = 0.25f;
  b.tot_ssed = 1.0f;
  struct Case {
    CHANNEL_OUTPUT_RECORD r;
    float flo_out, sed_conc, ch_dep, tot_ssed;
  };
  // Each row holds a result and the four fields expected of it. The last row divides the sum of a
  // and b by 4: deposition 0.75 / 4 = 0.1875 and sediment 5 / 4 = 1.25, while the outflow goes
  // from 4 to 1.
  const Case cases[] = {
      {co::chan_out_add(a, CHANNEL_OUTPUT_RECORD{}), 1.0f, 10.0f, 0.5f, 4.0f},  // zero leaves it unchanged
      {co::chan_out_add(CHANNEL_OUTPUT_RECORD{}, a), 1.0f, 10.0f, 0.5f, 4.0f},
      {co::chan_out_add(a, b), 4.0f, 17.5f, 0.75f, 5.0f},                        // (1*10 + 3*20) / 4
      {co::chan_out_div(a, 1.0f), 1.0f, 10.0f, 0.5f, 4.0f},
      {co::chan_out_div(co::chan_out_add(a, b), 4.0f), 1.0f, 17.5f, 0.1875f, 1.25f},  // the concentration is kept
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(c.r.flo_out, c.flo_out);
    EXPECT_FLOAT_EQ(c.r.sed_conc, c.sed_conc);
    EXPECT_FLOAT_EQ(c.r.ch_dep, c.ch_dep);
    EXPECT_FLOAT_EQ(c.r.tot_ssed, c.tot_ssed);
  }
  // Without outflow there is no concentration to carry.
  CHANNEL_OUTPUT_RECORD still;
  // The record has a concentration but no outflow, so both weights are zero. The sum must give 0
  // here, neither the 30 it was given nor the NaN of a division 0 / 0.
  still.sed_conc = 30.0f;
  EXPECT_FLOAT_EQ(co::chan_out_add(still, still).sed_conc, 0.0f);
  // Every field takes part.
  const auto v = co::chan_out_values(co::chan_out_add(a, a));
  // Adding a to itself doubles its values, and the indexes also pin the order of the list: flo_in
  // comes first (2 + 2), ch_dep is at 56 (0.5 + 0.5) and tot_ssed is last at 58 (4 + 4).
  EXPECT_EQ(v.size(), 59u);
  EXPECT_FLOAT_EQ(v[0], 4.0f);
  EXPECT_FLOAT_EQ(v[56], 1.0f);
  EXPECT_FLOAT_EQ(v[58], 8.0f);
}

TEST(ChannelOutputFiles, HeadingLinesAndListing) {
  hyd_test::Network net;
  channels(net, 2);
  auto& pc = basin_module::basin_print_codes;
  set_row(pc.channel, "nynn");
  pc.csv = "y";
  open_channel_outputs();
  EXPECT_FALSE(net.exists("channel_day.txt"));
  EXPECT_FALSE(net.exists("channel_yr.txt"));
  const auto txt = net.lines("channel_mon.txt");
  ASSERT_EQ(txt.size(), 3u);
  // The width is 73 characters up to the end of the flo_in cell plus 58 cells of 15, which makes
  // 943. The last column therefore starts at 928.
  EXPECT_EQ(txt[1].size(), 943u);
  EXPECT_EQ(txt[1].substr(0, 73),
            "  jday    mon   day   yr    unit  gis_id  name                 flo_in    ");
  EXPECT_EQ(txt[1].substr(928), "       tot_ssed");
  EXPECT_EQ(txt[2].size(), 943u);
  EXPECT_EQ(txt[2].substr(0, 73), std::string(57, ' ') + "        ha-m    ");
  const auto csv = net.lines("channel_mon.csv");
  ASSERT_EQ(csv.size(), 3u);
  EXPECT_EQ(csv[0], txt[0]);
  // The comma form drops the last character of the text line and puts a comma between its 66
  // columns: 942 + 65 = 1007.
  EXPECT_EQ(csv[1].size(), 1007u);
  EXPECT_NE(csv[1].find(", gis_id , name           ,      flo_in    ,    flo_out    ,"), std::string::npos);
  EXPECT_EQ(csv[2].size(), 1007u);
  // The two names are searched for as one string, so the csv entry has to follow its text file
  // directly in the listing.
  EXPECT_NE(net.get("files_out.out").find(" CHANNEL                   channel_mon.txt\n"
                                          " CHANNEL                   channel_mon.csv\n"),
            std::string::npos);
}

TEST(ChannelOutputFiles, NoChannelOrNoSwitchMeansNoFile) {
  // Either condition alone must keep the files away: no channels with every switch on, or two
  // channels with every switch off. The csv switch stays on in both, so it cannot open a table by
  // itself.
  for (const auto& [n, row] : {std::pair{0, "yyyy"}, std::pair{2, "nnnn"}}) {
    hyd_test::Network net;
    channels(net, n);
    set_row(basin_module::basin_print_codes.channel, row);
    basin_module::basin_print_codes.csv = "y";
    open_channel_outputs();
    for (const char* f : {"channel_day.txt", "channel_mon.txt", "channel_yr.txt", "channel_aa.txt", "channel_day.csv"})
      EXPECT_FALSE(net.exists(f)) << f;
    EXPECT_EQ(net.get("files_out.out").find("CHANNEL"), std::string::npos);
  }
}

TEST(ChannelOutputLines, DayLineOfAChannelWithoutProcessCarriesZeros) {
  hyd_test::Network net;
  channels(net, 1);
  auto& pc = basin_module::basin_print_codes;
  set_row(pc.channel, "ynnn");
  pc.csv = "y";
  open_channel_outputs();
  hyd_test::Days days;
  days.day_end = 1;
  // The fill does nothing, so the line shows the day record as the set-up left it.
  days.day = [] { writers_day([] {}); };
  hyd_test::run_days(days);
  std::string want = "     1     1     1  2001       1     301  ch1             ";
  std::string want_csv = "1,1,1,2001,1,301,ch1             ";
  // One cell is added for each of the record's 59 values. The text cells are 15 wide, so 58 + 59 *
  // 15 = 943 matches the heading, while the comma form prints two decimals without padding and
  // pads just the name.
  for (int k = 0; k < 59; ++k) {
    want += "     0.0000E+00";
    want_csv += ",0.00";
  }
  const auto txt = net.lines("channel_day.txt");
  ASSERT_EQ(txt.size(), 4u);
  EXPECT_EQ(txt[3], want);
  EXPECT_EQ(txt[3].size(), 943u);
  EXPECT_EQ(net.lines("channel_day.csv").at(3), want_csv);
}

TEST(ChannelOutputPeriods, MonthsYearsAndTheRunFromHandFilledDays) {
  hyd_test::Network net;
  channels(net, 2);
  auto& pc = basin_module::basin_print_codes;
  set_row(pc.channel, "nyyy");
  set_row(pc.basin_cha, "yyyy");
  pc.csv = "y";
  // The name is longer than the 17 characters the basin's text line has room for, which lets the
  // test tell the cut form from the whole one.
  object_counts_module::project_name = "a_project_name_of_25_char";
  open_channel_outputs();
  open_basin_routing_outputs();
  hyd_test::Days days;
  days.yr_start = 2004;  // a leap February
  days.day_end = 75;     // the run ends on 15 March
  days.day = [] {
    writers_day([] {
      // The records are filled again on each day because the basin writer clears them at the end
      // of the day's pass.
      auto& c1 = co::cha_output_d(1);
      c1.flo_in = 1.0f;
      c1.flo_out = 1.0f;
      c1.sed_conc = 10.0f;
      c1.ch_dep = 0.5f;
      auto& c2 = co::cha_output_d(2);
      c2.flo_in = 2.0f;
      c2.flo_out = 3.0f;
      c2.sed_conc = 20.0f;
      c2.ch_dep = 0.25f;
    });
  };
  hyd_test::run_days(days);
  // The basin writer consumed the day records.
  EXPECT_FLOAT_EQ(co::cha_output_d(1).flo_in, 0.0f);
  EXPECT_FLOAT_EQ(co::cha_output_d(2).flo_out, 0.0f);

  // Channel 2: January 31 days, February 29, March closed on the run's last day with 15.
  const auto mon = net.lines("channel_mon.txt");
  ASSERT_EQ(mon.size(), 3u + 3u * 2u);
  struct Want {
    std::size_t line;
    const char* date;
    float flo_in;
  };
  // Channel 2 takes in 2 a day: 31 days give 62, 29 give 58 and 15 give 30.
  for (const Want w : {Want{4, "    31     1    31  2004       2", 62.0f}, Want{6, "    60     2    29  2004       2", 58.0f},
                       Want{8, "    75     3    15  2004       2", 30.0f}}) {
    EXPECT_EQ(mon[w.line].substr(0, 32), w.date);
    const auto v = values_at(mon[w.line], 58, 15);
    EXPECT_FLOAT_EQ(static_cast<float>(v.at(0)), w.flo_in) << w.line;
    EXPECT_FLOAT_EQ(static_cast<float>(v.at(6)), 20.0f) << w.line;  // concentration of its outflow
  }
  const auto yr = net.lines("channel_yr.txt");
  ASSERT_EQ(yr.size(), 5u);
  EXPECT_FLOAT_EQ(static_cast<float>(values_at(yr[3], 58, 15).at(0)), 75.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(values_at(yr[4], 58, 15).at(0)), 150.0f);
  // Average annual: the year's sum over the printed years (75 of 366 days).
  const auto aa = net.lines("channel_aa.txt");
  ASSERT_EQ(aa.size(), 5u);
  // The sum of 150 is scaled by 366 / 75 = 4.88 to a full year, which gives 732.
  EXPECT_NEAR(values_at(aa[4], 58, 15).at(0), 150.0 * 366.0 / 75.0, 0.01);

  // The basin: both channels each day, the deposition summed and the concentration
  // weighted by outflow: (1 * 10 + 3 * 20) / 4.
  const auto bday = net.lines("basin_cha_day.txt");
  ASSERT_EQ(bday.size(), 3u + 75u);
  const std::string& first = bday[3];
  EXPECT_EQ(first.substr(0, 59), "     1     1     1  2004         1     1  a_project_name_of");
  // The first value has a cell of 14 directly after the cut name at 59, and the other 58 have
  // cells of 15 from 73 on, so it has to be read apart from them.
  auto basin_values = [](const std::string& l) {
    std::vector<double> v = {std::strtod(l.substr(59, 14).c_str(), nullptr)};
    const auto rest = values_at(l, 73, 15);
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
  };
  auto v = basin_values(first);
  ASSERT_EQ(v.size(), 59u);
  EXPECT_DOUBLE_EQ(v[0], 3.0);
  EXPECT_DOUBLE_EQ(v[6], 17.5);
  EXPECT_DOUBLE_EQ(v[56], 0.75);
  EXPECT_EQ(first.size(), 59u + 14u + 58u * 15u);
  const auto bmon = net.lines("basin_cha_mon.txt");
  ASSERT_EQ(bmon.size(), 6u);
  v = basin_values(bmon[4]);
  EXPECT_DOUBLE_EQ(v[0], 3.0 * 29);
  EXPECT_DOUBLE_EQ(v[6], 17.5);
  EXPECT_DOUBLE_EQ(v[56], 0.75 * 29);
  // The comma line keeps the whole project name.
  const auto bcsv = net.lines("basin_cha_day.csv");
  EXPECT_EQ(bcsv.at(3).substr(0, 57), "1,1,1,2004,       1,     1,a_project_name_of_25_char,3.00");
  // The basin takes in 1 + 2 = 3 a day, so 75 days give 225 before the same scaling to a full
  // year.
  EXPECT_NEAR(basin_values(net.lines("basin_cha_aa.txt").at(3))[0], 225.0 * 366.0 / 75.0, 0.01);
}
