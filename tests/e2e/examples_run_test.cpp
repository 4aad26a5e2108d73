// Whole runs of every project folder under examples/, each from a copy in a temporary folder, as
// the README runs them. For each example:
// - the run completes ("success.fin");
// - every table that its "print.prt" turns on holds data lines, and so do the tables that its
//   "object.prt" asks for and the files of the print switches (management, connections, flow
//   duration);
// - its water closes year by year, within the rounding of the printed values: the basin's land
//   (what falls and is irrigated becomes evapotranspiration, runoff, lateral, percolation and tile
//   flow, or stays in the soil, the snow and the lag stores), every channel, reservoir and aquifer
//   against its storage, and in a coupled project KARSTEL's budget, whose terms the linkage's
//   groundwater balance prints; with KV4N, its nitrate balance holds numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

using test_support::lines_of;

namespace {

// What an example's balances cover: the basin's land (its basin tables are printed), its channels,
// reservoirs and aquifers, and the groundwater of a coupled project.
struct ExCase {
  const char* folder;
  bool land;
  bool waters;
  bool coupled;
  // The most water the plant canopies hold, mm over the basin: the HRUs' "canmx" of
  // "hydrology.hyd" weighted by their areas of "hru.con".
  double canopy_mm = 0.0;
  // Septic effluent that enters the soils every day, mm over the basin (the basin table does not
  // print it).
  double effluent_mm_per_day = 0.0;
  // Water ponded on the HRUs' wetlands and paddies at the start of the run, mm over the basin's
  // land.
  double pond_start_mm = 0.0;
};

// Canopy capacities: cropland 1 mm, grassland 2, forest 5, urban 0.5. examples/basic: 120 ha of
// cropland, 160 of grassland, 90 of rice paddy (cropland): (120 + 320 + 90) / 370. soft_cal and
// coupled: 120 ha of cropland, 160 of grassland, 90 of forest: (120 + 320 + 450) / 370.
// examples/watershed: 350 ha of cropland, 220 of grassland, 300 of forest, 105 urban:
// (350 + 440 + 1500 + 52.5) / 975. examples/gwflow: two grassland and two forest HRUs of equal
// area: (2 + 5) / 2. The coupled examples over the two-layer grid: 45 ha of cropland, 70 of
// grassland, 35 of forest: (45 + 140 + 175) / 150.
constexpr double kExBasicCanopy = 530.0 / 370.0;
constexpr double kExSoftCalCanopy = 890.0 / 370.0;
constexpr double kExWatershedCanopy = 2342.5 / 975.0;
constexpr double kExGwflowCanopy = 3.5;
constexpr double kExGridCanopy = 360.0 / 150.0;
// examples/watershed: 60 persons ("septic.str", capacity) x 0.2 m3 a person a day ("septic.sep")
// = 12 m3 a day over the basin's 975 ha ("object.cnt"): 12 / (975 x 10) mm.
constexpr double kExWatershedEffluent = 60.0 * 0.2 / (975.0 * 10.0);
// examples/basic: the paddy of the 90 ha midslope HRU starts with half its principal volume
// ("om_water.ini", flo 0.5), 0.5 x 150 mm ("hydrology.wet") over 90 ha = 6750 mm.ha, over the
// 370 ha of the HRUs ("hru.con").
constexpr double kExBasicPondStart = 0.5 * 150.0 * 90.0 / 370.0;

const ExCase kExCases[] = {
    {"basic", true, true, false, kExBasicCanopy, 0.0, kExBasicPondStart},
    {"watershed", true, true, false, kExWatershedCanopy, kExWatershedEffluent},
    // The calibration example's tables hold the last of its runs.
    {"soft_cal", true, true, false, kExSoftCalCanopy},
    {"gwflow", true, true, false, kExGwflowCanopy},
    {"coupled", true, true, true, kExSoftCalCanopy},
    {"coupled_streams", true, true, true, kExGridCanopy},
    {"coupled_units", true, true, true, kExGridCanopy},
};

std::vector<std::string> ex_words(const std::string& line) {
  std::istringstream f(line);
  std::vector<std::string> w;
  for (std::string s; f >> s;) w.push_back(s);
  return w;
}

bool ex_is_number(const std::string& w) {
  char* end = nullptr;
  std::strtod(w.c_str(), &end);
  return end != w.c_str() && *end == '\0';
}

// A data line holds at least three numbers; titles, headings and unit lines hold fewer.
bool ex_has_data_line(const std::string& text) {
  const auto lines = lines_of(text);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const auto w = ex_words(lines[k]);
    if (std::count_if(w.begin(), w.end(), ex_is_number) >= 3) return true;
  }
  return false;
}

