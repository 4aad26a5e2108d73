// Whole runs of small synthetic watersheds from the benchmarks' generator: every land process
// and constituent on, HRUs summed by routing units into a tree of channels with a reservoir and
// aquifers. The run completes, the daily tables hold one line per object and day, and an output
// that cannot be written ends the run without "success.fin".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "e2e/run_support.h"
#include "support/synthetic_watershed.h"

namespace fs = std::filesystem;
using test_support::lines_of;

namespace {

const fs::path& basic_folder() {
  static const fs::path p = fs::path(PLOV_SOURCE_DIR) / "examples" / "basic";
  return p;
}

// A run folder holding only the generated watershed.
bench_support::SyntheticWatershedCounts generate_into(const e2e::ProjectRun& run, std::int64_t hrus, bool outputs,
                                                     bool varied = false) {
  for (const auto& entry : fs::directory_iterator(run.dir())) fs::remove_all(entry.path());
  bench_support::SyntheticWatershedOptions o;
  o.hrus = hrus;
  o.outputs = outputs;
  o.varied = varied;
  o.hrus_per_unit = 20;
  o.channels_per_reservoir = 2;
  return bench_support::write_synthetic_watershed(run.dir(), o, basic_folder());
}

// Data lines of a daily table: the lines below its title and two heading lines.
int data_lines(const std::string& text) {
  const auto lines = lines_of(text);
  return lines.size() > 3 ? static_cast<int>(lines.size()) - 3 : 0;
}

// The blank-separated fields of a line.
std::vector<std::string> fields_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> f;
  for (std::string w; in >> w;) f.push_back(w);
  return f;
}

// The fields of the data lines of a daily table whose heading line starts with "jday", up to
// the given day.
std::vector<std::vector<std::string>> rows_to_day(const std::string& text, int last_day) {
  std::vector<std::vector<std::string>> rows;
  bool data = false;
  for (const auto& line : lines_of(text)) {
    std::istringstream in(line);
    std::vector<std::string> f;
    for (std::string w; in >> w;) f.push_back(w);
    if (!data) {
      data = !f.empty() && f[0] == "jday";
      continue;
    }
    if (f.empty()) continue;
    if (std::stoi(f[0]) > last_day) break;
    rows.push_back(f);
  }
  return rows;
}

}  // namespace

// The generated HRUs name a soil and plant starting set whose salt and other-constituent sets
// fill their soils: on the first day every HRU's profile holds sulfate and chloride, and selenate
// and boron (the seventh and twelfth, and the seventh and ninth fields of the HRU tables).
TEST(SyntheticWatershedRun, SoilsStartWithTheSaltsAndConstituentsOfTheirSets) {
  e2e::ProjectRun run("examples/basic");
  generate_into(run, 45, true);
  const std::string prt = run.file("print.prt");
  std::string out;
  for (const auto& line : lines_of(prt)) {
    const bool daily = line.rfind("hru_salt ", 0) == 0 || line.rfind("hru_cs ", 0) == 0;
    out += daily ? line.substr(0, line.find(' ')) + "  y  n  n  n" : line;
    out += "\n";
  }
  std::ofstream(run.dir() / "print.prt", std::ios::trunc) << out;
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto salt = rows_to_day(run.file("hru_salt_day.txt"), 1);
  const auto cs = rows_to_day(run.file("hru_cs_day.txt"), 1);
  ASSERT_EQ(salt.size(), 45u);
  ASSERT_EQ(cs.size(), 45u);
  for (const auto& r : salt) {
    ASSERT_GE(r.size(), 12u);
    EXPECT_GT(std::stod(r[6]), 0.0) << "so4 of HRU " << r[4];
    EXPECT_GT(std::stod(r[11]), 0.0) << "cl of HRU " << r[4];
  }
  for (const auto& r : cs) {
    ASSERT_GE(r.size(), 9u);
    EXPECT_GT(std::stod(r[6]), 0.0) << "seo4 of HRU " << r[4];
    EXPECT_GT(std::stod(r[8]), 0.0) << "boron of HRU " << r[4];
  }
}

TEST(SyntheticWatershedRun, DailyTablesHoldEveryHruAndChannelForTheYear) {
  const struct {
    std::int64_t hrus;
    std::int64_t units;
  } cases[] = {{1, 1}, {70, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hrus);
    e2e::ProjectRun run("examples/basic");
    const auto counts = generate_into(run, c.hrus, true);
    EXPECT_EQ(counts.units, c.units);
    EXPECT_EQ(counts.channels, c.units);
    EXPECT_GE(counts.reservoirs, 1);
    ASSERT_EQ(run.run(), 0) << run.console();
    EXPECT_TRUE(run.has_file("success.fin"));
    EXPECT_EQ(data_lines(run.file("hru_wb_day.txt")), c.hrus * 365);
    EXPECT_EQ(data_lines(run.file("channel_vk_day.txt")), c.units * 365);
  }
}

