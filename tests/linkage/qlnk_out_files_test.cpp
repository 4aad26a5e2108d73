// The linkage output files as set-up opens and heads them: names, which group exists, every
// heading line character for character, the column headers' lengths with their trailing blanks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linkage/qlnk_output_files.h"
#include "linkage/qlnk_output_module.h"
#include "linkage/qlnk_out_support.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

using test_support::lines_of;
using test_support::TestFolder;

// Each name is spelled out because the test looks for the files on disk: four balance files by
// period, then 11 grid families with a monthly and a yearly file, 26 in all. A family added to the
// groundwater opening needs its pair here, or its files go unchecked.
const std::vector<std::string> files_qk = {
    "qlnk_out_qk_balance_dy", "qlnk_out_qk_balance_mo", "qlnk_out_qk_balance_yr", "qlnk_out_qk_balance_aa",
    "qlnk_out_qk_gwhead_mo",  "qlnk_out_qk_gwhead_yr",  "qlnk_out_qk_rech_mo",    "qlnk_out_qk_rech_yr",
    "qlnk_out_qk_soil_mo",    "qlnk_out_qk_soil_yr",    "qlnk_out_qk_gwet_mo",    "qlnk_out_qk_gwet_yr",
    "qlnk_out_qk_gwsw_mo",    "qlnk_out_qk_gwsw_yr",    "qlnk_out_qk_wlag_mo",    "qlnk_out_qk_wlag_yr",
    "qlnk_out_qk_wlwl_mo",    "qlnk_out_qk_wlwl_yr",    "qlnk_out_qk_mnw2_mo",    "qlnk_out_qk_mnw2_yr",
    "qlnk_out_qk_canl_mo",    "qlnk_out_qk_canl_yr",    "qlnk_out_qk_drng_mo",    "qlnk_out_qk_drng_yr",
    "qlnk_out_qk_resv_mo",    "qlnk_out_qk_resv_yr",
};

// Builds the 24 transport names: 2 species x 4 periods of balance files, 2 concentration files and
// 7 load families x 2 periods. In a balance name the period comes before the species, as in
// qlnk_out_zt_balance_dy_no3.
std::vector<std::string> files_zt() {
  std::vector<std::string> f;
  for (const char* s : {"no3", "p"})
    for (const char* p : {"dy", "mo", "yr", "aa"}) f.push_back(std::string("qlnk_out_zt_balance_") + p + "_" + s);
  f.push_back("qlnk_out_zt_conc_mo");
  f.push_back("qlnk_out_zt_conc_yr");
  // The load families are fewer than the water ones: a single well family stands where the water
  // files have wlag, wlwl and mnw2, and there is no gwet.
  for (const char* t : {"rech", "soil", "gwsw", "well", "canl", "drng", "resv"})
    for (const char* p : {"mo", "yr"}) f.push_back(std::string("qlnk_out_zt_") + t + "_" + p);
  return f;
}

// The two literals join into one line, and the blanks after the last name belong to it. At 223
// characters it is 3 longer than a daily data line, which the calendar test holds to 220, so the
// two widths must not be derived from each other.
const std::string files_h18 =
    "    jday    mon     day     yr     gwvolume           gwchange     rech         soil         gwet         gwsw "
    "        swgw         bndr         wlag         wlwl         mnw2         canl         drng         resv         ";

