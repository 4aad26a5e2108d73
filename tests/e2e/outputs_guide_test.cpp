// The outputs guide (docs/outputs.md) holds for every file the examples write: each example runs
// once from a copy, and every file it wrote is read with the layout the guide documents for its
// family (title, heading, units line, legend block, grid blocks, binary records). Every data line
// must carry as many values as its heading has names, a units line must not be a data line and a
// table without one must start its data right after the heading. A file of no documented family
// fails the test, so that a new table gets its layout in the guide.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"
#include "support/case_names.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// The layouts of the guide.
enum class OgLayout {
  titled,             // A: title, heading, units line
  titled_csv,         // A, comma form
  no_units,           // B: title, heading, data
  no_units_csv,       // B, comma form
  yield_text,         // title, the yield line, heading, data
  legend_jday,        // L: title, legend, heading whose first word is "jday"
  legend_yr,          // L, heading "yr"
  legend_year,        // L, heading "year"
  legend_csv,         // L, comma form: title, one legend line, heading
  blank_heading_csv,  // constituent hydrographs, comma form: a blank-separated heading
  heading_only,       // N: heading, data
  soil_layers,        // N, a line holds no more values than the heading names
  gauge,              // Q: quoted label, quoted "DATA:" heading, data
  basin_wb_aa_text,   // fixed-width average-annual basin water balance
  basin_carbon,       // A, one word more on a data line: "basin" under a blank heading field
  allocation,         // A, five values fewer per source a demand lacks
  grid,               // blocks of label lines and rows of one value per column
  pumping,            // two title lines, then per HRU its number and one value a period
  obs_heads,          // title, the cell line, a blank line, year, day and a head per cell
  obs_conc,           // as obs_heads, a concentration per cell for each solute in turn
  cell_leach,         // row, column, nitrate, phosphorus
  kv4n_budget,        // eleven values a line, no heading
  heads_bin,
  budget_bin,
  hydrograph_bin,
  report,             // logs and reports: no table to read
};

struct OgFamily {
  const char* pattern;  // the file name, as a regular expression
  OgLayout layout;
};

#define OG_PERIOD "_(day|mon|yr|aa)"
#define OG_ROUTING                                                                                                  \
  "(channel_vk|channel_vkmorph|basin_vk_cha|basin_vk_chamorph|reservoir|basin_res|wetland|aquifer|basin_aqu|ru|" \
  "recall|basin_psc|deposition|hydout|hydin|manure_demand|manure_source)"
#define OG_PEST "(hru|channel|reservoir|aquifer|basin_ls|basin_ch|basin_res|basin_aqu)_pest"
#define OG_SALT_CS "(hru|aquifer|channel|reservoir|wetland)_(salt|cs)"

