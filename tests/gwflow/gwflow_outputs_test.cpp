// The gwflow output files opened under each combination of options, their header lines, the
// grid blocks of the initial state and the lines of "gwflow_record".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gwflow/gwflow_module.h"
#include "gwflow_support.h"
#include "input/basin_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

using gwflow_test::GwProject;
using test_support::lines_of;

namespace {

// A column name padded to 13 characters, then cut or widened to a field of w characters as the
// column-name lines of the balance files write it.
std::string col(const std::string& name, std::size_t w = 13) {
  // The resize also cuts a name longer than 13, so the field past this line is 13 wide whatever
  // the name. A smaller w keeps the left part: "year" with w = 8 gives "year" and 4 blanks. A
  // larger w puts the extra blanks in front: "vbef" with w = 16 gives 3 blanks, "vbef" and 9
  // blanks.
  std::string s = name;
  s.resize(13, ' ');
  return w <= 13 ? s.substr(0, w) : std::string(w - 13, ' ') + s;
}

// The column line of the daily balance layout: 4 blanks, widths 8, 8, 10, 16, 19, then 13.
std::string day_columns(const std::vector<std::string>& names) {
  // The widths belong to positions, not to names, so the list passed in must begin with year, day,
  // ts and the two storage columns for the fields to fit. With the 24 names of the watershed file
  // the line is 4 + 8 + 8 + 10 + 16 + 19 + 19 x 13 = 312 characters long.
  const std::size_t widths[] = {8, 8, 10, 16, 19};
  std::string line = "    ";
  for (std::size_t i = 0; i < names.size(); ++i) line += col(names[i], i < 5 ? widths[i] : 13);
  return line;
}

// Column line of the yearly, average annual and HUC12 layouts: no leading blanks, one special
// width for the first column and 13 for the rest. The HUC12 files pass first = 20, which sets 7
// blanks before the padded name.
std::string year_columns(const std::vector<std::string>& names, std::size_t first = 8) {
  std::string line;
  for (std::size_t i = 0; i < names.size(); ++i) line += col(names[i], i == 0 ? first : 13);
  return line;
}

// Blank lines come back as empty strings. The expected lists below therefore hold "" wherever a
// file has an empty line, at its end too.
std::vector<std::string> lines_of_file(const GwProject& p, const std::string& name) { return lines_of(p.get(name)); }

}  // namespace

// Sets the baseline for the option tests: what a run opens with the project's input left as it is.
TEST(GwflowOutputs, RunWithoutOptionsOpensTheAlwaysOpenFilesOnly) {
  GwProject p;
  p.run();
  const std::vector<std::string> expected = {
      "gwflow_flux_gwet",        "gwflow_flux_gwet_mo",        "gwflow_flux_gwsw",           "gwflow_flux_gwsw_mo",
      "gwflow_flux_latl",        "gwflow_flux_ppag",           "gwflow_flux_ppag_deficient", "gwflow_flux_ppag_mo",
      "gwflow_flux_pumping_hru_mo", "gwflow_flux_pumping_hru_yr", "gwflow_flux_rech",        "gwflow_flux_rech_mo",
      "gwflow_state_head",       "gwflow_state_head_mo",       "gwflow_state_head_yr",       "gwflow_state_hydsep",
      "gwflow_state_obs_head"};
  // Comparing the whole vector makes an extra file fail as surely as a missing one, and the names
  // must come in the order listed. "gwflow_record", which the same run writes, is not part of this
  // list.
  EXPECT_EQ(p.output_files(), expected);
  // No stray files named after their units.
  EXPECT_FALSE(p.has("fort.1253"));
}

