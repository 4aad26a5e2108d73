// The soil-layer carbon lines of "hru_cbn_lyr.txt": one line per HRU on the three fixed calendar
// days of printed years and on no other day, each layer's value the carbon of its active humus,
// stable humus and microbes in t/ha.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "control/module_reset.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

struct CarbonLineCase {
  int day_start, yr_start, day_end, yr_end, warmup;
  int lines;  // data lines expected (the example has four HRUs)
};

std::vector<std::string> carbon_data_lines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  int n = 0;
  for (std::string line; std::getline(in, line);)
    if (++n > 3 && !line.empty()) out.push_back(line);  // title, headings and units come first
  return out;
}

TEST(SoilCarbonLines, OnlyTheFixedDaysOfPrintedYearsWriteThem) {
  const CarbonLineCase cases[] = {
      {205, 2007, 213, 2007, 0, 4},  // the run ends on day 213 of 2007
      {214, 2007, 230, 2007, 0, 0},  // past it
      {205, 2007, 213, 2007, 1, 0},  // day 213 lies in a warm-up year
      {315, 2010, 320, 2010, 0, 4},  // day 319 of 2010
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.yr_start) + " day " + std::to_string(c.day_start) + ", warm-up " +
                 std::to_string(c.warmup));
    test_support::TestFolder dir("examples/basic", true);
    std::ostringstream sim;
    sim << "time.sim: soil-layer carbon lines\nday_start  yrc_start   day_end   yrc_end      step\n"
        << c.day_start << " " << c.yr_start << " " << c.day_end << " " << c.yr_end << " 1\n";
    dir.put("time.sim", sim.str());
    ASSERT_TRUE(test_support::set_warmup_years(dir, c.warmup));
    reset_all_modules();
    std::string console;
    ASSERT_EQ(test_support::run_plov_here(&console), 0) << console;
    const auto lines = carbon_data_lines(dir.get("hru_cbn_lyr.txt"));
    ASSERT_EQ(static_cast<int>(lines.size()), c.lines);
    if (c.lines == 0 || c.day_end != 213) continue;

    // The run ended on the line's day; the run's end still mixes the soil layers biologically
    // and steps the schedules, which move carbon between layers and a little out of the three
    // pools, so the lines are checked against the profile sums of the pools at the end, within
    // a percent.
    const auto& soil = organic_mineral_mass_module::soil1;
    for (int j = 1; j <= 4; ++j) {
      std::istringstream l(lines[static_cast<std::size_t>(j - 1)]);
      int jday = 0, mon = 0, day = 0, yr = 0, source = 0;
      std::string type, name;
      ASSERT_TRUE(static_cast<bool>(l >> jday >> mon >> day >> yr >> type >> name >> source));
      EXPECT_EQ(jday, 213);
      EXPECT_EQ(mon, 8);
      EXPECT_EQ(day, 1);
      EXPECT_EQ(yr, 2007);
      EXPECT_EQ(type, "hru");
      EXPECT_EQ(source, objects_module::last_summed_source);
      const auto& s = soil(j);
      std::vector<double> values;
      for (double v; l >> v;) values.push_back(v);
      ASSERT_EQ(static_cast<int>(values.size()), s.nly);
      double written = 0.0, want = 0.0;
      for (int k = 1; k <= s.nly; ++k) {
        written += values[static_cast<std::size_t>(k - 1)];
        want += (s.hact(k).carbon + s.hsta(k).carbon + s.microb(k).carbon) / 1000.0;
      }
      EXPECT_GT(written, 0.0);
      EXPECT_NEAR(written, want, 1e-2 * want) << "HRU " << j;
    }
  }
}

}  // namespace
