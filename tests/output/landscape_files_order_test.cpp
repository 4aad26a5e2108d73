// Which landscape tables the opener opens, in what order they are listed, and what it does with
// a file it cannot create.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "output/landscape/landscape_output_files.h"
#include "output/landscape_files_support.h"
#include "platform/units.h"

namespace {

using basin_module::basin_print_codes;
using basin_module::PRINT_PERIOD_SWITCHES;
using lsout_test::OpenerFolder;

// Sets the four period flags of a row: daily, monthly, yearly and average annual.
void all_on(PRINT_PERIOD_SWITCHES& r) { r.d = r.m = r.y = r.a = "y"; }

// Includes spare_row28 on purpose: the expected list has no entry for it, so a table opened by
// that row would show up as a difference.
void every_landscape_row_on() {
  auto& pc = basin_print_codes;
  for (auto* r : {&pc.basin_wb, &pc.basin_nb, &pc.basin_ls, &pc.basin_pw, &pc.lsunit_wb, &pc.lsunit_nb,
                  &pc.lsunit_ls, &pc.lsunit_pw, &pc.hru_wb, &pc.hru_nb, &pc.hru_ls, &pc.hru_pw, &pc.hru_lte_wb,
                  &pc.spare_row28, &pc.hru_lte_ls, &pc.hru_lte_pw})
    all_on(*r);
}

// `width` is the length of the padded category. Two names differ from the usual 26:
// basin_wb_yr.csv with 25 and basin_carbon_all.txt with 28.
std::string line(const std::string& category, const std::string& name, std::size_t width = 26) {
  std::string c = category;
  c.resize(width, ' ');
  return " " + c + name;
}

// The lines of a family's periods first..last, each text file followed by its csv twin.
void add_family(std::vector<std::string>& out, const std::string& category, const std::string& stem, int first = 0,
                int last = 3) {
  const char* const periods[] = {"day", "mon", "yr", "aa"};
  // `last` is included, so first = 1 and last = 3 give the monthly, yearly and average-annual
  // pairs, and 0, 0 gives the daily pair alone.
  for (int p = first; p <= last; ++p) {
    out.push_back(line(category, stem + "_" + periods[p] + ".txt"));
    out.push_back(line(category, stem + "_" + periods[p] + ".csv"));
  }
}

// Turns everything on at once and compares the complete listing, so the expected lines must be
// added in exactly the order in which the opener opens the files.
TEST(LandscapeOpenerOrder, ListsEveryTableInItsPlace) {
  OpenerFolder f;
  auto& n = object_counts_module::object_counts;
  n.hru = 2;
  n.hru_lte = 1;
  calibration_module::lsu_count = 1;
  every_landscape_row_on();
  basin_print_codes.csv = "y";
  // Code "b" asks for both the yearly and the average-annual crop-yield tables.
  basin_print_codes.crop_yield = "b";
  basin_print_codes.carbon_status = "y";  // the status lines, and so their csv twins
  open_landscape_outputs();

  std::vector<std::string> want;
  add_family(want, "HRU", "hru_wb");
  // The nutrient family is split: its daily pair comes first, then the four nitrogen-cycle pairs,
  // then its other three periods. The losses family below is split in the same way around
  // hru_nut_carb_gl.
  add_family(want, "HRU", "hru_nb", 0, 0);
  add_family(want, "HRU", "hru_ncycle");
  add_family(want, "HRU", "hru_nb", 1, 3);
  for (const char* s : {"hru_soilcarb", "hru_rescarb", "hru_plcarb", "hru_scf"}) add_family(want, "HRU", s);
  // The status files have no period in their names, so they are added by hand instead of through
  // add_family().
  for (const char* s : {"hru_plc_stat", "hru_resc_stat", "hru_soilc_stat"}) {
    want.push_back(line("HRU", std::string(s) + ".txt"));
    want.push_back(line("HRU", std::string(s) + ".csv"));
  }
  // Listed with the wider category field and without a csv twin, although csv output is on.
  want.push_back(line("BASIN", "basin_carbon_all.txt", 28));
  add_family(want, "HRU", "hru_ls", 0, 0);
  add_family(want, "HRU", "hru_nut_carb_gl");
  add_family(want, "HRU", "hru_ls", 1, 3);
  add_family(want, "HRU", "hru_pw");
  for (const char* s : {"hru-lte_wb", "hru-lte_ls", "hru-lte_pw"}) add_family(want, "PLOV-DEG", s);
  for (const char* s : {"lsunit_wb", "lsunit_nb", "lsunit_ls", "lsunit_pw"}) add_family(want, "ROUTING_UNIT", s);
  for (const char* s : {"basin_wb", "basin_nb", "basin_ls", "basin_pw"}) add_family(want, "BASIN", s);
  // add_family() has just written this line with the usual width; it is found again and replaced
  // by the narrower form. The search must succeed, because its result is used as an index, so this
  // has to stay after the basin_wb family and keep the same text.
  want[std::find(want.begin(), want.end(), line("BASIN", "basin_wb_yr.csv")) - want.begin()] =
      line("BASIN", "basin_wb_yr.csv", 25);
  for (const char* s : {"crop_yld_yr.txt", "crop_yld_yr.csv", "crop_yld_aa.txt", "crop_yld_aa.csv"})
    want.push_back(line("CROP", s));
  EXPECT_EQ(f.listed(), want);
  // Row 28 opens nothing and "hru_cbn_lyr.txt" is headed but never listed.
  EXPECT_EQ(f.lines("hru_cbn_lyr.txt").size(), 3u);
  // Looks at the expected list; together with the comparison above this shows that the real
  // listing does not name the file either.
  EXPECT_EQ(std::count_if(want.begin(), want.end(), [](const std::string& s) { return s.find("hru_cbn_lyr") != s.npos; }), 0);
}

// What exists for a set of switches and counts.
TEST(LandscapeOpenerOrder, OpensOnlyWhatItsSwitchesAndCountsAllow) {
  // `set` is kept as a function because the switches can be written only after the case's
  // OpenerFolder has reset the modules. `listed` is the complete expected listing, so an empty one
  // means that nothing may be listed.
  struct Case {
    const char* what;
    std::function<void()> set;
    std::vector<std::string> listed;
  };
  // The lambdas below capture these references and write straight to the module data.
  auto& pc = basin_print_codes;
  auto& n = object_counts_module::object_counts;
  const std::vector<Case> cases = {
      {"nothing set", [] {}, {}},
      {"nothing set, HRUs: the carbon files are opened but not listed", [&] { n.hru = 1; }, {}},
      {"csv on, every period off", [&] { n.hru = 1; pc.csv = "y"; }, {}},
      {"upper-case csv code", [&] { pc.csv = "Y"; all_on(pc.basin_ls); },
       {line("BASIN", "basin_ls_day.txt"), line("BASIN", "basin_ls_mon.txt"), line("BASIN", "basin_ls_yr.txt"),
        line("BASIN", "basin_ls_aa.txt")}},
      {"upper-case period flag", [&] { pc.basin_pw.d = "Y"; }, {}},
      {"no HRUs: HRU rows open nothing, the basin rows still do",
       [&] { all_on(pc.hru_wb); all_on(pc.hru_nb); all_on(pc.hru_ls); pc.basin_nb.a = "y"; },
       {line("BASIN", "basin_nb_aa.txt")}},
      {"hru_lte rows without hru_lte elements", [&] { n.hru = 4; all_on(pc.hru_lte_wb); all_on(pc.hru_lte_pw); }, {}},
      {"landscape-unit rows without landscape units", [&] { n.hru = 4; all_on(pc.lsunit_wb); }, {}},
      {"landscape units: only their flagged periods",
       [&] { calibration_module::lsu_count = 2; pc.lsunit_wb.y = "y"; pc.csv = "y"; },
       {line("ROUTING_UNIT", "lsunit_wb_yr.txt"), line("ROUTING_UNIT", "lsunit_wb_yr.csv")}},
      {"row 28", [&] { n.hru_lte = 3; all_on(pc.spare_row28); }, {}},
      {"average annual of the HRU nutrient row: the nitrogen-cycle tables come before the later nutrient periods",
       [&] { n.hru = 1; pc.hru_nb.a = "y"; },
       {line("HRU", "hru_ncycle_aa.txt"), line("HRU", "hru_nb_aa.txt"), line("HRU", "hru_soilcarb_aa.txt"),
        line("HRU", "hru_rescarb_aa.txt"), line("HRU", "hru_plcarb_aa.txt"), line("HRU", "hru_scf_aa.txt"),
        line("HRU", "hru_plc_stat.txt"), line("HRU", "hru_resc_stat.txt"), line("HRU", "hru_soilc_stat.txt"),
        line("BASIN", "basin_carbon_all.txt", 28)}},
      {"crop-yield code y without HRUs", [&] { pc.crop_yield = "y"; }, {line("CROP", "crop_yld_yr.txt")}},
      {"crop-yield code a with csv", [&] { pc.crop_yield = "a"; pc.csv = "y"; },
       {line("CROP", "crop_yld_aa.txt"), line("CROP", "crop_yld_aa.csv")}},
      {"crop-yield code B", [&] { pc.crop_yield = "B"; }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Resets the modules, so each case starts with its switches off and its counts at zero,
    // whatever the previous case set.
    OpenerFolder f;
    c.set();
    open_landscape_outputs();
    EXPECT_EQ(f.listed(), c.listed);
    // Every listed file exists; without HRUs no HRU file exists at all.
    for (const auto& l : c.listed) EXPECT_TRUE(f.exists(l.substr(l.rfind(' ') + 1))) << l;
    // `n` refers to the live counts, so this sees what the case has just set. The first three
    // files depend on the HRU count alone, not on a period flag, which makes them the ones to
    // watch here.
    if (n.hru == 0) {
      for (const char* name : {"hru_cbn_lyr.txt", "hru_plc_stat.txt", "basin_carbon_all.txt", "hru_wb_day.txt"})
        EXPECT_FALSE(f.exists(name)) << name;
    }
  }
}

// The carbon status files are opened whenever HRUs exist, since their lines follow the carbon
// code, and each carries its heading whenever it is opened; with csv output on, the csv twins are
// opened and headed when the carbon code writes lines, whatever the average-annual flag.
TEST(LandscapeOpenerOrder, CarbonStatusFilesAreHeadedWheneverOpened) {
  // `twin` says whether csv twins of the status files are expected for this flag and carbon code.
  struct Case {
    bool aa;
    const char* code;
    bool twin;
  };
  // The first and third cases differ in the code alone and show that it decides about the twins,
  // with the flag off in both. The last one has the flag on and csv enabled, yet code "x" gives no
  // twins.
  for (const Case c : {Case{false, " ", false}, Case{true, " ", false}, Case{false, "y", true}, Case{true, "m", true},
                       Case{true, "x", false}}) {
    const bool aa = c.aa;
    SCOPED_TRACE(std::string(aa ? "average-annual flag on" : "average-annual flag off") + ", code '" + c.code + "'");
    OpenerFolder f;
    object_counts_module::object_counts.hru = 1;
    basin_print_codes.csv = "y";
    basin_print_codes.carbon_status = c.code;
    if (aa) basin_print_codes.hru_nb.a = "y";
    open_landscape_outputs();
    // Each of these has to exist with its three heading lines in every case, even with a blank
    // carbon code.
    for (const char* name : {"hru_plc_stat.txt", "hru_resc_stat.txt", "hru_soilc_stat.txt", "basin_carbon_all.txt"}) {
      const auto l = f.lines(name);
      ASSERT_EQ(l.size(), 3u) << name;
      EXPECT_EQ(l[0], lsout_test::title());
    }
    EXPECT_EQ(f.lines("basin_carbon_all.txt")[1],
              "        jday         yr            org_soilc        org_plc       org_resc");
    EXPECT_EQ(f.lines("basin_carbon_all.txt")[1].size(), 74u);
    // The layer file takes its column line from the plant carbon status table, so a change to one
    // heading has to be made in both.
    EXPECT_EQ(f.lines("hru_cbn_lyr.txt")[1], f.lines("hru_plc_stat.txt")[1]);
    // The status files alternate text and csv from 4560 on, which puts the soil carbon twin at
    // 4565 and the basin file at 4566.
    EXPECT_EQ(plat::unit_file_name(4560), "hru_plc_stat.txt");
    EXPECT_EQ(plat::unit_file_name(4566), "basin_carbon_all.txt");
    EXPECT_EQ(plat::unit_file_name(9999), "hru_cbn_lyr.txt");
    EXPECT_EQ(f.exists("hru_soilc_stat.csv"), c.twin);
    if (c.twin) {
      EXPECT_EQ(plat::unit_file_name(4565), "hru_soilc_stat.csv");
      EXPECT_EQ(f.lines("hru_soilc_stat.csv").size(), 3u);
    }
    // Holds in the cases with twins too: the basin file is written as text alone.
    EXPECT_FALSE(f.exists("basin_carbon_all.csv"));
  }
}

// A file that cannot be created must end the run with an error status and name the file on the
// console, not be passed over.
TEST(LandscapeOpenerOrder, AFileThatCannotBeCreatedStopsNamingIt) {
  OpenerFolder f;
  basin_print_codes.basin_wb.m = "y";
  // A directory that already has the table's name makes creating the file fail. It must be in
  // place before the opener runs.
  std::filesystem::create_directory(f.folder().path() / "basin_wb_mon.txt");
  ::testing::internal::CaptureStdout();
  const int status = test_support::stop_status([] { open_landscape_outputs(); });
  // The console text is fetched after the stop has been caught, so it includes what was printed on
  // the way out.
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(status, 0);
  EXPECT_NE(status, -1);
  EXPECT_NE(console.find("basin_wb_mon.txt"), std::string::npos) << console;
}

}  // namespace