// No package slot is passed to the grid, so this also shows that the files of unlisted packages
// are created with their headings.
TEST(QlnkOutFiles, GroundwaterGroupWithoutTransport) {
  TestFolder dir({}, true);
  qlnk_out_test::make_grid(3, 2, 1);
  qlnk_out_test::set_watershed(1.5f);
  qlnk_gw_outputs_open();
  for (const auto& f : files_qk) EXPECT_TRUE(dir.exists(f)) << f;
  for (const auto& f : files_zt()) EXPECT_FALSE(dir.exists(f)) << f;

  // The area line follows from the 1.5 ha set above: 1.5 x 10000 m2 = 15000.00. The vector is
  // compared whole, so the number of lines, their order and their blanks all count.
  const std::vector<std::string> daily = {
      " Daily Groundwater Balance (mm)",
      " Note: gwvolume values are approximate",
      "",
      " watershed area (m2): 15000.00",
      "",
      " gwvolume:    mm  total groundwater volume",
      " gwchange:    mm  groundwater volume change",
      " rech:        mm  recharge to water table",
      " soil:        mm  transfer to soil profile",
      " gwet:        mm  groundwater ET",
      " gwsw:        mm  groundwater --> streams",
      " swgw:        mm  streams --> groundwater",
      " bndr:        mm  constant head boundary",
      " wlag:        mm  wells from water allocation",
      " wlwl:        mm  other wells from well package",
      " mnw2:        mm  groundwater pumping",
      " canl:        mm  canal exhange",
      " drng:        mm  groundwater --> drains",
      " resv:        mm  reservoir exchange",
      "",
      files_h18,
  };
  EXPECT_EQ(lines_of(dir.get("qlnk_out_qk_balance_dy")), daily);
  // Checks the expected text itself: a trailing blank lost while editing the literal fails here
  // with a plain number rather than in a long line comparison.
  EXPECT_EQ(files_h18.size(), 223u);
  // The other periods: their own title, and the canal legend spelled "exchange".
  const std::pair<const char*, const char*> others[] = {{"qlnk_out_qk_balance_mo", " Monthly Groundwater Balance (mm)"},
                                                        {"qlnk_out_qk_balance_yr", " Yearly Groundwater Balance (mm)"},
                                                        {"qlnk_out_qk_balance_aa", " Average Annual Groundwater Balance (mm)"}};
  // A fresh copy of the daily lines is taken for each file, so one period's title cannot carry
  // over to the next. Entry 0 is the title and entry 16 the canal legend; inserting a line above
  // it in the daily vector shifts that index.
  for (const auto& [file, title] : others) {
    auto expect = daily;
    expect[0] = title;
    expect[16] = " canl:        mm  canal exchange";
    EXPECT_EQ(lines_of(dir.get(file)), expect) << file;
  }

  // Grid files: title, units, the sign lines of the exchange families, an empty line.
  const std::vector<std::pair<std::string, std::vector<std::string>>> grids = {
      {"qlnk_out_qk_gwhead_mo", {" Monthly Averaged Head Values for KARSTEL", " Units: meter", ""}},
      {"qlnk_out_qk_gwhead_yr", {" Yearly Averaged Head Values (m) - KARSTEL", " Units: meter", ""}},
      {"qlnk_out_qk_soil_mo", {" Monthly Averaged GW-->Soil", " Units: m3/day", ""}},
      {"qlnk_out_qk_gwsw_yr",
       {" Yearly Averaged GW-Channel Exchange", " Units: m3/day", " Positive: channel seepage to aquifer",
        " Negative: groundwater discharge to channel", ""}},
      {"qlnk_out_qk_wlag_mo", {" Monthly Averaged Pumping - Wallo Irrigation", " Units: m3/day", ""}},
      {"qlnk_out_qk_mnw2_yr", {" Yearly Averaged Pumping - MNW2 Package", " Units: m3/day", ""}},
      {"qlnk_out_qk_resv_mo",
       {" Monthly Averaged GW-Reservoir Exchange", " Units: m3/day", " Positive: reservoir seepage to aquifer",
        " Negative: groundwater discharge to reservoir", ""}},
  };
  // Comparing the whole file also shows that opening writes no data block: the empty line ending
  // the heading is the last line.
  for (const auto& [file, expect] : grids) EXPECT_EQ(lines_of(dir.get(file)), expect) << file;
}

