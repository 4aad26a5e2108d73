// The hydrograph link tables, the deposition tables and the connection list, written by runs of
// the command loop over a small network: two "chan" channels (which keep the outflow they are
// given) sending water to two outlets and to an HRU.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "objects/command_loop.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "output/hyd_output_support.h"
#include "output/routing/routing_output_files.h"
#include "output/routing/routing_output_writers.h"

using namespace objects_module;
using hydrograph_module::HYDROGRAPH;
using hyd_test::con_file;
using hyd_test::con_line;

namespace {

// One data line of a link or deposition table: the identifying items and the value columns as
// they stand in the text (18 or 19 fields of 15 characters).
struct Line {
  int jday = 0, mon = 0, day = 0, yr = 0;
  std::string name, type, objtyp, htyp;
  int typ_no = 0;
  std::string values;  // the text of the 18 hydrograph fields
  double v[18] = {};
};

std::vector<Line> data_lines(const std::vector<std::string>& text, bool link) {
  std::vector<Line> out;
  for (std::size_t i = 3; i < text.size(); ++i) {
    const std::string& s = text[i];
    Line l;
    std::istringstream f(s);
    f >> l.jday >> l.mon >> l.day >> l.yr >> l.name >> l.type;
    if (link) f >> l.objtyp >> l.typ_no >> l.htyp;
    l.values = s.substr(s.size() - 18 * 15);
    std::istringstream vf(l.values);
    for (double& x : l.v) vf >> x;
    out.push_back(l);
  }
  return out;
}

// h1 (HRU 1) takes a quarter of c2; c1 splits 0.3 / 0.7 between the outlets; c2 sends the
// other three quarters of its water to o1 (links of one kind share out at most the whole).
void build_network(const hyd_test::Network& net) {
  net.counts({.hru = 1, .cha = 2, .outlet = 2});
  net.put("hru.con", con_file(con_line(1, "h1", 100.0f)));
  net.put("channel.con", con_file(con_line(1, "c1", 1.0f, "out 1 tot 0.3 out 2 tot 0.7") +
                                  con_line(2, "c2", 1.0f, "out 1 tot 0.75 hru 1 tot 0.25")));
  net.put("outlet.con", con_file(con_line(1, "o1", 1.0f) + con_line(2, "o2", 1.0f)));
  hyd_connect();
}

void switches(const char* row, bool csv, bool hydcon) {
  auto& pc = basin_module::basin_print_codes;
  pc.hyd.d = std::string(1, row[0]);
  pc.hyd.m = std::string(1, row[1]);
  pc.hyd.y = std::string(1, row[2]);
  pc.hyd.a = std::string(1, row[3]);
  pc.csv = csv ? "y" : "n";
  pc.hydcon = hydcon ? "y" : "n";
}

SPATIAL_OBJECT& object_named(const std::string& name) {
  for (int i = 1; i <= object_counts_module::object_counts.objs; ++i)
    if (spatial_object(i).name.trim() == name) return spatial_object(i);
  throw std::runtime_error("no object " + name);
}

// The channels' outflows of a day: c1 grows by day, c2 shrinks.
void channel_day() {
  const int n = time_module::sim_time.jday + 365 * (time_module::sim_time.yr - 2001);
  object_named("c1").hd(1) = hyd_test::hyd_of(100.0f + 10.0f * static_cast<float>(n), 12.0f);
  object_named("c2").hd(1) = hyd_test::hyd_of(5000.0f / static_cast<float>(n), 8.0f);
}

}  // namespace

