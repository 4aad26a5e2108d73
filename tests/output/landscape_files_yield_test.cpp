// The crop-yield tables, the harvest log, the basin crop-yield files, the carbon text files and
// the management log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "output/landscape/landscape_output_files.h"
#include "output/landscape_files_support.h"
#include "platform/units.h"

namespace {

using basin_module::basin_print_codes;
using lsout_test::OpenerFolder;
using lsout_test::title;

// The count of HRUs stays at zero here: these tables depend on the crop-yield code, not on any
// element count.
TEST(CropYieldFiles, HeadTheCropYieldTables) {
  OpenerFolder f;
  // With "b" one call opens both the yearly and the average-annual table, which share the same
  // headings.
  basin_print_codes.crop_yield = "b";
  basin_print_codes.csv = "y";
  open_landscape_outputs();
  // A caption above the value columns: 76 blanks and 17 characters, so it ends at position 93 of
  // the 104-character column line below it.
  const std::string first = std::string(76, ' ') + "--YIELD (kg/ha)--";
  const std::string second =
      "  jday   mon   day    yr    unit PLANTNM                         MASS          C           N           P";
  for (const char* stem : {"crop_yld_yr", "crop_yld_aa"}) {
    SCOPED_TRACE(stem);
    const auto txt = f.lines(std::string(stem) + ".txt");
    EXPECT_EQ(txt, (std::vector<std::string>{title(), first, second}));
    EXPECT_EQ(txt[2].size(), 104u);
    EXPECT_EQ(txt[2].find("PLANTNM"), 33u);
    EXPECT_EQ(txt[2].rfind("MASS"), 65u);
    // The csv form is not cut from the text lines as in the other landscape tables. It has its own
    // lower-case names, no blanks and no caption line, so it has two heading lines instead of
    // three.
    EXPECT_EQ(f.lines(std::string(stem) + ".csv"),
              (std::vector<std::string>{title(), "jday,mon,day,year,unit,plantnm,yield_mass,yield_c,yield_n,yield_p"}));
  }
  // The yearly pair has the higher units, 4010 and 4011, and the average-annual pair 4008 and
  // 4009; text comes before csv in both.
  EXPECT_EQ(plat::unit_file_name(4010), "crop_yld_yr.txt");
  EXPECT_EQ(plat::unit_file_name(4011), "crop_yld_yr.csv");
  EXPECT_EQ(plat::unit_file_name(4008), "crop_yld_aa.txt");
  EXPECT_EQ(plat::unit_file_name(4009), "crop_yld_aa.csv");
}

// Two independent conditions are crossed: the management code opens the harvest log, and the HRU
// count opens the two basin files. The csv code adds a twin to the log but none to the basin
// files.
TEST(CropYieldFiles, OpenTheHarvestLogAndTheBasinFiles) {
  struct Case {
    const char* what;
    int hrus;
    const char* mgt_out;
    const char* csv;
    std::vector<std::string> listed;
  };
  const std::string yr = " BASIN_CROP_YLD            basin_crop_yld_yr.txt";
  const std::string aa = " BASIN_CROP_YLD            basin_crop_yld_aa.txt";
  const std::string log = " YLD                       yield.out";
  // The csv line has a narrower category field than the text line, so its file name starts two
  // positions earlier.
  const std::string log_csv = " YLD                     yield.csv";
  // The first case has csv on and still expects nothing, since csv alone opens no file. The last
  // one fixes the order: log, its csv twin, then the yearly and average-annual basin files.
  for (const Case& c : {Case{"nothing", 0, "n", "y", {}}, Case{"HRUs only", 2, "n", "n", {yr, aa}},
                        Case{"harvest log, no csv", 0, "y", "n", {log}},
                        Case{"harvest log and csv with HRUs", 1, "y", "y", {log, log_csv, yr, aa}}}) {
    SCOPED_TRACE(c.what);
    OpenerFolder f;
    object_counts_module::object_counts.hru = c.hrus;
    basin_print_codes.mgt_out = c.mgt_out;
    basin_print_codes.csv = c.csv;
    open_yield_outputs();
    EXPECT_EQ(f.listed(), c.listed);
    // The emptiness test has to come first, because the first case has no entry to look at.
    if (!c.listed.empty() && c.listed[0] == log) {
      EXPECT_EQ(plat::unit_file_name(4700), "yield.out");
      // The log starts without title or column lines.
      EXPECT_EQ(f.lines("yield.out").size(), 0u);
    }
    // Four listed files occur in the last case alone, the one with both the log and csv on.
    EXPECT_EQ(f.exists("yield.csv"), c.listed.size() == 4);
    if (c.hrus > 0) {
      const std::vector<std::string> want = {
          title(), "       year     plant_no   plant_name       harv_area(ha)    yld(t)         yld(t/ha)      "};
      EXPECT_EQ(f.lines("basin_crop_yld_yr.txt"), want);
      EXPECT_EQ(f.lines("basin_crop_yld_aa.txt"), want);
      EXPECT_EQ(want[1].size(), 91u);
      EXPECT_EQ(plat::unit_file_name(5100), "basin_crop_yld_yr.txt");
      EXPECT_EQ(plat::unit_file_name(5101), "basin_crop_yld_aa.txt");
    }
  }
}

// The basin crop-yield files take the units that the gwflow set-up may have left open.
TEST(CropYieldFiles, ReplaceAFileLeftOnTheirUnits) {
  OpenerFolder f;
  f.folder().put("out.key", "x\n");
  // Occupies the unit that the yearly basin file needs, with a file opened for reading.
  plat::open_unit(5100, "out.key", plat::input_options());
  object_counts_module::object_counts.hru = 1;
  open_yield_outputs();
  EXPECT_EQ(plat::unit_file_name(5100), "basin_crop_yld_yr.txt");
  // The earlier file must lose its unit but keep its contents.
  EXPECT_EQ(f.folder().get("out.key"), "x\n");
}

TEST(CarbonTextFiles, HeadAndListTheCarbonTotals) {
  {
    // The first folder lives in its own block, so its reset and clean-up are over before the
    // second one is built. It covers the case without HRUs, in which nothing is opened, the basin
    // file included.
    OpenerFolder f;
    open_carbon_text_outputs();
    EXPECT_TRUE(f.listed().empty());
    EXPECT_FALSE(f.exists("hru_orgc.txt"));
  }
  OpenerFolder f;
  object_counts_module::object_counts.hru = 1;
  open_carbon_text_outputs();
  // The files are expected in this order; the basin line has a category field two characters
  // narrower than the HRU lines.
  EXPECT_EQ(f.listed(), (std::vector<std::string>{" HRU_ORGC                  hru_orgc.txt",
                                                  " HRU_TOTC                  hru_totc.txt",
                                                  " BSN_TOTC                basin_totc.txt"}));
  EXPECT_EQ(f.lines("hru_orgc.txt"),
            (std::vector<std::string>{
                title(),
                "         day          yr        unit           str_c             lig_c         meta_c          man_c"
                "          hum_c         phum_c       mb_c ",
                "          --          --          --           kg/ha             kg/ha          kg/ha          kg/ha"
                "          kg/ha          kg/ha          kg"}));
  const std::vector<std::string> totc = {
      title(), "        jday          yr        unit    soil_tot_c   plant_tot_c     rsd_tot_c ",
      "          --          --          --          kg/ha         kg/ha         kg/ha"};
  // The HRU and basin totals share one heading, so the basin table has a unit column as well.
  EXPECT_EQ(f.lines("hru_totc.txt"), totc);
  EXPECT_EQ(f.lines("basin_totc.txt"), totc);
  EXPECT_EQ(totc[1].size(), 79u);
  // Unit 2612, between these, belongs to the management log and is checked in the last test.
  EXPECT_EQ(plat::unit_file_name(2610), "hru_orgc.txt");
  EXPECT_EQ(plat::unit_file_name(2611), "hru_totc.txt");
  EXPECT_EQ(plat::unit_file_name(2613), "basin_totc.txt");
}

TEST(ManagementLog, HeadedAndListedOnlyWithItsCode) {
  // The code is case-sensitive: "Y" must behave like "n" and open nothing.
  for (const char* code : {"n", "Y", "y"}) {
    SCOPED_TRACE(code);
    OpenerFolder f;
    basin_print_codes.mgt_out = code;
    // Switched on to show that the log gets no csv twin even then.
    basin_print_codes.csv = "y";
    open_mgt_output();
    if (code[0] != 'y') {
      EXPECT_FALSE(f.exists("mgt_out.txt"));
      EXPECT_TRUE(f.listed().empty());
      continue;
    }
    const auto l = f.lines("mgt_out.txt");
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], title());
    EXPECT_EQ(l[1],
              "         hru        year         mon         day crop/fert/pest operation  phubase        phuplant"
              "  soil_water      plant_bioms   surf_rsd       soil_no3      soil_solp         op_var           var1"
              "          var2             var3             var4            var5            var6           var7 ");
    EXPECT_EQ(l[2],
              "         ---         ---         ---         ---       ---         ---       deg_c           deg_c"
              "          mm            kg/ha      kg/ha          kg/ha          kg/ha          ---              ---"
              "           ---              ---              ---             ---             ---            ---");
    // The column line ends with a blank after var7 and the units line does not, so the lengths
    // differ by one. Trimming or padding either of them breaks the comparison.
    EXPECT_EQ(l[1].size(), 294u);
    EXPECT_EQ(l[2].size(), 293u);
    EXPECT_EQ(f.listed(), (std::vector<std::string>{" MGT                       mgt_out.txt"}));
    EXPECT_FALSE(f.exists("mgt_out.csv"));
    EXPECT_EQ(plat::unit_file_name(2612), "mgt_out.txt");
  }
}

}  // namespace
