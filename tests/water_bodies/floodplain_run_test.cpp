// Whole runs of the example project whose lower chandeg channel has a flood plain: the
// midslope HRU, a rice paddy with its pond, is named in "chan-surf.lin" as the flood plain of
// channel 3, and the channels run the sub-daily step, which keeps the wetland water of their
// flood plains in the channel's storage balance ("ch_fp" print of the channel).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "control/module_reset.h"
#include "support/in_process_run.h"
#include "support/test_folder.h"

namespace {

void replace_in(const test_support::TestFolder& dir, const std::string& file, const std::string& from,
                const std::string& to) {
  ASSERT_TRUE(dir.replace_first(file, from, to)) << file << ": " << from;
}

// The example (its HRU 3 a paddy with a pond) with the sub-daily channel step (the channel-routine
// switch, the 22nd integer of "codes.bsn", set to 1) and the storage balance of channel 3
// printed to "cha_lower_fp.txt". `surface_links` replaces the record lines of "chan-surf.lin".
void prepare(const test_support::TestFolder& dir, const std::string& surface_links) {
  replace_in(dir, "codes.bsn", "a        0         0       0        0", "a        0         1       0        0");
  replace_in(dir, "object.prt", "vkc      3        tot    cha_lower_tot.txt", "vkc      3        ch_fp  cha_lower_fp.txt");
  dir.put("chan-surf.lin", "chan-surf.lin: flood plains\n1\nchan  name  num  obtyp  obtypno\n" + surface_links);
}

struct FloodPlainRun {
  int status = -1;
  std::string console;
  std::vector<double> wet_stor;                   // channel 3, by day
  std::vector<double> wetland_end;                // HRU 3's wetland volume at the end of each day
};

FloodPlainRun run(const std::string& surface_links) {
  reset_all_modules();
  test_support::TestFolder dir("examples/basic", true);
  prepare(dir, surface_links);
  FloodPlainRun r;
  r.status = test_support::run_plov_here(&r.console);
  dir.leave();
  // "cha_lower_fp.txt": jday mon day yr name type inflo outflo tl ev ch_stor_init ch_stor
  // fp_stor_init fp_stor tot_stor_init tot_stor wet_stor_init wet_stor.
  for (const std::string& l : test_support::lines_of(dir.get("cha_lower_fp.txt"))) {
    std::istringstream s(l);
    int jday = 0;
    std::string w;
    if (!(s >> jday)) continue;
    std::vector<std::string> words;
    while (s >> w) words.push_back(w);
    if (words.size() == 17) r.wet_stor.push_back(std::stod(words[16]));
  }
  // "wetland_balance_day.txt": jday mon day yr unit gis_id name area depth vol_beg vol_end ...
  for (const std::string& l : test_support::lines_of(dir.get("wetland_balance_day.txt"))) {
    std::istringstream s(l);
    int jday = 0, mon = 0, day = 0, yr = 0, unit = 0;
    long long gis = 0;
    std::string name;
    double area = 0, depth = 0, beg = 0, end = 0;
    if (s >> jday >> mon >> day >> yr >> unit >> gis >> name >> area >> depth >> beg >> end && name == "hru_midslope")
      r.wetland_end.push_back(end);
  }
  reset_all_modules();
  return r;
}

TEST(FloodPlainRun, ChannelHoldsTheWetlandWaterOfItsFloodPlain) {
  // Channel 3's flood plain is HRU 3: each day the channel's wetland storage is the water of that
  // HRU's wetland once the day's HRU step has run, its volume at the end of the day.
  const FloodPlainRun linked = run("3  lower_plain  1  hru  3\n");
  ASSERT_EQ(linked.status, 0) << linked.console;
  ASSERT_EQ(linked.wet_stor.size(), 731u);  // 2023 and the leap year 2024
  ASSERT_EQ(linked.wetland_end.size(), 731u);
  int wet_days = 0;
  for (std::size_t d = 0; d < linked.wet_stor.size(); ++d) {
    SCOPED_TRACE(d);
    // The wetland table prints four significant digits.
    EXPECT_NEAR(linked.wet_stor[d], linked.wetland_end[d], 1e-3 * linked.wetland_end[d] + 1e-6);
    if (linked.wetland_end[d] > 0.0) ++wet_days;
  }
  EXPECT_GT(wet_days, 300);

  // A flood plain of channel 1 leaves channel 3 without wetland water.
  const FloodPlainRun elsewhere = run("1  upper_plain  1  hru  3\n");
  ASSERT_EQ(elsewhere.status, 0) << elsewhere.console;
  ASSERT_EQ(elsewhere.wet_stor.size(), 731u);
  for (double v : elsewhere.wet_stor) EXPECT_EQ(v, 0.0);
}

TEST(FloodPlainRun, ChannelThatDoesNotExistStopsNamingFileAndLine) {
  const FloodPlainRun r = run("99  nowhere  1  hru  3\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("chan-surf.lin line 4: channel 99 outside 1..3 chandeg channels of object.cnt"),
            std::string::npos)
      << r.console;
}

}  // namespace