// Turns on the switches, the balance output and the option files together, then checks the number
// of files opened and a sample of their names.
TEST(GwflowOutputs, EveryOptionOpensItsFiles) {
  GwProject p;
  p.counts(3, 2, 1, 2);
  p.years(1);
  for (const char* s : {"groundwater to soil", "saturation excess", "specified pumping", "tile drainage",
                        "reservoir exchange", "wetland exchange", "floodplain exchange", "canal seepage",
                        "solute transport"}) {
    p.set_switch(s, 1);
  }
  // The three digits ask for the daily, the yearly and the average annual balance files, in that
  // order. The tests further down use 1 1 0 and 1 0 1 and find the file of the zero digit absent.
  p.edit("gwflow.input", "0 0 0      daily", "1 1 1      daily");
  // A switch by itself is not enough for every file: pumping and tile drainage leave their water
  // flux files unopened while their input file is absent. Heat, solutes, cell groups, stream
  // observations and HUC12 output come in through their files here too.
  for (const char* f : {"gwflow.pumpex", "gwflow.hru_pump_observe", "gwflow.tiles", "gwflow.rescells",
                        "gwflow.floodplain", "gwflow.canals", "gwflow.heat", "gwflow.solutes", "gwflow.wbgroups",
                        "gwflow.streamobs", "gwflow.huc12cell", "out.key", "hru.con"}) {
    p.option(f);
  }
  p.run();
  const std::vector<std::string> files = p.output_files();
  // The total catches a file gained or lost outside the sample below, so a new output file under
  // any of these options means raising this number.
  EXPECT_EQ(files.size(), 88u);
  for (const char* f :
       {"gwflow_flux_soil", "gwflow_flux_satx_mo", "gwflow_flux_ppex", "gwflow_tile_cell_groups", "gwflow_flux_tile",
        "gwflow_flux_resv_mo", "gwflow_flux_wetl", "gwflow_flux_fpln", "gwflow_flux_canl_mo", "gwflow_heat_canl",
        "gwflow_heat_satx", "gwflow_mass_wetl", "gwflow_mass_rcti", "gwflow_mass_sorb", "gwflow_balance_gw_day",
        "gwflow_balance_gw_aa", "gwflow_balance_heat_yr", "gwflow_balance_day_no3", "gwflow_balance_aa_p",
        "gwflow_balance_gw_day_group_ 1", "gwflow_balance_gw_day_group_ 2", "gwflow_balance_huc12",
        "gwflow_balance_huc12_mon", "gwflow_state_obs_flow", "gwflow_flux_pumping_hru_obs", "gwflow_state_conc_yr"}) {
    // A failed EXPECT lets the loop go on, and the streamed name tells which file was missing, so
    // one run reports all the absent ones.
    EXPECT_TRUE(p.has(f)) << f;
  }
}

// p.run() goes through the set-up without simulating a day, so the files hold their titles and,
// where there is one, the initial state. Anything more in them would mean that set-up wrote
// results.
TEST(GwflowOutputs, ObservationAndGridFilesAreHeadedWithTheInitialState) {
  GwProject p;
  p.run();
  // The observation cells as given: grid positions.
  EXPECT_EQ(lines_of_file(p, "gwflow_state_obs_head"),
            (std::vector<std::string>{" Daily head (m) values for observation wells", "     cell:           6           8",
                                      ""}));
  // Three grid rows of four values, each in a field of 12 with three decimals. Positions without
  // an active cell show 0.000, which leaves the seven active cells with heads from 90 to 100 m.
  // The two observation cells, positions 6 and 8 counted along the rows, are those with 98 and 100
  // m.
  EXPECT_EQ(lines_of_file(p, "gwflow_state_head"),
            (std::vector<std::string>{" Initial head values (m)",
                                      "       0.000      95.000      96.000       0.000",
                                      "      97.000      98.000      99.000     100.000",
                                      "       0.000      90.000       0.000       0.000", ""}));
  EXPECT_EQ(lines_of_file(p, "gwflow_state_head_mo"),
            (std::vector<std::string>{" Monthly average groundwater head (m) for each grid cell", ""}));
  EXPECT_EQ(lines_of_file(p, "gwflow_state_head_yr"),
            (std::vector<std::string>{" Annual average groundwater head (m) for each grid cell", ""}));
  EXPECT_EQ(lines_of_file(p, "gwflow_flux_rech"), (std::vector<std::string>{" Annual recharge flow (m3/day)"}));
  EXPECT_EQ(lines_of_file(p, "gwflow_flux_gwsw_mo"),
            (std::vector<std::string>{" Monthly groundwater-channel Exchange flows (m3/day)"}));
  EXPECT_EQ(lines_of_file(p, "gwflow_flux_ppag_deficient"),
            (std::vector<std::string>{" Annual rate (m3/day) not satisfied (irrigation)"}));
  EXPECT_EQ(lines_of_file(p, "gwflow_flux_pumping_hru_mo"),
            (std::vector<std::string>{" Monthly pumped volume (m3) (irrigation) for HRUs",
                                      " Columns: each month of the simulation"}));
  // The first test shows that this file is opened by a run without options; unlike its neighbours
  // it gets no title line.
  EXPECT_EQ(p.get("gwflow_flux_latl"), "");
}

