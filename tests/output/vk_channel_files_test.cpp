// Heading lines and "files_out.out" lines of the vk-channel tables, and which of them a project
// gets under its print switches, csv option and steps per day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "output/landscape_files_support.h"
#include "output/routing/routing_output_files.h"

namespace {

using basin_module::basin_print_codes;
using basin_module::PRINT_PERIOD_SWITCHES;
using lsout_test::csv_of;
using lsout_test::OpenerFolder;
using lsout_test::title;
using lsout_test::widths;

// The 75 names run as 11 leading fields (four date parts, unit, gis_id, name, area, precip, evap,
// seep), then storage, inflow and outflow blocks of 18 that follow one order and each close with
// "null", then 10 more from water_temp on. A constituent added to one block therefore belongs in
// all three, and the units, the widths and the tested lengths change with it.
const std::string VK_COLUMNS =
    "  jday   mon   day    yr     unit   gis_id   name                  area         precip           eva"
    "p           seep          flo_stor       sed_stor      orgn_stor      sedp_stor       no3_stor      "
    "solp_stor      chla_stor       nh3_stor       no2_stor      cbod_stor       dox_stor       san_stor "
    "      sil_stor       cla_stor       sag_stor       lag_stor       grv_stor           null         fl"
    "o_in         sed_in        orgn_in        sedp_in         no3_in        solp_in        chla_in      "
    "   nh3_in         no2_in        cbod_in         dox_in         san_in         sil_in         cla_in "
    "        sag_in         lag_in         grv_in           null        flo_out        sed_out       orgn"
    "_out       sedp_out        no3_out       solp_out       chla_out        nh3_out        no2_out      "
    " cbod_out        dox_out        san_out        sil_out        cla_out        sag_out        lag_out "
    "       grv_out           null     water_temp           gwsw           canl           drng         gw"
    "sw_n         canl_n         drng_n         gwsw_p         canl_p         drng_p"
    ;  // 1079 characters
// Two characters shorter than the names because the field under flo_stor is 15 wide here and 17
// there. From that field on, a unit sits two places further left than its name, so the two lines
// can't share one list of widths. The "null" fields have no unit.
const std::string VK_UNITS =
    "                                                                     ha            m^3            m^"
    "3            m^3             m^3           tons            kgN            kgP            kgN        "
    "    kgP             kg            kgN            kgN             kg             kg           tons   "
    "        tons           tons           tons           tons           tons                         m^3"
    "/s           tons            kgN            kgP            kgN            kgP             kg        "
    "    kgN            kgN             kg             kg           tons           tons           tons   "
    "        tons           tons           tons                         m^3/s           tons            k"
    "gN            kgP            kgN            kgP             kg            kgN            kgN        "
    "     kg             kg           tons           tons           tons           tons           tons   "
    "        tons                          degc            m^3            m^3            m^3            k"
    "gN            kgN            kgN            kgP            kgP            kgP"
    ;  // 1077 characters
// deg_btm and deg_bank appear twice on purpose: the first pair is in tons, the second in metres.
// The eight blanks at the end belong to the last field; trimmed, the line would drop from 457 to
// 449 characters.
const std::string MORPH_COLUMNS =
    "  jday   mon   day    yr   unit  gis_id  name                    flo_in          geo_bf         flo_"
    "out           peakr         sed_in        sed_out         washld          bedld            dep      "
    "  deg_btm       deg_bank         hc_sed          width          depth          slope        deg_btm "
    "      deg_bank         hc_len      flo_in_mm       aqu_in_mm      flo_out_mm        sed_stor      n_"
    "tot          p_tot         dep_bf        velav_bf        "
    ;  // 457 characters
const std::string MORPH_UNITS =
    "                                                                  m^3/s           m^3/s           m^"
    "3/s           m^3/s           tons           tons           tons           tons           tons      "
    "     tons           tons           tons              m              m            m/m              m "
    "             m              m             mm              mm              mm            tons       k"
    "g_N           kg_P            m/s             m/s        "
    ;  // 457 characters
// The blank at the end counts in both subdaily lines, since they are compared whole.
const std::string SUBDAY_COLUMNS =
    "  jday   mon   day    yr   unit  gis_id   tstep  name                   flo_out ";  // 80 characters
const std::string SUBDAY_UNITS =
    "                                                                            m^3 ";  // 80 characters

// Pairs are {number of fields, width}. The sum must equal the length of the names line: 4x6 + 2x9
// + 5x15 + 17 + 63x15 = 1079.
const std::vector<int> VK_WIDTHS = widths({{4, 6}, {2, 9}, {5, 15}, {1, 17}, {63, 15}});
// One list serves both names and units, as both lines are 457 long: 24 + 16 + 64 + 225 + 128, over
// 33 fields.
const std::vector<int> MORPH_WIDTHS = widths({{4, 6}, {2, 8}, {4, 16}, {15, 15}, {8, 16}});

// The tests fill this by position, as in {2, {"y", "n", "n", "n"}, "n", 24}, so reordering the
// members would change what the cases mean. The defaults turn on every period and the csv but,
// with one step per day, no subdaily table.
struct Project {
  int channels = 2;
  // Order of the switches: day, month, year, average annual.
  PRINT_PERIOD_SWITCHES row{"y", "y", "y", "y"};
  const char* csv = "y";
  int steps = 1;
};

// Sets all four inputs on every call, because they are globals that would otherwise carry over
// from the case before. Each test creates its OpenerFolder first and then calls this.
void open_for(const Project& p) {
  object_counts_module::object_counts.chandeg = p.channels;
  basin_print_codes.channel_vk = p.row;
  basin_print_codes.csv = p.csv;
  time_module::sim_time.step = p.steps;
  open_vk_channel_outputs();
}

TEST(VkChannelFiles, HeadingLinesOfEveryTableCharacterForCharacter) {
  OpenerFolder f;
  open_for({});
  // Checks the expected texts themselves, so a blank lost while editing a literal shows up here as
  // a wrong length and not as a long mismatch further down.
  ASSERT_EQ(VK_COLUMNS.size(), 1079u);
  ASSERT_EQ(VK_UNITS.size(), 1077u);
  ASSERT_EQ(MORPH_COLUMNS.size(), 457u);
  for (const char* per : {"day", "mon", "yr", "aa"}) {
    const std::string vk = std::string("channel_vk_") + per;
    EXPECT_EQ(f.lines(vk + ".txt"), (std::vector<std::string>{title(), " " + VK_COLUMNS, " " + VK_UNITS})) << vk;
    const auto csv = f.lines(vk + ".csv");
    // Stops the test before the indexing below could read past a short file.
    ASSERT_EQ(csv.size(), 3u) << vk;
    EXPECT_EQ(csv[0], title());
    EXPECT_EQ(csv[1], csv_of(" " + VK_COLUMNS, VK_WIDTHS));
    // 1079 characters of fields plus 74 commas between the 75 fields.
    EXPECT_EQ(csv[1].size(), 1153u);
    // The units need their own widths: 64 equal fields replace the 17 and the 63, giving 24 + 18 +
    // 75 + 960 = 1077.
    EXPECT_EQ(csv[2], csv_of(" " + VK_UNITS, widths({{4, 6}, {2, 9}, {5, 15}, {64, 15}})));
    const std::string morph = std::string("channel_vkmorph_") + per;
    EXPECT_EQ(f.lines(morph + ".txt"),
              (std::vector<std::string>{title(), " " + MORPH_COLUMNS, " " + MORPH_UNITS}))
        << morph;
    EXPECT_EQ(f.lines(morph + ".csv"), (std::vector<std::string>{title(), csv_of(" " + MORPH_COLUMNS, MORPH_WIDTHS),
                                                                 csv_of(" " + MORPH_UNITS, MORPH_WIDTHS)}))
        << morph;
  }
  // The name field keeps its trailing blanks in the comma form.
  EXPECT_NE(f.lines("channel_vk_day.csv")[1].find(",   name        ,"), std::string::npos);
}

// Needs both conditions: 24 steps and the daily switch on. The cases of the next test cover either
// one missing.
TEST(VkChannelFiles, SubdailyTableComesFirstOnlyWithStepsAndTheDailySwitch) {
  OpenerFolder f;
  open_for({2, {"y", "n", "n", "n"}, "n", 24});
  EXPECT_EQ(f.lines("channel_vk_subday.txt"),
            (std::vector<std::string>{title(), " " + SUBDAY_COLUMNS, " " + SUBDAY_UNITS}));
  const auto listed = f.listed();
  // Guards the three indexed reads, and shows that the other periods and the csv forms add no
  // line.
  ASSERT_EQ(listed.size(), 3u);
  // The file name starts one place earlier here than on the other lines, at position 26 and not
  // 27.
  EXPECT_EQ(listed[0], " PLOV-DEG_CHANNEL         channel_vk_subday.txt");
  EXPECT_EQ(listed[1], " PLOV-DEG_CHANNEL          channel_vk_day.txt");
  EXPECT_EQ(listed[2], " PLOV-DEG_CHANNEL_MORPH    channel_vkmorph_day.txt");
}

// The lists are compared in order: all channel_vk tables before the channel_vkmorph ones, periods
// from day to average annual, and each .txt directly before its .csv. The daily switch governs the
// morph day table but not the channel_vk day table, which only a count of zero channels
// suppresses.
TEST(VkChannelFiles, FilesAndListingFollowSwitchesCsvAndSteps) {
  struct Case {
    const char* what;
    Project p;
    std::vector<std::string> listed;
  };
  const std::vector<Case> cases = {
      {"daily only, csv, one step", {2, {"y", "n", "n", "n"}, "y", 1},
       {" PLOV-DEG_CHANNEL          channel_vk_day.txt", " PLOV-DEG_CHANNEL          channel_vk_day.csv",
        " PLOV-DEG_CHANNEL_MORPH    channel_vkmorph_day.txt", " PLOV-DEG_CHANNEL_MORPH    channel_vkmorph_day.csv"}},
      {"daily off: the day table is headed all the same", {1, {"n", "n", "y", "n"}, "y", 24},
       {" PLOV-DEG_CHANNEL          channel_vk_day.txt", " PLOV-DEG_CHANNEL          channel_vk_day.csv",
        " PLOV-DEG_CHANNEL          channel_vk_yr.txt", " PLOV-DEG_CHANNEL          channel_vk_yr.csv",
        " PLOV-DEG_CHANNEL_MORPH    channel_vkmorph_yr.txt", " PLOV-DEG_CHANNEL_MORPH    channel_vkmorph_yr.csv"}},
      {"every period, no csv", {3, {"y", "y", "y", "y"}, "n", 1},
       {" PLOV-DEG_CHANNEL          channel_vk_day.txt", " PLOV-DEG_CHANNEL          channel_vk_mon.txt",
        " PLOV-DEG_CHANNEL          channel_vk_yr.txt", " PLOV-DEG_CHANNEL          channel_vk_aa.txt",
        " PLOV-DEG_CHANNEL_MORPH    channel_vkmorph_day.txt", " PLOV-DEG_CHANNEL_MORPH    channel_vkmorph_mon.txt",
        " PLOV-DEG_CHANNEL_MORPH    channel_vkmorph_yr.txt", " PLOV-DEG_CHANNEL_MORPH    channel_vkmorph_aa.txt"}},
      {"no vk channels: nothing at all", {0, {"y", "y", "y", "y"}, "y", 24}, {}},
  };
  for (const auto& c : cases) {
    // A new folder for each case; files left in view from an earlier one would break the last
    // case, which expects no channel_vk_day.txt.
    OpenerFolder f;
    open_for(c.p);
    EXPECT_EQ(f.listed(), c.listed) << c.what;
    // Position 27 is where the file name begins under both labels: 17 characters and 10 blanks, or
    // 23 and 4.
    for (const auto& l : c.listed) EXPECT_TRUE(f.exists(l.substr(27))) << c.what << ": " << l;
    EXPECT_EQ(f.exists("channel_vk_day.txt"), c.p.channels > 0) << c.what;
    // Holds for every case: those with 24 steps have either the daily switch off or no channels.
    EXPECT_FALSE(f.exists("channel_vk_subday.txt")) << c.what;
  }
  // With every switch off, the day table still gets its title, names and units lines, while the
  // morph table is not created.
  OpenerFolder f;
  open_for({1, {"n", "n", "n", "n"}, "n", 1});
  EXPECT_EQ(f.lines("channel_vk_day.txt").size(), 3u);
  EXPECT_FALSE(f.exists("channel_vkmorph_day.txt"));
}

}  // namespace