TEST(HydLinkOpen, HeadingLinesOfTheLinkAndDepositionTables) {
  hyd_test::Network net;
  switches("ynnn", true, false);
  open_hyd_outputs();
  const auto out = net.lines("hydout_day.txt");
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], " tiny_net                 " + std::string(80, ' ').replace(0, 0, ""));
  const std::string cols = out[1];
  EXPECT_EQ(cols.size(), 377u);
  EXPECT_EQ(cols.substr(0, 105),
            "        jday         mon         day          yr   name        type   objtyp      typ_no hyd_typ fraction");
  EXPECT_EQ(cols.substr(105, 32), "              flo            sed");
  EXPECT_EQ(cols.substr(cols.size() - 15), "           null");
  EXPECT_EQ(out[2].size(), 377u);
  EXPECT_EQ(out[2].substr(0, 105), std::string(105, ' '));
  // The flow column holds volumes.
  EXPECT_EQ(out[2].substr(105, 17), "              m^3");
  EXPECT_EQ(out[2].substr(out[2].size() - 15), "           degc");
  EXPECT_EQ(net.get("hydin_day.txt"), net.get("hydout_day.txt"));

  const auto dep = net.lines("deposition_day.txt");
  ASSERT_EQ(dep.size(), 3u);
  EXPECT_EQ(dep[1].size(), 339u);
  EXPECT_EQ(dep[1].substr(67, 17), "              flo");
  EXPECT_EQ(dep[2].substr(0, 67), std::string(67, ' '));
  EXPECT_EQ(dep[2].substr(67, 17), "              m^3");

  // The comma twins: 28 fields (24 for deposition), blanks kept, no leading blank.
  const auto csv = net.lines("hydout_day.csv");
  ASSERT_EQ(csv.size(), 3u);
  EXPECT_EQ(csv[1].substr(0, 24), "       jday,         mon");
  EXPECT_EQ(std::count(csv[1].begin(), csv[1].end(), ','), 27);
  EXPECT_EQ(std::count(csv[2].begin(), csv[2].end(), ','), 27);
  EXPECT_EQ(csv[1].size(), 403u);
  const auto dcsv = net.lines("deposition_day.csv");
  EXPECT_EQ(std::count(dcsv[1].begin(), dcsv[1].end(), ','), 23);

  const std::string listing = net.get("files_out.out");
  EXPECT_NE(listing.find(" HYDOUT                    hydout_day.txt\n HYDOUT                    hydout_day.csv\n"
                         " HYDIN                     hydin_day.txt\n HYDIN                     hydin_day.csv\n"
                         " DEPO                      deposition_day.txt\n DEPO                      deposition_day.csv\n"),
            std::string::npos)
      << listing;
  EXPECT_FALSE(net.exists("hydout_mon.txt"));
  EXPECT_FALSE(net.exists("hydcon.out"));
}

TEST(HydLinkOpen, ConnectionListFilesFollowTheirTwoCodes) {
  struct Case {
    bool hydcon, csv, out, csv_file;
  };
  for (const Case c : {Case{true, true, true, true}, Case{true, false, true, false}, Case{false, true, false, false}}) {
    hyd_test::Network net;
    switches("nnnn", c.csv, c.hydcon);
    open_hyd_outputs();
    EXPECT_EQ(net.exists("hydcon.out"), c.out);
    EXPECT_EQ(net.exists("hydcon.csv"), c.csv_file);
    EXPECT_FALSE(net.exists("hydout_day.txt"));
  }
}

TEST(HydLinkLines, DayLineInFreeFormAndCommaForm) {
  hyd_test::Network net;
  build_network(net);
  switches("ynnn", true, false);
  open_hyd_outputs();
  hyd_test::Days days;
  days.day_end = 1;
  days.day = [] {
    // c2's link to o1 carries 0.75 of it: flo 2048 x 0.75 = 1536, orgn 0.0625 x 0.75 = 0.046875,
    // sedp 2 x 0.75 = 1.5, no3 16460904 x 0.75 = 12345678 (all exact in single precision); the
    // temperature is not shared out. In the comma form (3 significant digits) the fraction is 0.750.
    HYDROGRAPH h;
    h.flo = 2048.0f;
    h.orgn = 0.0625f;
    h.sedp = 2.0f;
    h.no3 = 16460904.0f;
    h.temp = 8.5f;
    object_named("c2").hd(1) = h;
    object_named("c1").hd(1) = hyd_test::hyd_of(1.0f);
    object_command_loop();
  };
  hyd_test::run_days(days);
  const std::string zero = "  0.0000000E+00";
  std::string twelve_zeros;
  for (int k = 0; k < 12; ++k) twelve_zeros += zero;
  const std::string want = std::string(" ") + "           1           1           1        2001" + " c2              chan    out" +
                           "           1 tot  0.7500000      " + " 1536.000    " + zero + "  4.6875000E-02" +
                           "   1.500000    " + "  1.2345678E+07" + twelve_zeros + "   8.500000    ";
  const auto out = net.lines("hydout_day.txt");
  ASSERT_EQ(std::count(out.begin(), out.end(), want), 1) << want << "\n" << net.get("hydout_day.txt");
  EXPECT_EQ(want.size(), 378u);
  const auto csv = net.lines("hydout_day.csv");
  const std::string want_csv =
      "1,1,1,2001,c2              ,chan    ,out,1,tot,0.750,0.154E+04,0.00,0.469E-01,1.50,0.123E+08,"
      "0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,8.50";
  EXPECT_EQ(std::count(csv.begin(), csv.end(), want_csv), 1) << net.get("hydout_day.csv");
  // The inflow line of the outlet names the source's type (8 characters) and is 383 long.
  const auto in = net.lines("hydin_day.txt");
  bool seen = false;
  for (const auto& l : in) {
    if (l.find(" o1              outlet  chan               2 tot") == std::string::npos) continue;
    seen = true;
    EXPECT_EQ(l.size(), 383u);
    EXPECT_EQ(l.substr(l.size() - 18 * 15), want.substr(want.size() - 18 * 15));
  }
  EXPECT_TRUE(seen) << net.get("hydin_day.txt");
}