// The unstructured grid has no empty positions to fill, so no zeros appear, and its values carry
// four decimals where the structured grid writes three.
TEST(GwflowOutputs, UnstructuredGridBlocksRunCellAfterCellInLinesOfTheGivenLength) {
  GwProject p(gwflow_test::kUnstructured);
  p.run();
  // Seven cells, five a line; the initial block in F12.4.
  EXPECT_EQ(lines_of_file(p, "gwflow_state_head"),
            (std::vector<std::string>{" Initial head values (m)",
                                      "     95.0000     96.0000     97.0000     98.0000     99.0000",
                                      "    100.0000     90.0000", ""}));
  // The wells sit in the cells with heads of 98 and 100 m, as on the structured grid, but are
  // named by their place among the active cells: 4 and 6 instead of the grid positions 6 and 8.
  EXPECT_EQ(lines_of_file(p, "gwflow_state_obs_head")[1], "     cell:           4           6");
}

TEST(GwflowOutputs, HydrographSeparationFileIsHeadedWithItsColumns) {
  GwProject p;
  p.run();
  std::string columns;
  // The names are taken by value because each is padded in place to 16 characters. The blanks in
  // front of "year" and "day" are part of the names, and the blanks after the last one count in
  // the comparison as well.
  for (std::string name : {"  year", "   day", "channel", "chan_surf", "chan_lat", "chan_gwsw", "chan_swgw",
                           "chan_satexgw", "chan_satexsw", "chan_tile"}) {
    name.resize(16, ' ');
    columns += name;
  }
  EXPECT_EQ(lines_of_file(p, "gwflow_state_hydsep"),
            (std::vector<std::string>{
                " Hydrograph Separation (m3/sec) for each channel", "",
                " chan_surf:     channel flow contributed from surface runoff",
                " chan_lat:      channel flow contributed from soil lateral flow",
                " chan_gwsw:     channel flow contributed from groundwater discharge",
                " chan_swgw:     channel flow seeped from channel to aquifer",
                " chan_satexgw:  channel flow contributed from groundwater saturation excess",
                " chan_satexsw:  channel flow contributed from saturation excess runoff",
                " chan_tile:     channel flow contributed from tile drain flow", "", columns}));
  EXPECT_EQ(gwflow_module::chan_hydsep_flag.ubound(), 2);
}

// Asks for the daily and yearly files but not the average annual one, then compares the head of
// each file, single term lines and the column line.
TEST(GwflowOutputs, WatershedBalanceFilesShowTheAreaTheTermsAndTheirColumns) {
  GwProject p;
  p.edit("gwflow.input", "0 0 0      daily", "1 1 0      daily");
  p.run();
  const std::vector<std::string> day = lines_of_file(p, "gwflow_balance_gw_day");
  // ASSERT stops the test here on a different length, since begin() + 8 and the fixed indexes
  // below would otherwise reach past the end of a shorter file.
  ASSERT_EQ(day.size(), 31u);
  EXPECT_EQ(std::vector<std::string>(day.begin(), day.begin() + 8),
            (std::vector<std::string>{" Groundwater watershed-wide fluxes for each day", "",
                                      " watershed area (m2): 125000.0", "",
                                      " Positive value: groundwater added to aquifer",
                                      " Negative value: groundwater removed from aquifer", "",
                                      " ts:           days time step used for groundwater storage calculations"}));
  // The explanations run from ts at index 7 to ppdf at index 28, which is 22 lines for the 22
  // columns that follow year and day. A term added to the file moves this index, the column line
  // at 30 and the length of 31 together.
  EXPECT_EQ(day[28], " ppdf:         mm   groundwater demand not satisfied for irrigation");
  EXPECT_EQ(day[30], day_columns({"year", "day", "ts", "vbef", "vaft", "rech", "gwet", "gwsw", "swgw", "satx", "soil",
                                  "latl", "bndr", "ppag", "ppex", "tile", "resv", "wetl", "canl", "fpln", "error",
                                  "satfr", "wtdepth", "ppdf"}));
  const std::vector<std::string> yr = lines_of_file(p, "gwflow_balance_gw_yr");
  EXPECT_EQ(yr[0], " Groundwater watershed-wide fluxes for each year");
  EXPECT_EQ(yr[7], " dvol:      mm   change in groundwater volume during the year");
  // The yearly layout has the single change dvol in place of ts, vbef and vaft, and it carries no
  // error, satfr or wtdepth column.
  EXPECT_EQ(yr.back(), year_columns({"  year", "dvol", "rech", "gwet", "gwsw", "swgw", "satx", "soil", "latl", "bndr",
                                     "ppag", "ppex", "tile", "resv", "wetl", "canl", "fpln", "ppdf"}));
  // The third digit stayed 0, so the average annual file must not exist even though the other two
  // do.
  EXPECT_FALSE(p.has("gwflow_balance_gw_aa"));
}