TEST(SyntheticWatershedRun, OutputsOffWritesNoDailyTablesAndTheSameFilesTwice) {
  e2e::ProjectRun run("examples/basic");
  generate_into(run, 45, false);
  const std::string hrus = run.file("hru-data.hru");
  const std::string units = run.file("rout_unit.con");
  generate_into(run, 45, false);
  EXPECT_EQ(run.file("hru-data.hru"), hrus);  // fixed seeds: the same watershed every time
  EXPECT_EQ(run.file("rout_unit.con"), units);
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_TRUE(run.has_file("success.fin"));
  EXPECT_FALSE(run.has_file("hru_wb_day.txt"));
}

TEST(SyntheticWatershedRun, AnOutputThatCannotBeWrittenEndsWithoutSuccess) {
  e2e::ProjectRun run("examples/basic");
  generate_into(run, 45, true);
  // A folder where the daily HRU table should be: the table cannot be opened.
  fs::create_directory(run.dir() / "hru_wb_day.txt");
  EXPECT_NE(run.run(), 0);
  EXPECT_FALSE(run.has_file("success.fin"));
  EXPECT_NE(run.console().find("hru_wb_day.txt"), std::string::npos) << run.console();
}

// The varied watershed: its HRUs draw their soil, slope, hydrology set and land use from 12
// soils of 3 to 8 layers, 24 slopes, 8 hydrology sets and 5 land uses; the soils are sound (layers
// deepening to the profile depth, sand, silt and clay making 100 %, densities and water capacities
// of real soils); the same seed gives the same files, and the run completes with a line for every
// HRU and day.
TEST(SyntheticWatershedRun, VariedWatershedDrawsSoundSoilsSlopesHydrologyAndLandUses) {
  e2e::ProjectRun run("examples/basic");
  constexpr int hrus = 150;
  generate_into(run, hrus, true, true);
  const std::string data = run.file("hru-data.hru");
  const std::string soils = run.file("soils.sol");
  generate_into(run, hrus, true, true);
  EXPECT_EQ(run.file("hru-data.hru"), data);
  EXPECT_EQ(run.file("soils.sol"), soils);

  std::set<std::string> topo, hydro, soil, use;
  const auto hru_lines = lines_of(data);
  ASSERT_EQ(hru_lines.size(), static_cast<std::size_t>(hrus) + 2);
  for (std::size_t i = 2; i < hru_lines.size(); ++i) {
    const auto f = fields_of(hru_lines[i]);
    ASSERT_EQ(f.size(), 10u) << hru_lines[i];
    topo.insert(f[2]);
    hydro.insert(f[3]);
    soil.insert(f[4]);
    use.insert(f[5]);
  }
  EXPECT_EQ(soil.size(), 12u);
  EXPECT_EQ(hydro.size(), 8u);
  EXPECT_EQ(use.size(), 5u);
  EXPECT_GE(topo.size(), 20u);  // 150 draws of 24 slopes miss a few at most
  EXPECT_EQ(topo.count("topo_gentle") + hydro.count("hyd_cropland") + soil.count("silt_loam_5ly"), 0u);

  // soils.sol: a soil line, then one line a layer: depth, bulk density, water capacity,
  // conductivity, carbon, clay, silt, sand, rock, ...
  const auto sol = lines_of(soils);
  std::set<int> layer_counts;
  int soils_read = 0;
  for (std::size_t i = 2; i < sol.size();) {
    const auto s = fields_of(sol[i]);
    ASSERT_EQ(s.size(), 7u) << sol[i];
    const int nly = std::stoi(s[1]);
    const double total = std::stod(s[3]);
    EXPECT_GE(nly, 3);
    EXPECT_LE(nly, 8);
    layer_counts.insert(nly);
    double above = 0.0;
    for (int l = 1; l <= nly; ++l) {
      ASSERT_LT(i + l, sol.size());
      const auto v = fields_of(sol[i + l]);
      ASSERT_EQ(v.size(), 14u) << sol[i + l];
      const double z = std::stod(v[0]);
      EXPECT_GT(z, above) << s[0] << " layer " << l;
      above = z;
      EXPECT_GE(std::stod(v[1]), 1.1) << s[0];
      EXPECT_LE(std::stod(v[1]), 1.8) << s[0];
      EXPECT_GT(std::stod(v[2]), 0.05) << s[0];
      EXPECT_LT(std::stod(v[2]), 0.3) << s[0];
      EXPECT_GT(std::stod(v[3]), 0.0) << s[0];
      EXPECT_NEAR(std::stod(v[5]) + std::stod(v[6]) + std::stod(v[7]), 100.0, 0.15) << s[0] << " layer " << l;
    }
    EXPECT_EQ(above, total) << s[0];
    i += static_cast<std::size_t>(nly) + 1;
    ++soils_read;
  }
  EXPECT_EQ(soils_read, 12);
  EXPECT_GE(layer_counts.size(), 4u);

  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_TRUE(run.has_file("success.fin"));
  EXPECT_EQ(data_lines(run.file("hru_wb_day.txt")), hrus * 365);
}