// The first family whose pattern matches a file name gives its layout (docs/outputs.md).
const OgFamily kOgFamilies[] = {
    {"basin_wb_aa\\.txt", OgLayout::basin_wb_aa_text},
    {"(hru|lsunit|basin)_(wb|nb|ls|pw)" OG_PERIOD "\\.txt", OgLayout::titled},
    {"(hru|lsunit|basin)_(wb|nb|ls|pw)" OG_PERIOD "\\.csv", OgLayout::titled_csv},
    {"hru_(ncycle|nut_carb_gl|plcarb|rescarb|soilcarb|scf)" OG_PERIOD "\\.txt", OgLayout::titled},
    {"hru_(ncycle|nut_carb_gl|plcarb|rescarb|soilcarb|scf)" OG_PERIOD "\\.csv", OgLayout::titled_csv},
    {"hru_(plc|resc|soilc)_stat\\.txt", OgLayout::titled},
    {"hru_(plc|resc|soilc)_stat\\.csv", OgLayout::titled_csv},
    {"basin_carbon_all\\.txt", OgLayout::basin_carbon},
    {"(hru_cbn_lyr|hru_orgc|hru_totc|basin_totc)\\.txt", OgLayout::titled},
    {"water_allo" OG_PERIOD "\\.(txt|csv)", OgLayout::allocation},
    {OG_ROUTING OG_PERIOD "\\.txt", OgLayout::titled},
    {OG_ROUTING OG_PERIOD "\\.csv", OgLayout::titled_csv},
    {"mgt_out\\.txt", OgLayout::report},  // one line per operation, its values by operation
    {OG_PEST OG_PERIOD "\\.txt", OgLayout::no_units},
    {OG_PEST OG_PERIOD "\\.csv", OgLayout::no_units_csv},
    {"hru_path" OG_PERIOD "\\.txt", OgLayout::no_units},
    {"hru_path" OG_PERIOD "\\.csv", OgLayout::no_units_csv},
    {"hyd(in|out)_(pests|paths|metals|salts)" OG_PERIOD "\\.txt", OgLayout::no_units},
    {"hyd(in|out)_(pests|paths|metals|salts)" OG_PERIOD "\\.csv", OgLayout::blank_heading_csv},
    {"basin_crop_yld_(yr|aa)\\.txt", OgLayout::no_units},
    {"crop_yld_(yr|aa)\\.txt", OgLayout::yield_text},
    {"crop_yld_(yr|aa)\\.csv", OgLayout::no_units_csv},
    {"(lu_change_out\\.txt|flow_duration_curve\\.out)", OgLayout::no_units},
    {OG_SALT_CS OG_PERIOD "\\.txt", OgLayout::legend_jday},
    {"basin_(salt|cs)" OG_PERIOD "\\.txt", OgLayout::legend_yr},
    {"(channel|reservoir|wetland)_(salt|cs)" OG_PERIOD "\\.csv", OgLayout::no_units_csv},
    {"(" OG_SALT_CS "|basin_(salt|cs))" OG_PERIOD "\\.csv", OgLayout::legend_csv},
    {"wetland_balance_day\\.txt", OgLayout::legend_jday},
    {"qlnk_out_(qk|zt)_balance_(dy|mo|yr|aa)(_no3|_p)?", OgLayout::legend_jday},
    {"(gwflow_balance_gw_(day|yr|aa)|gwflow_state_hydsep)", OgLayout::legend_year},
    {"(salt_|cs_)?.+_sol\\.txt", OgLayout::soil_layers},
    {"(salt_|cs_)?.+_tot\\.txt", OgLayout::heading_only},
    {"supply_well\\.txt", OgLayout::heading_only},
    {"(lake_gauge|stream_gauge|uzf_column|uzf_area)\\.txt", OgLayout::gauge},
    {"gwflow_state_obs_head", OgLayout::obs_heads},
    // gwflow's solute transport: balances per solute, mass and concentration grids, wells.
    {"gwflow_balance_(day|yr|aa)_.+", OgLayout::legend_year},
    {"gwflow_mass_[a-z]+", OgLayout::grid},
    {"(gwflow_state_conc(_mo|_yr)?|gwflow_flux_reaction)", OgLayout::grid},
    {"gwflow_state_obs_conc", OgLayout::obs_conc},
    {"gwflow_flux_pumping_hru_(mo|yr)", OgLayout::pumping},
    {"gwflow_state_head(_mo|_yr)?", OgLayout::grid},
    {"gwflow_flux_(rech|gwet|gwsw|ppag|latl|satx)(_mo)?", OgLayout::grid},
    {"gwflow_flux_ppag_deficient", OgLayout::grid},
    {"qlnk_out_(qk|zt)_[a-z0-9]+_(mo|yr)", OgLayout::grid},
    {"zt_output_no3grid", OgLayout::grid},
    {"qlnk_out_cell_leach", OgLayout::cell_leach},
    {"fort\\.845[0-9]", OgLayout::kv4n_budget},
    {"(heads|unit_heads)\\.bin", OgLayout::heads_bin},
    {"(cbc|unit_flows)\\.bin", OgLayout::budget_bin},
    {"hyd\\.bin", OgLayout::hydrograph_bin},
    {"(simulation|diagnostics|files_out|area_calc|checker|erosion|co2|yield)\\.out", OgLayout::report},
    {"(erosion\\.txt|yield\\.csv|success\\.fin|hydcon\\.(out|csv)|karstel\\.lst|karstel\\.con|gwflow\\.con)",
     OgLayout::report},
    {"(gwflow_record|gwflow_state_obs_flow|gwflow_state_obs_head_qern|qlnk_log|qlnk_out_zt|kv4n\\.lst|CPU)",
     OgLayout::report},
    {"(fort\\.8499|hydrology-cal\\.hyd|hru-out\\.cal|hru-new\\.cal|looping\\.con)", OgLayout::report},
};

#undef OG_PERIOD
#undef OG_ROUTING
#undef OG_PEST
#undef OG_SALT_CS

std::vector<std::string> og_words(const std::string& line) {
  std::istringstream s(line);
  std::vector<std::string> w;
  for (std::string t; s >> t;) w.push_back(t);
  return w;
}

std::size_t og_fields(const std::string& line) {
  std::size_t n = 1;
  for (char c : line) n += c == ',' ? 1 : 0;
  return n;
}

bool og_number(const std::string& w) {
  if (w.empty()) return false;
  char* end = nullptr;
  std::strtod(w.c_str(), &end);
  return end == w.c_str() + w.size();
}

bool og_blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// Whether a line is a data line: most of its words (or comma fields) are numbers. Heading and
// units lines hold names and units.
bool og_data_line(const std::string& line, bool csv) {
  if (og_blank(line)) return false;
  std::vector<std::string> items;
  if (csv) {
    std::string item;
    std::istringstream s(line);
    while (std::getline(s, item, ',')) {
      const auto w = og_words(item);
      items.push_back(w.size() == 1 ? w[0] : std::string());
    }
  } else {
    items = og_words(line);
  }
  std::size_t numbers = 0;
  for (const auto& x : items) numbers += og_number(x) ? 1 : 0;
  return 2 * numbers > items.size();
}

struct OgFile {
  std::string name;
  std::vector<std::string> lines;
};

// Lines that break a file's layout: the count and the first of them, reported once per file.
struct OgMismatch {
  explicit OgMismatch(const OgFile& file) : f(file) {}
  const OgFile& f;
  int count = 0;
  std::string first;
  void add(std::size_t i, const std::string& what) {
    if (count++ == 0) first = "line " + std::to_string(i + 1) + ": " + what + ": " + f.lines[i].substr(0, 160);
  }
  ~OgMismatch() {
    if (count > 0) ADD_FAILURE() << f.name << ": " << count << " lines break the layout; the first, " << first;
  }
};

