// Openers of the reservoir, HRU wetland and aquifer tables: which files exist for which
// switches and counts, their heading lines byte for byte in text and comma form, the wetland
// balance table's legend, and the "files_out.out" lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "output/landscape_files_support.h"
#include "output/routing/routing_output_files.h"

namespace {

using lsout_test::OpenerFolder;

// The width must be at least the text's length: the subtraction is unsigned, so a longer text
// would wrap to a huge count and make the string constructor throw. rjust("sed_in", 15) gives nine
// blanks and the name.
std::string rjust(const std::string& s, std::size_t w) { return std::string(w - s.size(), ' ') + s; }

// The order here is the order of the columns within each group, and the same index picks the unit
// in kHydUnits, so an entry added, moved or removed in one array needs the same change in the
// other.
const char* kHyd[17] = {"flo", "sed", "orgn", "sedp", "no3", "solp", "chla", "nh3", "no2",
                        "cbod", "dox", "san", "sil", "cla", "sag", "lag", "grv"};
const char* kHydUnits[17] = {"m^3", "tons", "kgN", "kgP", "kgN", "kgP", "kg", "kgN", "kgN",
                             "kg", "kg", "tons", "tons", "tons", "tons", "tons", "tons"};

// The 65 column fields and 65 unit fields shared by the reservoir, wetland and basin reservoir
// tables.
std::vector<std::string> water_body_columns() {
  // Eleven leading fields and three groups of eighteen (seventeen names and a "null") make the 65.
  // Widths are part of the expected text, so the blanks inside each literal matter.
  std::vector<std::string> f = {"  jday", "   mon", "   day", "    yr", "     unit", "   gis_id",
                                "   name        ", "          area ", "        precip ", "          evap ",
                                "          seep "};
  for (std::string sfx : {"_stor", "_in", "_out"}) {
    // Only the very first flow column, "flo_stor", is 17 wide; the others are 15. That is why the
    // column line is two characters longer than the unit line, whose flow unit stays at 15.
    for (int i = 0; i < 17; ++i) f.push_back(rjust(kHyd[i] + sfx, i == 0 && sfx == "_stor" ? 17 : 15));
    f.push_back("           null");
  }
  return f;
}
std::vector<std::string> water_body_units() {
  // The fields that have no unit are blanks of the same width as their column names, which keeps
  // the units under their columns and the comma count equal in both lines.
  std::vector<std::string> f = {"      ", "      ", "      ", "      ", "         ", "         ",
                                std::string(15, ' '), "            ha ", "           m^3 ", "           m^3 ",
                                "           m^3 "};
  for (int g = 0; g < 3; ++g) {
    for (const char* u : kHydUnits) f.push_back(rjust(u, 15));
    // Blank counterpart of the "null" column that closes each group.
    f.push_back(std::string(15, ' '));
  }
  return f;
}
std::string txt(const std::vector<std::string>& f) {
  // A text line starts with one blank before its first field; the comma form has none.
  std::string s = " ";
  for (const auto& x : f) s += x;
  return s;
}
std::string csv(const std::vector<std::string>& f) {
  std::string s;
  // Fields keep their padding and a comma goes between them only, so 65 fields take 64 commas and
  // the line has no trailing one.
  for (std::size_t i = 0; i < f.size(); ++i) s += (i ? "," : "") + f[i];
  return s;
}

// Takes one letter each for day, month, year and "a" tables, in that order, so the string needs at
// least four characters. "nyny" switches on the month and "a" tables only.
void set_row(basin_module::PRINT_PERIOD_SWITCHES& row, const char* dmya) {
  row.d = std::string(1, dmya[0]);
  row.m = std::string(1, dmya[1]);
  row.y = std::string(1, dmya[2]);
  row.a = std::string(1, dmya[3]);
}

TEST(ReservoirFiles, HeadingLinesByteForByteInBothForms) {
  OpenerFolder f;
  object_counts_module::object_counts.res = 2;
  auto& pc = basin_module::basin_print_codes;
  set_row(pc.reservoir, "yyyy");
  pc.csv = "y";
  open_reservoir_outputs();

  const auto cols = water_body_columns(), units = water_body_units();
  ASSERT_EQ(cols.size(), 65u);
  const std::string col_txt = txt(cols), unit_txt = txt(units);
  // Leading fields 117, three groups of 270, two extra for the wide "flo_stor" and the starting
  // blank: 117 + 810 + 2 + 1 = 930. The unit line lacks the extra two.
  EXPECT_EQ(col_txt.size(), 930u);
  EXPECT_EQ(unit_txt.size(), 928u);
  EXPECT_NE(col_txt.find("         flo_stor       sed_stor      orgn_stor"), std::string::npos);
  EXPECT_NE(col_txt.find("       grv_stor           null         flo_in"), std::string::npos);
  for (const char* p : {"day", "mon", "yr", "aa"}) {
    const auto t = f.lines(std::string("reservoir_") + p + ".txt");
    // ASSERT leaves the test here if a file is absent or short, so the indexing below cannot run
    // past the end.
    ASSERT_EQ(t.size(), 3u) << p;
    EXPECT_EQ(t[0], lsout_test::title());
    EXPECT_EQ(t[1], col_txt);
    EXPECT_EQ(t[2], unit_txt);
    const auto c = f.lines(std::string("reservoir_") + p + ".csv");
    ASSERT_EQ(c.size(), 3u) << p;
    EXPECT_EQ(c[0], lsout_test::title());
    EXPECT_EQ(c[1], csv(cols));
    // The 929 characters of the fields without the starting blank, plus 64 commas.
    EXPECT_EQ(c[1].size(), 993u);
    EXPECT_EQ(c[2], csv(units));
    EXPECT_EQ(c[2].size(), 991u);
  }
  const std::vector<std::string> listed = {
      " RES                       reservoir_day.txt", " RES                       reservoir_day.csv",
      " RES                       reservoir_mon.txt", " RES                       reservoir_mon.csv",
      " RES                       reservoir_yr.txt",  " RES                       reservoir_yr.csv",
      " RES                       reservoir_aa.txt",  " RES                       reservoir_aa.csv"};
  // Comparing the whole list also fixes the order: each period's text table comes directly before
  // its comma twin.
  EXPECT_EQ(f.listed(), listed);
}

struct GateCase {
  const char* what;
  int count;
  const char* row;
  const char* csv;
  std::vector<std::string> files;  // in "files_out.out" order
};

// Each case runs the opener in its own folder; the expected names serve both for the listing and
// for the files on disk.
class ReservoirGates : public ::testing::TestWithParam<GateCase> {};

TEST_P(ReservoirGates, FilesFollowTheCountTheRowAndTheCsvCode) {
  const auto& k = GetParam();
  OpenerFolder f;
  object_counts_module::object_counts.res = k.count;
  auto& pc = basin_module::basin_print_codes;
  set_row(pc.reservoir, k.row);
  pc.csv = k.csv;
  open_reservoir_outputs();
  std::vector<std::string> listed;
  for (const auto& name : k.files) {
    listed.push_back(" RES                       " + name);
    EXPECT_TRUE(f.exists(name)) << name;
  }
  // An unexpected entry fails here as well as a missing one, because the lists must be equal.
  EXPECT_EQ(f.listed(), listed);
  // Looks for files that were created without being listed. Names the case expects are skipped:
  // with "ynnn" and "y", only the month comma file and the year text file are probed.
  for (const char* name : {"reservoir_day.txt", "reservoir_day.csv", "reservoir_mon.csv", "reservoir_yr.txt"})
    if (std::find(k.files.begin(), k.files.end(), name) == k.files.end()) {
      EXPECT_FALSE(f.exists(name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReservoirGates,
    ::testing::Values(GateCase{"no reservoir", 0, "yyyy", "y", {}},
                      GateCase{"month and aa, text only", 1, "nyny", "n", {"reservoir_mon.txt", "reservoir_aa.txt"}},
                      GateCase{"csv follows its text table", 3, "ynnn", "y", {"reservoir_day.txt", "reservoir_day.csv"}},
                      GateCase{"all off, csv on", 1, "nnnn", "y", {}}),
    [](const auto& i) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "all off, csv
      // on" becomes "all_off__csv_on". Two descriptions that differ only in punctuation would
      // collide.
      std::string s = i.param.what;
      for (auto& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

TEST(WetlandFiles, OpenWithoutAnyWetlandAndCarryTheBalanceLegend) {
  OpenerFolder f;
  auto& pc = basin_module::basin_print_codes;
  // The wetland tables have no switches of their own here: they follow the reservoir row. No
  // object count is set, unlike in the reservoir tests.
  set_row(pc.reservoir, "yyny");
  pc.csv = "n";
  open_wetland_outputs();

  const auto day = f.lines("wetland_day.txt");
  ASSERT_EQ(day.size(), 3u);
  EXPECT_EQ(day[1], txt(water_body_columns()));
  EXPECT_EQ(day[2], txt(water_body_units()));
  EXPECT_FALSE(f.exists("wetland_day.csv"));
  EXPECT_FALSE(f.exists("wetland_yr.txt"));
  const std::vector<std::string> listed = {" RES_WET                   wetland_day.txt",
                                           " RES_WET                   wetland_mon.txt",
                                           " RES_WET                   wetland_aa.txt"};
  // The balance table is opened too, as the next lines show, yet it has no entry in this list.
  EXPECT_EQ(f.listed(), listed);

  const auto bal = f.lines("wetland_balance_day.txt");
  // Title, two description lines, a blank, thirteen legend lines (indexes 4 to 16), a blank and
  // the column line. The legend follows the order of the value columns: upflow is the tenth of
  // them and so stands at index 13.
  ASSERT_EQ(bal.size(), 19u);
  EXPECT_EQ(bal[0], lsout_test::title());
  EXPECT_EQ(bal[1], " hydrologic components for wetlands");
  EXPECT_EQ(bal[2], " all flux values in m3");
  EXPECT_EQ(bal[3], "");
  EXPECT_EQ(bal[4], " area_ha:      ha      wetland surface area");
  EXPECT_EQ(bal[13], " upflow  :     m3      upflow from saturated soils");
  EXPECT_EQ(bal[16], " seep:         m3      seepage from wetland to underlying soil layers");
  EXPECT_EQ(bal[17], "");
  const std::string cols =
      " " + std::string("  jday   mon   day    yr     unit   gis_id     name               area") +
      "           depth    " + "      vol_beg       " + " vol_end       " + " precip        " + " irrig         " +
      " inflow        " + " gw_inflow     " + " overbank      " + " upflow        " + " evap          " +
      " outflow       " + " seepage       ";
  EXPECT_EQ(bal[18], cols);
  // 71 characters up to "area", two fields of 20 for depth and vol_beg, then ten of 15: 71 + 40 +
  // 150 = 261.
  EXPECT_EQ(bal[18].size(), 261u);
}

TEST(WetlandFiles, CsvTwinsAndNothingWhenTheRowIsOff) {
  {
    // The inner block destroys this folder before the second half of the test creates its own.
    OpenerFolder f;
    auto& pc = basin_module::basin_print_codes;
    set_row(pc.reservoir, "ynnn");
    pc.csv = "y";
    open_wetland_outputs();
    const auto c = f.lines("wetland_day.csv");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1], csv(water_body_columns()));
    EXPECT_EQ(c[1].substr(0, 13), "  jday,   mon");
    const std::vector<std::string> listed = {" RES_WET                   wetland_day.txt",
                                             " RES_WET                   wetland_day.csv"};
    EXPECT_EQ(f.listed(), listed);
  }
  OpenerFolder f;
  auto& pc = basin_module::basin_print_codes;
  set_row(pc.reservoir, "nnnn");
  pc.csv = "y";
  // With HRUs present, the row alone must be what keeps the tables closed.
  object_counts_module::object_counts.hru = 3;
  open_wetland_outputs();
  EXPECT_FALSE(f.exists("wetland_day.txt"));
  EXPECT_FALSE(f.exists("wetland_balance_day.txt"));
  EXPECT_TRUE(f.listed().empty());
}

TEST(AquiferFiles, HeadingLinesAndGates) {
  const std::string cols = std::string(" ") + "  jday" + "   mon" + "   day" + "    yr" + "   unit " + " gis_id " +
                           " name           " + "            flo " + "         dep_wt " + "           stor" +
                           "          rchrg" + "           seep" + "          revap" + "         no3_st" +
                           "           minp" + "           orgn" + "           orgp" + "       no3_rchg" +
                           "       no3_loss" + "        no3_lat" + "       no3_seep" + "        flo_cha" +
                           "        flo_res" + "         flo_ls";
  // The 56 blanks span the seven leading fields, from the day number to the name, which carry no
  // units.
  const std::string units = " " + std::string(56, ' ') + "              mm" + "              m " +
                            "             mm" + "             mm" + "             mm" + "             mm" +
                            "        kg/ha_N" + "        kg/ha_P" + "        kg/ha_N" + "        kg/ha_P" +
                            "        kg/ha_N" + "        kg/ha_N" + "        kg/ha_N" + "        kg/ha_N" +
                            "             mm" + "             mm" + "             mm";
  // Checks the expected strings themselves before they are used: 1 + 56 + two fields of 16 +
  // fifteen of 15 = 314.
  ASSERT_EQ(cols.size(), 314u);
  ASSERT_EQ(units.size(), 314u);
  {
    OpenerFolder f;
    object_counts_module::object_counts.aqu = 2;
    auto& pc = basin_module::basin_print_codes;
    set_row(pc.aquifer, "nynn");
    pc.csv = "y";
    open_aquifer_outputs();
    const auto t = f.lines("aquifer_mon.txt");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1], cols);
    EXPECT_EQ(t[2], units);
    const auto c = f.lines("aquifer_mon.csv");
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1].substr(0, 40), "  jday,   mon,   day,    yr,   unit , gi");
    const std::vector<std::string> listed = {" AQUIFER                   aquifer_mon.txt",
                                             " AQUIFER                   aquifer_mon.csv"};
    EXPECT_EQ(f.listed(), listed);
    EXPECT_FALSE(f.exists("aquifer_day.txt"));
  }
  OpenerFolder f;
  // Here the count is the gate: with no aquifer, nothing opens although all four switches are on.
  object_counts_module::object_counts.aqu = 0;
  auto& pc = basin_module::basin_print_codes;
  set_row(pc.aquifer, "yyyy");
  open_aquifer_outputs();
  EXPECT_TRUE(f.listed().empty());
  EXPECT_FALSE(f.exists("aquifer_day.txt"));
}

}  // namespace