// The tables of a "print.prt" row (its name stands for itself unless listed here); the row's
// four switches add "_day", "_mon", "_yr" and "_aa".
const std::map<std::string, std::vector<std::string>> kExRowTables = {
    {"basin_vk_cha", {"basin_vk_cha", "basin_vk_chamorph"}},
    {"channel_vk", {"channel_vk", "channel_vkmorph"}},
    {"hyd", {"hydout", "hydin"}},
    {"pest", {"hru_pest", "basin_ls_pest"}},
};

const char* const kExPeriods[4] = {"_day", "_mon", "_yr", "_aa"};

// Every table that a print.prt turns on, by file name.
std::vector<std::string> ex_tables_turned_on(const std::string& print_prt) {
  std::vector<std::string> files;
  const auto lines = lines_of(print_prt);
  std::size_t k = 0;
  while (k < lines.size() && (ex_words(lines[k]).empty() || ex_words(lines[k])[0] != "objects")) ++k;
  // The switches of the management, connection and flow-duration files stand above the rows.
  for (std::size_t h = 0; h + 1 < k; ++h) {
    const auto names = ex_words(lines[h]);
    if (names.empty() || names[0] != "crop_yld") continue;
    const auto on = ex_words(lines[h + 1]);
    const std::map<std::string, std::string> file = {
        {"mgtout", "mgt_out.txt"}, {"hydcon", "hydcon.out"}, {"fdcout", "flow_duration_curve.out"}};
    for (std::size_t i = 0; i < names.size() && i < on.size(); ++i)
      if (on[i] == "y" && file.count(names[i])) files.push_back(file.at(names[i]));
  }
  for (++k; k < lines.size(); ++k) {
    const auto w = ex_words(lines[k]);
    if (w.size() < 5 || w[0].rfind("spare", 0) == 0) continue;
    const auto it = kExRowTables.find(w[0]);
    const std::vector<std::string> stems = it == kExRowTables.end() ? std::vector<std::string>{w[0]} : it->second;
    for (int p = 0; p < 4; ++p)
      if (w[static_cast<std::size_t>(p) + 1] == "y")
        for (const auto& s : stems) files.push_back(s + kExPeriods[p] + ".txt");
  }
  return files;
}

// The files that an object.prt asks for (the last word of each line after its two headings).
std::vector<std::string> ex_object_files(const std::string& object_prt) {
  std::vector<std::string> files;
  const auto lines = lines_of(object_prt);
  for (std::size_t k = 2; k < lines.size(); ++k) {
    const auto w = ex_words(lines[k]);
    if (w.size() >= 5) files.push_back(w.back());
  }
  return files;
}

// A printed number and the half of its last printed digit: "0.1479E+02" is 14.79 +- 0.005,
// "24.188" is 24.188 +- 0.0005.
struct ExValue {
  double v = 0.0, half = 0.0;
};

ExValue ex_value(const std::string& word) {
  ExValue x;
  x.v = std::strtod(word.c_str(), nullptr);
  const std::size_t e = word.find_first_of("Ee");
  const std::string mantissa = word.substr(0, e);
  const std::size_t dot = mantissa.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
  const int exponent = e == std::string::npos ? 0 : std::atoi(word.c_str() + e + 1);
  x.half = 0.5 * std::pow(10.0, exponent - decimals);
  return x;
}

// A yearly or daily table: the rows of one object by year (the last line of each year).
struct ExTable {
  e2e::DailyTable t;
  explicit ExTable(const std::string& text) : t(e2e::daily_table(text)) {}
  ExValue at(const std::vector<std::string>& row, const std::string& head) const { return ex_value(row[t.col(head)]); }
  // Rows by object ("unit") and year; a later line of the same year replaces an earlier one.
  std::map<std::pair<int, int>, std::vector<std::string>> by_unit_year() const {
    std::map<std::pair<int, int>, std::vector<std::string>> m;
    const std::size_t u = t.col("unit"), y = t.col("yr");
    for (const auto& r : t.rows) m[{std::stoi(r[u]), std::stoi(r[y])}] = r;
    return m;
  }
};

