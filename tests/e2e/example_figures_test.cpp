// Figures of the example projects that a modeller checks first, each run from a copy: the areas
// of "object.cnt" against what the HRUs hold, no warning about a file the set-up writes for
// itself, salt in every salt table family an example prints, the nitrate that the basic
// example's pastures leach, and starting soils and heads near the state each project would have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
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

// The HRUs of "hru.con" in their order: the name and the area (ha), the second and fourth value
// of each object line.
std::vector<std::pair<std::string, double>> hru_con_areas(const std::string& text) {
  std::vector<std::pair<std::string, double>> hrus;
  for (const auto& w : e2e::table_rows(text, 2))
    if (w.size() > 3) hrus.emplace_back(w[1], std::atof(w[3].c_str()));
  return hrus;
}

// The sum of the HRU areas of "hru.con" (ha).
double hru_con_area(const std::string& text) {
  double sum = 0.0;
  for (const auto& h : hru_con_areas(text)) sum += h.second;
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
// groundwater the linkage books gains in the wet year what it gives back in the dry one (828 and
// 1005 mm of rain of the measured weather), less than 30 mm either way for the stream valley
// (whose aquifer holds about 1000 mm), and ends the two years within 5 mm of its start, where
// uniform starting heads drained hundreds of mm through the fixed-head boundaries in the first
// year or
// kept filling. The coupled example's recharge under the measured weather is 97 mm in 2023 and
// 184 mm in 2024: a storage that ends where it starts changes by equal and opposite amounts in
// the two years, and as its outflows rise with the heads of the wet year, by at most half the
// difference of the recharge, 44 mm, either way.
// examples/coupled_units, with no gaining stream to hold its water table, is bounded instead by
// the smallest seasonal swing of an unconfined sand aquifer's water table, 0.3 m (swings run 0.3
// to 1 m) times the sand's specific yield of 0.2 ("huf.txt"), 60 mm; its storage falls 51 mm in
// the drier 2023 and gains it back in the wet 2024 (the mean water table 0.37 m apart at most), so
// that a fault of a factor of three fails.
struct StartingHeadsCase {
  const char* folder;
  double most_mm;  // the largest yearly change of the linkage's groundwater, mm
};

TEST(ExampleFiguresCoupled, StartingHeadsHoldTheGroundwaterStorage) {
  for (const StartingHeadsCase c : {StartingHeadsCase{"examples/coupled", 44.0},
                                    StartingHeadsCase{"examples/coupled_streams", 30.0},
                                    StartingHeadsCase{"examples/coupled_units", 60.0}}) {
    const char* folder = c.folder;
    e2e::ProjectRun run(folder);
    ASSERT_EQ(run.run(), 0) << run.console();
    const FigureTable t = figure_table(run.file("qlnk_out_qk_balance_yr"), "gwchange");
    ASSERT_EQ(t.rows.size(), 2u) << folder;
    double net = 0.0;
    for (const auto& r : t.rows) {
      const double change = std::atof(r[t.col("gwchange")].c_str());
      EXPECT_LT(std::fabs(change), c.most_mm) << folder << " " << r[t.col("yr")];
      net += change;
    }
    EXPECT_LT(std::fabs(net), 5.0) << folder << ": mm over the two years";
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

// The figures of the run's results that an example's README gives. Per HRU (a name, or a name
// prefix ending in '*') and printed year (empty: every printed year): the nitrate leaving the HRU
// (kg N/ha: "surqno3", "lat3no3" and "tileno3" of "hru_ls_yr.txt" and "percn" of "hru_pw_yr.txt"),
// the sediment yield ("sedyld", t/ha), the soil loss of the universal soil loss equation ("usle",
// t/ha), the year's change of soil water ("sw_final" less "sw_init" of "hru_wb_yr.txt", mm) and its
// soil water at the start ("sw_init", mm); per plant and year the yield of "crop_yld_yr.txt" (t/ha)
// and its N (percent of the yield); per year the basin's water yield ("wateryld" of
// "basin_wb_yr.txt", percent of "precip") and what the lowest channel "cha_lower" delivers to the
// outlet (its "out" link of "hydout_yr.txt", m3, over the basin area of "object.cnt", percent of
// "precip"); a column (named in place of the HRU) of "basin_wb_yr.txt" (mm), of the linkage's
// groundwater balance "qlnk_out_qk_balance_yr" (mm) or of its nitrate balance
// "qlnk_out_zt_balance_yr_no3" (kg, over the basin area: kg/ha); the change of the gwflow grid's
// storage ("dvol" of "gwflow_balance_gw_yr", mm); the salt the soils release ("dssl_total" of
// "hru_salt_yr.txt", kg/ha: per HRU, and over the basin as the HRUs' values weighted by their
// areas, named "basin"); the fit of the gwflow grid's yearly heads to the observed ones (the mean
// absolute errors of "gwflow_state_obs_head_qern", m, named "calib" and "test"); what a channel
// carries over the run, weighted by flow, from the daily lines of "channel_vk_day.txt" that the
// copy turns on: its dissolved oxygen (mg/L, and percent of the saturation at its water
// temperature), nitrate-N and total phosphorus (mg/L), per channel name, the year empty, and the
// total phosphorus of its day of most (mg/L, of the days with more than 1 m3 of outflow).
enum class LandQuantity {
  nitrate, sediment, usle, soil_water_change, yield, yield_n, water_yield, outlet_share,
  basin_water, groundwater, aquifer_nitrate, grid_storage, salt_release, head_error, soil_water_start,
  stream_oxygen, stream_saturation, stream_nitrate, stream_phosphorus, stream_phosphorus_day_most
};

bool from_channel_days(LandQuantity q) {
  return q == LandQuantity::stream_oxygen || q == LandQuantity::stream_saturation ||
         q == LandQuantity::stream_nitrate || q == LandQuantity::stream_phosphorus ||
         q == LandQuantity::stream_phosphorus_day_most;
}

// A figure as the README gives it. Without a rounding step, a range every value lies in. With
// one, a figure rounded to that step (lo == hi) or a range whose ends are the values' extremes
// so rounded: every value within half a step of [lo, hi], the least within half a step of lo and
// the greatest within half a step of hi.
struct LandFigure {
  std::string where, year;  // names and years: as land_matches reads them; an empty year, every year
  LandQuantity what;
  double lo, hi;
  double step = 0.0;
  std::string except_where = {}, except_year = {};  // a name and year the figure leaves out
};

struct LandValue {
  std::string where, year;
  double value;
};

// A name, a prefix ending in '*', or alternatives of either joined by '|'.
bool land_matches(const std::string& pattern, const std::string& name) {
  const std::size_t bar = pattern.find('|');
  if (bar != std::string::npos)
    return land_matches(pattern.substr(0, bar), name) || land_matches(pattern.substr(bar + 1), name);
  if (!pattern.empty() && pattern.back() == '*') return name.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
  return pattern == name;
}

double land_number(const FigureTable& t, const std::vector<std::string>& r, const char* h) {
  return std::atof(r[t.col(h)].c_str());
}

// Every value of one quantity that the run's tables give.
std::vector<LandValue> land_values(const e2e::ProjectRun& run, LandQuantity what) {
  std::vector<LandValue> v;
  if (from_channel_days(what)) {
    const e2e::DailyTable days = e2e::daily_table(run.file("channel_vk_day.txt"));
    std::vector<std::string> names;
    for (const auto& w : days.rows)
      if (std::find(names.begin(), names.end(), w[days.col("name")]) == names.end()) names.push_back(w[days.col("name")]);
    if (what == LandQuantity::stream_phosphorus_day_most) {
      std::map<std::string, double> most;
      for (const auto& w : days.rows) {
        const double q = 86400.0 * days.at(w, "flo_out");
        if (q <= 1.0) continue;
        double& m = most[w[days.col("name")]];
        m = std::max(m, (days.at(w, "sedp_out") + days.at(w, "solp_out")) * 1000.0 / q);
      }
      for (const auto& [name, m] : most) v.push_back({name, "", m});
      return v;
    }
    for (const auto& name : names) {
      const e2e::ChannelCarried c = e2e::channel_carried(days, name);
      if (c.flow_m3 <= 0.0) continue;
      const double x = what == LandQuantity::stream_oxygen    ? c.oxygen_mg_l
                       : what == LandQuantity::stream_nitrate ? c.nitrate_mg_l
                       : what == LandQuantity::stream_phosphorus
                           ? c.phosphorus_mg_l
                           : 100.0 * c.oxygen_mg_l / c.saturation_mg_l;
      v.push_back({name, "", x});
    }
    return v;
  }
  if (what == LandQuantity::salt_release) {
    const auto hrus = hru_con_areas(run.file("hru.con"));
    const FigureTable t = figure_table(run.file("hru_salt_yr.txt"), "dssl_total");
    std::map<std::string, std::pair<double, double>> basin;  // per year: area-weighted sum, area
    for (const auto& r : t.rows) {
      const auto unit = static_cast<std::size_t>(std::atoi(r[t.col("unit")].c_str()));
      if (unit < 1 || unit > hrus.size()) {
        ADD_FAILURE() << "hru_salt_yr.txt: no HRU " << unit;
        continue;
      }
      const double kg = land_number(t, r, "dssl_total");
      v.push_back({hrus[unit - 1].first, r[t.col("yr")], kg});
      auto& b = basin[r[t.col("yr")]];
      b.first += kg * hrus[unit - 1].second;
      b.second += hrus[unit - 1].second;
    }
    for (const auto& [year, b] : basin) v.push_back({"basin", year, b.first / b.second});
    return v;
  }
  if (what == LandQuantity::head_error) {
    // The third line: the mean absolute errors of the calibration and the testing period first.
    const auto lines = test_support::lines_of(run.file("gwflow_state_obs_head_qern"));
    const auto w = lines.size() > 2 ? figure_words(lines[2]) : std::vector<std::string>{};
    if (w.size() < 2) {
      ADD_FAILURE() << "gwflow_state_obs_head_qern holds no fit line";
      return v;
    }
    v.push_back({"calib", "", std::atof(w[0].c_str())});
    v.push_back({"test", "", std::atof(w[1].c_str())});
    return v;
  }
  if (what == LandQuantity::yield || what == LandQuantity::yield_n) {
    const FigureTable t = figure_table(run.file("crop_yld_yr.txt"), "PLANTNM");
    for (const auto& r : t.rows) {
      const double mass = land_number(t, r, "MASS");
      if (mass <= 0.0) continue;  // the other plant of a rotation, not harvested that year
      const double x = what == LandQuantity::yield ? mass / 1000.0 : 100.0 * land_number(t, r, "N") / mass;
      v.push_back({r[t.col("PLANTNM")], r[t.col("yr")], x});
    }
    return v;
  }
  if (what == LandQuantity::basin_water || what == LandQuantity::groundwater || what == LandQuantity::aquifer_nitrate) {
    const char* file = what == LandQuantity::basin_water   ? "basin_wb_yr.txt"
                       : what == LandQuantity::groundwater ? "qlnk_out_qk_balance_yr"
                                                           : "qlnk_out_zt_balance_yr_no3";
    const double per = what == LandQuantity::aquifer_nitrate ? object_cnt_areas(run.file("object.cnt")).second : 1.0;
    const FigureTable t = figure_table(run.file(file), what == LandQuantity::basin_water ? "perc" : "rech");
    for (const auto& r : t.rows)
      for (const auto& h : t.heads)
        if (h != "yr") v.push_back({h, r[t.col("yr")], land_number(t, r, h.c_str()) / per});
    return v;
  }
  if (what == LandQuantity::grid_storage) {
    const FigureTable t = figure_table(run.file("gwflow_balance_gw_yr"), "dvol");
    for (const auto& r : t.rows) v.push_back({"grid", r[t.col("year")], land_number(t, r, "dvol")});
    return v;
  }
  if (what == LandQuantity::outlet_share) {
    const double area_ha = object_cnt_areas(run.file("object.cnt")).second;
    const FigureTable b = figure_table(run.file("basin_wb_yr.txt"), "wateryld");
    const FigureTable h = figure_table(run.file("hydout_yr.txt"), "flo");
    for (const auto& r : h.rows) {
      if (r[h.col("name")] != "cha_lower" || r[h.col("objtyp")] != "out" || r[h.col("hyd_typ")] != "tot") continue;
      for (const auto& y : b.rows)
        if (y[b.col("yr")] == r[h.col("yr")])
          v.push_back({"cha_lower", r[h.col("yr")],
                       100.0 * land_number(h, r, "flo") / (10.0 * area_ha) / land_number(b, y, "precip")});
    }
    return v;
  }
  if (what == LandQuantity::water_yield) {
    const FigureTable t = figure_table(run.file("basin_wb_yr.txt"), "wateryld");
    for (const auto& r : t.rows)
      v.push_back({"basin", r[t.col("yr")], 100.0 * land_number(t, r, "wateryld") / land_number(t, r, "precip")});
    return v;
  }
  if (what == LandQuantity::soil_water_change || what == LandQuantity::soil_water_start) {
    const FigureTable t = figure_table(run.file("hru_wb_yr.txt"), "sw_init");
    for (const auto& r : t.rows) {
      const double start = land_number(t, r, "sw_init");
      v.push_back({r[t.col("name")], r[t.col("yr")],
                   what == LandQuantity::soil_water_start ? start : land_number(t, r, "sw_final") - start});
    }
    return v;
  }
  const FigureTable ls = figure_table(run.file("hru_ls_yr.txt"), "sedyld");
  if (what == LandQuantity::sediment || what == LandQuantity::usle) {
    const char* h = what == LandQuantity::sediment ? "sedyld" : "usle";
    for (const auto& r : ls.rows) v.push_back({r[ls.col("name")], r[ls.col("yr")], land_number(ls, r, h)});
    return v;
  }
  const FigureTable pw = figure_table(run.file("hru_pw_yr.txt"), "percn");
  for (const auto& r : ls.rows) {
    double kg = land_number(ls, r, "surqno3") + land_number(ls, r, "lat3no3") + land_number(ls, r, "tileno3");
    for (const auto& p : pw.rows)
      if (p[pw.col("name")] == r[ls.col("name")] && p[pw.col("yr")] == r[ls.col("yr")]) kg += land_number(pw, p, "percn");
    v.push_back({r[ls.col("name")], r[ls.col("yr")], kg});
  }
  return v;
}

const char* land_quantity_name(LandQuantity q) {
  switch (q) {
    case LandQuantity::nitrate: return "nitrate kg N/ha";
    case LandQuantity::sediment: return "sediment t/ha";
    case LandQuantity::usle: return "soil loss t/ha";
    case LandQuantity::soil_water_change: return "soil water change mm";
    case LandQuantity::yield: return "yield t/ha";
    case LandQuantity::yield_n: return "yield N %";
    case LandQuantity::water_yield: return "water yield % of precipitation";
    case LandQuantity::outlet_share: return "outlet flow % of precipitation";
    case LandQuantity::basin_water: return "basin water mm";
    case LandQuantity::groundwater: return "linkage groundwater mm";
    case LandQuantity::aquifer_nitrate: return "aquifer nitrate kg N/ha";
    case LandQuantity::grid_storage: return "grid storage change mm";
    case LandQuantity::salt_release: return "salt released kg/ha";
    case LandQuantity::head_error: return "mean absolute head error m";
    case LandQuantity::soil_water_start: return "soil water at the start of the year mm";
    case LandQuantity::stream_oxygen: return "dissolved oxygen mg/L, flow-weighted";
    case LandQuantity::stream_saturation: return "dissolved oxygen % of saturation, flow-weighted";
    case LandQuantity::stream_nitrate: return "nitrate-N mg/L, flow-weighted";
    case LandQuantity::stream_phosphorus: return "total phosphorus mg/L, flow-weighted";
    case LandQuantity::stream_phosphorus_day_most: return "total phosphorus mg/L of the day of most";
  }
  return "";
}

// Runs the example and holds every figure: each value it names lies in its range, and it names
// at least one value.
void expect_land_figures(const std::string& folder, const std::vector<LandFigure>& figures) {
  e2e::ProjectRun run("examples/" + folder);
  // The daily channel lines, which turning on changes no other output of (the run-needs tests).
  for (const auto& f : figures)
    if (from_channel_days(f.what)) {
      e2e::print_channel_days(run);
      break;
    }
  ASSERT_EQ(run.run(), 0) << run.console();
  std::map<LandQuantity, std::vector<LandValue>> values;
  for (const auto& f : figures) {
    if (!values.count(f.what)) values[f.what] = land_values(run, f.what);
    // Half a step, and a hair more so that a printed value on the rounding boundary (0.350 for
    // 0.4) is not lost to its binary form.
    const double half = f.step / 2.0 * (1.0 + 1.0e-9);
    int found = 0;
    double least = 1.0e30, most = -1.0e30;
    for (const auto& v : values[f.what]) {
      if (!land_matches(f.where, v.where) || (!f.year.empty() && !land_matches(f.year, v.year))) continue;
      if (!f.except_where.empty() && land_matches(f.except_where, v.where) && land_matches(f.except_year, v.year))
        continue;
      ++found;
      least = std::min(least, v.value);
      most = std::max(most, v.value);
      EXPECT_GE(v.value, f.lo - half) << folder << " " << v.where << " " << v.year << ": " << land_quantity_name(f.what);
      EXPECT_LE(v.value, f.hi + half) << folder << " " << v.where << " " << v.year << ": " << land_quantity_name(f.what);
    }
    EXPECT_GT(found, 0) << folder << " " << f.where << " " << f.year << ": " << land_quantity_name(f.what);
    // The run's least and greatest, for the README when a change moves a figure.
    std::printf("%s %s %s: %s from %.6g to %.6g\n", folder.c_str(), f.where.c_str(), f.year.c_str(),
                land_quantity_name(f.what), least, most);
    if (found > 0 && f.step > 0.0) {
      EXPECT_LE(least, f.lo + half) << folder << " " << f.where << " " << f.year << ": least " << land_quantity_name(f.what);
      EXPECT_GE(most, f.hi - half) << folder << " " << f.where << " " << f.year << ": greatest " << land_quantity_name(f.what);
    }
  }
}

using LQ = LandQuantity;

// What the outlet cha_lower carries over the run as a README gives it: dissolved oxygen to
// 0.1 mg/L and its share of saturation to the percent, nitrate-N and total phosphorus to
// 0.01 mg/L.
struct OutletQuality {
  double oxygen, saturation, nitrate, phosphorus;
};

void add_outlet_quality(std::vector<LandFigure>& f, const OutletQuality& q) {
  f.push_back({"cha_lower", "", LQ::stream_oxygen, q.oxygen, q.oxygen, 0.1});
  f.push_back({"cha_lower", "", LQ::stream_saturation, q.saturation, q.saturation, 1});
  f.push_back({"cha_lower", "", LQ::stream_nitrate, q.nitrate, q.nitrate, 0.01});
  f.push_back({"cha_lower", "", LQ::stream_phosphorus, q.phosphorus, q.phosphorus, 0.01});
}

// examples/basic, as its README gives them, each within its rounding: nitrate and the salt the
// soils release to the kilogram, sediment, soil loss, yields and their N to 0.1, the soil water
// change of the first year (its least and greatest over the HRUs) to the mm, the water yield and
// the outlet's share to the percent.
TEST(ExampleLandFigures, Basic) {
  std::vector<LandFigure> f = {{"hru_upland_w", "2023", LQ::nitrate, 34, 34, 1},    {"hru_upland_w", "2024", LQ::nitrate, 23, 23, 1},
                                {"hru_upland_e", "2023", LQ::nitrate, 12, 12, 1},    {"hru_upland_e", "2024", LQ::nitrate, 20, 20, 1},
                                {"hru_midslope", "2023", LQ::nitrate, 58, 58, 1},    {"hru_midslope", "2024", LQ::nitrate, 32, 32, 1},
                                {"hru_bottom", "2023", LQ::nitrate, 7, 7, 1},      {"hru_bottom", "2024", LQ::nitrate, 15, 15, 1},
                                {"hru_upland_w", "2023", LQ::sediment, 0.5, 0.5, 0.1}, {"hru_upland_w", "2024", LQ::sediment, 3.9, 3.9, 0.1},
                                {"hru_upland_e", "2023", LQ::sediment, 0.0, 0.0, 0.1}, {"hru_upland_e", "2024", LQ::sediment, 1.9, 1.9, 0.1},
                                {"hru_midslope", "", LQ::sediment, 0.0, 0.05},       {"hru_bottom", "", LQ::sediment, 0.0, 0.05},
                                {"hru_upland_w", "2023", LQ::usle, 3.1, 3.1, 0.1},   {"hru_upland_w", "2024", LQ::usle, 6.0, 6.0, 0.1},
                                {"hru_*", "2023", LQ::soil_water_change, 23, 97, 1}, {"hru_*", "2023", LQ::soil_water_start, 250, 250, 1},
                                {"corn", "2023", LQ::yield, 6.2, 6.2, 0.1},
                                {"corn", "2024", LQ::yield, 6.0, 6.0, 0.1},          {"corn", "", LQ::yield_n, 0.8, 0.8, 0.1},
                                {"rice", "2023", LQ::yield, 3.8, 3.8, 0.1},          {"rice", "2024", LQ::yield, 2.1, 2.1, 0.1},
                                {"rice", "", LQ::yield_n, 1.3, 1.3, 0.1},            {"basin", "2023", LQ::water_yield, 7, 7, 1},
                                {"basin", "2024", LQ::water_yield, 21, 21, 1},         {"cha_lower", "2023", LQ::outlet_share, 22, 22, 1},
                                {"cha_lower", "2024", LQ::outlet_share, 43, 43, 1},  {"basin", "2023", LQ::salt_release, 4, 4, 1},
                                {"basin", "2024", LQ::salt_release, 10, 10, 1}};
  add_outlet_quality(f, {10.8, 100, 1.40, 0.24});
  expect_land_figures("basic", f);
}

// The soft-calibration example and the three coupled examples share the four HRUs and take the
// measured weather: the same figures, the corn field's and the upland pasture's sediment of the wet
// 2024 a little higher in coupled_streams and coupled_units.
std::vector<LandFigure> measured_four_hru_figures(double corn_sediment, double pasture_sediment) {
  return {{"hru_upland_w", "2023", LQ::nitrate, 33, 33, 1},
          {"hru_upland_w", "2024", LQ::nitrate, 24, 24, 1},
          {"hru_upland_e", "2023", LQ::nitrate, 12, 12, 1},
          {"hru_upland_e", "2024", LQ::nitrate, 20, 20, 1},
          {"hru_midslope", "2023", LQ::nitrate, 5, 5, 1},
          {"hru_midslope", "2024", LQ::nitrate, 7, 7, 1},
          {"hru_bottom", "2023", LQ::nitrate, 12, 12, 1},
          {"hru_bottom", "2024", LQ::nitrate, 20, 20, 1},
          {"hru_upland_w", "2023", LQ::sediment, 0.3, 0.3, 0.1},
          {"hru_upland_w", "2024", LQ::sediment, corn_sediment, corn_sediment, 0.1},
          {"hru_upland_e", "2023", LQ::sediment, 0.0, 0.0, 0.1},
          {"hru_upland_e", "2024", LQ::sediment, pasture_sediment, pasture_sediment, 0.1},
          {"hru_midslope", "", LQ::sediment, 0.0, 0.6},
          {"hru_bottom", "2023", LQ::sediment, 0.0, 0.0, 0.1},
          {"hru_bottom", "2024", LQ::sediment, 0.6, 0.6, 0.1},
          {"hru_*", "2023", LQ::soil_water_change, 19, 96, 1},
          {"corn", "2023", LQ::yield, 6.0, 6.0, 0.1},
          {"corn", "2024", LQ::yield, 6.0, 6.0, 0.1},
          {"corn", "", LQ::yield_n, 0.8, 0.8, 0.1},
          {"basin", "2023", LQ::water_yield, 3, 3, 1},
          {"basin", "2024", LQ::water_yield, 17, 17, 1},
          {"basin", "2023", LQ::salt_release, 4, 4, 1},
          {"basin", "2024", LQ::salt_release, 7, 7, 1}};
}

// examples/soft_cal, as its README gives them: the basin's outlet share and percolation, which
// leaves to deep groundwater.
TEST(ExampleLandFigures, SoftCal) {
  std::vector<LandFigure> f = measured_four_hru_figures(3.4, 1.9);
  f.insert(f.end(), {{"cha_lower", "2023", LQ::outlet_share, 4, 4, 1},
                     {"cha_lower", "2024", LQ::outlet_share, 18, 18, 1},
                     {"perc", "2023", LQ::basin_water, 111, 111, 1},
                     {"perc", "2024", LQ::basin_water, 205, 205, 1}});
  add_outlet_quality(f, {11.2, 99, 1.49, 0.46});
  expect_land_figures("soft_cal", f);
}

// examples/coupled_streams, as its README gives them: the outlet share, the groundwater it gains
// from KARSTEL, the linkage's storage and the aquifer's nitrate under the stream valley.
TEST(ExampleLandFigures, CoupledStreams) {
  std::vector<LandFigure> f = measured_four_hru_figures(3.5, 2.0);
  f.insert(f.end(), {{"cha_lower", "2023", LQ::outlet_share, 17, 17, 1},
                     {"cha_lower", "2024", LQ::outlet_share, 30, 30, 1},
                     {"gwsw", "2023", LQ::groundwater, -97, -97, 1},
                     {"gwsw", "2024", LQ::groundwater, -102, -102, 1},
                     {"gwchange", "2023", LQ::groundwater, -17, -17, 1},
                     {"gwchange", "2024", LQ::groundwater, 17, 17, 1},
                     {"gwvolume", "", LQ::groundwater, 1000, 1000, 100},
                     {"rctn", "2023", LQ::aquifer_nitrate, -79, -79, 1},
                     {"rctn", "2024", LQ::aquifer_nitrate, -72, -72, 1},
                     {"rech", "2023", LQ::aquifer_nitrate, 15, 15, 1},
                     {"rech", "2024", LQ::aquifer_nitrate, 16, 16, 1}});
  add_outlet_quality(f, {11.1, 100, 1.07, 0.20});
  expect_land_figures("coupled_streams", f);
}

// examples/coupled, as its README gives them: the four HRUs of the soft-calibration example under
// the same measured weather, the outlet share, the recharge that reaches the water table, the part
// of it that leaves through the fixed head to the regional aquifer, the groundwater the streams
// and drains gain, and the linkage's storage.
TEST(ExampleLandFigures, Coupled) {
  std::vector<LandFigure> f = measured_four_hru_figures(3.4, 1.9);
  f.insert(f.end(), {{"cha_lower", "2023", LQ::outlet_share, 10, 10, 1},
                     {"cha_lower", "2024", LQ::outlet_share, 24, 24, 1},
                     {"rech", "2023", LQ::groundwater, 97, 97, 1},
                     {"rech", "2024", LQ::groundwater, 184, 184, 1},
                     {"bndr", "2023", LQ::groundwater, -85, -85, 1},
                     {"bndr", "2024", LQ::groundwater, -93, -93, 1},
                     {"gwsw", "2023", LQ::groundwater, -36, -36, 1},
                     {"gwsw", "2024", LQ::groundwater, -45, -45, 1},
                     {"drng", "2023", LQ::groundwater, -11, -11, 1},
                     {"drng", "2024", LQ::groundwater, -11, -11, 1},
                     {"gwchange", "2023", LQ::groundwater, -35, -35, 1},
                     {"gwchange", "2024", LQ::groundwater, 35, 35, 1},
                     {"gwvolume", "", LQ::groundwater, 4200, 4200, 100}});
  add_outlet_quality(f, {11.2, 100, 1.05, 0.33});
  expect_land_figures("coupled", f);
}

// examples/coupled_units, as its README gives them: the outlet share of a losing valley, what its
// streams lose to the aquifer and what leaves through the fixed heads, the linkage's storage (its
// volume 0: the unit package keeps no specific yield of the layers), and the most total P of a
// channel-day.
TEST(ExampleLandFigures, CoupledUnits) {
  std::vector<LandFigure> f = measured_four_hru_figures(3.5, 2.0);
  f.insert(f.end(), {{"cha_lower", "2023", LQ::outlet_share, 0.1, 0.1, 0.1},
                     {"cha_lower", "2024", LQ::outlet_share, 13, 13, 1},
                     {"rech", "2023", LQ::groundwater, 92, 92, 1},
                     {"rech", "2024", LQ::groundwater, 177, 177, 1},
                     {"swgw", "2023", LQ::groundwater, 69, 69, 1},
                     {"swgw", "2024", LQ::groundwater, 98, 98, 1},
                     {"bndr", "2023", LQ::groundwater, -120, -120, 1},
                     {"bndr", "2024", LQ::groundwater, -138, -138, 1},
                     {"gwchange", "2023", LQ::groundwater, -41, -41, 1},
                     {"gwchange", "2024", LQ::groundwater, 41, 41, 1},
                     {"gwvolume", "", LQ::groundwater, 0, 0, 0.01},
                     // The least and the most of the three channels' days of most, to 0.1 mg/L.
                     {"cha_*", "", LQ::stream_phosphorus_day_most, 5.1, 11.5, 0.1}});
  add_outlet_quality(f, {11.4, 99, 0.57, 0.42});
  expect_land_figures("coupled_units", f);
}


// examples/gwflow over its six years, as its README gives them, each within its rounding: by land
// use (the pastures hru_nw and hru_sw, the forests hru_ne and hru_se), the first year and the
// forest year of most sediment (hru_ne in 2017) apart where the README sets them apart.
TEST(ExampleLandFigures, Gwflow) {
  const char* pastures = "hru_nw|hru_sw";
  const char* forests = "hru_ne|hru_se";
  std::vector<LandFigure> f = {{pastures, "", LQ::nitrate, 4, 19, 1},
                               {forests, "2015", LQ::nitrate, 5, 5, 1},
                               {pastures, "", LQ::sediment, 0.0, 2.2, 0.1},
                               {"hru_ne", "2020", LQ::sediment, 1.9, 1.9, 0.1},
                               {"hru_*", "2015", LQ::soil_water_change, 55, 124, 1},
                               {"calib", "", LQ::head_error, 0.2, 0.2, 0.1},
                               {"test", "", LQ::head_error, 0.2, 0.2, 0.1},
                               {"grid", "", LQ::grid_storage, -65, 39, 1}};
  // The forests after the first year: their nitrate from 2016; their sediment, every year but
  // hru_ne's of 2020; each range over the years and the two forests.
  f.push_back({forests, "2016|2017|2018|2019|2020", LQ::nitrate, 0.9, 7.4, 0.1});
  f.push_back({forests, "", LQ::sediment, 0.0, 0.9, 0.1, "hru_ne", "2020"});
  // The year's water yield (percent) and precipitation (mm).
  const std::tuple<const char*, double, double> wyld[] = {{"2015", 3, 828},   {"2016", 19, 1005}, {"2017", 16, 904},
                                                          {"2018", 13, 746},  {"2019", 13, 948},  {"2020", 23, 1274}};
  for (const auto& [year, percent, precip] : wyld) {
    f.push_back({"basin", year, LQ::water_yield, percent, percent, 1});
    f.push_back({"precip", year, LQ::basin_water, precip, precip, 1});
  }
  add_outlet_quality(f, {10.6, 95, 1.15, 0.30});
  expect_land_figures("gwflow", f);
}

// examples/watershed over its four printed years (2018 warms it up), as its README gives them,
// each within its rounding: ranges by land use.
TEST(ExampleLandFigures, Watershed) {
  std::vector<LandFigure> f = {{"crop_*", "", LQ::nitrate, 14, 73, 1},          {"past_*", "", LQ::nitrate, 1, 57, 1},
                               {"frst_*", "2019", LQ::nitrate, 4, 9, 1},        {"frst_*", "2020", LQ::nitrate, 0, 4, 1},
                               {"frst_*", "2021", LQ::nitrate, 0, 3, 1},        {"frst_*", "2022", LQ::nitrate, 0, 1, 1},
                               {"urbn_*", "", LQ::nitrate, 0, 57, 1},           {"crop_*", "", LQ::sediment, 0.0, 9.1, 0.1},
                               {"past_*", "", LQ::sediment, 0.0, 1.7, 0.1},     {"frst_*", "", LQ::sediment, 0.0, 1.6, 0.1},
                               {"urbn_*", "", LQ::sediment, 0.4, 2.0, 0.1},     {"*", "2019", LQ::soil_water_change, -78, 72, 1},
                               {"corn", "", LQ::yield, 4.8, 8.0, 0.1},          {"corn", "", LQ::yield_n, 1.4, 1.4, 0.1},
                               {"soybean", "", LQ::yield, 3.1, 3.5, 0.1},       {"soybean", "", LQ::yield_n, 6.0, 6.0, 0.1},
                               {"basin", "2019", LQ::water_yield, 23, 23, 1},   {"basin", "2020", LQ::water_yield, 21.5, 21.5, 0.1},
                               {"basin", "2021", LQ::water_yield, 19, 19, 1},   {"basin", "2022", LQ::water_yield, 13.5, 13.5, 0.1}};
  // The salt the soils release, 2019 to 2022, to the kilogram: over the watershed and in the HRUs.
  f.push_back({"basin", "", LQ::salt_release, -1, 16, 1});
  f.push_back({"*", "", LQ::salt_release, -117, 118, 1});
  add_outlet_quality(f, {10.5, 99, 2.73, 0.31});
  expect_land_figures("watershed", f);
}

}  // namespace
