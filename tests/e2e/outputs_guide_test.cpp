// The outputs guide (docs/outputs.md) holds for every file the examples write: each example runs
// once from a copy, and every file it wrote is read with the layout the guide documents for its
// family (title, heading, units line, legend block, grid blocks, binary records). Every data line
// must carry as many values as its heading has names, a units line must not be a data line and a
// table without one must start its data right after the heading. A file of no documented family
// fails the test, so that a new table gets its layout in the guide.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"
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
  allocation,         // A, five values fewer per source a demand lacks
  grid,               // blocks of label lines and rows of one value per column
  pumping,            // two title lines, then per HRU its number and one value a period
  obs_heads,          // title, the cell line, a blank line, year, day and a head per cell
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
    {"(hru_cbn_lyr|hru_orgc|hru_totc|basin_totc|basin_carbon_all)\\.txt", OgLayout::titled},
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
    {"(" OG_SALT_CS "|basin_(salt|cs))" OG_PERIOD "\\.csv", OgLayout::legend_csv},
    {"wetland_balance_day\\.txt", OgLayout::legend_jday},
    {"qlnk_out_(qk|zt)_balance_(dy|mo|yr|aa)(_no3|_p)?", OgLayout::legend_jday},
    {"(gwflow_balance_gw_(day|yr|aa)|gwflow_state_hydsep)", OgLayout::legend_year},
    {"(salt_|cs_)?.+_sol\\.txt", OgLayout::soil_layers},
    {"(salt_|cs_)?.+_tot\\.txt", OgLayout::heading_only},
    {"supply_well\\.txt", OgLayout::heading_only},
    {"(lake_gauge|stream_gauge|uzf_column|uzf_area)\\.txt", OgLayout::gauge},
    {"gwflow_state_obs_head", OgLayout::obs_heads},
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
  int tables = 0;
  for (const auto& entry : fs::directory_iterator(run.dir())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (fs::exists(inputs / name)) continue;  // an input of the project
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
                                           "watershed"));

}  // namespace
