// Figures of the example projects that a modeller checks first, each run from a copy: the areas
// of "object.cnt" against what the HRUs hold, no warning about a file the set-up writes for
// itself, salt in every salt table family an example prints, the nitrate that the basic
// example's pastures leach, and starting soils and heads near the state each project would have.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"
#include "support/test_folder.h"

namespace {

std::vector<std::string> figure_words(const std::string& line) {
  std::istringstream f(line);
  std::vector<std::string> w;
  for (std::string s; f >> s;) w.push_back(s);
  return w;
}

bool figure_is_number(const std::string& w) {
  char* end = nullptr;
  std::strtod(w.c_str(), &end);
  return !w.empty() && end == w.c_str() + w.size();
}

// A printed table read by its heading line, the first line that holds the word `heading`: the
// heading words and the rows after it whose first word is a number.
struct FigureTable {
  std::vector<std::string> heads;
  std::vector<std::vector<std::string>> rows;
  bool has(const std::string& h) const {
    for (const auto& x : heads)
      if (x == h) return true;
    return false;
  }
  std::size_t col(const std::string& h) const {
    for (std::size_t k = 0; k < heads.size(); ++k)
      if (heads[k] == h) return k;
    ADD_FAILURE() << "no column " << h;
    return 0;
  }
};

FigureTable figure_table(const std::string& text, const std::string& heading) {
  FigureTable t;
  const auto lines = test_support::lines_of(text);
  std::size_t k = 0;
  for (; k < lines.size(); ++k) {
    const auto w = figure_words(lines[k]);
    bool found = false;
    for (const auto& x : w) found = found || x == heading;
    if (found) {
      t.heads = w;
      break;
    }
  }
  for (++k; k < lines.size(); ++k) {
    auto w = figure_words(lines[k]);
    if (w.size() == t.heads.size() && figure_is_number(w[0])) t.rows.push_back(std::move(w));
  }
  return t;
}

// The landscape and total areas of "object.cnt" (ha): the third line's second and third words.
std::pair<double, double> object_cnt_areas(const std::string& text) {
  const auto lines = test_support::lines_of(text);
  const auto w = lines.size() > 2 ? figure_words(lines[2]) : std::vector<std::string>{};
  if (w.size() < 3) {
    ADD_FAILURE() << "object.cnt holds no counts line";
    return {0.0, 0.0};
  }
  return {std::atof(w[1].c_str()), std::atof(w[2].c_str())};
}

// The sum of the HRU areas of "hru.con" (ha), the fourth value of each object line.
double hru_con_area(const std::string& text) {
  double sum = 0.0;
  for (const auto& w : e2e::table_rows(text, 2))
    if (w.size() > 3) sum += std::atof(w[3].c_str());
  return sum;
}

// Warnings that name a line of a connection file the set-up writes itself.
std::vector<std::string> written_file_warnings(const std::string& diagnostics) {
  std::vector<std::string> found;
  for (const auto& l : test_support::lines_of(diagnostics))
    if (l.find("gwflow.con line") != std::string::npos || l.find("karstel.con line") != std::string::npos)
      found.push_back(l);
  return found;
}

// For each salt table family the run prints yearly, the column that must hold salt: the soil
// salt of the HRUs, the groundwater discharge of the aquifers, the inflow of channels and
// reservoirs, the percolation of the basin.
struct SaltColumn {
  const char* file;
  const char* column;
};
const SaltColumn salt_columns[] = {{"hru_salt_yr.txt", "soil_so4"},
                                   {"aquifer_salt_yr.txt", "gw_so4"},
                                   {"channel_salt_yr.txt", "so4_in"},
                                   {"reservoir_salt_yr.txt", "so4_in"},
                                   {"basin_salt_yr.txt", "perc_kg"}};

void expect_salt_in_every_salt_table(const e2e::ProjectRun& run, int& families) {
  families = 0;
  for (const auto& s : salt_columns) {
    if (!run.has_file(s.file)) continue;
    ++families;
    const FigureTable t = figure_table(run.file(s.file), s.column);
    ASSERT_TRUE(t.has(s.column)) << s.file;
    ASSERT_FALSE(t.rows.empty()) << s.file;
    double most = 0.0;
    for (const auto& r : t.rows) most = std::max(most, std::atof(r[t.col(s.column)].c_str()));
    EXPECT_GT(most, 0.0) << s.file << ": no salt in " << s.column;
  }
}

struct ExampleCase {
  const char* folder;
  bool prints_salt;
};

const ExampleCase figure_cases[] = {{"basic", true},    {"coupled", true},  {"coupled_streams", true},
                                    {"coupled_units", true}, {"gwflow", false}, {"soft_cal", true},
                                    {"watershed", true}};

class ExampleFigures : public ::testing::TestWithParam<ExampleCase> {};

// The figures every example must show: the areas, a clean diagnostics file as far as the files
// the set-up writes are concerned, and salt wherever salt tables are printed.
TEST_P(ExampleFigures, AreasDiagnosticsAndSalt) {
  const ExampleCase& c = GetParam();
  e2e::ProjectRun run(std::string("examples/") + c.folder);
  // The areas of "object.cnt" are the area the HRUs hold, so that the basin and linkage tables
  // in mm are depths over the land that the objects hold.
  const auto [ls_area, tot_area] = object_cnt_areas(run.file("object.cnt"));
  const double hrus = hru_con_area(run.file("hru.con"));
  EXPECT_NEAR(ls_area, hrus, 0.01) << c.folder;
  EXPECT_NEAR(tot_area, hrus, 0.01) << c.folder;

  ASSERT_EQ(run.run(), 0) << run.console();
  const auto warnings = written_file_warnings(run.file("diagnostics.out"));
  EXPECT_TRUE(warnings.empty()) << c.folder << ": " << warnings.front();

  int families = 0;
  expect_salt_in_every_salt_table(run, families);
  if (c.prints_salt) {
    EXPECT_GE(families, 3) << c.folder << " prints the salt tables of its HRUs, channels and basin";
  } else {
    EXPECT_EQ(families, 0) << c.folder;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleFigures, ::testing::ValuesIn(figure_cases),
                         [](const ::testing::TestParamInfo<ExampleCase>& i) { return std::string(i.param.folder); });

// examples/basic: the pastures (HRU 2, 100 ha, and the tile-drained HRU 4, 60 ha) grow grass
// without fertilizer; what they lose as nitrate to the channels and the aquifer, the nitrate of
// all their outflow hydrographs of the year, stays under 30 kg N/ha a year, a field value for
// unfertilized grassland on a silt loam. The soils start at field capacity, so the first year
// changes each HRU's soil water by less than 100 mm.
TEST(ExampleFiguresBasic, PastureLeachingAndStartingSoilWater) {
  e2e::ProjectRun run("examples/basic");
  ASSERT_EQ(run.run(), 0) << run.console();

  const FigureTable hyd = figure_table(run.file("hydout_yr.txt"), "no3");
  ASSERT_FALSE(hyd.rows.empty());
  struct Pasture {
    const char* name;
    double ha;
  };
  for (const Pasture p : {Pasture{"hru_upland_e", 100.0}, Pasture{"hru_bottom", 60.0}}) {
    for (const char* year : {"2023", "2024"}) {
      double kg = 0.0;
      int links = 0;
      for (const auto& r : hyd.rows) {
        if (r[hyd.col("name")] != p.name || r[hyd.col("yr")] != year) continue;
        kg += std::atof(r[hyd.col("no3")].c_str());
        ++links;
      }
      EXPECT_EQ(links, 2) << p.name << " " << year << ": its channel and aquifer links";
      EXPECT_GT(kg / p.ha, 0.0) << p.name << " " << year;
      EXPECT_LT(kg / p.ha, 30.0) << p.name << " " << year << ": kg N/ha of nitrate leaves the pasture";
    }
  }

  const FigureTable wb = figure_table(run.file("hru_wb_yr.txt"), "sw_init");
  ASSERT_EQ(wb.rows.size(), 8u);
  for (const auto& r : wb.rows) {
    if (r[wb.col("yr")] != "2023") continue;
    const double change = std::atof(r[wb.col("sw_final")].c_str()) - std::atof(r[wb.col("sw_init")].c_str());
    EXPECT_LT(std::fabs(change), 100.0) << r[wb.col("name")] << ": soil water change of the first year, mm";
  }
}

// The coupled examples start KARSTEL from the heads that their own two years end with: the
// groundwater the linkage books changes by less than 20 mm in either year (the stream valley's
// aquifer holds about 1000 mm, the coupled one 4000 mm), where uniform starting heads drained
// hundreds of mm through the fixed-head boundaries in the first year or kept filling.
TEST(ExampleFiguresCoupled, StartingHeadsHoldTheGroundwaterStorage) {
  for (const char* folder : {"examples/coupled", "examples/coupled_streams", "examples/coupled_units"}) {
    e2e::ProjectRun run(folder);
    ASSERT_EQ(run.run(), 0) << run.console();
    const FigureTable t = figure_table(run.file("qlnk_out_qk_balance_yr"), "gwchange");
    ASSERT_EQ(t.rows.size(), 2u) << folder;
    for (const auto& r : t.rows)
      EXPECT_LT(std::fabs(std::atof(r[t.col("gwchange")].c_str())), 20.0) << folder << " " << r[t.col("yr")];
  }
}

// examples/gwflow: where the water table reaches the ground it drains to the nearest channel as
// saturation excess, so that no cell's yearly mean head stands more than 1 m above the ground
// (without that drain heads rose to 19 m above it).
TEST(ExampleFiguresGwflow, HeadsStayNearTheGround) {
  e2e::ProjectRun run("examples/gwflow");
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto input = test_support::lines_of(run.file("gwflow.input"));
  std::vector<double> ground;
  std::vector<int> status;
  for (std::size_t k = 0; k < input.size(); ++k) {
    if (input[k].rfind("ground_elevation", 0) == 0)
      for (std::size_t r = k + 1; r <= k + 20 && r < input.size(); ++r)
        for (const auto& w : figure_words(input[r])) ground.push_back(std::atof(w.c_str()));
    if (input[k].rfind("cell_status", 0) == 0)
      for (std::size_t r = k + 2; r <= k + 21 && r < input.size(); ++r)
        for (const auto& w : figure_words(input[r])) status.push_back(std::atoi(w.c_str()));
  }
  ASSERT_EQ(ground.size(), 400u);
  ASSERT_EQ(status.size(), 400u);

  const auto heads = test_support::lines_of(run.file("gwflow_state_head_yr"));
  int years = 0;
  for (std::size_t k = 0; k < heads.size(); ++k) {
    const auto w = figure_words(heads[k]);
    if (w.size() != 1 || w[0].size() != 4) continue;
    ++years;
    double highest = -1.0e9;
    for (std::size_t r = 0; r < 20 && k + 1 + r < heads.size(); ++r) {
      const auto h = figure_words(heads[k + 1 + r]);
      ASSERT_EQ(h.size(), 20u) << heads[k + 1 + r];
      for (std::size_t c = 0; c < 20; ++c)
        if (status[r * 20 + c] == 1) highest = std::max(highest, std::atof(h[c].c_str()) - ground[r * 20 + c]);
    }
    EXPECT_LT(highest, 1.0) << "year " << w[0] << ": m above the ground";
  }
  EXPECT_EQ(years, 6);
}

}  // namespace
