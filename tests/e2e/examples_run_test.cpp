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
//   groundwater balance prints; with KV4N, its nitrate balance holds numbers;
// - every table it writes holds finite numbers only;
// - every constituent family it carries (nitrogen, phosphorus, salt ions, other constituents,
//   pesticides) closes over the run in every channel, reservoir and aquifer: what came in and was
//   made equals what left, what the named processes took and the change of storage, within the
//   rounding of the printed values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"
#include "input/channel_db.h"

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

// A yearly or daily table: the rows of one object by year (the last line of each year).
struct ExTable {
  e2e::DailyTable t;
  explicit ExTable(const std::string& text) : t(e2e::daily_table(text)) {}
  e2e::PrintedValue at(const std::vector<std::string>& row, const std::string& head) const { return e2e::printed_value(row[t.col(head)]); }
  // Rows by object ("unit") and year; a later line of the same year replaces an earlier one.
  std::map<std::pair<int, int>, std::vector<std::string>> by_unit_year() const {
    std::map<std::pair<int, int>, std::vector<std::string>> m;
    const std::size_t u = t.col("unit"), y = t.col("yr");
    for (const auto& r : t.rows) m[{std::stoi(r[u]), std::stoi(r[y])}] = r;
    return m;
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
  std::map<int, e2e::PrintedSum> lag_end;
  std::map<int, e2e::PrintedValue> pond_end;
  for (const auto& r : day.t.rows) {
    e2e::PrintedSum s;
    // The saturation-excess columns ("satex", "lagsatex") book again water that "surq_cont"
    // already holds (the profile's excess runs off), for the hydrograph separation: no term here.
    s.add(day.at(r, "laglatq"));
    lag_end[std::stoi(r[day.t.col("yr")])] = s;
    pond_end[std::stoi(r[day.t.col("yr")])] = day.at(r, "wet_stor");
  }
  int checked = 0;
  e2e::PrintedSum since_start;
  for (const auto& r : yr.t.rows) {
    const int y = std::stoi(r[yr.t.col("yr")]);
    const bool first = y == std::stoi(yr.t.rows.front()[yr.t.col("yr")]);
    if (first && !starts_printed) continue;
    e2e::PrintedSum sum;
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
    e2e::PrintedSum s;
    for (const char* flow : {"flo_in", "flo_out"}) {
      e2e::PrintedValue x = t.at(r, flow);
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
std::map<std::pair<int, int>, e2e::PrintedSum> ex_aquifer_withdrawals(const e2e::ProjectRun& run) {
  std::map<std::pair<int, int>, e2e::PrintedSum> taken;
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
    e2e::PrintedSum s;
    s.add(t.at(r, "rchrg"));
    for (const char* out : {"flo", "seep", "revap"}) s.add(t.at(r, out), -1.0);
    s.add(day.at(now->second, "stor"), -1.0);
    s.add(day.at(prev->second, "stor"));
    const e2e::PrintedSum& w = taken[key];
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
  std::map<std::string, e2e::PrintedSum> col;
  for (const auto& r : t.t.rows)
    for (const char* c : {"gwchange", "rech", "bndr", "wlag", "wlwl", "mnw2", "drng", "gwsw", "swgw", "canl", "gwet"})
      col[c].add(t.at(r, c));
  // Watershed area: the total area of "object.cnt" (its third line's third word), ha.
  const auto counts = ex_words(lines_of(run.file("object.cnt"))[2]);
  const double mm = 1000.0 / (10000.0 * std::strtod(counts.at(2).c_str(), nullptr));
  const auto near = [&](const e2e::PrintedSum& s, double listed, const char* what) {
    EXPECT_NEAR(s.v, listed * mm, s.tol + 1.0e-6 * total * mm) << what;
  };
  near(col["gwchange"], -b.net("STORAGE"), "storage change");
  near(col["bndr"], b.net("CONSTANT HEAD"), "fixed heads");
  e2e::PrintedSum wells = col["wlag"];
  wells.v += col["wlwl"].v;
  wells.tol += col["wlwl"].tol;
  near(wells, b.net("WELLS"), "wells");
  near(col["mnw2"], b.net("MNW2"), "multi-node wells");
  near(col["drng"], b.net("DRAINS"), "drains");
  e2e::PrintedSum river = col["gwsw"];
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

// ---- Finite tables

// Every text and comma table that the run wrote holds finite numbers only.
void ex_check_finite(const e2e::ProjectRun& run, const std::string& example, const std::set<std::string>& before) {
  int files = 0;
  for (const e2e::NonFiniteCount& f : e2e::non_finite_numbers(run, before)) {
    ++files;
    EXPECT_EQ(f.count, 0) << example << " " << f.file << ": " << f.count
                          << " numbers that are not finite, the first on " << f.first;
  }
  EXPECT_GT(files, 0) << example;
}

// ---- Constituent balances of the water bodies over the run

// The day lines of a daily table by object (the words of its key columns), in printed order.
using ExSeries = std::map<std::string, std::vector<const std::vector<std::string>*>>;
ExSeries ex_series(const e2e::DailyTable& t, const std::vector<std::string>& keys) {
  ExSeries s;
  std::vector<std::size_t> cols;
  for (const auto& k : keys) cols.push_back(t.col(k));
  for (const auto& r : t.rows) {
    std::string key;
    for (std::size_t c : cols) key += (key.empty() ? "" : " ") + (c < r.size() ? r[c] : std::string());
    s[key].push_back(&r);
  }
  return s;
}

// A daily table of a run, with its heading words mended where two headings run together.
e2e::DailyTable ex_daily(const e2e::ProjectRun& run, const std::string& file) {
  e2e::DailyTable t = e2e::daily_table(run.file(file));
  // The reservoir pesticide table's heading line runs "metab_benth_kg" and "bury_benth_kg" into one word.
  for (std::size_t k = 0; k < t.heads.size(); ++k)
    if (t.heads[k] == "metab_benth_kgbury_benth_kg") {
      t.heads[k] = "metab_benth_kg";
      t.heads.insert(t.heads.begin() + static_cast<std::ptrdiff_t>(k) + 1, "bury_benth_kg");
    }
  return t;
}

// The closure of one constituent of one water body over the run: what came in and was made,
// less what left and was lost, less the change of storage from the end of the first printed day
// to the end of the last; and what may be left of it by rounding.
struct ExClosure {
  e2e::PrintedSum residual;
  double moved = 0.0;     // what came in over the run
  double largest = 0.0;   // the sum of the magnitudes of every term
  double allowance = 0.0; // terms the tables do not print, at most
  int days = 0;
  // Single-precision sums and products behind the printed values: two parts in a million of
  // every term.
  double tolerance() const { return residual.tol + 2.0e-6 * largest + allowance; }
};

void ex_take(ExClosure& c, const e2e::PrintedValue& x, double sign, double scale = 1.0) {
  c.residual.add(x, sign, scale);
  c.largest += std::fabs(scale * x.v);
  if (sign > 0.0) c.moved += scale * x.v;
}

// Reports a closure and checks that it closes within its tolerance.
void ex_expect_closed(const std::string& example, const std::string& what, const ExClosure& c) {
  std::printf("%s %-34s %5d days: in %12.5g, residual %12.5g (tolerance %.3g)\n", example.c_str(), what.c_str(),
              c.days, c.moved, c.residual.v, c.tolerance());
  EXPECT_TRUE(std::isfinite(c.residual.v)) << example << " " << what;
  EXPECT_NEAR(c.residual.v, 0.0, c.tolerance()) << example << " " << what << ": in " << c.moved;
}

// A constituent's terms in a daily table: the columns that add to it and take from it and the
// columns of its stores at the end of each day.
struct ExTerms {
  std::vector<std::string> gains, losses, stores;
};

ExClosure ex_close(const e2e::DailyTable& t, const std::vector<const std::vector<std::string>*>& rows,
                   const ExTerms& terms) {
  ExClosure c;
  for (std::size_t d = 1; d < rows.size(); ++d) {
    for (const auto& g : terms.gains) ex_take(c, t.at_printed(*rows[d], g), 1.0);
    for (const auto& l : terms.losses) ex_take(c, t.at_printed(*rows[d], l), -1.0);
    ++c.days;
  }
  if (rows.size() > 1)
    for (const auto& s : terms.stores) {
      ex_take(c, t.at_printed(*rows.back(), s), -1.0);
      c.residual.add(t.at_printed(*rows.front(), s));
      c.largest += std::fabs(t.at_printed(*rows.front(), s).v);
    }
  return c;
}

// The constituents of a salt or constituent table: the stems of its headings that end in
// "_<field>" ("so4_in": "so4") or begin with "<field>_" ("rchg_so4": "so4").
std::vector<std::string> ex_stems(const e2e::DailyTable& t, const std::string& field, bool field_first) {
  std::vector<std::string> stems;
  for (const auto& h : t.heads) {
    if (field_first && h.rfind(field + "_", 0) == 0) stems.push_back(h.substr(field.size() + 1));
    if (!field_first && h.size() > field.size() + 1 && h.compare(h.size() - field.size() - 1, std::string::npos, "_" + field) == 0)
      stems.push_back(h.substr(0, h.size() - field.size() - 1));
  }
  return stems;
}

// Checks every object of a daily constituent table: `terms` gives the terms of one constituent
// (its stem standing for "@"); with `summed`, the constituents close together, not one by one,
// and `shared` adds the gains that the table prints for all of them together.
void ex_check_table(const e2e::ProjectRun& run, const std::string& example, const std::string& file,
                    const std::vector<std::string>& keys, const std::vector<std::string>& stems, const ExTerms& terms,
                    bool summed = false, const std::vector<std::string>& shared = {}) {
  if (!run.has_file(file)) return;
  const e2e::DailyTable t = ex_daily(run, file);
  if (t.rows.empty()) return;
  const auto with = [](const std::vector<std::string>& cols, const std::string& stem) {
    std::vector<std::string> out;
    for (auto c : cols) {
      const std::size_t at = c.find('@');
      if (at != std::string::npos) c.replace(at, 1, stem);
      out.push_back(c);
    }
    return out;
  };
  for (const auto& [key, rows] : ex_series(t, keys)) {
    ExClosure all;
    for (const auto& stem : stems) {
      const ExTerms one{with(terms.gains, stem), with(terms.losses, stem), with(terms.stores, stem)};
      const ExClosure c = ex_close(t, rows, one);
      if (summed) {
        all.residual.add(c.residual);
        all.moved += c.moved;
        all.largest += c.largest;
        all.days = c.days;
      } else {
        ex_expect_closed(example, file + " " + key + " " + stem, c);
      }
    }
    if (summed) {
      const ExClosure extra = ex_close(t, rows, ExTerms{shared, {}, {}});
      all.residual.add(extra.residual);
      all.largest += extra.largest;
      ex_expect_closed(example, file + " " + key + " all ions", all);
    }
  }
}

const char* const kExNitrogen[] = {"orgn", "no3", "nh3", "no2"};
const char* const kExPhosphorus[] = {"sedp", "solp"};

const char* const kExDissolvedN[] = {"no3", "nh3", "no2"};

// Dissolved nitrogen (nitrate, ammonium, nitrite) and soluble phosphorus of every channel over
// the run, day by day from "channel_vk_day.txt": the day's inflow, less the outflow,
// plus the channel's exchange with the groundwater ("gwsw_n", "canl_n", "drng_n" and the same for
// P, positive into the channel: the coupled groundwater's river, canal and drain cells, and the
// dissolved nitrogen and soluble P that seep through the bed, negative), is the change of what
// the reach holds. Evaporation takes water only.
// - The bed's release of ammonium and soluble P is not printed: at the default rates (no example
//   has a "nutrients.cha") 0.5 and 0.05 x 1.074^(T - 20) x width x length (m x km) / 1e6 kg a day,
//   width x length being 10 x the printed area (ha); allowed at the printed water temperature.
// - Concentrations below 1e-6 mg/L are set to 0: up to 1e-9 kg per m3 of inflow and form a day.
// Organic N and sediment-bound P deposit with the sediment, which no table prints: what the run
// does not account for of each is never negative and never more than came in, in a channel whose
// banks and bed do not erode ("channel_vkmorph_day.txt"): eroded soil brings its own N and P.
void ex_check_channel_nutrients(const e2e::ProjectRun& run, const std::string& example) {
  const e2e::DailyTable t = ex_daily(run, "channel_vk_day.txt");
  ASSERT_FALSE(t.rows.empty()) << example;
  const db_module::CHANNEL_NUTRIENT_PARAMS defaults;
  ASSERT_FALSE(run.has_file("nutrients.cha")) << example << ": its channel nutrient rates are not the defaults";
  struct Element {
    const char* label;
    std::vector<std::string> forms;
    const char* exchange_suffix;  // null: no exchange with the groundwater, deposits with the sediment
    float benthic_rate;
  };
  const Element elements[] = {
      {"nitrogen", {std::begin(kExDissolvedN), std::end(kExDissolvedN)}, "_n", defaults.rs3},
      {"phosphorus", {"solp"}, "_p", defaults.rs2},
      {"organic nitrogen", {"orgn"}, nullptr, 0.0f},
      {"sediment phosphorus", {"sedp"}, nullptr, 0.0f}};
  const bool coupled = std::find(t.heads.begin(), t.heads.end(), "gwsw_n") != t.heads.end();
  std::map<std::string, double> eroded_t;  // by channel name, t over the run
  if (run.has_file("channel_vkmorph_day.txt")) {
    const e2e::DailyTable m = ex_daily(run, "channel_vkmorph_day.txt");
    for (const auto& w : m.rows) eroded_t[w[m.col("name")]] += m.at(w, "deg_btm") + m.at(w, "deg_bank");
  }
  for (const auto& [key, rows] : ex_series(t, {"unit", "name"})) {
    const double eroded = eroded_t[(*rows.front())[t.col("name")]];
    for (const Element& el : elements) {
      ExClosure c;
      for (std::size_t d = 1; d < rows.size(); ++d) {
        const auto& w = *rows[d];
        const double e = 86400.0 * t.at(w, "flo_in");
        for (const auto& f : el.forms) {
          ex_take(c, t.at_printed(w, f + "_in"), 1.0);
          ex_take(c, t.at_printed(w, f + "_out"), -1.0);
          c.allowance += 1.0e-9 * e;
        }
        if (coupled && el.exchange_suffix)
          for (const char* x : {"gwsw", "canl", "drng"}) ex_take(c, t.at_printed(w, x + std::string(el.exchange_suffix)), 1.0);
        const double temp = std::max(0.1, t.at(w, "water_temp"));
        c.allowance += el.benthic_rate * std::pow(1.074, temp - 20.0) * 10.0 * t.at(w, "area") / 1.0e6;
        ++c.days;
      }
      for (const auto& f : el.forms) {
        ex_take(c, t.at_printed(*rows.back(), f + "_stor"), -1.0);
        const e2e::PrintedValue first = t.at_printed(*rows.front(), f + "_stor");
        c.residual.add(first);
        c.largest += std::fabs(first.v);
      }
      if (el.exchange_suffix) {
        ex_expect_closed(example, std::string("channel ") + key + " " + el.label, c);
      } else {
        const std::string what = std::string("channel ") + key + " " + el.label;
        std::printf("%s %-34s %5d days: in %12.5g, deposited %12.5g (%.4g t of eroded soil)\n", example.c_str(),
                    what.c_str(), c.days, c.moved, c.residual.v, eroded);
        if (eroded > 0.0) continue;
        EXPECT_GE(c.residual.v, -c.tolerance()) << example << " " << what << " made";
        EXPECT_LE(c.residual.v, c.moved + c.tolerance()) << example << " " << what << " deposited beyond its inflow";
      }
    }
  }
}

// Nitrogen and phosphorus of every reservoir over the run, from "reservoir_day.txt": what settles
// is not printed (the settling of the day's nitrogen and phosphorus, and what an emptied reservoir
// drops), so inflow - outflow - change of storage is what settled: never less than 0 and never
// more than the reservoir held and received. Chlorophyll-a is left out: it is derived each day
// from the phosphorus, no mass that is carried.
void ex_check_reservoir_nutrients(const e2e::ProjectRun& run, const std::string& example) {
  if (!run.has_file("reservoir_day.txt")) return;
  const e2e::DailyTable t = ex_daily(run, "reservoir_day.txt");
  for (const auto& [key, rows] : ex_series(t, {"unit", "name"})) {
    const std::pair<const char*, std::vector<std::string>> elements[] = {
        {"nitrogen", {std::begin(kExNitrogen), std::end(kExNitrogen)}},
        {"phosphorus", {std::begin(kExPhosphorus), std::end(kExPhosphorus)}}};
    for (const auto& [label, forms] : elements) {
      ExTerms terms;
      for (const auto& f : forms) {
        terms.gains.push_back(f + "_in");
        terms.losses.push_back(f + "_out");
        terms.stores.push_back(f + "_stor");
      }
      const ExClosure c = ex_close(t, rows, terms);
      double held = 0.0;
      for (const auto& f : forms) held += t.at(*rows.front(), f + "_stor");
      std::printf("%s reservoir %-24s %5d days: in %12.5g, settled %12.5g (tolerance %.3g)\n", example.c_str(),
                  (key + " " + label).c_str(), c.days, c.moved, c.residual.v, c.tolerance());
      EXPECT_TRUE(std::isfinite(c.residual.v)) << example << " reservoir " << key << " " << label;
      EXPECT_GE(c.residual.v, -c.tolerance()) << example << " reservoir " << key << " " << label
                                              << " gained what it never received: in " << c.moved;
      EXPECT_LE(c.residual.v, c.moved + held + c.tolerance()) << example << " reservoir " << key << " " << label;
    }
  }
}

// Every constituent family that a run carries closes in every channel, reservoir and aquifer over
// the printed days, from the daily tables (the first printed day gives the starting stores):
// - channels: nitrogen and phosphorus (above); salt ions and other constituents: the inflow
//   (upstream and from the aquifer) and what a diversion adds, less the outflow, the seepage and
//   what irrigation takes; pesticides: the inflow and the metabolites formed in the water and the
//   bed, less what leaves dissolved and sorbed, decays in the water and the bed, volatilises and
//   is buried, against what the water and the bed hold;
// - reservoirs: nitrogen and phosphorus (above); salt ions, which the inflow, fertilizer and a
//   diversion bring and the outflow, the seepage and irrigation take; other constituents, which also settle
//   ("setl") and react ("rctn"), the reaction of the first making the second ("prod"); pesticides
//   as in the channels;
// - aquifers: nitrate, which the recharge brings and the baseflow ("no3_lat"), the decay
//   ("no3_loss") and the deep seepage take (the reactions of the other constituents also draw on
//   the aquifer's nitrate, and no column books that; it is far below the rounding of the table's
//   three decimals of kg/ha, which the check allows); salt ions, whose minerals dissolve into them (the
//   table prints the dissolution of all ions together, "dssl_total", so the ions close together);
//   other constituents, which sorb ("sorb") and react ("rctn", a gain); pesticides, which the
//   recharge and the metabolites bring and the baseflow, the seepage and the decay take. An
//   aquifer's mineral phosphorus is a fixed concentration of its baseflow, no store: it has no
//   balance.
void ex_check_constituents(const e2e::ProjectRun& run, const std::string& example) {
  ex_check_channel_nutrients(run, example);
  ex_check_reservoir_nutrients(run, example);
  const ExTerms channel_salt{{"@_in", "@_div"}, {"@_out", "@_seep", "@_irr"}, {"@_mass"}};
  for (const char* f : {"channel_salt_day.txt", "channel_cs_day.txt"})
    if (run.has_file(f)) ex_check_table(run, example, f, {"unit"}, ex_stems(ex_daily(run, f), "in", false), channel_salt);
  const ExTerms pest{{"tot_in_kg", "metab_h2o_kg", "metab_benth_kg"},
                     {"sol_out_kg", "sor_out_kg", "react_h2o_kg", "volat_kg", "react_benth_kg", "bury_benth_kg"},
                     {"water_stor_kg", "benthic_kg"}};
  for (const char* f : {"channel_pest_day.txt", "reservoir_pest_day.txt"})
    ex_check_table(run, example, f, {"unit", "pesticide"}, {""}, pest);

  if (run.has_file("reservoir_salt_day.txt")) {
    const e2e::DailyTable t = ex_daily(run, "reservoir_salt_day.txt");
    ex_check_table(run, example, "reservoir_salt_day.txt", {"unit"}, ex_stems(t, "in", false),
                   {{"@_in", "@_fert", "@_div"}, {"@_out", "@_seep", "@_irrg"}, {"@_mass"}});
  }
  if (run.has_file("reservoir_cs_day.txt")) {
    const e2e::DailyTable t = ex_daily(run, "reservoir_cs_day.txt");
    ex_check_table(run, example, "reservoir_cs_day.txt", {"unit"}, ex_stems(t, "in", false),
                   {{"@_in", "@_prod", "@_fert", "@_div"}, {"@_out", "@_seep", "@_setl", "@_rctn", "@_irrg"}, {"@_mass"}});
  }

  if (run.has_file("aquifer_day.txt"))
    ex_check_table(run, example, "aquifer_day.txt", {"unit"}, {"no3"},
                   {{"@_rchg"}, {"@_lat", "@_loss", "@_seep"}, {"@_st"}});
  if (run.has_file("aquifer_salt_day.txt")) {
    const e2e::DailyTable t = ex_daily(run, "aquifer_salt_day.txt");
    ex_check_table(run, example, "aquifer_salt_day.txt", {"unit"}, ex_stems(t, "rchg", true),
                   {{"rchg_@", "div_@"}, {"gw_@", "seep_@", "irr_@"}, {"mass_@"}}, true, {"dssl_total"});
  }
  if (run.has_file("aquifer_cs_day.txt")) {
    const e2e::DailyTable t = ex_daily(run, "aquifer_cs_day.txt");
    ex_check_table(run, example, "aquifer_cs_day.txt", {"unit"}, ex_stems(t, "rchg", true),
                   {{"rchg_@", "div_@", "rctn_@"}, {"gw_@", "seep_@", "irr_@", "sorb_@"}, {"mass_@"}});
  }
  ex_check_table(run, example, "aquifer_pest_day.txt", {"unit", "pesticide"}, {""},
                 {{"tot_in_kg", "metab_kg"}, {"sol_flo_kg", "sor_flo_kg", "sol_perc_kg", "react_kg"}, {"stor_final_kg"}});
}

// The print.prt rows whose daily tables the constituent balances read.
const char* const kExDailyRows[] = {"channel_vk", "reservoir", "aquifer", "pest", "aquifer_salt", "channel_salt",
                                    "reservoir_salt", "aquifer_cs", "channel_cs", "reservoir_cs"};

// A print.prt with the daily switch of each of these rows turned on.
std::string ex_with_daily_rows(const std::string& print_prt) {
  std::string out;
  for (const auto& line : lines_of(print_prt)) {
    auto w = ex_words(line);
    if (w.size() == 5 && std::find(std::begin(kExDailyRows), std::end(kExDailyRows), w[0]) != std::end(kExDailyRows)) {
      char row[96];
      std::snprintf(row, sizeof row, "%-22sy%9s%9s%8s", w[0].c_str(), w[2].c_str(), w[3].c_str(), w[4].c_str());
      out += row;
    } else {
      out += line;
    }
    out += "\n";
  }
  return out;
}

// Names the example in the test's messages.
void PrintTo(const ExCase& c, std::ostream* os) { *os << c.folder; }

class ExamplesRun : public testing::TestWithParam<ExCase> {};

TEST_P(ExamplesRun, CompletesWithFiniteTablesAndItsWaterAndMassesClose) {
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

  // The constituent balances read the daily tables of the water bodies.
  run.write_file("print.prt", ex_with_daily_rows(run.file("print.prt")));
  std::set<std::string> inputs;
  for (const auto& e : std::filesystem::directory_iterator(run.dir())) inputs.insert(e.path().filename().string());

  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_TRUE(run.has_file("success.fin"));
  ex_check_finite(run, c.folder, inputs);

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
  if (c.waters) ex_check_constituents(run, c.folder);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExamplesRun, testing::ValuesIn(kExCases),
                         [](const testing::TestParamInfo<ExCase>& i) { return std::string(i.param.folder); });

// The words that the finite-table check takes for numbers that are not finite, and words it
// leaves alone.
TEST(ExamplesRunTable, NonFiniteWordsAreTold) {
  for (const char* w : {"NaN", "nan", "-nan", "-NaN", "Infinity", "-Infinity", "inf", "+inf", "INF", "0.1E+02NaN", "NaNNaN",
                        "1e999"})
    EXPECT_TRUE(e2e::is_non_finite_word(w)) << w;
  for (const char* w : {"0.1479E+02", "-24.188", "0", "information", "banana", "nano", "cha_lower", "inflow", "***"})
    EXPECT_FALSE(e2e::is_non_finite_word(w)) << w;
}

// The table above holds every folder of examples/, so that every example is run.
TEST(ExamplesRunTable, HoldsEveryExampleFolder) {
  std::set<std::string> listed, found;
  for (const auto& c : kExCases) listed.insert(c.folder);
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(PLOV_SOURCE_DIR) / "examples"))
    if (e.is_directory()) found.insert(e.path().filename().string());
  EXPECT_EQ(listed, found);
}

}  // namespace