// Uses the digits 1 0 1, so the daily and average annual files are there and the yearly ones are
// not. The balances of heat and solutes follow the same digits as those of water.
TEST(GwflowOutputs, HeatAndSoluteBalanceFilesNameTheirQuantities) {
  GwProject p;
  p.edit("gwflow.input", "0 0 0      daily", "1 0 1      daily");
  p.set_switch("solute transport", 1);
  p.option("gwflow.heat");
  p.option("gwflow.solutes");
  p.run();
  const std::vector<std::string> heat = lines_of_file(p, "gwflow_balance_heat_day");
  EXPECT_EQ(heat[4], " Positive value: heat (million joules) added to aquifer");
  // Counting from the end reaches the last explained term, two lines above the column line,
  // without fixing the number of terms. In the water file the same place is index 28 of 31.
  EXPECT_EQ(heat[heat.size() - 3], " tavg:         C   average groundwater temperature");
  // Compared with the water columns, heat gains disp after latl and ends with tavg instead of
  // satfr, wtdepth and ppdf.
  EXPECT_EQ(heat.back(), day_columns({"year", "day", "ts", "hbef", "haft", "rech", "gwet", "gwsw", "swgw", "satx",
                                      "soil", "latl", "disp", "bndr", "ppag", "ppex", "tile", "resv", "wetl", "canl",
                                      "fpln", "error", "tavg"}));
  const std::vector<std::string> aa = lines_of_file(p, "gwflow_balance_heat_aa");
  EXPECT_EQ(aa[0], " Groundwater watershed-wide heat fluxes across all years");
  EXPECT_EQ(aa[7], " hdel:         MJ   total groundwater heat change across all years");
  const std::vector<std::string> no3 = lines_of_file(p, "gwflow_balance_day_no3");
  // Each solute has its own file, headed by the solute's name, which pushes the title to the
  // second line. The name is written padded, so the blanks after it belong to the expected text.
  EXPECT_EQ(no3[0], " Solute:no3             ");
  EXPECT_EQ(no3[1], " Groundwater watershed-wide solute loads for each day");
  EXPECT_EQ(no3.back(), day_columns({"  year", "   day", "ts", "mbef", "maft", "rech", "gwsw", "swgw", "satx", "soil",
                                     "advn", "disp", "rcti", "rcto", "minl", "sorb", "ppag", "ppex", "tile", "resv",
                                     "wetl", "canl", "fpln", "error"}));
  const std::vector<std::string> p_aa = lines_of_file(p, "gwflow_balance_aa_p");
  EXPECT_EQ(p_aa[1], " Average annual groundwater watershed-wide solute loads");
  EXPECT_EQ(p_aa[17], " sorb:      kg   solute mass removed via sorption");
  EXPECT_FALSE(p.has("gwflow_balance_yr_no3"));
  // The initial concentrations, solute after solute.
  const std::vector<std::string> conc = lines_of_file(p, "gwflow_state_conc");
  EXPECT_EQ(conc[0], " Initial concentration values (mg/L)");
  EXPECT_EQ(conc[1], " solute:no3             ");
  EXPECT_EQ(conc[5], " solute:p               ");
  EXPECT_EQ(conc[6], "       0.000       0.200       0.300       0.000");  // no cell at (1,1) and (1,4)
}

// Each cell group gets its own daily file with the group's number in the name; a one-digit number
// has a blank before it.
TEST(GwflowOutputs, CellGroupFilesShowTheirGroupAndItsArea) {
  GwProject p;
  p.option("gwflow.wbgroups");
  p.run();
  EXPECT_EQ(gwflow_module::gw_control.ngroup, 2);
  const std::vector<std::string> g1 = lines_of_file(p, "gwflow_balance_gw_day_group_ 1");
  EXPECT_EQ(std::vector<std::string>(g1.begin(), g1.begin() + 5),
            (std::vector<std::string>{" Groundwater fluxes for each day", " Cell Group: 1", "",
                                      " Cell Group area (m2): 20000.00", ""}));
  // The group layout is the watershed layout without satfr.
  EXPECT_EQ(g1.back(), day_columns({"year", "day", "ts", "vbef", "vaft", "rech", "gwet", "gwsw", "swgw", "satx", "soil",
                                    "latl", "bndr", "ppag", "ppex", "tile", "resv", "wetl", "canl", "fpln", "error",
                                    "wtdepth", "ppdf"}));
  // A group with an area of zero still gets its file and its heading. The areas are written with
  // seven digits, hence 20000.00 for group 1 and 0.000000 here.
  EXPECT_EQ(lines_of_file(p, "gwflow_balance_gw_day_group_ 2")[3], " Cell Group area (m2): 0.000000");
}