// Every data line from `first` on has as many values as the heading at `heading` has names; the
// line after the heading is a data line exactly when the table has no units line.
void og_table(const OgFile& f, std::size_t heading, std::size_t first, bool csv) {
  SCOPED_TRACE(f.name);
  if (f.lines.size() <= heading) return;  // opened, no line yet
  const std::string& h = f.lines[heading];
  const std::size_t names = csv ? og_fields(h) : og_words(h).size();
  ASSERT_GT(names, 2u) << "heading at line " << heading + 1 << ": " << h;
  EXPECT_FALSE(og_data_line(h, csv)) << "line " << heading + 1 << " is data, not the heading: " << h;
  if (f.lines.size() > heading + 1) {
    EXPECT_EQ(og_data_line(f.lines[heading + 1], csv), first == heading + 1)
        << "line " << heading + 2 << " is " << (first == heading + 1 ? "no data line" : "data, not units") << ": "
        << f.lines[heading + 1];
  }
  OgMismatch bad{f};
  for (std::size_t i = first; i < f.lines.size(); ++i) {
    if (og_blank(f.lines[i])) continue;
    const std::size_t n = csv ? og_fields(f.lines[i]) : og_words(f.lines[i]).size();
    if (n != names) bad.add(i, std::to_string(n) + " values under " + std::to_string(names) + " names");
  }
}

std::size_t og_heading_by_word(const OgFile& f, const std::string& word) {
  for (std::size_t i = 0; i < f.lines.size(); ++i) {
    const auto w = og_words(f.lines[i]);
    if (!w.empty() && w[0] == word) return i;
  }
  ADD_FAILURE() << f.name << ": no heading line starting with \"" << word << "\"";
  return f.lines.size();
}

// A water-allocation line names its sources: five values fewer for each source less than the
// demand with the most.
void og_allocation(const OgFile& f, bool csv) {
  SCOPED_TRACE(f.name);
  ASSERT_GE(f.lines.size(), 3u);
  const std::size_t names = csv ? og_fields(f.lines[1]) : og_words(f.lines[1]).size();
  EXPECT_EQ((names - 10) % 5, 0u) << f.lines[1];
  EXPECT_FALSE(og_data_line(f.lines[2], csv)) << f.lines[2];
  OgMismatch bad{f};
  for (std::size_t i = 3; i < f.lines.size(); ++i) {
    if (og_blank(f.lines[i])) continue;
    const std::size_t n = csv ? og_fields(f.lines[i]) : og_words(f.lines[i]).size();
    if (!(n >= 10 && n <= names && (names - n) % 5 == 0))
      bad.add(i, std::to_string(n) + " values under " + std::to_string(names) + " names");
  }
}

// The average-annual basin water balance: 52 names; lines of 4i6, 2x, 2a8, 2x, a16, 43f12.3,
// a25 (the calibration run's label, blanks and all) and f17.3.
void og_basin_wb_aa(const OgFile& f) {
  SCOPED_TRACE(f.name);
  ASSERT_GE(f.lines.size(), 4u);
  EXPECT_EQ(og_words(f.lines[1]).size(), 52u) << f.lines[1];
  EXPECT_FALSE(og_data_line(f.lines[2], false));
  OgMismatch bad{f};
  for (std::size_t i = 3; i < f.lines.size(); ++i) {
    const std::string& l = f.lines[i];
    if (l.size() != 618u) {
      bad.add(i, std::to_string(l.size()) + " characters");
      continue;
    }
    const auto tail = og_words(l.substr(601));
    if (og_words(l.substr(0, 576)).size() != 50u || og_blank(l.substr(576, 25)) || tail.size() != 1 ||
        !og_number(tail[0]))
      bad.add(i, "not 50 values, a label and a number");
  }
}

// Grid blocks: label lines (a title, a period, a layer, a species; at most two numbers when
// numeric), then rows of one value per column; every block holds the same number of rows.
void og_grid(const OgFile& f) {
  SCOPED_TRACE(f.name);
  std::size_t ncol = 0;
  for (const auto& l : f.lines) {
    const auto w = og_words(l);
    bool numeric = !w.empty();
    for (const auto& x : w) numeric = numeric && og_number(x);
    if (numeric) ncol = std::max(ncol, w.size());
  }
  if (ncol == 0) return;  // a grid file of a term the project does not have: its heading alone
  ASSERT_GT(ncol, 2u) << "no grid rows";
  std::vector<std::size_t> block_rows;
  std::size_t rows = 0;
  for (std::size_t i = 0; i < f.lines.size(); ++i) {
    const auto w = og_words(f.lines[i]);
    bool numeric = !w.empty();
    for (const auto& x : w) numeric = numeric && og_number(x);
    if (numeric && w.size() == ncol) {
      ++rows;
      continue;
    }
    if (rows > 0) block_rows.push_back(rows);
    rows = 0;
    if (numeric) {
      EXPECT_LE(w.size(), 2u) << "line " << i + 1 << " is neither a row nor a label: " << f.lines[i];
    }
  }
  if (rows > 0) block_rows.push_back(rows);
  ASSERT_FALSE(block_rows.empty());
  for (std::size_t b = 0; b < block_rows.size(); ++b) EXPECT_EQ(block_rows[b], block_rows[0]) << "block " << b + 1;
}