TEST(HydLinkLines, EachDayTheOutflowOfALinkIsTheInflowOfItsTargetAndSplitsAddUp) {
  hyd_test::Network net;
  build_network(net);
  switches("ynnn", false, false);
  open_hyd_outputs();
  hyd_test::Days days;
  days.day_end = 40;
  days.day = [] {
    channel_day();
    object_command_loop();
  };
  hyd_test::run_days(days);
  const auto out = data_lines(net.lines("hydout_day.txt"), true);
  const auto in = data_lines(net.lines("hydin_day.txt"), true);
  ASSERT_EQ(out.size(), 40u * 4u);
  ASSERT_EQ(in.size(), 40u * 4u);
  // Target of a link by its type code and number.
  const std::map<std::string, std::string> target = {{"out1", "o1"}, {"out2", "o2"}, {"hru1", "h1"}};
  const std::map<std::string, int> source_no = {{"c1", 1}, {"c2", 2}};
  std::map<std::pair<int, std::string>, double> split;
  for (const auto& o : out) {
    const std::string to = target.at(o.objtyp + std::to_string(o.typ_no));
    int found = 0;
    for (const auto& i : in) {
      if (i.jday != o.jday || i.name != to || i.objtyp != o.type || i.typ_no != source_no.at(o.name)) continue;
      ++found;
      EXPECT_EQ(i.values, o.values) << o.name << " -> " << to << " day " << o.jday;
    }
    EXPECT_EQ(found, 1) << o.name << " -> " << to << " day " << o.jday;
    if (o.name == "c1") split[{o.jday, o.name}] += o.v[0];
  }
  // c1's two links carry 0.3 and 0.7 of its outflow: together all of it.
  for (const auto& [key, flo] : split) EXPECT_NEAR(flo, 100.0 + 10.0 * key.first, 1e-3) << key.first;
  // The HRU's deposition of the day is what its one link brought.
  const auto dep = data_lines(net.lines("deposition_day.txt"), false);
  ASSERT_EQ(dep.size(), 40u);
  for (const auto& d : dep) {
    EXPECT_EQ(d.name, "h1");
    EXPECT_EQ(d.type, "hru");
    for (const auto& i : in) {
      if (i.jday == d.jday && i.name == "h1") {
        EXPECT_EQ(i.values, d.values) << d.jday;
      }
    }
    EXPECT_NEAR(d.v[0], 0.25 * 5000.0 / d.jday, 1e-3);
  }
}

