// The constituent hydrograph tables: which files the hydrograph row opens for which groups, their
// column lines, and the outflow and inflow link lines with their month, year and average sums.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/pest_test_support.h"
#include "output/pesticide/hyd_constituent_outputs.h"

namespace {

using pest_test::Project;

// Builds the line expected in the listing of opened files: a blank, the category padded with
// blanks to 26 characters, then the file name. The resize would also cut a longer category to 26.
std::string listed_line(const std::string& category, const std::string& name) {
  std::string c = category;
  c.resize(26, ' ');
  return " " + c + name;
}

TEST(HydConstituentFiles, OpeningFollowsTheHydrographRowTheCsvOptionAndTheGroupCounts) {
  struct Case {
    pest_test::Lists lists;
    const char* row;
    bool csv;
    // The list is flat and read two at a time, so a category must be followed by its file name.
    // Order counts as well: inflow tables come before outflow tables, and a text file before its
    // csv twin.
    std::vector<std::string> listed;  // category, name pairs
  };
  // The position of y in the row picks the period: "nnny" opens only the aa files, "ynnn" only the
  // day files. The groups come from the constituent lists, so the last two cases expect nothing,
  // one for lack of a group and the other for lack of a y.
  const std::vector<Case> cases = {
      {{{"atrazine"}, {}, 0, 2, 0},
       "nnny",
       false,
       {"HYDIN_PESTS", "hydin_pests_aa.txt", "HYDIN_SALTS", "hydin_salts_aa.txt", "HYDOUT_PESTS", "hydout_pests_aa.txt",
        "HYDOUT_SALTS", "hydout_salts_aa.txt"}},
      {{{}, {"ecoli"}, 1, 0, 0},
       "ynnn",
       true,
       {"HYDIN_PATHS", "hydin_paths_day.txt", "HYDIN_PATHS", "hydin_paths_day.csv", "HYDIN_METALS",
        "hydin_metals_day.txt", "HYDIN_METALS", "hydin_metals_day.csv", "HYDOUT_PATHS", "hydout_paths_day.txt",
        "HYDOUT_PATHS", "hydout_paths_day.csv", "HYDOUT_METALS", "hydout_metals_day.txt", "HYDOUT_METALS",
        "hydout_metals_day.csv"}},
      {{{}, {}, 0, 0, 3}, "yyyy", true, {}},  // other constituents only: no group of these tables
      {{{"atrazine"}, {}, 0, 0, 0}, "nnnn", true, {}},
  };
  for (const Case& c : cases) {
    Project p(test_support::ObjectCounts{}, c.lists);
    pest_test::set_row(basin_module::basin_print_codes.hyd, c.row);
    pest_test::set_csv(c.csv);
    open_hyd_constituent_outputs();
    std::vector<std::string> expected;
    // An empty list leaves expected empty, so the comparison below then requires that no file was
    // listed at all. Comparing whole lists also catches an extra file or a changed order.
    for (std::size_t i = 0; i + 1 < c.listed.size(); i += 2) expected.push_back(listed_line(c.listed[i], c.listed[i + 1]));
    EXPECT_EQ(p.folder().listed(), expected) << c.row;
  }
}

TEST(HydConstituentFiles, ColumnLinesNameOneColumnPerConstituent) {
  // One column per constituent, as every data line carries one mass per constituent: the name
  // right-aligned in 12 characters, a name of 12 or more characters after one blank.
  Project p(test_support::ObjectCounts{}, {{"a", "metolachlor_long"}, {}, 0, 0, 0});
  pest_test::set_row(basin_module::basin_print_codes.hyd, "ynnn");
  pest_test::set_csv(true);
  open_hyd_constituent_outputs();
  // "a" fills 12 characters with its 11 leading blanks, and the 16-character name takes 17 with
  // its blank, which gives the 29 added to the 144 of the twelve fixed headings.
  const std::string names = "           a metolachlor_long";
  const std::string out =
      "        jday         mon         day          yr         iob     gis_id         type         num    obtypout "
      "obtyp_noout    htyp_out    frac_out" +
      names;
  const std::string in =
      "        jday         mon         day          yr         iob     gis_id         type         num     obtypin  "
      "obtyp_noin     htyp_in     frac_in" +
      names;
  EXPECT_EQ(out.size(), 144u + 29u);
  EXPECT_EQ(in.size(), 144u + 29u);
  for (const auto& [file, line] : {std::pair{"hydout_pests_day", out}, std::pair{"hydin_pests_day", in}}) {
    // The csv twin carries the same blank-aligned column line as the text file; only its data
    // lines are separated by commas.
    for (const char* ext : {".txt", ".csv"}) {
      const auto l = p.lines(std::string(file) + ext);
      // The title and the column line are all there is before a writer runs, so data lines start
      // at index 2 in the tests below.
      ASSERT_EQ(l.size(), 2u) << file << ext;
      EXPECT_EQ(l[0], lsout_test::title());
      EXPECT_EQ(l[1], line) << file << ext;
    }
  }
}

// An HRU (object 1) sends its total outflow (fraction 0.25) and its surface runoff (0.75) to
// channel 1 (object 2), which takes them in as two inflow links.
class HydConstituentLinks : public ::testing::Test {
 protected:
  HydConstituentLinks() : p_(make_counts(), {{"atrazine", "metolachlor"}, {}, 0, 1, 0}) {
    auto& hru = objects_module::spatial_object(1);
    hru.src_tot = 2;
    hru.obtyp_out.allocate(1, 2);
    hru.obtyp_noout.allocate(1, 2);
    hru.htyp_out.allocate(1, 2);
    hru.ihtyp_out.allocate(1, 2);
    hru.frac_out.allocate(1, 2);
    const char* htyp[2] = {"tot", "sur"};
    // These pick the entry of hd_cs that each link draws on: "tot" reads entry 1 and "sur" entry
    // 3, so the masses set below must stay in those two.
    const int ih[2] = {1, 3};
    const float frac[2] = {0.25f, 0.75f};
    auto& cha = objects_module::spatial_object(2);
    cha.in_tot = 2;
    cha.obtyp_in.allocate(1, 2);
    cha.obtyp_noin.allocate(1, 2);
    cha.htyp_in.allocate(1, 2);
    cha.frac_in.allocate(1, 2);
    auto& hc = objects_module::object_constituents(1);
    auto& cc = objects_module::object_constituents(2);
    hc.hd_cs.allocate(1, 5);
    for (auto& m : hc.hd_cs) constituent_mass_module::cs_mass_clear(m);
    hc.hd_cs(1).pest(1) = 1.f;
    hc.hd_cs(1).pest(2) = 2.f;
    hc.hd_cs(1).salt(1) = 4.f;
    hc.hd_cs(3).pest(1) = 10.f;
    hc.hd_cs(3).pest(2) = 20.f;
    hc.hd_cs(3).salt(1) = 8.f;
    // Only the lists are sized here, one entry per link. The masses inside the outflow sums stay
    // unallocated, which WritersDoNothingWhenNoTableIsOpen relies on.
    for (auto* l : {&hc.hout_m_cs, &hc.hout_y_cs, &hc.hout_a_cs, &cc.hin_d_cs, &cc.hin_m_cs, &cc.hin_y_cs, &cc.hin_a_cs})
      l->allocate(1, 2);
    // Link h is described alike at both ends, so its outflow and inflow lines must show equal
    // masses: 0.25 x (1, 2) = 0.25 and 0.5 for link 1, 0.75 x (10, 20) = 7.5 and 15 for link 2.
    for (int h = 1; h <= 2; ++h) {
      hru.obtyp_out(h) = "cha";
      hru.obtyp_noout(h) = 1;
      hru.htyp_out(h) = htyp[h - 1];
      hru.ihtyp_out(h) = ih[h - 1];
      hru.frac_out(h) = frac[h - 1];
      cha.obtyp_in(h) = "hru";
      cha.obtyp_noin(h) = 1;
      cha.htyp_in(h) = htyp[h - 1];
      cha.frac_in(h) = frac[h - 1];
      // What the command loop leaves as the link's inflow of the day.
      constituent_mass_module::cs_mass_set_scaled(cc.hin_d_cs(h), frac[h - 1], hc.hd_cs(ih[h - 1]));
    }
    cha.type = "chandeg";
  }
  // Supplies the argument that builds p_, which as a member is complete before the constructor
  // body fills in objects 1 and 2.
  static test_support::ObjectCounts make_counts() {
    test_support::ObjectCounts c;
    c.hru = 1;
    c.chandeg = 1;
    return c;
  }
  Project p_;
};

TEST_F(HydConstituentLinks, LinkLinesAndTheirPeriodSums) {
  auto& pc = basin_module::basin_print_codes;
  pest_test::set_row(pc.hyd, "yyyy");
  pest_test::set_csv(true);
  open_hyd_constituent_outputs();
  objects_module::spatial_object(1).type = "hru";
  lsw_test::Calendar c;
  c.yr_start = 2023;
  c.day_start = 1;
  c.day_end = 41;  // 10 February: the run's last day closes February
  // The masses never change during the run, so each period sum is the day's value times the number
  // of days.
  c.writers = [] {
    write_hydout_constituent_outputs();
    write_hydin_constituent_outputs();
  };
  lsw_test::run_calendar(c);

  const auto day = p_.lines("hydout_pests_day.txt");
  // Two heading lines, then two links on each of the 41 days. The assertion ends the test on a
  // short file, before a missing line is indexed.
  ASSERT_EQ(day.size(), 2u + 2u * 41u);
  EXPECT_EQ(day[2], " 1 1 1 2023 1 101 hru      1 cha 1 tot 0.2500000 0.2500000 0.5000000");
  EXPECT_EQ(day[3], " 1 1 1 2023 1 101 hru      1 cha 1 sur 0.7500000 7.500000 15.00000");
  // The comma form keeps three significant digits and the blanks that fill the type to eight
  // characters.
  EXPECT_EQ(p_.lines("hydout_pests_day.csv").at(3), "1,1,1,2023,1,101,hru     ,1,cha,1,sur,0.750,7.50,15.0");
  const auto salts = p_.lines("hydout_salts_day.txt");
  ASSERT_EQ(salts.size(), 2u + 2u * 41u);
  EXPECT_EQ(salts[3], " 1 1 1 2023 1 101 hru      1 cha 1 sur 0.7500000 6.000000");
  const auto in = p_.lines("hydin_pests_day.txt");
  ASSERT_EQ(in.size(), 2u + 2u * 41u);
  // The same link seen from the channel: object 2 leads the line and the HRU is named as the
  // source, with the masses of the outflow line.
  EXPECT_EQ(in[3], " 1 1 1 2023 2 102 chandeg  1 hru      1 sur 0.7500000 7.500000 15.00000");
  EXPECT_FALSE(p_.exists("hydout_paths_day.txt"));

  // January, then the ten days of February that end the run.
  const auto mon = p_.lines("hydout_pests_mon.txt");
  ASSERT_EQ(mon.size(), 2u + 4u);
  // 31 days x 0.25 = 7.75 and 31 x 0.5 = 15.5; the February line below has 10 x 7.5 = 75 and 10 x
  // 15 = 150.
  EXPECT_EQ(mon[2], " 31 1 31 2023 1 101 hru      1 cha 1 tot 0.2500000 7.750000 15.50000");
  EXPECT_EQ(mon[5], " 41 2 10 2023 1 101 hru      1 cha 1 sur 0.7500000 75.00000 150.0000");
  const auto yr = p_.lines("hydin_pests_yr.txt");
  ASSERT_EQ(yr.size(), 2u + 2u);
  // 41 days x 0.25 = 10.25 and 41 x 0.5 = 20.5, closed by the end of the run rather than by 31
  // December.
  EXPECT_EQ(yr[2], " 41 2 10 2023 2 102 chandeg  1 hru      1 tot 0.2500000 10.25000 20.50000");
  // The average divides the 41 days' sum by the printed years, 41 / 365.
  const auto aa = p_.lines("hydout_pests_aa.csv");
  ASSERT_EQ(aa.size(), 2u + 2u);
  const auto items = lsw_test::csv_items(aa[2]);
  ASSERT_EQ(items.size(), 14u);
  EXPECT_EQ(aa[2].substr(0, 42), "41,2,10,2023,1,101,hru     ,1,cha,1,tot,0.");
  // 10.25 / (41 / 365) = 91.25. The tolerance covers the three printed digits: the second mass,
  // 182.5, can be off by half a unit once rounded.
  EXPECT_NEAR(std::stod(items[12]), 0.25 * 365.0, 0.5);
  EXPECT_NEAR(std::stod(items[13]), 0.5 * 365.0, 0.5);
}

TEST_F(HydConstituentLinks, WritersDoNothingWhenNoTableIsOpen) {
  lsw_test::Calendar c;
  c.yr_start = 2023;
  c.day_end = 3;
  c.writers = [] {
    write_hydout_constituent_outputs();
    write_hydin_constituent_outputs();
  };
  lsw_test::run_calendar(c);
  // Unallocated masses show that the writers left the monthly sums untouched, not merely that they
  // printed nothing.
  EXPECT_FALSE(objects_module::object_constituents(1).hout_m_cs(1).pest.allocated());
  EXPECT_TRUE(p_.folder().listed().empty());
}

}  // namespace
