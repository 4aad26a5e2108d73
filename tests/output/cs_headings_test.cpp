// Headings of the other-constituent (cs) tables, character for character: period titles,
// definition lines of every period, column lines built from the simulated cs list, csv heads;
// and which files the opener creates.
#include <gtest/gtest.h>

#include "output/cs_output_support.h"
#include "support/case_names.h"

namespace {

using namespace cs_out_test;

// At least one object of each kind is needed for all the tables to open. The number of
// constituents keeps the default of Counts, and the wetland tables also need an HRU with surface
// storage, which the tests set themselves.
Counts every_family() {
  Counts c;
  c.hru = 2;
  c.aqu = 1;
  c.chandeg = 1;
  c.res = 1;
  c.ru = 1;
  return c;
}

// One expected heading line of one file. The text is compared whole, so spacing and spelling
// count.
struct HeadLine {
  const char* file;
  std::size_t line;  // 0-based
  const char* text;
};

class CsHeadings : public ::testing::TestWithParam<HeadLine> {};

// Each parameter builds a new project and opens all the tables again, so no case depends on
// another having run before it.
TEST_P(CsHeadings, LineIsExact) {
  const auto& k = GetParam();
  CsProject p(every_family());
  // Without a surf_stor other than zero in some HRU the wetland tables are not opened, and their
  // cases would find no lines.
  hru_module::hru(1).db.surf_stor = 1;
  CsProject::rows("y", "y", "y", "y", true);
  open_cs_outputs();
  const auto l = p.lines(k.file);
  // The assertion ends the test when the file is missing or too short, before the line is indexed
  // below.
  ASSERT_GT(l.size(), k.line) << k.file;
  EXPECT_EQ(l[k.line], k.text) << k.file << " line " << k.line + 1;
}

// The test name is joined from file and line, so a pair may be listed once only: googletest does
// not accept duplicate names. The rows pick out what changes with the period. In the HRU tables,
// for example, surq is in kg/ha/yr in the average annual file, while conc and srbd keep their
// units there and gain the remark that they are averaged over the years.
INSTANTIATE_TEST_SUITE_P(
    Families, CsHeadings,
    ::testing::Values(
        HeadLine{"hru_cs_day.txt", 1, ""},
        HeadLine{"hru_cs_day.txt", 2, " HRU constituent fluxes and state variables - daily"},
        HeadLine{"hru_cs_day.txt", 4, " Column header units and definitions"},
        HeadLine{"hru_cs_day.txt", 5, " values provided for seo4, seo3, and boron"},
        HeadLine{"hru_cs_day.txt", 6, ""},
        HeadLine{"hru_cs_day.txt", 7, " sl:           kg/ha   total mass in soil profile"},
        HeadLine{"hru_cs_day.txt", 17, " irsw:         kg/ha   mass in surfac water irrigation      (channel --> soil)"},
        HeadLine{"hru_cs_day.txt", 24, " rctn:         kg/ha   mass added (+) or removed (-) via reaction in the soil"},
        HeadLine{"hru_cs_day.txt", 27, " srbd:         kg/ha   mass sorbed in soil profile"},
        HeadLine{"hru_cs_day.txt", 28, ""},
        HeadLine{"hru_cs_mon.txt", 26,
                 " conc:         g/m3    concentration in soil water          (averaged over month)"},
        HeadLine{"hru_cs_yr.txt", 27, " srbd:         kg/ha   mass sorbed in soil profile          (averaged over year)"},
        HeadLine{"hru_cs_aa.txt", 2, " HRU constituent fluxes and state variables - average annual"},
        HeadLine{"hru_cs_aa.txt", 7, " sl:           kg/ha/yr   total mass in soil profile"},
        HeadLine{"hru_cs_aa.txt", 8, " surq:         kg/ha/yr   mass in surface runoff               (soil --> stream)"},
        HeadLine{"hru_cs_aa.txt", 25,
                 " sorb:         kg/ha/yr   mass transferred via sorption        (soil --> sorbed mass)"},
        HeadLine{"hru_cs_aa.txt", 26,
                 " conc:         g/m3       concentration in soil water          (averaged over years)"},
        HeadLine{"hru_cs_aa.txt", 27,
                 " srbd:         kg/ha      mass sorbed in soil profile          (averaged over years)"},
        HeadLine{"hru_cs_day.csv", 1, " conc = mg/L; other = kg/ha"},
        HeadLine{"basin_cs_day.txt", 2, " Basin constituent fluxes - daily"},
        HeadLine{"basin_cs_day.txt", 5, " values for seo4, seo3, and boron"},
        HeadLine{"basin_cs_day.txt", 7, " latq:         kg      mass in soil lateral flow            (soil --> stream)"},
        HeadLine{"basin_cs_day.txt", 23, " rct_sl:       kg      mass added (+) or removed (-) via reaction in the soil"},
        HeadLine{"basin_cs_day.txt", 27, " dis_sl:       kg      total mass in soil water"},
        HeadLine{"basin_cs_day.txt", 32, " rct_aq:       kg      mass added (+) or removed (-) via reaction in the aquifer"},
        HeadLine{"basin_cs_day.txt", 35, " sbd_aq:       kg      total sorbed mass in aquifer"},
        HeadLine{"basin_cs_mon.txt", 28,
                 " sbd_sl:       kg      total sorbed mass in soil profile    (averaged over month)"},
        HeadLine{"basin_cs_mon.txt", 34, " dis_aq:       kg      total mass in groundwater            (averaged over month)"},
        HeadLine{"basin_cs_yr.txt", 2, " Basin constituent fluxes - yearly"},
        HeadLine{"basin_cs_aa.txt", 7, " latq:         kg/yr   mass in soil lateral flow            (soil --> stream)"},
        HeadLine{"basin_cs_aa.txt", 27, " dis_sl:       kg/yr   total mass in soil water             (averaged over years)"},
        HeadLine{"aquifer_cs_day.txt", 2, " Aquifer constituent fluxes and state variables - daily"},
        HeadLine{"aquifer_cs_day.txt", 7,
                 " gw:           kg      mass in groundwater discharge        (aquifer --> stream)"},
        HeadLine{"aquifer_cs_day.txt", 11, " div:          kg      mass removed (-) or added (+) via diversion"},
        HeadLine{"aquifer_cs_day.txt", 13, " rctn:         kg      mass added (+) or removed (-) via reaction in the aquifer"},
        HeadLine{"aquifer_cs_day.txt", 14, " mass:         kg      mass stored in groundwater"},
        HeadLine{"aquifer_cs_mon.txt", 15,
                 " conc:         g/m3    concentration in groundwater         (averaged over month)"},
        HeadLine{"aquifer_cs_aa.txt", 7,
                 " gw:           kg/yr   mass in groundwater discharge        (aquifer --> stream)"},
        HeadLine{"aquifer_cs_aa.txt", 16, " srbd:         kg      mass sorbed in aquifer               (averaged over years)"},
        HeadLine{"aquifer_cs_yr.csv", 1, " conc = mg/L; other = kg"},
        HeadLine{"channel_cs_day.txt", 7, " in:          kg       mass entering channel (upstream + groundwater)"},
        HeadLine{"channel_cs_mon.txt", 13, " mass:        kg       mass stored in channel (averaged over month)"},
        HeadLine{"channel_cs_aa.txt", 7, " in:          kg/yr    mass eentering channel (upstream + groundwater)"},
        HeadLine{"channel_cs_aa.txt", 14,
                 " conc:        g/m3     concentration in channel water (averaged over years)"},
        HeadLine{"reservoir_cs_day.txt", 2, " Reservoir constituent fluxes and state variables - daily"},
        HeadLine{"reservoir_cs_day.txt", 14, " irr:         kg       mass removed from reservoir for irrigation"},
        HeadLine{"reservoir_cs_day.txt", 18, " vol_m3:      m3       volume of water stored in reservoir"},
        HeadLine{"reservoir_cs_yr.txt", 16, " mass:        kg       mass stored in reservoir (averaged over year)"},
        HeadLine{"reservoir_cs_aa.txt", 15, " div:         kg/yr    mass removed (-) or added (+) via diversion"},
        HeadLine{"reservoir_cs_aa.txt", 18,
                 " vol_m3:      m3       volume of water stored in reservoir (averaged over years)"},
        HeadLine{"wetland_cs_day.txt", 2, " Wetland constituent fluxes and state variables - daily"},
        HeadLine{"wetland_cs_day.txt", 14, " irrg:        kg       mass added via irrigation"},
        HeadLine{"wetland_cs_day.txt", 17,
                 " vol_m3:      m3       volume of water stored in wetland at beginning of day"},
        HeadLine{"wetland_cs_mon.txt", 15, " mass:        kg       mass stored in wetland (averaged over month)"},
        HeadLine{"wetland_cs_aa.txt", 14, " irrg:        kg/yr    mass added via irrigation"},
        HeadLine{"rout_unit_cs_day.txt", 2, " Routing unit constituent fluxes - daily"},
        HeadLine{"rout_unit_cs_aa.txt", 2, " Routing unit constituent fluxes - average annaul"},
        HeadLine{"rout_unit_cs_day.txt", 7, " total:        kg      mass = perc + surq + latq + tile"},
        HeadLine{"rout_unit_cs_aa.txt", 22,
                 " sorb:         kg/yr   mass transferred via sorption     (soil --> sorbed mass)"},
        HeadLine{"rout_unit_cs_aa.csv", 1, " all values in kg"}),
                         [](const auto& i) { return case_names::join(i.param.file, "line", i.param.line); });

// Column lines: length, start, and the cells at fixed places.
struct ColumnCase {
  // The file name alone makes the test name, so each file can have one case.
  const char* file;
  std::size_t line;
  // The length counts the whole line with its trailing blanks, which are part of the last cell.
  std::size_t length;
  // Positions count from 0, and each text is compared over its own length, blanks included, so a
  // column shifted by one character fails.
  std::vector<std::pair<std::size_t, std::string>> cells;  // position, text
};

class CsColumns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(CsColumns, ColumnLineHasItsFixedCells) {
  const auto& k = GetParam();
  CsProject p(every_family());
  // The storage is on the second HRU here, so the opener has to look beyond the first one to find
  // that there are wetlands.
  hru_module::hru(2).db.surf_stor = 3;
  // Daily tables are enough for the column lines, and csv is on because two of the cases read
  // comma files.
  CsProject::rows("y", "n", "n", "n", true);
  open_cs_outputs();
  const auto l = p.lines(k.file);
  ASSERT_GT(l.size(), k.line) << k.file;
  const std::string& c = l[k.line];
  EXPECT_EQ(c.size(), k.length) << k.file;
  // substr ends at the end of the line, so a cell cut short there gives a shorter string and fails
  // the comparison.
  for (const auto& [at, text] : k.cells) EXPECT_EQ(c.substr(at, text.size()), text) << k.file << " at " << at;
}

// The lead is 45 characters long, which is where the offsets of the cases below start. The basin
// table has a shorter lead of 25, made of year, month and day.
const std::string kLead = "   jday   mon   day    yr   unit  gis_id     ";

// An offset is the lead plus the column's index times the cell width: 15, 16 for the basin, 18 for
// aquifers and channels. Most tables put the constituents of one quantity side by side, so in the
// HRU table column 24 is the ninth quantity for seo4. The basin lists its 29 quantities for one
// constituent before the next, so its last column is 2 * 29 + 28 = 86. Reservoirs and wetlands end
// with one volume column that has no constituent: 45 + (11 * 3 + 1) * 15 = 555 for reservoirs. A
// comma line loses one character and gains a comma between columns.
INSTANTIATE_TEST_SUITE_P(
    Families, CsColumns,
    ::testing::Values(
        ColumnCase{"hru_cs_day.txt", 29, 990,
                   {{0, kLead + "sl_seo4        sl_seo3        sl_born        surq_seo4      "},
                    {45 + 24 * 15, "gwup_seo4      "},
                    {45 + 60 * 15, "seo4_srbd      seo3_srbd      born_srbd      "}}},
        ColumnCase{"basin_cs_day.txt", 37, 1417,
                   {{0, "       yr      mo    jday    latq_seo4       surq_seo4   "},
                    {25 + 16 * 16, "  rct_sl_seo4   "},
                    {25 + 19 * 16, "   ptout_seo4   "},
                    {25 + 22 * 16, "      gw_seo4   "},
                    {25 + 86 * 16, "  sbd_aq_born   "}}},
        ColumnCase{"aquifer_cs_day.txt", 18, 585,
                   {{0, kLead + "   gw_seo4           gw_seo3        "}, {45 + 3 * 18, " rchg_seo4        "},
                    {45 + 9 * 18, " irr_seo4         "}, {45 + 29 * 18, " srbd_born        "}}},
        ColumnCase{"channel_cs_day.txt", 16, 477,
                   {{0, kLead + "seo4_in           seo3_in           born_in           seo4_gw"},
                    {45 + 23 * 18, "born_conc         "}}},
        ColumnCase{"reservoir_cs_day.txt", 20, 555,
                   {{0, kLead + "seo4_in        seo3_in        born_in        seo4_out       "},
                    {45 + 21 * 15, "seo4_irrg      "},
                    {45 + 24 * 15, "seo4_div       "},
                    {45 + 33 * 15, "vol_m3         "}}},
        ColumnCase{"wetland_cs_day.txt", 19, 510,
                   {{45 + 21 * 15, "seo4_irrg      seo3_irrg      born_irrg      seo4_mass      "},
                    {45 + 30 * 15, "vol_m3         "}}},
        ColumnCase{"rout_unit_cs_day.txt", 24, 765,
                   {{0, kLead + "total_seo4     total_seo3     total_born     perc_seo4      "},
                    {45 + 47 * 15, "sorb_born      "}}},
        ColumnCase{"channel_cs_day.csv", 1, 30 + 476 - 1,
                   {{0, "  jday,   mon,   day,    yr,   unit , gis_id     ,seo4_in           ,seo3_in"}}},
        ColumnCase{"hru_cs_day.csv", 2, 989 + 68, {{0, "  jday,   mon,   day,    yr,   unit , gis_id     ,sl_seo4        ,"}}}),
                         [](const auto& i) { return case_names::join(i.param.file); });

TEST(CsHeadingsList, ColumnNamesFollowTheSimulatedConstituents) {
  // Two and four lie on either side of the three constituents used in the cases above, so both a
  // shorter and a longer list are covered.
  for (const int ncs : {2, 4}) {
    Counts c = every_family();
    c.ncs = ncs;
    // The project takes the counts when it is built, so ncs is set before this line.
    CsProject p(c);
    CsProject::rows("y", "n", "n", "n", false);
    open_cs_outputs();
    const auto hru = p.lines("hru_cs_day.txt");
    const auto basin = p.lines("basin_cs_day.txt");
    ASSERT_GE(hru.size(), 30u);
    // The HRU table has 21 quantities for each constituent, so the line is 45 + 21 * 2 * 15 = 675
    // long for two constituents and 1305 for four.
    EXPECT_EQ(hru[29].size(), 45u + static_cast<std::size_t>(21 * ncs * 15)) << ncs;
    if (ncs == 2) {
      // Two names are joined by "and" without a comma, while the longer list has commas and one
      // before the "and".
      EXPECT_EQ(hru[5], " values provided for seo4 and seo3");
      EXPECT_EQ(hru[29].find("born"), std::string::npos);
      // No day has been written yet, so the column line is still the last line of the basin file.
      EXPECT_EQ(basin.back().size(), 25u + 2 * 29 * 16);
    } else {
      EXPECT_EQ(hru[5], " values provided for seo4, seo3, boron, and arsenic");
      EXPECT_NE(hru[29].find("sl_arsenic     "), std::string::npos);
      // The basin record keeps the first three constituents.
      EXPECT_EQ(basin.back().size(), 25u + 3 * 29 * 16);
      EXPECT_EQ(basin.back().find("arsenic"), std::string::npos);
    }
  }
}

// Which files exist after the opener, by case.
struct OpenCase {
  // The text names the test and also leads the failure messages.
  const char* what;
  Counts counts;
  // This asks for surface storage on HRU 1, which is what makes a wetland; it has no effect when
  // there are no HRUs.
  bool wetland;
  // Only the daily and average annual switches vary, as the test keeps the monthly and yearly ones
  // off.
  const char* d;
  const char* a;
  bool csv;
  // A file in neither list is not checked, so a table has to be named in one of them for a case to
  // cover it.
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

class CsOpening : public ::testing::TestWithParam<OpenCase> {};

TEST_P(CsOpening, OpensExactlyTheAskedTables) {
  const auto& k = GetParam();
  CsProject p(k.counts);
  // The count is tested first so that HRU 1 is not touched in a project that has none.
  if (k.wetland && k.counts.hru > 0) hru_module::hru(1).db.surf_stor = 1;
  CsProject::rows(k.d, "n", "n", k.a, k.csv);
  open_cs_outputs();
  for (const auto& f : k.present) EXPECT_TRUE(p.exists(f)) << k.what << ": " << f;
  for (const auto& f : k.absent) EXPECT_FALSE(p.exists(f)) << k.what << ": " << f;
}

// All six arguments are plain integers, so a swap would go unnoticed by the compiler: HRUs,
// aquifers, channels, reservoirs, routing units, then constituents. The channel count goes into
// chandeg.
Counts with(int hru, int aqu, int cha, int res, int ru, int ncs) {
  Counts c;
  c.hru = hru;
  c.aqu = aqu;
  c.chandeg = cha;
  c.res = res;
  c.ru = ru;
  c.ncs = ncs;
  return c;
}

// Each case isolates one condition. With no constituents the listed tables stay away although
// there are objects and the switches are on. With csv on, the HRU and channel tables get a comma
// file but the basin does not. Wetland tables depend on surface storage and not on reservoirs, in
// either direction. The HRU table is opened even when there are no HRUs, whereas aquifer, channel
// and routing unit tables are absent when their count is zero.
INSTANTIATE_TEST_SUITE_P(
    Matrix, CsOpening,
    ::testing::Values(
        OpenCase{"no constituent", with(1, 1, 1, 1, 1, 0), true, "y", "y", true, {},
                 {"basin_cs_day.txt", "hru_cs_day.txt", "hru_cs_day.csv", "aquifer_cs_aa.txt", "wetland_cs_day.txt"}},
        OpenCase{"average annual only",
                 with(1, 1, 1, 1, 1, 3),
                 false,
                 "n",
                 "y",
                 false,
                 {"basin_cs_aa.txt", "hru_cs_aa.txt", "aquifer_cs_aa.txt", "channel_cs_aa.txt", "reservoir_cs_aa.txt",
                  "rout_unit_cs_aa.txt"},
                 {"basin_cs_day.txt", "hru_cs_day.txt", "hru_cs_aa.csv", "hru_cs_mon.txt", "wetland_cs_aa.txt"}},
        OpenCase{"csv on, day off",
                 with(1, 1, 1, 0, 0, 3),
                 false,
                 "n",
                 "y",
                 true,
                 {"hru_cs_aa.txt", "hru_cs_aa.csv", "channel_cs_aa.csv", "basin_cs_aa.txt"},
                 {"hru_cs_day.txt", "hru_cs_day.csv", "basin_cs_aa.csv", "basin_cs_day.txt"}},
        OpenCase{"wetlands without reservoirs",
                 with(1, 0, 0, 0, 0, 3),
                 true,
                 "y",
                 "n",
                 true,
                 {"wetland_cs_day.txt", "wetland_cs_day.csv"},
                 {"reservoir_cs_day.txt", "aquifer_cs_day.txt", "channel_cs_day.txt", "rout_unit_cs_day.txt"}},
        OpenCase{"reservoirs without wetlands", with(1, 0, 0, 1, 0, 3), false, "y", "n", false,
                 {"reservoir_cs_day.txt"}, {"wetland_cs_day.txt"}},
        OpenCase{"no HRUs", with(0, 1, 0, 0, 0, 3), false, "y", "n", false, {"hru_cs_day.txt", "aquifer_cs_day.txt"},
                 {"wetland_cs_day.txt"}}),
                         [](const auto& i) { return case_names::join(i.param.what); });

}  // namespace
