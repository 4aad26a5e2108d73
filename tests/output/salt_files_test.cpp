// Opening and heading of the salt tables: which files each print row, object count and option
// opens, and the heading lines character for character, with column names built from the
// simulated salt-ion list.
#include <gtest/gtest.h>

#include <set>

#include "output/salt_test_support.h"
#include "support/case_names.h"

namespace {

using namespace salt_test;
using test_support::lines_of;

// The only names salt_files_in looks for. A family missing here could open files that no case
// would notice, so a new one belongs both here and in kAll.
const char* const kFamilies[] = {"basin_salt", "hru_salt", "aquifer_salt", "channel_salt", "reservoir_salt",
                                 "rout_unit_salt", "wetland_salt"};

// Probes 7 families x 4 periods x 2 extensions, 56 names in all, and returns those that exist. As
// a set, the result does not depend on the order in which the files were opened.
std::set<std::string> salt_files_in(const SaltProject& p) {
  std::set<std::string> out;
  for (const char* f : kFamilies)
    for (const char* per : {"_day", "_mon", "_yr", "_aa"})
      for (const char* ext : {".txt", ".csv"}) {
        const std::string name = std::string(f) + per + ext;
        if (p.has(name)) out.insert(name);
      }
  return out;
}

struct SaltOpenCase {
  const char* what;
  SaltCounts counts;
  // Four letters in the order day, month, year, average annual: "nyny" expects the _mon and _aa
  // files.
  const char* codes;  // every salt row
  bool csv;
  std::set<std::string> expected;
};

// Expected names for one period. The basin table has no csv form, so with csv on the seven
// families give 7 text and 6 comma files, 13 names.
std::set<std::string> every(const std::vector<const char*>& fams, const char* per, bool csv) {
  std::set<std::string> out;
  for (const char* f : fams) {
    out.insert(std::string(f) + per + ".txt");
    // The std::string makes this a comparison of characters; two const char pointers would be
    // compared by address.
    if (csv && std::string(f) != "basin_salt") out.insert(std::string(f) + per + ".csv");
  }
  return out;
}

// Builds the counts for an opening case. wet lists the HRUs that carry a wetland, so an empty list
// means there are none.
SaltCounts counts_of(int hru, int aqu, int res, int cha, int ru, std::vector<int> wet, int ions = 8) {
  SaltCounts c;
  c.hru = hru;
  c.aqu = aqu;
  c.res = res;
  c.chandeg = cha;
  c.ru = ru;
  c.wetland_hrus = std::move(wet);
  // resize fills only the places it adds with "x" and leaves names already in the list alone. The
  // opening cases depend on the number of ions, where 0 empties the list, and not on what they are
  // called.
  c.ions.resize(static_cast<std::size_t>(ions), "x");
  return c;
}

class SaltOpening : public ::testing::TestWithParam<SaltOpenCase> {};

TEST_P(SaltOpening, OpensTheFilesOfTheRowsCountsAndOptions) {
  const auto& k = GetParam();
  SaltProject p(k.counts);
  auto& pc = basin_module::basin_print_codes;
  // All seven rows get the same switches, so any difference between families in the files opened
  // comes from the object counts and the csv rule.
  for (auto* r : {&pc.basin_salt, &pc.hru_salt, &pc.aquifer_salt, &pc.channel_salt, &pc.reservoir_salt,
                  &pc.rout_unit_salt, &pc.wetland_salt})
    set_row(*r, k.codes);
  pc.csv = k.csv ? "y" : "n";
  open_salt_outputs();
  // Comparing whole sets catches a file opened without need as well as one that is absent.
  EXPECT_EQ(salt_files_in(p), k.expected) << k.what;
  // No salt table is listed in "files_out.out".
  EXPECT_FALSE(p.has("files_out.out") && p.folder().get("files_out.out").find("salt") != std::string::npos);
}

const std::vector<const char*> kAll = {"basin_salt",     "hru_salt",       "aquifer_salt", "channel_salt",
                                       "reservoir_salt", "rout_unit_salt", "wetland_salt"};

// The first case has every switch, count and csv on and still expects no file, since an empty ion
// list alone keeps all salt tables shut.
INSTANTIATE_TEST_SUITE_P(
    Matrix, SaltOpening,
    ::testing::Values(
        SaltOpenCase{"no salt ions", counts_of(2, 1, 1, 1, 1, {1}, 0), "yyyy", true, {}},
        SaltOpenCase{"every family, average annual only", counts_of(2, 1, 1, 1, 1, {1}), "nnny", false,
                 every(kAll, "_aa", false)},
        SaltOpenCase{"csv on with the daily period off", counts_of(2, 1, 1, 1, 1, {1}), "nyny", true,
                 [] {
                   // every() handles one period per call, so the monthly and average annual sets
                   // are merged here: 13 + 13 = 26 names, with no _day or _yr among them.
                   auto s = every(kAll, "_mon", true);
                   auto a = every(kAll, "_aa", true);
                   s.insert(a.begin(), a.end());
                   return s;
                 }()},
        // HRU wetlands without reservoirs: the wetland tables open, the reservoir tables do not.
        SaltOpenCase{"wetlands without reservoirs", counts_of(2, 0, 0, 0, 0, {2}), "ynnn", false,
                 every({"basin_salt", "hru_salt", "wetland_salt"}, "_day", false)},
        SaltOpenCase{"reservoirs without wetlands", counts_of(2, 0, 1, 0, 0, {}), "ynnn", false,
                 every({"basin_salt", "hru_salt", "reservoir_salt"}, "_day", false)},
        // Without HRUs the HRU tables still open (headed, never written); no wetland can exist.
        SaltOpenCase{"no HRUs", counts_of(0, 1, 0, 0, 0, {}), "nnyn", true,
                 every({"basin_salt", "hru_salt", "aquifer_salt"}, "_yr", true)}),
    [](const auto& info) {
      // Gtest names allow only letters, digits and underscores, so each other character becomes an
      // underscore: "every family, average annual only" turns into
      // every_family__average_annual_only. Descriptions that differ only in punctuation would
      // collide.
      std::string s = info.param.what;
      // The cast matters because isalnum is undefined for negative values, which a plain char can
      // hold.
      for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

// ---- Heading lines ----

struct HeadCase {
  salt_files::Family family;
  int period;
  // Counts the whole heading: seven lines before the legend, the legend itself, a blank and the
  // column names. The aquifer's 8 legend lines give 7 + 8 + 2 = 17.
  std::size_t lines;           // text heading lines
  const char* caption;         // third line
  const char* first_legend;    // eighth line
  const char* last_legend;     // line before the blank before the names
  // For all tables but the basin's this is 45 characters of blank, date and identity plus the
  // value columns. The routing unit has 15 terms x 8 ions + 1 total = 121 columns of 15, so 45 +
  // 1815 = 1860.
  std::size_t names_length;    // the column-name line, leading blank included
  const char* names_start;     // the column-name line begins with
  const char* csv_units;       // "" when the csv heading has no units line
};

// A heading case's name: its table family and period (0 day, 1 month, 2 year, 3 average annual).
std::string heading_case_name(const HeadCase& k) {
  // Indexed by the value of the Family enum, so the entries must stay in the enum's order; a swap
  // would mislabel cases without failing them.
  constexpr const char* families[] = {"basin", "hru", "aquifer", "channel", "reservoir", "rout_unit", "wetland"};
  constexpr const char* periods[] = {"day", "mon", "yr", "aa"};
  // Only family and period enter the name, so two rows of the table below may not share both.
  return case_names::join(families[k.family], periods[k.period]);
}

class SaltHeading : public ::testing::TestWithParam<HeadCase> {};

TEST_P(SaltHeading, TextAndCsvHeadingsStandAsSpecified) {
  const auto& k = GetParam();
  // The default counts supply the ion list, and the expected lengths hold for its eight ions.
  SaltProject p(SaltCounts{});
  const auto t = salt_files::text_heading(k.family, k.period);
  // An assertion that stops the test, because the fixed indices below and size() - 3 are valid
  // only for a heading of the expected length.
  ASSERT_EQ(t.size(), k.lines);
  // Only the first 26 characters are really compared: the rest is taken from the line itself and
  // so always matches. The next check fixes the length of that remainder at 80.
  EXPECT_EQ(t[0], " salt_basin               " + std::string(t[0].substr(26)));
  EXPECT_EQ(t[0].size(), 1u + 25u + 80u);
  EXPECT_EQ(t[1], "");
  EXPECT_EQ(t[2], k.caption);
  EXPECT_EQ(t[4], " Column header units and definitions");
  EXPECT_EQ(t[7], k.first_legend);
  EXPECT_EQ(t[t.size() - 3], k.last_legend);
  EXPECT_EQ(t[t.size() - 2], "");
  EXPECT_EQ(t.back().size(), k.names_length);
  // rfind with position 0 can match only at the start, which makes this a test for a prefix.
  EXPECT_EQ(t.back().rfind(k.names_start, 0), 0u) << t.back().substr(0, 80);

  // The basin family has no csv table, so there is no comma heading to compare.
  if (k.family == salt_files::basin) return;
  const auto c = salt_files::csv_heading(k.family);
  // Title and names make two lines; a units line between them makes three. csv_heading takes no
  // period, so one heading serves all four.
  ASSERT_EQ(c.size(), std::string(k.csv_units).empty() ? 2u : 3u);
  EXPECT_EQ(c[0], t[0]);
  if (c.size() == 3) {
    EXPECT_EQ(c[1], k.csv_units);
  }
  // The csv names are the text names, blanks kept, joined by commas.
  std::string joined = c.back();
  // Taking the commas out must give back the text line without its leading blank, which shows that
  // every name keeps its padding. An ion name containing a comma would break this comparison.
  std::string plain;
  for (char ch : joined)
    if (ch != ',') plain += ch;
  EXPECT_EQ(" " + plain, t.back());
  EXPECT_EQ(joined.rfind("  jday,   mon,   day,    yr,   unit , gis_id     ,", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Families, SaltHeading,
    ::testing::Values(
        HeadCase{salt_files::hru, 0, 29, " HRU salt fluxes and state variables - daily",
                 " soil:         kg/ha   total salt in soil profile",
                 " dssl:         kg/ha   salt mineral dissolution (summed over soil layers)", 1 + 44 + 153 * 15,
                 "   jday   mon   day    yr   unit  gis_id     soil_so4       soil_ca        soil_mg        ",
                 " conc = mg/L; other = kg/ha"},
        HeadCase{salt_files::hru, 3, 29, " HRU salt fluxes and state variables - average annual",
                 " soil:         kg/ha/yr   total salt in soil profile",
                 " dssl:         kg/ha      salt mineral dissolution (summed over soil layers)", 1 + 44 + 153 * 15,
                 "   jday", " conc = mg/L; other = kg/ha"},
        HeadCase{salt_files::rout_unit, 3, 25, " Routing unit salt fluxes - average annual",
                 " total:        kg/yr   salt mass = perc + surq + latq + tile",
                 " dssl:         kg/yr   salt mineral dissolution (summed over soil layers)", 1860,
                 "   jday   mon   day    yr   unit  gis_id     total_so4      total_ca       ", " all values in kg"},
        HeadCase{salt_files::aquifer, 1, 17, " Aquifer salt fluxes and state variables - monthly",
                 " gw:           kg      salt mass in groundwater discharge        (aquifer --> stream)",
                 " dssl:         kg      salt mass dissolved from aquifer minerals (mineral --> aquifer)",
                 1 + 44 + 57 * 18,
                 "   jday   mon   day    yr   unit  gis_id        gw_so4             gw_ca         ",
                 " conc = mg/L; other = kg"},
        HeadCase{salt_files::channel, 2, 17, " Channel salt fluxes and state variables - yearly",
                 " in:          kg       salt mass entering channel (upstream + groundwater)",
                 " conc:        g/m3     salt concentration in channel water (averaged over year)", 1197,
                 "   jday   mon   day    yr   unit  gis_id     so4_in            ca_in             ", ""},
        HeadCase{salt_files::reservoir, 0, 18, " Reservoir salt fluxes and state variables - daily",
                 " in:          kg       salt mass entering reservoir with inflow",
                 " vol_m3:      m3       volume of water stored in reservoir", 1020,
                 "   jday   mon   day    yr   unit  gis_id     so4_in         ca_in          ", ""},
        HeadCase{salt_files::wetland, 1, 18, " Wetland salt fluxes and state variables - monthly",
                 " in:          kg       salt mass entering wetland with inflow",
                 " vol_m3:      m3       volume of water stored in wetland (averaged over month)", 1020,
                 "   jday   mon   day    yr   unit  gis_id     so4_in", ""},
        HeadCase{salt_files::basin, 3, 37, " Basin salt fluxes - average annual",
                 " lat_kg:       kg/yr   salt mass in soil lateral flow            (soil --> stream)",
                 " aqumn_kg:     kg/yr   total salt mineral mass in aquifer        (averaged over years)", 473,
                 "       yr      mo    jday     lat_kg           gw_kg          sur_kg     ", ""}),
                         [](const auto& i) { return heading_case_name(i.param); });

TEST(SaltHeading, ColumnNamesFollowTheSimulatedIonsInTheirOrder) {
  SaltCounts k;
  // The third name has 15 characters, so with the prefix "soil_" it needs 20 in a field of 15.
  k.ions = {"cl", "na", "calcium_sulfate"};
  SaltProject p(k);
  const std::string names = salt_files::text_heading(salt_files::hru, 0).back();
  // Three ions per term, in list order, and a name longer than its field is kept whole.
  EXPECT_NE(names.find("soil_cl        soil_na        soil_calcium_sulfate"), std::string::npos) << names;
  // An overlong name gets no padding, so the next column starts right against it and everything
  // after it moves to the right.
  EXPECT_NE(names.find("conc_calcium_sulfatedssl_total     "), std::string::npos);
  EXPECT_EQ(names.find("so4"), std::string::npos);
  const std::string res = salt_files::text_heading(salt_files::reservoir, 0).back();
  // Here the ion comes before the term, while the HRU table puts the term first.
  EXPECT_NE(res.find("cl_irrg        na_irrg        calcium_sulfate_irrg"), std::string::npos) << res;
  EXPECT_EQ(res.substr(res.size() - 15), "vol_m3         ");
  const std::string cha = salt_files::text_heading(salt_files::channel, 0).back();
  // 8 terms x 3 ions x 18 characters follow the 45 of the lead; the 9 is what the overlong names
  // add, one or two characters each.
  EXPECT_EQ(cha.size(), 45u + 8u * 3u * 18u + 9u);  // names of 19 and 20 characters kept whole
}

TEST(SaltHeading, OpenedFilesHoldTheHeadingLines) {
  SaltCounts k;
  // The wetland table opens only if some HRU has a wetland.
  k.wetland_hrus = {1};
  SaltProject p(k);
  auto& pc = basin_module::basin_print_codes;
  set_row(pc.wetland_salt, "ynnn");
  pc.csv = "y";
  open_salt_outputs();
  const auto txt = p.lines("wetland_salt_day.txt");
  // No writer has run, so the file must hold the heading and nothing else.
  EXPECT_EQ(txt, salt_files::text_heading(salt_files::wetland, 0));
  EXPECT_EQ(txt[15], " vol_m3:      m3       volume of water stored in wetland at beginning of day");
  EXPECT_EQ(p.lines("wetland_salt_day.csv"), salt_files::csv_heading(salt_files::wetland));
}

}  // namespace