// The HUC12 output is set up from three files, so all of them are put into the project before the
// run.
TEST(GwflowOutputs, Huc12FilesListTheirTermsAndColumns) {
  GwProject p;
  p.counts(3, 2, 0, 2);
  for (const char* f : {"gwflow.huc12cell", "out.key", "hru.con"}) p.option(f);
  p.run();
  const std::vector<std::string> tot = lines_of_file(p, "gwflow_balance_huc12");
  EXPECT_EQ(tot[0], " Total groundwater fluxes for each HUC12");
  EXPECT_EQ(tot[19], " pump_def:      mm   groundwater demand not satisfied for irrigation");
  EXPECT_EQ(tot.back(), year_columns({"  HUC12", "rech", "gwet", "gwsw", "swgw", "satex", "gwsoil", "lateral",
                                      "pump_ag", "pump_ex", "tile", "res", "wet", "canal", "fplain", "pump_def"},
                                     20));
  const std::vector<std::string> mon = lines_of_file(p, "gwflow_balance_huc12_mon");
  EXPECT_EQ(mon[17], " pump_def:      mm   groundwater demand not satisfied for irrigation");
  // The width of 20 goes with the first column, whatever it is: HUC12 in the total file, year in
  // the monthly one, where HUC12 moves to third place and takes 13.
  EXPECT_EQ(mon.back(), year_columns({"year", "month", "  HUC12", "rech", "gwet", "gwsw", "swgw", "satex", "gwsoil",
                                      "lateral", "pump_ag", "pump_ex", "tile", "res", "wet", "canal", "fplain",
                                      "pump_def"},
                                     20));
}

TEST(GwflowOutputs, StreamObservationsAreReadForEveryMonthOfTheRun) {
  GwProject p;
  p.option("gwflow.streamobs");
  p.run();
  const auto& c = gwflow_module::gw_control;
  EXPECT_TRUE(c.streamobs_found);
  // The check of obs_flow_mo(2, 12) below needs a second channel, so the test stops here if the
  // count differs.
  ASSERT_EQ(c.nobs_chan, 2);
  EXPECT_EQ(c.nmonth_sim, 12);
  EXPECT_EQ(c.fit_split, 0);
  EXPECT_EQ(c.obs_month, 1);
  // Second channel, twelfth month: the last entry of the table for 2 channels and 12 months. Its
  // value shows that reading went through to the end and did not stop at the first channel or
  // month.
  EXPECT_FLOAT_EQ(gwflow_module::obs_flow_mo(2, 12), 24.0f);
  EXPECT_EQ(lines_of_file(p, "gwflow_state_obs_flow"),
            (std::vector<std::string>{" Channels: observed vs. simulated monthly values"}));
}

// The lines are compared in full and in order, so this list also fixes the sequence of the set-up:
// the channel connections are read before "gwflow.input", and the source and sink arrays are
// prepared before the HRU connections. Moving a step, or changing a message or a blank line, means
// changing this list.
TEST(GwflowOutputs, RecordFileTellsTheSetUpStepByStep) {
  GwProject p;
  p.run();
  EXPECT_EQ(lines_of_file(p, "gwflow_record"),
            (std::vector<std::string>{
                " Record file for gwflow subroutine", "",
                " reading cell-channel connections in gwflow.chancells...", " writing gwflow.con file...", "",
                " reading from file gwflow.input...", "      reading basic information...",
                "      checking for connection (HRU, LSU) files...", "           found gwflow.hrucell: proceed",
                "      reading aquifer and streambed parameters...", "           reading aquifer hydraulic conductivity",
                "           reading aquifer specific yield", "           reading streambed hydraulic conductivity",
                "           reading streambed thickness", "      reading grid cell information...",
                "      counting number of active cells", "      reading groundwater output times",
                "      reading observation cells", "", " additional gwflow preparation...", "",
                "      processing channel-cell information", "      allocate and prepare source-sink arrays...",
                "           recharge from soil", "           groundwater ET", "           groundwater-channel exchange",
                "           groundwater pumping for irrigation", "", "",
                "      read and prepare connection (HRU-cell or LSU-cell)",
                "           HRU-cell connections (gwflow.hrucell)", "           HRU-cell connections (gwflow.cellhru)",
                "", "      initialize groundwater balance files and arrays", "", "      final preparations...",
                "           map recharge delay to HRUs",
                "           prepare output files for monthly and annual average groundwater head", "", "",
                " record of daily gwflow use...", ""}));
}