// Lines from `first` on, each with `n` values (0: as many as the first of them).
void og_rows(const OgFile& f, std::size_t first, std::size_t n) {
  OgMismatch bad{f};
  for (std::size_t i = first; i < f.lines.size(); ++i) {
    if (og_blank(f.lines[i])) continue;
    const auto w = og_words(f.lines[i]);
    if (n == 0) n = w.size();
    bool numbers = true;
    for (const auto& x : w) numbers = numbers && og_number(x);
    if (w.size() != n || !numbers) bad.add(i, "not " + std::to_string(n) + " numbers");
  }
}

// Per HRU: its number, then one volume per month or year of the run, in lines of at most 50
// volumes (the HRU's number on the first); every HRU carries the same count.
void og_pumping(const OgFile& f) {
  SCOPED_TRACE(f.name);
  std::vector<std::size_t> counts;
  for (std::size_t i = 2; i < f.lines.size(); ++i) {
    const auto w = og_words(f.lines[i]);
    if (w.empty()) continue;
    for (const auto& x : w) EXPECT_TRUE(og_number(x)) << "line " << i + 1 << ": " << x;
    const bool starts_hru = w[0].find_first_not_of("0123456789") == std::string::npos;
    if (starts_hru) counts.push_back(w.size() - 1);
    else if (!counts.empty()) counts.back() += w.size();
  }
  ASSERT_FALSE(counts.empty());
  for (std::size_t k = 0; k < counts.size(); ++k) EXPECT_EQ(counts[k], counts[0]) << "HRU line " << k + 1;
}