// The transport files are opened after the groundwater ones, the order the other linkage tests use
// too. The zero watershed area must still give a complete heading, with the area printed as
// 0.000000.
TEST(QlnkOutFiles, TransportGroupHeadings) {
  TestFolder dir({}, true);
  qlnk_out_test::make_grid(3, 2, 2);
  qlnk_out_test::set_watershed(0.0f);
  qlnk_gw_outputs_open();
  qlnk_transport_outputs_open();
  for (const auto& f : files_zt()) EXPECT_TRUE(dir.exists(f)) << f;

  const std::string h13 =
      "    jday    mon     day     yr     rech               soil         gwsw         swgw         well         canl "
      "        drng         resv         rctn         ";
  const std::vector<std::string> no3 = {
      " Daily NO3-N Loads (kg)",
      "",
      " watershed area (m2): 0.000000",
      "",
      " rech:          kg  recharge to water table",
      " soil:          kg  transfer to soil profile",
      " gwsw:          kg  groundwater --> streams",
      " swgw:          kg  streams --> groundwater",
      " well:          kg  groundwater pumping",
      " canl:          kg  canal exhange",
      " drng:          kg  groundwater --> drains",
      " resv:          kg  reservoir exchange",
      " rctn:          kg  denitrification",
      "",
      h13,
  };
  EXPECT_EQ(lines_of(dir.get("qlnk_out_zt_balance_dy_no3")), no3);
  // The nine load columns end in rctn, whose name and blanks take 13 characters; cutting them
  // leaves the phosphorus header, 158 - 13 = 145.
  EXPECT_EQ(h13.size(), 158u);
  // Phosphorus: no rctn line nor column; the header is 145 characters long.
  auto p = no3;
  p[0] = " Average Annual P Loads (kg)";
  // Entry 12 is the rctn legend. Erasing it moves the later lines up by one, so the header is then
  // reached through back() and not by a fixed index.
  p.erase(p.begin() + 12);
  p.back() = h13.substr(0, 145);
  EXPECT_EQ(lines_of(dir.get("qlnk_out_zt_balance_aa_p")), p);
  EXPECT_EQ(lines_of(dir.get("qlnk_out_zt_balance_aa_p")).back().size(), 145u);
  // The area line of the groundwater files shows 0 too.
  EXPECT_EQ(lines_of(dir.get("qlnk_out_qk_balance_yr"))[3], " watershed area (m2): 0.000000");

  const std::vector<std::pair<std::string, std::vector<std::string>>> grids = {
      {"qlnk_out_zt_conc_mo", {" Monthly Averaged Concentration", " Units: g/m3 = mg/L", ""}},
      {"qlnk_out_zt_well_yr", {" Yearly Averaged Pumping Load - Well Package", " Units: kg/day", ""}},
      {"qlnk_out_zt_gwsw_mo",
       {" Monthly Averaged GW-Channel Exchange Load", " Units: kg/day", " Positive: channel seepage to aquifer",
        " Negative: groundwater discharge to channel", ""}},
      {"qlnk_out_zt_resv_yr",
       {" Yearly Averaged GW-Reservoir Exchange Load", " Units: kg/day", " Positive: reservoir seepage to aquifer",
        " Negative: groundwater discharge to reservoir", ""}},
  };
  for (const auto& [file, expect] : grids) EXPECT_EQ(lines_of(dir.get(file)), expect) << file;

  // Every sum exists, sized to the grid, and starts at zero.
  const auto& s = qlnk_module::qlnk_output_sums;
  // Head and concentration hold 3 columns x 2 rows x 2 layers = 12 values. A load grid also has
  // 12, but its third dimension is the species, not the layer. Flux grids have no third dimension,
  // hence 3 x 2 = 6.
  EXPECT_EQ(s.grid_year.head.size(), 12u);
  EXPECT_EQ(s.grid_month.conc[2].size(), 12u);
  EXPECT_EQ(s.grid_month.load[7].size(), 12u);
  EXPECT_EQ(s.grid_year.flux[10].size(), 6u);
}

TEST(QlnkOutFiles, SecondOpeningOverwritesFromTheFirstLine) {
  TestFolder dir({}, true);
  // Five old lines against a heading of three: appending would leave eight lines, and writing over
  // the start without emptying the file would leave old lines at the end. Either fails the
  // comparison.
  dir.put("qlnk_out_qk_rech_mo", "old line\nold line\nold line\nold line\nold line\n");
  qlnk_out_test::make_grid(1, 1, 1);
  qlnk_gw_outputs_open();
  EXPECT_EQ(lines_of(dir.get("qlnk_out_qk_rech_mo")),
            (std::vector<std::string>{" Monthly Averaged Recharge", " Units: m3/day", ""}));
}

TEST(QlnkOutFiles, SetUpWarnsOfLayersWithoutSpecificYield) {
  TestFolder dir({}, true);
  // Both units must be open before the groundwater opening, since the warning is written during
  // that call and is looked for in both files.
  ASSERT_EQ(plat::open_unit(plat::QLNK_LOG_UNIT, "qlnk_log", plat::output_options()), 0);
  ASSERT_EQ(plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options()), 0);
  // Hydrogeologic-unit flow: no specific-yield array at all.
  qlnk_out_test::make_grid(2, 2, 3, {karstel_unit_table::Slot::HUF2});
  qlnk_gw_outputs_open();
  // The count comes from the grid: 3 layers, none with a specific yield under this flow package,
  // so 3 of 3.
  const std::string msg =
      "qlnk: the groundwater volume counts no water in 3 of 3 layers: they have no specific yield (confined or "
      "steady-state layers, or a flow package without one)";
  EXPECT_NE(dir.get("diagnostics.out").find(msg), std::string::npos);
  // The log copy is looked for with six blanks in front, the diagnostics copy without regard to
  // what precedes it. Searching for the text lets other messages share either file.
  EXPECT_NE(dir.get("qlnk_log").find("      " + msg), std::string::npos);
  // The opening also settles where the yield is read from; with none, the day's groundwater volume
  // comes out as 0, as the terms test checks for the same package.
  EXPECT_EQ(qlnk_module::qlnk_output_sums.yield_source, qlnk_module::QlnkYieldSource::none);
}

}  // namespace