// Runs one project per row of the table and checks which files appear. The value of a switch
// matters, not merely that it is nonzero: pumping set to 3 opens its heat and mass files but not
// its flux file, even with its input file present.
TEST(GwflowOutputs, HeatAndMassFilesOfAnOptionFollowItsSwitchAloneWaterFilesItsInputFileToo) {
  struct Case {
    // Describes the case in the failure messages.
    const char* what;
    const char* label;  // switch of "gwflow.input"
    int value;
    const char* input;  // option file copied in, or ""
    // Neither list is complete. They name the files that tell the case apart from the others, and
    // a file in neither list goes unchecked.
    std::vector<std::string> present, absent;
  };
  // Soil transfer and wetland exchange copy in no file and still get their water files, while tile
  // drainage without its file gets heat and mass files alone. Saturation excess set to 2 opens
  // none of the files listed for it.
  const Case cases[] = {
      {"pumping on without its file", "specified pumping", 1, "", {"gwflow_heat_ppex", "gwflow_mass_ppex"},
       {"gwflow_flux_ppex", "gwflow_flux_ppex_mo"}},
      {"pumping switch 3 with its file", "specified pumping", 3, "gwflow.pumpex",
       {"gwflow_heat_ppex", "gwflow_mass_ppex"}, {"gwflow_flux_ppex"}},
      {"saturation excess switch 2", "saturation excess", 2, "", {}, {"gwflow_heat_satx", "gwflow_mass_satx",
                                                                      "gwflow_flux_satx"}},
      {"tiles on without their file", "tile drainage", 1, "", {"gwflow_heat_tile", "gwflow_mass_tile"},
       {"gwflow_flux_tile", "gwflow_flux_tile_mo", "gwflow_tile_cell_groups"}},
      {"soil transfer on", "groundwater to soil", 1, "",
       {"gwflow_flux_soil", "gwflow_flux_soil_mo", "gwflow_heat_soil", "gwflow_mass_soil"}, {}},
      {"wetland exchange on", "wetland exchange", 1, "",
       {"gwflow_flux_wetl", "gwflow_flux_wetl_mo", "gwflow_heat_wetl", "gwflow_mass_wetl"}, {}},
  };
  for (const Case& c : cases) {
    // A new project for each pass keeps the switches and files of one case from deciding the next.
    GwProject p;
    // Heat and solutes are on in every case, so an absent heat or mass file comes from the switch
    // under test and not from heat or solutes being off.
    p.set_switch("solute transport", 1);
    p.option("gwflow.heat");
    p.option("gwflow.solutes");
    p.set_switch(c.label, c.value);
    // Tests the first character: the empty string begins with its terminating zero, so such a case
    // copies no file.
    if (*c.input) p.option(c.input);
    p.run();
    for (const std::string& f : c.present) EXPECT_TRUE(p.has(f)) << c.what << ": " << f;
    for (const std::string& f : c.absent) EXPECT_FALSE(p.has(f)) << c.what << ": " << f;
  }
}

TEST(GwflowOutputs, GwflowObjectsCountedWithTheSwitchOffWriteTheirRecordToANamedFile) {
  GwProject p;
  // The record unit is closed before the run, so the record checked below has to come from a file
  // the run opens itself.
  plat::close_unit(plat::GWFLOW_RECORD_UNIT, true);
  // The switch is global state that the set-up works from, so it has to be changed before p.run().
  basin_module::basin_codes.gwflow_on = 0;
  p.run();
  const std::vector<std::string> record = lines_of_file(p, "gwflow_record");
  // Guards the index 2 used below. The first line shows that the title was written, the third that
  // the set-up steps went to the same file.
  ASSERT_GE(record.size(), 3u);
  EXPECT_EQ(record[0], " Record file for gwflow subroutine");
  EXPECT_EQ(record[2], " reading cell-channel connections in gwflow.chancells...");
}