std::int32_t og_int(const std::string& b, std::size_t at) {
  std::int32_t v = 0;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

// Heads records: KSTP, KPER, PERTIM, TOTIM, TEXT (16), NCOL, NROW, ILAY, then NCOL x NROW reals;
// budget records: KSTP, KPER, TEXT (16), NCOL, NROW, NLAY, then NCOL x NROW x NLAY reals.
void og_array_records(const std::string& name, const std::string& b, bool heads) {
  SCOPED_TRACE(name);
  const std::size_t head = heads ? 44 : 36, dims = heads ? 32 : 24, text = heads ? 16 : 8;
  std::size_t at = 0;
  int records = 0;
  while (at < b.size()) {
    ASSERT_LE(at + head, b.size()) << "record " << records + 1 << " cut short";
    const std::int32_t ncol = og_int(b, at + dims), nrow = og_int(b, at + dims + 4), third = og_int(b, at + dims + 8);
    ASSERT_TRUE(ncol > 0 && nrow > 0 && ncol * nrow < 10000000) << "record " << records + 1;
    ASSERT_GT(third, 0) << "record " << records + 1 << ": a compact budget record";
    EXPECT_FALSE(og_blank(b.substr(at + text, 16))) << "record " << records + 1;
    const std::size_t values = static_cast<std::size_t>(ncol) * nrow * (heads ? 1 : third);
    at += head + 4 * values;
    ++records;
  }
  EXPECT_EQ(at, b.size());
  EXPECT_GT(records, 0);
}

// NHYD, the time unit, "TIME", NHYD labels of 20 characters, then records of a time and NHYD values.
void og_hydrograph_records(const std::string& name, const std::string& b) {
  SCOPED_TRACE(name);
  ASSERT_GE(b.size(), 12u);
  const std::int32_t n = og_int(b, 0);
  ASSERT_GT(n, 0);
  EXPECT_EQ(b.substr(8, 4), "TIME");
  const std::size_t head = 12 + 20 * static_cast<std::size_t>(n), record = 4 * (static_cast<std::size_t>(n) + 1);
  ASSERT_GE(b.size(), head + record);
  EXPECT_EQ((b.size() - head) % record, 0u);
}

void og_check(const OgFile& f, OgLayout layout, const std::string& bytes) {
  switch (layout) {
    case OgLayout::titled: return og_table(f, 1, 3, false);
    case OgLayout::titled_csv: return og_table(f, 1, 3, true);
    case OgLayout::no_units: return og_table(f, 1, 2, false);
    case OgLayout::no_units_csv: return og_table(f, 1, 2, true);
    case OgLayout::yield_text: return og_table(f, 2, 3, false);
    case OgLayout::legend_jday:
    case OgLayout::legend_yr:
    case OgLayout::legend_year: {
      const char* word = layout == OgLayout::legend_jday ? "jday" : layout == OgLayout::legend_yr ? "yr" : "year";
      const std::size_t h = og_heading_by_word(f, word);
      return og_table(f, h, h + 1, false);
    }
    case OgLayout::legend_csv: return og_table(f, 2, 3, true);
    case OgLayout::blank_heading_csv: {
      SCOPED_TRACE(f.name);
      ASSERT_GE(f.lines.size(), 2u);
      const std::size_t names = og_words(f.lines[1]).size();
      OgMismatch bad{f};
      for (std::size_t i = 2; i < f.lines.size(); ++i)
        if (og_fields(f.lines[i]) != names) bad.add(i, "not " + std::to_string(names) + " fields");
      return;
    }
    case OgLayout::heading_only:
      if (f.lines.empty()) return;
      return og_table(f, 0, 1, false);
    case OgLayout::soil_layers: {
      SCOPED_TRACE(f.name);
      if (f.lines.empty()) return;
      const std::size_t names = og_words(f.lines[0]).size();
      OgMismatch bad{f};
      for (std::size_t i = 1; i < f.lines.size(); ++i) {
        const std::size_t n = og_words(f.lines[i]).size();
        if (n <= 6 || n > names) bad.add(i, std::to_string(n) + " values under " + std::to_string(names) + " names");
      }
      return;
    }
    case OgLayout::gauge: {
      SCOPED_TRACE(f.name);
      ASSERT_GE(f.lines.size(), 2u);
      std::string h = f.lines[1];
      for (char& c : h) c = c == '"' ? ' ' : c;
      const auto w = og_words(h);
      ASSERT_FALSE(w.empty());
      EXPECT_EQ(w[0], "DATA:");
      return og_rows(f, 2, w.size() - 1);
    }
    case OgLayout::basin_wb_aa_text: return og_basin_wb_aa(f);
    case OgLayout::basin_carbon: {
      SCOPED_TRACE(f.name);
      if (f.lines.size() < 3) return;
      const std::size_t names = og_words(f.lines[1]).size();
      OgMismatch bad{f};
      for (std::size_t i = 3; i < f.lines.size(); ++i) {
        const auto w = og_words(f.lines[i]);
        if (w.size() != names + 1 || w[2] != "basin") bad.add(i, "not the names and the word basin");
      }
      return;
    }
    case OgLayout::allocation: return og_allocation(f, f.name.size() > 4 && f.name.substr(f.name.size() - 4) == ".csv");
    case OgLayout::grid: return og_grid(f);
    case OgLayout::pumping: return og_pumping(f);
    case OgLayout::obs_heads: {
      SCOPED_TRACE(f.name);
      ASSERT_GE(f.lines.size(), 3u);
      const auto cells = og_words(f.lines[1]);
      ASSERT_FALSE(cells.empty());
      EXPECT_EQ(cells[0], "cell:");
      EXPECT_TRUE(og_blank(f.lines[2]));
      return og_rows(f, 3, 2 + cells.size() - 1);
    }
    case OgLayout::obs_conc: {
      SCOPED_TRACE(f.name);
      ASSERT_GE(f.lines.size(), 3u);
      const auto cells = og_words(f.lines[1]);
      ASSERT_GT(cells.size(), 1u);
      EXPECT_EQ(cells[0], "cell:");
      EXPECT_TRUE(og_blank(f.lines[2]));
      if (f.lines.size() > 3) {
        const std::size_t n = og_words(f.lines[3]).size();
        ASSERT_GT(n, 2u);
        EXPECT_EQ((n - 2) % (cells.size() - 1), 0u) << "no whole number of values per cell";
      }
      return og_rows(f, 3, 0);
    }
    case OgLayout::cell_leach: return og_rows(f, 0, 4);
    case OgLayout::kv4n_budget: return og_rows(f, 0, 11);
    case OgLayout::heads_bin: return og_array_records(f.name, bytes, true);
    case OgLayout::budget_bin: return og_array_records(f.name, bytes, false);
    case OgLayout::hydrograph_bin: return og_hydrograph_records(f.name, bytes);
    case OgLayout::report: return;
  }
}

class OutputsGuide : public ::testing::TestWithParam<const char*> {};

TEST_P(OutputsGuide, EveryFileReadsWithItsDocumentedLayout) {
  const std::string example = GetParam();
  e2e::ProjectRun run("examples/" + example);
  ASSERT_EQ(run.run(), 0) << run.console();
  const fs::path inputs = fs::path(PLOV_SOURCE_DIR) / "examples" / example;
  std::vector<std::regex> patterns;
  for (const auto& fam : kOgFamilies) patterns.emplace_back(fam.pattern);
  // The files the guide names as created and left empty; "files_out.out" lists every file written.
  const std::regex left_empty("erosion\\.txt|yield\\.(out|csv)|kv4n\\.lst|CPU|hru-new\\.cal|(salt|cs)_.+_sol\\.txt");
  std::set<std::string> listed;
  for (const std::string& l : test_support::lines_of(run.file("files_out.out"))) {
    const auto w = og_words(l);
    if (w.size() >= 2) listed.insert(w.back());
  }
  int tables = 0;
  for (const auto& entry : fs::directory_iterator(run.dir())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (fs::exists(inputs / name)) continue;  // an input of the project
    if (name != "files_out.out" && name != "success.fin") {
      EXPECT_TRUE(listed.count(name)) << name << ": not in files_out.out";
    }
    if (fs::file_size(entry.path()) == 0) {
      EXPECT_TRUE(std::regex_match(name, left_empty)) << name << ": empty, and the guide does not say why";
    }
    std::size_t k = 0;
    while (k < patterns.size() && !std::regex_match(name, patterns[k])) ++k;
    if (k == patterns.size()) {
      ADD_FAILURE() << name << ": a file of no family that docs/outputs.md documents";
      continue;
    }
    const OgLayout layout = kOgFamilies[k].layout;
    if (layout == OgLayout::report) continue;
    const std::string bytes = run.file(name);
    OgFile f{name, layout == OgLayout::heads_bin || layout == OgLayout::budget_bin ||
                           layout == OgLayout::hydrograph_bin
                       ? std::vector<std::string>{}
                       : test_support::lines_of(bytes)};
    og_check(f, layout, bytes);
    ++tables;
  }
  EXPECT_GT(tables, 10);
}

INSTANTIATE_TEST_SUITE_P(Examples, OutputsGuide,
                         ::testing::Values("basic", "soft_cal", "gwflow", "coupled", "coupled_streams", "coupled_units",
                                           "watershed"),
                         [](const auto& i) { return case_names::join(i.param); });

// The statements of the guide about what the values of a table mean, checked on the files.

// Words of a table's data lines, after its title, heading and units lines.
std::vector<std::vector<std::string>> og_rows_of(const std::string& text) { return e2e::table_rows(text, 3); }

// The unit a table's units line (the third line) gives under a column of its heading (the second).
std::string og_unit_under(const std::string& text, const std::string& column) {
  const auto l = test_support::lines_of(text);
  if (l.size() < 3) return "";
  const std::size_t at = l[1].find(" " + column + " ") != std::string::npos ? l[1].find(" " + column + " ") + 1
                                                                            : l[1].find(" " + column);
  if (at == std::string::npos) return "";
  const std::size_t end = at + column.size();  // names and units stand right-aligned together
  std::size_t b = end;
  while (b > 0 && l[2][b - 1] != ' ') --b;
  return l[2].substr(b, end - b);
}

// A printed average-annual sum is the printed run's total per printed days / 365: the default
// example prints 731 days, so its precipitation is the two years' sum / (731 / 365).
TEST(OutputsGuideStatements, AverageAnnualDividesByPrintedDaysOver365) {
  e2e::ProjectRun run("examples/basic");
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string yr = run.file("basin_wb_yr.txt");
  const auto rows = og_rows_of(yr);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(e2e::table_number(rows[0][0]) + e2e::table_number(rows[1][0]), 731.0);  // 2023 and 2024
  const std::string aa = run.file("basin_wb_aa.txt");
  const auto aa_rows = og_rows_of(aa);
  ASSERT_EQ(aa_rows.size(), 1u);
  for (const char* col : {"precip", "et", "perc"}) {
    SCOPED_TRACE(col);
    e2e::PrintedSum total;
    for (const auto& r : rows) total.add(e2e::printed_value(r[e2e::table_column(yr, col)]));
    const auto mean = e2e::printed_value(aa_rows[0][e2e::table_column(aa, col)]);
    EXPECT_NEAR(mean.v, total.v / (731.0 / 365.0), mean.half + total.tol / 2.0 + 1e-9);
    if (total.v > 10.0) {
      EXPECT_GT(std::abs(mean.v - total.v / 2.0), mean.half + total.tol);  // not per year counted
    }
    if (std::string(col) == "precip") {
      // The guide's worked figure is this run's, at the guide's two decimals.
      const std::string guide = test_support::read_file(std::filesystem::path(PLOV_SOURCE_DIR) / "docs/outputs.md");
      char text[160];
      std::snprintf(text, sizeof text, "precipitation is %.2f mm / (731 / 365) = %.2f mm", total.v, mean.v);
      EXPECT_NE(guide.find(text), std::string::npos) << "docs/outputs.md does not say: " << text;
    }
  }
}

// A year's aquifer state is the mean of its days: the months' states weighted by their days,
// not the plain mean of the twelve months (the default example's storage moves enough over a
// year for the two to differ by more than their rounding).
TEST(OutputsGuideStatements, AYearsAquiferStateIsTheMeanOfItsDays) {
  e2e::ProjectRun run("examples/basic");
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string mon = run.file("aquifer_mon.txt"), yr = run.file("aquifer_yr.txt");
  const auto months = og_rows_of(mon), years = og_rows_of(yr);
  ASSERT_EQ(years.size(), 2u);
  const auto year_at = e2e::table_column(mon, "yr"), mon_at = e2e::table_column(mon, "mon");
  for (const char* col : {"stor", "dep_wt"}) {
    SCOPED_TRACE(col);
    const auto c = e2e::table_column(mon, col);
    for (const auto& y : years) {
      const int year = static_cast<int>(e2e::table_number(y[e2e::table_column(yr, "yr")]));
      SCOPED_TRACE(year);
      static const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      double by_days = 0.0, plain = 0.0, tol = 0.0;
      int days = 0, n = 0;
      for (const auto& m : months) {
        if (static_cast<int>(e2e::table_number(m[year_at])) != year) continue;
        const int k = static_cast<int>(e2e::table_number(m[mon_at]));
        const int d = month_days[k - 1] + (k == 2 && year % 4 == 0 ? 1 : 0);
        const auto v = e2e::printed_value(m[c]);
        by_days += d * v.v;
        plain += v.v;
        tol = std::max(tol, v.half);
        days += d;
        ++n;
      }
      ASSERT_EQ(n, 12);
      by_days /= days;
      plain /= n;
      const auto printed = e2e::printed_value(y[e2e::table_column(yr, col)]);
      EXPECT_NEAR(printed.v, by_days, printed.half + tol + 1e-9);
      if (std::string(col) == "stor") {
        EXPECT_GT(std::abs(printed.v - plain), printed.half + tol);
      }
    }
  }
}

// Recall and routing-unit lines hold period volumes (m^3); the basin point-source lines hold
// the recall volumes and masses summed over the recall objects and divided by the watershed's
// total area (370 ha in the default example).
TEST(OutputsGuideStatements, PointSourceTablesHoldVolumesAndBasinValuesPerHectare) {
  e2e::ProjectRun run("examples/basic");
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string rec = run.file("recall_mon.txt"), psc = run.file("basin_psc_mon.txt"), ru = run.file("ru_mon.txt");
  EXPECT_EQ(og_unit_under(rec, "flo"), "m^3");
  EXPECT_EQ(og_unit_under(ru, "flo"), "m^3");
  EXPECT_EQ(og_unit_under(psc, "flo"), "m^3/ha");
  EXPECT_EQ(og_unit_under(psc, "no3"), "kgN/ha");
  const auto rec_rows = og_rows_of(rec), psc_rows = og_rows_of(psc);
  ASSERT_FALSE(psc_rows.empty());
  const std::size_t rec_flo = e2e::table_column(rec, "flo"), rec_no3 = e2e::table_column(rec, "no3");
  // The point-source heading has a blank field before flo: its lines carry one word fewer.
  const std::size_t psc_flo = 5, psc_no3 = 9;
  int months = 0;
  for (const auto& p : psc_rows) {
    e2e::PrintedSum flo, no3;
    for (const auto& r : rec_rows) {
      if (r[0] != p[0] || r[3] != p[3]) continue;
      flo.add(e2e::printed_value(r[rec_flo]), 1.0, 1.0 / 370.0);
      no3.add(e2e::printed_value(r[rec_no3]), 1.0, 1.0 / 370.0);
    }
    const auto f = e2e::printed_value(p[psc_flo]), n = e2e::printed_value(p[psc_no3]);
    EXPECT_NEAR(f.v, flo.v, f.half + flo.tol + 1e-6 * flo.v) << p[0] << " " << p[3];
    EXPECT_NEAR(n.v, no3.v, n.half + no3.tol + 1e-6 * no3.v) << p[0] << " " << p[3];
    ++months;
  }
  EXPECT_GE(months, 12);
}

// The groundwater volume of a month line of the linkage balance is the mean of the month's
// daily volumes; the exchange columns are the month's sums.
TEST(OutputsGuideStatements, LinkageMonthlyVolumeIsTheMeanOfItsDays) {
  e2e::ProjectRun run("examples/coupled");
  ASSERT_EQ(run.run(), 0) << run.console();
  auto data = [](const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    bool after_heading = false;
    for (const auto& l : test_support::lines_of(text)) {
      const auto w = og_words(l);
      if (!w.empty() && w[0] == "jday") {
        after_heading = true;
        continue;
      }
      if (after_heading && w.size() == 18) rows.push_back(w);
    }
    return rows;
  };
  const auto days = data(run.file("qlnk_out_qk_balance_dy")), months = data(run.file("qlnk_out_qk_balance_mo"));
  ASSERT_FALSE(months.empty());
  for (const auto& m : months) {
    SCOPED_TRACE(m[1] + "/" + m[3]);
    double vol = 0.0, rech = 0.0;
    int n = 0;
    for (const auto& d : days) {
      if (d[1] != m[1] || d[3] != m[3]) continue;
      vol += e2e::table_number(d[4]);
      rech += e2e::table_number(d[6]);
      ++n;
    }
    ASSERT_GT(n, 27);
    const double v = e2e::table_number(m[4]);
    EXPECT_NEAR(v, vol / n, 1e-5 * std::abs(v) + 1e-6);
    EXPECT_NEAR(e2e::table_number(m[6]), rech, 1e-3 * std::abs(rech) + 1e-3 * n);
  }
}

// The storage and the water temperature of a vk channel's month line are the last day's, the
// inflow and outflow rates the month's means; the morphology table names its two degradation
// columns twice, first as sediment (t), then as lengths (m).
TEST(OutputsGuideStatements, ChannelMonthLinesCarryTheLastDaysStateAndTemperature) {
  e2e::ProjectRun run("examples/watershed");
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string day = run.file("channel_vk_day.txt"), mon = run.file("channel_vk_mon.txt");
  const auto drows = og_rows_of(day), mrows = og_rows_of(mon);
  ASSERT_FALSE(mrows.empty());
  const std::size_t temp = e2e::table_column(mon, "water_temp"), stor = e2e::table_column(mon, "flo_stor"),
                    flo = e2e::table_column(mon, "flo_out");
  int checked = 0;
  for (const auto& m : mrows) {
    e2e::PrintedSum rate;
    int n = 0;
    const std::vector<std::string>* last = nullptr;
    for (const auto& d : drows) {
      if (d[4] != m[4] || d[1] != m[1] || d[3] != m[3]) continue;
      rate.add(e2e::printed_value(d[flo]));
      ++n;
      last = &d;
    }
    ASSERT_NE(last, nullptr);
    EXPECT_EQ((*last)[0], m[0]);
    EXPECT_EQ((*last)[temp], m[temp]) << m[3] << "/" << m[1] << " channel " << m[4];
    EXPECT_EQ((*last)[stor], m[stor]);
    const auto mean = e2e::printed_value(m[flo]);
    EXPECT_NEAR(mean.v, rate.v / n, mean.half + rate.tol / n + 1e-9);
    ++checked;
  }
  EXPECT_GT(checked, 40);
  const std::string morph = run.file("channel_vkmorph_mon.txt");
  const auto heads = og_words(test_support::lines_of(morph).at(1));
  const auto units = og_words(test_support::lines_of(morph).at(2));
  ASSERT_EQ(units.size() + 7, heads.size());
  std::vector<std::string> deg_units;
  for (std::size_t i = 7; i < heads.size(); ++i)
    if (heads[i] == "deg_btm" || heads[i] == "deg_bank") deg_units.push_back(units[i - 7]);
  EXPECT_EQ(deg_units, (std::vector<std::string>{"tons", "tons", "m", "m"}));
}

// The watershed example simulates 2018 to 2022 and prints from 2019: its basin crop yields have
// lines for the warm-up year 2018 too, and the average-annual line holds the printed years' sums
// per printed year (2019-2022: 1461 days / 365).
TEST(OutputsGuideStatements, BasinCropYieldsPrintWarmUpYearsAndAverageThePrintedOnes) {
  e2e::ProjectRun run("examples/watershed");
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto printed = og_rows_of(run.file("basin_wb_yr.txt"));
  ASSERT_EQ(printed.size(), 4u);
  ASSERT_EQ(printed.front()[3], "2019");
  const auto yr = e2e::table_rows(run.file("basin_crop_yld_yr.txt"), 2);
  const auto aa = e2e::table_rows(run.file("basin_crop_yld_aa.txt"), 2);
  ASSERT_FALSE(yr.empty());
  EXPECT_EQ(yr.front()[0], "2018");
  ASSERT_FALSE(aa.empty());
  for (const auto& a : aa) {
    SCOPED_TRACE(a[2]);
    e2e::PrintedSum yield;
    for (const auto& y : yr)
      if (y[1] == a[1] && y[0] != "2018") yield.add(e2e::printed_value(y[4]), 1.0, 365.0 / 1461.0);
    const auto mean = e2e::printed_value(a[4]);
    EXPECT_NEAR(mean.v, yield.v, mean.half + yield.tol + 1e-5 * yield.v);
  }
}

// The carbon status tables of the watershed example: a line per HRU (16) and printed year in
// the text tables and their csv twins, a basin line a year.
TEST(OutputsGuideStatements, CarbonStatusTablesFilledByTheirCode) {
  e2e::ProjectRun run("examples/watershed");
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::size_t years = og_rows_of(run.file("basin_wb_yr.txt")).size();
  ASSERT_GT(years, 0u);
  for (const char* t : {"hru_plc_stat", "hru_resc_stat", "hru_soilc_stat"}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(og_rows_of(run.file(std::string(t) + ".txt")).size(), 16u * years);
    EXPECT_EQ(test_support::lines_of(run.file(std::string(t) + ".csv")).size(), 3u + 16u * years);
  }
  EXPECT_EQ(og_rows_of(run.file("basin_carbon_all.txt")).size(), years);
}

// The tables the guide says no run of the examples fills hold their heading lines only; the
// nutrient-carbon heading gives the sediment yield and the USLE loss in t/ha, both headed "tha".
TEST(OutputsGuideStatements, TablesOfNoFillingStepHoldTheirHeadings) {
  e2e::ProjectRun run("examples/basic");
  ASSERT_EQ(run.run(), 0) << run.console();
  for (const char* t : {"hru_ncycle_yr.txt", "hru_nut_carb_gl_yr.txt", "hru_orgc.txt", "hru_totc.txt", "basin_totc.txt",
                        "hru_cbn_lyr.txt", "deposition_yr.txt"}) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(run.has_file(t));
    EXPECT_EQ(test_support::lines_of(run.file(t)).size(), 3u);
  }
  const std::string nc = run.file("hru_nut_carb_gl_yr.txt");
  EXPECT_EQ(og_words(test_support::lines_of(nc)[1])[0], "jda");
  EXPECT_EQ(og_unit_under(nc, "sedyld"), "tha");
  EXPECT_EQ(og_unit_under(nc, "usle"), "tha");
  EXPECT_EQ(og_unit_under(run.file("hru_ls_yr.txt"), "sedyld"), "tha");
  // The USLE soil loss is t/ha, the basin's the area-weighted mean of its HRUs'.
  for (const char* t : {"hru_ls_yr.txt", "basin_ls_yr.txt"}) {
    ASSERT_TRUE(run.has_file(t)) << t;
    EXPECT_EQ(og_unit_under(run.file(t), "usle"), "tha") << t;
  }

  e2e::ProjectRun gw("examples/gwflow");
  ASSERT_EQ(gw.run(), 0) << gw.console();
  const auto hydsep = test_support::lines_of(gw.file("gwflow_state_hydsep"));
  ASSERT_FALSE(hydsep.empty());
  EXPECT_EQ(og_words(hydsep.back())[0], "year");  // the heading is the last line
}

}  // namespace
