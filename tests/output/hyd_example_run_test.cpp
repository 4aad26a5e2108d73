// The example project run whole with daily hydrograph tables: every day each link's hydrograph
// leaves its source exactly as it reaches its target, and the connection list names every
// object once, in the order the objects run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace {

// Per day (year * 1000 + day of year), the value columns of every line of a link table.
std::map<int, std::multiset<std::string>> link_values(const std::string& text) {
  std::map<int, std::multiset<std::string>> out;
  const auto lines = test_support::lines_of(text);
  for (std::size_t i = 3; i < lines.size(); ++i) {
    std::istringstream f(lines[i]);
    int jday = 0, mon = 0, day = 0, yr = 0;
    f >> jday >> mon >> day >> yr;
    out[yr * 1000 + jday].insert(lines[i].substr(lines[i].size() - 18 * 15));
  }
  return out;
}

}  // namespace

TEST(HydExampleRun, EveryLinkCarriesTheSameHydrographOutOfItsSourceAndIntoItsTarget) {
  test_support::TestFolder run("examples/basic");
  std::string prt = run.get("print.prt");
  const std::size_t at = prt.find("\nhyd ");
  ASSERT_NE(at, std::string::npos);
  prt.replace(at + 1, prt.find('\n', at + 1) - at - 1, "hyd                   y        y        y       y");
  run.put("print.prt", prt);
  const std::string cmd = "cd '" + run.path().string() + "' && '" PLOV_BINARY "' > console.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << run.get("console.txt");

  const auto out = link_values(run.get("hydout_day.txt"));
  const auto in = link_values(run.get("hydin_day.txt"));
  ASSERT_GT(out.size(), 700u);
  ASSERT_EQ(out.size(), in.size());
  for (const auto& [day, values] : out) {
    ASSERT_EQ(in.count(day), 1u) << day;
    EXPECT_EQ(values, in.at(day)) << day;
  }

  // The connection list: one line per object, numbered down the file, each with its counts: four
  // HRUs, the routing unit, the aquifer, the reservoir, three recall objects, the delivery-ratio
  // object, three outlets and three channels.
  const auto hydcon = test_support::lines_of(run.get("hydcon.out"));
  ASSERT_EQ(hydcon.size(), 17u);
  int links = 0;
  for (std::size_t k = 0; k < hydcon.size(); ++k) {
    std::istringstream f(hydcon[k]);
    int n = 0, props = 0, over = 0, out_tot = 0, rcv_tot = 0;
    std::string name, type;
    f >> n >> name >> type >> props >> over >> out_tot >> rcv_tot;
    EXPECT_EQ(n, static_cast<int>(k) + 1);
    EXPECT_EQ(hydcon[k].size(), 86u + 32u * static_cast<std::size_t>(out_tot)) << hydcon[k];
    links += out_tot;
  }
  // Every outflow link appears once a day in each table.
  EXPECT_EQ(out.begin()->second.size(), static_cast<std::size_t>(links));
  EXPECT_NE(run.get("files_out.out").find(" HYDCON                    hydcon.out\n"), std::string::npos);
}