// Adds a term to a sum and its rounding to the tolerance.
struct ExSum {
  double v = 0.0, tol = 0.0;
  void add(const ExValue& x, double sign = 1.0) {
    v += sign * x.v;
    tol += x.half;
  }
};

// The basin's land closes every year: precipitation + irrigation + run-on + groundwater taken
// into the soil + septic effluent = evapotranspiration + runoff generated ("surq_cont", before
// its lag, the profile's saturation excess included) + lateral flow + percolation + tile flow +
// the changes of soil water and snow (the year's first and last values) + the change of the
// water the lateral-flow lag holds (the daily table's "laglatq" on the last day of each year;
// empty at the start of the run) + the evaporation of the water ponded on wetlands and
// paddies ("wet_evap", which "et" leaves out) + the change of that ponded water (the daily
// table's "wet_stor" on the last day of each year; the ponds' starting water at the start of the
// run) + the change of the water on the plant canopies,
// which no table prints: it lies between 0 and the canopies' capacity. So, from a printed start
// of the run, the sum of the years' residuals is the canopy water at the year's end, 0 to the
// capacity; where warm-up years are not printed, each later year's residual is a change of that
// water, within plus or minus the capacity (the first printed year has no starting lag store).
void ex_check_land(const e2e::ProjectRun& run, bool starts_printed, const ExCase& c) {
  const ExTable yr(run.file("basin_wb_yr.txt"));
  const ExTable day(run.file("basin_wb_day.txt"));
  ASSERT_FALSE(yr.t.rows.empty());
  std::map<int, ExSum> lag_end;
  std::map<int, ExValue> pond_end;
  for (const auto& r : day.t.rows) {
    ExSum s;
    // The saturation-excess columns ("satex", "lagsatex") book again water that "surq_cont"
    // already holds (the profile's excess runs off), for the hydrograph separation: no term here.
    s.add(day.at(r, "laglatq"));
    lag_end[std::stoi(r[day.t.col("yr")])] = s;
    pond_end[std::stoi(r[day.t.col("yr")])] = day.at(r, "wet_stor");
  }
  int checked = 0;
  ExSum since_start;
  for (const auto& r : yr.t.rows) {
    const int y = std::stoi(r[yr.t.col("yr")]);
    const bool first = y == std::stoi(yr.t.rows.front()[yr.t.col("yr")]);
    if (first && !starts_printed) continue;
    ExSum sum;
    for (const char* in : {"precip", "irr", "surq_runon", "latq_runon", "gwsoilq"}) sum.add(yr.at(r, in));
    for (const char* out : {"et", "wet_evap", "surq_cont", "latq", "perc", "qtile", "sw_final", "sno_final"})
      sum.add(yr.at(r, out), -1.0);
    for (const char* start : {"sw_init", "sno_init"}) sum.add(yr.at(r, start));
    sum.v += c.effluent_mm_per_day * std::stoi(r[yr.t.col("jday")]);
    ASSERT_TRUE(lag_end.count(y)) << y;
    sum.v -= lag_end[y].v;
    sum.tol += lag_end[y].tol;
    if (!first) {
      sum.v += lag_end[y - 1].v;
      sum.tol += lag_end[y - 1].tol;
    }
    sum.add(pond_end[y], -1.0);
    if (first)
      sum.v += c.pond_start_mm;
    else
      sum.add(pond_end[y - 1]);
    EXPECT_GT(yr.at(r, "precip").v, 100.0) << y;
    if (starts_printed) {
      since_start.v += sum.v;
      since_start.tol += sum.tol;
      EXPECT_GE(since_start.v, -since_start.tol) << "basin land water to the end of " << y;
      EXPECT_LE(since_start.v, c.canopy_mm + since_start.tol) << "basin land water to the end of " << y;
    } else {
      EXPECT_NEAR(sum.v, 0.0, c.canopy_mm + sum.tol) << "basin land water, year " << y;
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The unit of a table's column: the word of its unit line that overlaps the heading most.
std::string ex_unit_of(const std::string& text, const std::string& heading) {
  const auto lines = lines_of(text);
  for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
    const auto w = ex_words(lines[k]);
    if (w.empty() || w[0] != "jday") continue;
    const std::size_t at = (" " + lines[k] + " ").find(" " + heading + " ");
    if (at == std::string::npos) return {};
    const std::size_t end = at + heading.size();
    const std::string& u = lines[k + 1];
    std::string best;
    std::size_t most = 0;
    for (std::size_t p = u.find_first_not_of(' '); p != std::string::npos; p = u.find_first_not_of(' ', p)) {
      const std::size_t q = std::min(u.find(' ', p), u.size());
      const std::size_t overlap = std::min(q, end) > std::max(p, at) ? std::min(q, end) - std::max(p, at) : 0;
      if (overlap > most) {
        most = overlap;
        best = u.substr(p, q - p);
      }
      p = q;
    }
    return best;
  }
  return {};
}

// Every channel and reservoir closes every year after the first printed one: inflow +
// precipitation - outflow - evaporation - seepage = the change of the stored water at the year's
// end (m3); a coupled project's channels also gain what their river and drain cells give them
// ("gwsw", "canl", "drng": positive into the channel). A table that prints the flows as the
// year's mean rate (m^3/s) gives them as volumes over the year's days (its last line's day of
// the year).
void ex_check_water_body(const e2e::ProjectRun& run, const std::string& file) {
  const std::string text = run.file(file);
  const ExTable t(text);
  const auto rows = t.by_unit_year();
  const bool rate = ex_unit_of(text, "flo_in") == "m^3/s";
  int checked = 0;
  for (const auto& [key, r] : rows) {
    const auto prev = rows.find({key.first, key.second - 1});
    if (prev == rows.end()) continue;
    const double seconds = rate ? 86400.0 * std::stoi(r[t.t.col("jday")]) : 1.0;
    ExSum s;
    for (const char* flow : {"flo_in", "flo_out"}) {
      ExValue x = t.at(r, flow);
      x.v *= seconds;
      x.half *= seconds;
      s.add(x, flow[4] == 'i' ? 1.0 : -1.0);
    }
    s.add(t.at(r, "precip"));
    s.add(t.at(r, "evap"), -1.0);
    s.add(t.at(r, "seep"), -1.0);
    // A coupled project's channels also gain the groundwater, canal and drain water of their cells.
    for (const char* gain : {"gwsw", "canl", "drng"})
      if (std::find(t.t.heads.begin(), t.t.heads.end(), gain) != t.t.heads.end()) s.add(t.at(r, gain));
    s.add(t.at(r, "flo_stor"), -1.0);
    s.add(t.at(prev->second, "flo_stor"));
    EXPECT_NEAR(s.v, 0.0, s.tol) << file << " unit " << key.first << " year " << key.second;
    ++checked;
  }
  EXPECT_GT(checked, 0) << file;
}

// The aquifers' areas (ha) by aquifer number, from "aquifer.con".
std::map<int, double> ex_aquifer_areas(const e2e::ProjectRun& run) {
  std::map<int, double> area;
  const auto lines = lines_of(run.file("aquifer.con"));
  for (std::size_t k = 2; k < lines.size(); ++k) {
    const auto w = ex_words(lines[k]);
    if (w.size() > 3) area[std::stoi(w[0])] = std::strtod(w[3].c_str(), nullptr);
  }
  return area;
}

// Water that the allocation objects took from each aquifer in each year, m3 (the yearly table's
// sources of type "aqu").
std::map<std::pair<int, int>, ExSum> ex_aquifer_withdrawals(const e2e::ProjectRun& run) {
  std::map<std::pair<int, int>, ExSum> taken;
  if (!run.has_file("water_allo_yr.txt")) return taken;
  const ExTable t(run.file("water_allo_yr.txt"));
  const std::size_t y = t.t.col("yr");
  for (const auto& r : t.t.rows)
    for (std::size_t c = 0; c < t.t.heads.size() && c < r.size(); ++c) {
      const std::string& h = t.t.heads[c];
      const std::size_t at = h.find("_typ");
      if (at == std::string::npos || r[c] != "aqu") continue;
      const std::string src = h.substr(0, at);
      taken[{std::stoi(r[t.t.col(src + "_num")]), std::stoi(r[y])}].add(t.at(r, src + "_withdraw"));
    }
  return taken;
}

// Every aquifer closes every year after the first printed one: recharge - baseflow - seepage -
// revap - the water allocation's withdrawals = the change of storage (mm over the aquifer). The
// yearly table prints the year's mean storage; the storage at each year's end is the daily
// table's.
void ex_check_aquifers(const e2e::ProjectRun& run) {
  const ExTable t(run.file("aquifer_yr.txt"));
  const auto rows = t.by_unit_year();
  const ExTable day(run.file("aquifer_day.txt"));
  const auto end_of_year = day.by_unit_year();
  const auto area = ex_aquifer_areas(run);
  auto taken = ex_aquifer_withdrawals(run);
  int checked = 0;
  for (const auto& [key, r] : rows) {
    const auto prev = end_of_year.find({key.first, key.second - 1});
    const auto now = end_of_year.find(key);
    if (prev == end_of_year.end() || now == end_of_year.end()) continue;
    ExSum s;
    s.add(t.at(r, "rchrg"));
    for (const char* out : {"flo", "seep", "revap"}) s.add(t.at(r, out), -1.0);
    s.add(day.at(now->second, "stor"), -1.0);
    s.add(day.at(prev->second, "stor"));
    const ExSum& w = taken[key];
    ASSERT_TRUE(area.count(key.first)) << key.first;
    const double m3_per_mm = 10.0 * area.at(key.first);
    s.v -= w.v / m3_per_mm;
    s.tol += w.tol / m3_per_mm;
    EXPECT_NEAR(s.v, 0.0, s.tol) << "aquifer " << key.first << " year " << key.second;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The cumulative volumes of KARSTEL's last whole-model budget in its listing: IN and OUT by term.
struct ExBudget {
  std::map<std::string, double> in, out;
  double net(const std::string& term) const {
    const auto i = in.find(term), o = out.find(term);
    return (i == in.end() ? 0.0 : i->second) - (o == out.end() ? 0.0 : o->second);
  }
};

ExBudget ex_last_budget(const std::string& listing) {
  const auto lines = lines_of(listing);
  std::size_t start = lines.size();
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k].find("VOLUMETRIC BUDGET FOR ENTIRE MODEL") != std::string::npos) start = k;
  ExBudget b;
  bool out = false;
  for (std::size_t k = start; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.find("OUT:") != std::string::npos) out = true;
    const std::size_t eq = l.find('=');
    if (eq == std::string::npos) continue;
    std::string name = l.substr(0, eq);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    (out ? b.out : b.in)[name] = std::strtod(l.c_str() + eq + 1, nullptr);
    if (name == "TOTAL OUT") break;
  }
  return b;
}

// The coupled groundwater closes: KARSTEL's cumulative budget at the end of the run closes, and
// the linkage's yearly groundwater balance prints its terms (summed over the years, mm over the
// watershed): the storage change, the fixed heads, the wells, the drains, the river cells, the
// evapotranspiration and the multi-node wells; the recharge column also holds what falls on the
// fixed-head cells, so it is at least the budget's recharge.
void ex_check_coupled(const e2e::ProjectRun& run) {
  const ExBudget b = ex_last_budget(run.file("karstel.lst"));
  ASSERT_TRUE(b.in.count("TOTAL IN") && b.out.count("TOTAL OUT"));
  const double total = b.in.at("TOTAL IN");
  // Each day's budget carries the single-precision rounding of the stored heads in its storage
  // term (about 1e-4 of the day's flow for heads near 30 m: 30 m x 6e-8 x S x cell area per cell),
  // so the cumulative budget closes within 0.01 percent.
  EXPECT_NEAR(b.in.at("TOTAL IN"), b.out.at("TOTAL OUT"), 1.0e-4 * total);

  const ExTable t(run.file("qlnk_out_qk_balance_yr"));
  ASSERT_FALSE(t.t.rows.empty());
  std::map<std::string, ExSum> col;
  for (const auto& r : t.t.rows)
    for (const char* c : {"gwchange", "rech", "bndr", "wlag", "wlwl", "mnw2", "drng", "gwsw", "swgw", "canl", "gwet"})
      col[c].add(t.at(r, c));
  // Watershed area: the total area of "object.cnt" (its third line's third word), ha.
  const auto counts = ex_words(lines_of(run.file("object.cnt"))[2]);
  const double mm = 1000.0 / (10000.0 * std::strtod(counts.at(2).c_str(), nullptr));
  const auto near = [&](const ExSum& s, double listed, const char* what) {
    EXPECT_NEAR(s.v, listed * mm, s.tol + 1.0e-6 * total * mm) << what;
  };
  near(col["gwchange"], -b.net("STORAGE"), "storage change");
  near(col["bndr"], b.net("CONSTANT HEAD"), "fixed heads");
  ExSum wells = col["wlag"];
  wells.v += col["wlwl"].v;
  wells.tol += col["wlwl"].tol;
  near(wells, b.net("WELLS"), "wells");
  near(col["mnw2"], b.net("MNW2"), "multi-node wells");
  near(col["drng"], b.net("DRAINS"), "drains");
  ExSum river = col["gwsw"];
  for (const char* c : {"swgw", "canl"}) {
    river.v += col[c].v;
    river.tol += col[c].tol;
  }
  near(river, b.net("RIVER LEAKAGE"), "river cells");
  near(col["gwet"], b.net("ET"), "evapotranspiration");
  EXPECT_GE(col["rech"].v + col["rech"].tol, b.net("RECHARGE") * mm) << "recharge";
  EXPECT_GT(b.net("RECHARGE"), 0.0);

  // With KV4N the yearly nitrate balance holds numbers only, and the HRUs' leaching reaches the
  // water table.
  if (!run.has_file("karstel_zt.nam")) return;
  const std::string no3 = run.file("qlnk_out_zt_balance_yr_no3");
  const ExTable n(no3);
  ASSERT_FALSE(n.t.rows.empty());
  for (const auto& r : n.t.rows) {
    for (const auto& w : r) EXPECT_TRUE(std::isfinite(std::strtod(w.c_str(), nullptr))) << w << " in " << no3;
    EXPECT_GT(n.at(r, "rech").v, 0.0);
  }
}

// Names the example in the test's messages.
void PrintTo(const ExCase& c, std::ostream* os) { *os << c.folder; }

class ExamplesRun : public testing::TestWithParam<ExCase> {};

TEST_P(ExamplesRun, CompletesWithItsTablesAndItsWaterCloses) {
  const ExCase& c = GetParam();
  e2e::ProjectRun run(std::string("examples/") + c.folder);
  const std::string print_prt = run.file("print.prt");
  const std::vector<std::string> tables = ex_tables_turned_on(print_prt);
  std::vector<std::string> objects;
  if (run.has_file("object.prt")) objects = ex_object_files(run.file("object.prt"));
  // The land balance reads the lag stores of the basin's daily table: it is turned on when the
  // example prints only the other periods (a table more changes nothing else).
  if (c.land && print_prt.find("basin_wb              n") != std::string::npos)
    run.replace("print.prt", "basin_wb              n", "basin_wb              y");
  // So does the aquifers' balance, for their storage at the end of each year.
  if (c.waters && print_prt.find("aquifer               n") != std::string::npos)
    run.replace("print.prt", "aquifer               n", "aquifer               y");

  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_TRUE(run.has_file("success.fin"));

  EXPECT_FALSE(tables.empty());
  for (const auto& f : tables) {
    ASSERT_TRUE(run.has_file(f)) << f << " of " << c.folder;
    EXPECT_TRUE(ex_has_data_line(run.file(f))) << f << " of " << c.folder << " holds no data line";
  }
  for (const auto& f : objects) {
    ASSERT_TRUE(run.has_file(f)) << f << " of " << c.folder;
    EXPECT_TRUE(ex_has_data_line(run.file(f))) << f << " of " << c.folder << " holds no data line";
  }

  // The first printed year starts from the run's first day unless warm-up years are skipped.
  const auto prt = lines_of(print_prt);
  const bool starts_printed = prt.size() > 2 && ex_words(prt[2]).size() > 0 && ex_words(prt[2])[0] == "0";
  if (c.land) ex_check_land(run, starts_printed, c);
  if (c.waters) {
    if (run.has_file("channel_vk_yr.txt")) ex_check_water_body(run, "channel_vk_yr.txt");
    if (run.has_file("reservoir_yr.txt")) ex_check_water_body(run, "reservoir_yr.txt");
    if (run.has_file("aquifer_yr.txt")) ex_check_aquifers(run);
  }
  if (c.coupled) ex_check_coupled(run);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExamplesRun, testing::ValuesIn(kExCases),
                         [](const testing::TestParamInfo<ExCase>& i) { return std::string(i.param.folder); });

// The table above holds every folder of examples/, so that every example is run.
TEST(ExamplesRunTable, HoldsEveryExampleFolder) {
  std::set<std::string> listed, found;
  for (const auto& c : kExCases) listed.insert(c.folder);
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(PLOV_SOURCE_DIR) / "examples"))
    if (e.is_directory()) found.insert(e.path().filename().string());
  EXPECT_EQ(listed, found);
}

}  // namespace
