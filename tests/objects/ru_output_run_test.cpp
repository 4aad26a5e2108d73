// Whole run of the watershed example: each routing unit sends its total outflow to a channel
// ("tot" link) and its recharge to an aquifer ("rhg" link). What "ru_mon.txt" gives the unit in
// a month is what it sent on that month, the sum of the two links' monthly lines of
// "hydout_mon.txt", water and nitrate alike.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "control/module_reset.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

struct Sent {
  double flo = 0.0, no3 = 0.0;
};

using UnitMonth = std::tuple<int, int, std::string>;  // year, month, unit name

TEST(RoutingUnitOutputRun, MonthlyLinesHoldWhatTheUnitSendsOn) {
  reset_all_modules();
  test_support::TestFolder dir("examples/watershed", true);
  std::string console;
  ASSERT_EQ(test_support::run_plov_here(&console), 0) << console;
  dir.leave();

  // "hydout_mon.txt": jday mon day yr name type objtyp typ_no hyd_typ fraction flo sed orgn sedp
  // no3 ... ; the first line of each unit, month and link type.
  std::map<std::tuple<int, int, std::string, std::string>, Sent> links;
  for (const std::string& l : test_support::lines_of(dir.get("hydout_mon.txt"))) {
    std::istringstream s(l);
    int jday = 0, mon = 0, day = 0, yr = 0, typ_no = 0;
    std::string name, type, objtyp, hyd_typ;
    double frac = 0, flo = 0, sed = 0, orgn = 0, sedp = 0, no3 = 0;
    if (!(s >> jday >> mon >> day >> yr >> name >> type >> objtyp >> typ_no >> hyd_typ >> frac >> flo >> sed >> orgn >>
          sedp >> no3) ||
        type != "ru")
      continue;
    links.emplace(std::make_tuple(yr, mon, name, hyd_typ), Sent{flo, no3});
  }
  // "ru_mon.txt": jday mon day yr name type flo sed orgn sedp no3 ...
  int months = 0;
  for (const std::string& l : test_support::lines_of(dir.get("ru_mon.txt"))) {
    std::istringstream s(l);
    int jday = 0, mon = 0, day = 0, yr = 0;
    std::string name, type;
    double flo = 0, sed = 0, orgn = 0, sedp = 0, no3 = 0;
    if (!(s >> jday >> mon >> day >> yr >> name >> type >> flo >> sed >> orgn >> sedp >> no3) || type != "ru") continue;
    SCOPED_TRACE(name + " " + std::to_string(mon) + "/" + std::to_string(yr));
    const auto tot = links.find(std::make_tuple(yr, mon, name, std::string("tot")));
    const auto rhg = links.find(std::make_tuple(yr, mon, name, std::string("rhg")));
    ASSERT_NE(tot, links.end());
    ASSERT_NE(rhg, links.end());
    // ru_north, January 2019: 7,402.99 m3 to its channel and 8,422.61 m3 to its aquifer make
    // 15,825.60 m3 (not 2 x 7,402.99 + 8,422.61).
    const double want = tot->second.flo + rhg->second.flo;
    EXPECT_NEAR(flo, want, 1e-5 * want + 1e-3);
    const double want_no3 = tot->second.no3 + rhg->second.no3;
    EXPECT_NEAR(no3, want_no3, 1e-5 * want_no3 + 1e-3);
    ++months;
  }
  // Three units over the four printed years.
  EXPECT_EQ(months, 3 * 48);
  // The lines hold volumes, the month's and year's sums and the yearly mean: the units line heads
  // the flow column "m^3", not a rate.
  for (const char* f : {"ru_mon.txt", "ru_yr.txt", "ru_aa.txt"}) {
    const auto lines = test_support::lines_of(dir.get(f));
    ASSERT_GE(lines.size(), 3u) << f;
    std::istringstream units(lines[2]);
    std::string first;
    units >> first;
    EXPECT_EQ(first, "m^3") << f;
  }
  reset_all_modules();
}

}  // namespace