TEST(HydLinkPeriods, MonthsSumTheirDaysAndTheRunAveragesThePrintedYears) {
  hyd_test::Network net;
  build_network(net);
  switches("yyyy", false, false);
  open_hyd_outputs();
  hyd_test::Days days;
  days.years = 3;
  days.warmup = 1;
  days.day_end = 100;  // the run ends on 10 April: its last day closes April
  days.day = [] {
    channel_day();
    object_command_loop();
  };
  hyd_test::run_days(days);
  for (const char* fam : {"hydout", "hydin", "deposition"}) {
    const bool link = std::string(fam) != "deposition";
    const auto d = data_lines(net.lines(std::string(fam) + "_day.txt"), link);
    const auto m = data_lines(net.lines(std::string(fam) + "_mon.txt"), link);
    const auto y = data_lines(net.lines(std::string(fam) + "_yr.txt"), link);
    const auto a = data_lines(net.lines(std::string(fam) + "_aa.txt"), link);
    // Nothing of the warm-up year.
    for (const auto& l : d) ASSERT_GE(l.yr, 2002) << fam;
    auto key = [](const Line& l) { return l.name + "|" + l.objtyp + std::to_string(l.typ_no) + l.htyp; };
    // A month line is the sum of that month's day lines, in every field but the temperature.
    std::map<std::string, double> month_sum, year_of_months;
    for (const auto& l : m) {
      double s = 0.0;
      for (const auto& x : d)
        if (x.yr == l.yr && x.mon == l.mon && key(x) == key(l)) s += x.v[0];
      EXPECT_NEAR(l.v[0], s, 1e-4 * s + 1e-3) << fam << " " << key(l) << " " << l.yr << "/" << l.mon;
      year_of_months[key(l) + std::to_string(l.yr)] += l.v[0];
    }
    // The last month of the run is closed on its last day (10 April 2003).
    int april_lines = 0;
    for (const auto& l : m)
      if (l.yr == 2003 && l.mon == 4) {
        ++april_lines;
        EXPECT_EQ(l.day, 10);
      }
    EXPECT_GT(april_lines, 0) << fam;
    // A year line sums its months; the average-annual line is the yearly sums over the printed
    // years (one whole year and 100 days).
    std::map<std::string, double> years;
    for (const auto& l : y) {
      EXPECT_NEAR(l.v[0], year_of_months.at(key(l) + std::to_string(l.yr)), 1e-4 * l.v[0] + 1e-3) << fam;
      years[key(l)] += l.v[0];
    }
    const double printed = (365.0 + 100.0) / 365.0;
    ASSERT_EQ(a.size(), years.size()) << fam;
    for (const auto& l : a) EXPECT_NEAR(l.v[0], years.at(key(l)) / printed, 1e-4 * l.v[0]) << fam << key(l);
  }
}

TEST(HydConnectionList, OneLinePerObjectInCommandOrder) {
  hyd_test::Network net;
  build_network(net);
  switches("nnnn", true, true);
  open_hyd_outputs();
  write_hydcon_output();
  const auto text = net.lines("hydcon.out");
  ASSERT_EQ(text.size(), 5u);
  const auto& oc = object_counts_module::object_counts;
  for (std::size_t k = 0; k < text.size(); ++k) {
    std::istringstream f(text[k]);
    int n = 0;
    f >> n;
    EXPECT_EQ(n, static_cast<int>(k) + 1);
  }
  // c1: two groups, the targets' object numbers first.
  char buf[200];
  std::snprintf(buf, sizeof buf, "%12d out%12d tot%12d out%12d tot", oc.first_outlet, 1, oc.first_outlet + 1, 2);
  bool c1 = false, o1 = false;
  for (const auto& l : text) {
    if (l.find(" c1              chan               1           1           2           0") == 13) {
      c1 = true;
      EXPECT_EQ(l.substr(86), std::string(buf));
      EXPECT_EQ(l.size(), 86u + 64u);
    }
    if (l.find(" o1              outlet             1           1           0           2") == 13) {
      o1 = true;
      EXPECT_EQ(l.size(), 86u);
    }
  }
  EXPECT_TRUE(c1 && o1) << net.get("hydcon.out");
  const auto csv = net.lines("hydcon.csv");
  ASSERT_EQ(csv.size(), 5u);
  bool c1_csv = false;
  for (const auto& l : csv)
    if (l.find(",c1              ,chan    ,1,1,2,0,") != std::string::npos) {
      c1_csv = true;
      EXPECT_NE(l.find(",2,0," + std::to_string(oc.first_outlet) + ",out,1,tot," + std::to_string(oc.first_outlet + 1) +
                       ",out,2,tot"),
                std::string::npos)
          << l;
    }
  EXPECT_TRUE(c1_csv) << net.get("hydcon.csv");
}

TEST(HydLinkOpen, ATableThatCannotBeCreatedStopsTheRun) {
  hyd_test::Network net;
  switches("nynn", false, false);
  // A folder in the place of the file.
  std::filesystem::create_directory("hydin_mon.txt");
  EXPECT_NE(test_support::stop_status([] { open_hyd_outputs(); }), 0);
  EXPECT_TRUE(net.exists("hydout_mon.txt"));
  EXPECT_EQ(net.get("files_out.out").find("hydin_mon.txt"), std::string::npos);
}
