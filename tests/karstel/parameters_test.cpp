// Named parameters on the small grid: array parameters with zones and multipliers, instances
// of areal parameters, list parameters, and the list reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/framework/utl7.h"
#include "karstel/karstel_support.h"
#include "platform/stop.h"
#include "platform/units.h"

using karstel_test::RunFolder;
using test_support::has_lines;
using test_support::lines_of;
using test_support::rtrim;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace pb = karstel_parameter_block;

namespace {

// Unit the package text is read from. The number is also part of an expected message further down
// ("FILE UNIT   60"), so the two must change together.
constexpr int PKG = 60;

// The small grid set up, with a package file open on unit 60.
void setup_with_package(RunFolder& run, const std::string& package) {
  // Runs before the package is opened. The tests rely on what it leaves behind: the listing unit,
  // IBOUND, the zone and multiplier arrays, and the parameters entered by the value file.
  qlnk_karstel_setup();
  run.put("pkg.txt", package);
  // ASSERT_ macros return from the function they stand in, which is why this helper returns void.
  ASSERT_EQ(plat::open_unit(PKG, "pkg.txt", plat::input_options()), 0);
}

}  // namespace

TEST(KarstelArrayParameters, LayerPropertiesFromZonesAndMultipliers) {
  RunFolder run("small");
  setup_with_package(run,
                     "HK_1 hk 2.0 2\n1 NONE ALL\n2 ramp Zones 1 2 0 3\n"
                     "Vk_a VK 1.0 1\n2 COMBO zones 3\n");
  int ip = 0;
  plat::Chr<4> ptyp;
  // The 1 after ip says that each cluster line starts with a layer number. The final -1 is the
  // value the test expects to find in PRMACTIVE afterwards.
  UPARARRRP(PKG, gb::ILISTUNIT, ip, 1, ptyp, 1, 0, -1);
  EXPECT_EQ(ip, 1);  // the entry of the parameter-value file, whose value is kept
  EXPECT_EQ(ptyp.str(), "HK");
  // The 5.0 of the value file wins over the 2.0 written in the package text.
  EXPECT_FLOAT_EQ(pb::PRMVALUE(1), 5.0f);
  EXPECT_EQ(pb::PRMACTIVE(1), -1);
  // The same call again reads the next definition, Vk_a, because unit 60 now stands just after the
  // two clusters of the first one.
  UPARARRRP(PKG, gb::ILISTUNIT, ip, 1, ptyp, 1, 0, -1);
  // Vk_a is a new name and lands in entry 3 with a total of 3, so two entries existed before the
  // package added one.
  EXPECT_EQ(ip, 3);
  EXPECT_EQ(pb::NPRMDEF, 3);
  // Cluster 2 is the second line of Hk_1. Two kept zone values give 6 in field 4, which fits
  // values stored from field 5 on. Had the 3 after the 0 been taken too, the number would be
  // larger.
  EXPECT_EQ(pb::PRMCLUSTER(4, 2), 6);  // zone values 1 and 2: the list ends at the 0
  float a[6];
  // Fills one layer of 3 columns by 2 rows from the clusters of that type and layer. The cluster
  // for layer 1 has neither multiplier nor zones, so each cell gets the plain value 5.0.
  UPARARRSUBST(a, 3, 2, 1, "HK", gb::ILISTUNIT, "   HORIZ. HYD. COND.    ", 0);
  for (float v : a) EXPECT_FLOAT_EQ(v, 5.0f);
  UPARARRSUBST(a, 3, 2, 2, "HK", gb::ILISTUNIT, "   HORIZ. HYD. COND.    ", 0);
  // Value 5.0 times the ramp multipliers 1, 2, 3 and 4. The last two cells, row 2 columns 2 and 3,
  // lie outside zones 1 and 2 and stay 0.
  const float want[6] = {5, 10, 15, 20, 0, 0};
  for (int v = 0; v < 6; ++v) EXPECT_FLOAT_EQ(a[v], want[v]) << v;
  UPARARRSUBST(a, 3, 2, 2, "VK", gb::ILISTUNIT, "   VERT HYD COND        ", 0);
  // This element held 20 after the previous call, so the 0 also shows that the substitution clears
  // the array before adding clusters.
  EXPECT_FLOAT_EQ(a[3], 0.0f);
  EXPECT_FLOAT_EQ(a[4], 27.5f);  // combo x 1.0 in zone 3
  const std::string lst = run.get("karstel.lst");
  // The name is listed as Hk_1, the spelling already entered, although the package writes HK_1.
  // Names therefore match without regard to case.
  EXPECT_TRUE(has_lines(lst, {" ", " PARAMETER NAME:Hk_1         TYPE:HK     CLUSTERS:   2",
                              " Parameter value from package file is:    2.0000",
                              " This value has been changed to:          5.0000    , as read from",
                              " the Parameter Value file",
                              "                LAYER:   1    MULTIPLIER ARRAY: NONE    ZONE ARRAY: ALL",
                              "                LAYER:   2    MULTIPLIER ARRAY: ramp    ZONE ARRAY: Zones",
                              "                ZONE VALUES:    1    2"}));
  EXPECT_TRUE(has_lines(lst, {" ", "    HORIZ. HYD. COND.     is defined by the following parameters:", " Hk_1", " ",
                              "    HORIZ. HYD. COND.     =   5.00000     FOR LAYER   1"}));
  // Cells of an active layer that no cluster covers stop the run after every one is listed.
  float work[6];
  // The arguments after the listing unit are layer, columns, rows and layers. The work array goes
  // in without values, so the check cannot depend on its contents. The two cells reported are the
  // ones left at 0 above.
  EXPECT_THROW(UPARARRCK(work, gb::IBOUND, gb::ILISTUNIT, 2, 3, 2, 2, "HK  "), plat::StopRun);
  EXPECT_TRUE(has_lines(run.get("karstel.lst"),
                        {" ROW:     2, COLUMN:     2 IN LAYER   2 NOT DEFINED FOR PARAMETER TYPE HK",
                         " ROW:     2, COLUMN:     3 IN LAYER   2 NOT DEFINED FOR PARAMETER TYPE HK", "",
                         " PARAMETER DEFINITIONS INCOMPLETE -- STOP EXECUTION (UPARARRCK)"}));
  // There is nothing to compare here: returning without a stop is the result being tested.
  UPARARRCK(work, gb::IBOUND, gb::ILISTUNIT, 1, 3, 2, 2, "HK  ");  // layer 1 is covered
}

// The package text is consumed strictly in order: header, the line "1 0", the definition with
// instances wet and dry, then one line for each of the three substitution calls. Adding or
// removing a call shifts what the later ones read.
TEST(KarstelArrayParameters, InstancesPerStressPeriod) {
  RunFolder run("small");
  setup_with_package(run,
                     "PARAMETER 1\n1 0\nrech_a RCH 0.5 1 INSTANCES 2\nwet\nhalf ALL\ndry\nNONE all\n"
                     "RECH_A DRY 7\nrech_a Wet\nrech_a moist\n");
  std::string line;
  URDLINE(PKG, line);
  int np = 0;
  // Takes the count from the header and replaces the line with the next one, "1 0". That leaves
  // unit 60 at the definition of rech_a.
  UPARARRHDR(PKG, gb::ILISTUNIT, line, np);
  EXPECT_EQ(np, 1);
  int ip = 0;
  plat::Chr<4> ptyp;
  // Here the argument after ip is 0, so cluster lines carry no layer number ("half ALL"), and the
  // 1 before the last argument allows the INSTANCES keyword.
  UPARARRRP(PKG, gb::ILISTUNIT, ip, 0, ptyp, 1, 1, 0);
  EXPECT_EQ(pb::PRMLOC(3, ip), 2);
  // PRMLOC(4, ip) is the position of the first instance name and the others follow it, so adding 1
  // gives the second instance, dry.
  EXPECT_EQ(pb::PRMINSTNAME(pb::PRMLOC(4, ip) + 1).str(), "dry");
  // Clears the active marks of this type, as at the start of a stress period. Without it, a
  // parameter used in one period would be refused in the next.
  UPARTYPDEACT("RCH");
  float a[6];
  int iprn = 0;
  // Reads "RECH_A DRY 7" and finds the parameter and the instance despite the capitals. The 7
  // comes back as the print code in iprn.
  UPARARRSUB2(a, 3, 2, 0, 1, PKG, gb::ILISTUNIT, "RCH", "RECHARGE", "RCH", iprn);
  // The dry cluster has no multiplier, so each cell holds the parameter value itself. It is 0.001
  // and not the 0.5 of the package, so that value has been replaced.
  for (float v : a) EXPECT_FLOAT_EQ(v, 0.001f);
  EXPECT_EQ(iprn, 7);
  // For a parameter with instances the active mark is the number of the instance in use; dry is
  // the second.
  EXPECT_EQ(pb::PRMACTIVE(ip), 2);
  // A second use in the same stress period stops the run.
  EXPECT_THROW(UPARARRSUB2(a, 3, 2, 0, 1, PKG, gb::ILISTUNIT, "RCH", "RECHARGE", "RCH", iprn), plat::StopRun);
  // The marks are cleared again so that the next stop comes from the unknown instance "moist" and
  // not from the check for a second use.
  UPARTYPDEACT("RCH");
  EXPECT_THROW(UPARARRSUB2(a, 3, 2, 0, 1, PKG, gb::ILISTUNIT, "RCH", "RECHARGE", "RCH", iprn), plat::StopRun);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {"     1 Named Parameters"}));
  EXPECT_TRUE(has_lines(lst, {"   NUMBER OF INSTANCES:    2", "", "   INSTANCE:  wet"}));
  EXPECT_TRUE(has_lines(lst, {" Parameter:  RECH_A", "   Instance:  DRY"}));
  EXPECT_TRUE(has_lines(lst, {"", " *** ERROR: PARAMETER \"rech_a    \" HAS ALREADY BEEN ACTIVATED THIS STRESS PERIOD",
                              " -- STOP EXECUTION (UPARARRSUB2)"}));
  EXPECT_TRUE(has_lines(lst, {"", " The RCH file specifies undefined instance \"MOIST     \" for parameter rech_a"}));
}

// Definitions that stop the run, each with the listing line that explains it.
TEST(KarstelArrayParameters, DefinitionErrorsStop) {
  // One package text that must stop the run, with the listing lines that explain why.
  struct Case {
    std::string file;
    int instances;  // the instance flag passed by the package
    std::vector<std::string> listing;
  };
  const std::vector<Case> cases = {
      // A second definition of a name that the value file entered and a package defined.
      {"Hk_1 HK 1.0 1\n1 NONE ALL\nHK_1 HK 1.0 1\n1 NONE ALL\n", 0, {" Duplicate parameter name: HK_1      "}},
      {"P1 HK 1.0 0\n", 0,
       {" ERROR:  DEFINITION FOR PARAMETER \"P1        \" INCLUDES NO CLUSTERS", "   -- STOP EXECUTION (UPARARRRP)"}},
      {"P1 HK 1.0 1\n1 nosuch ALL\n", 0,
       {"                LAYER:   1    MULTIPLIER ARRAY: nosuch    ZONE ARRAY: ALL",
        " Multiplier array has not been defined"}},
      {"P1 HK 1.0 1\n1 NONE Zones\n", 0,
       {" There were no zone values specified in the cluster", " At least one zone must be specified"}},
      {"P1 HK 1.0 1\n1 NONE nosuch 1 2\n", 0,
       {"                ZONE VALUES:    1    2", " Zone array has not been defined"}},
      {"P1 HK x 1\n", 0, {" FILE UNIT   60 : ERROR CONVERTING \"x\" TO A REAL NUMBER IN LINE:"}},
      {"P1 RCH 1.0 1 INSTANCES 0\n", 1,
       {" *** ERROR: NUMINST SPECIFIED LESS THAN 1 FOR PARAMETER \"P1        \"",
        "            OF TYPE \"RCH \" -- STOP EXECUTION (UPARARRRP)"}},
      {"P1 RCH 1.0 1 INSTANCES 2\nI1\nNONE ALL\ni1\nNONE ALL\n", 1,
       {" *** ERROR: \"I1        \" IS A DUPLICATE INSTANCE NAME FOR THIS PARAMETER", " -- STOP EXECUTION (UINSRP)"}},
  };
  // The name P1 recurs across the cases, so each one needs its own folder and setup; an entry left
  // from an earlier case would count as a duplicate.
  for (const auto& c : cases) {
    RunFolder run("small");
    setup_with_package(run, c.file);
    int ip = 0;
    plat::Chr<4> ptyp;
    // Parameters with instances are areal and have no layer on their cluster lines; the others do.
    // The flag is therefore the opposite of the instance flag.
    const int lflag = c.instances > 0 ? 0 : 1;
    // Two calls are needed for the duplicate name: the first definition of Hk_1 is accepted
    // because the name came from the value file, and only the second one stops. The other cases
    // hold a single definition and stop in the first call.
    EXPECT_EQ(stop_status([&] {
                UPARARRRP(PKG, gb::ILISTUNIT, ip, lflag, ptyp, 1, c.instances, c.instances > 0 ? 0 : -1);
                UPARARRRP(PKG, gb::ILISTUNIT, ip, lflag, ptyp, 1, c.instances, c.instances > 0 ? 0 : -1);
              }),
              1)
        << c.file;
    const std::string lst = run.get("karstel.lst");
    EXPECT_TRUE(has_lines(lst, c.listing)) << c.file << "\n" << lst;
  }
}

// More clusters than the store holds: the message, the entry and its cluster count, its name
// and the whole locator table with this parameter's locators filled in.
TEST(KarstelArrayParameters, TooManyClustersStop) {
  RunFolder run("small");
  setup_with_package(run, "P1 HK 1.0 19999\n");
  // Pretends that two clusters are in use, so the new parameter would need 2 + 19999 = 20001, one
  // more than the 20000 available.
  pb::NPRMCLUSTER = 2;
  int ip = 0;
  plat::Chr<4> ptyp;
  // The package holds no cluster lines at all, so the stop has to come from the count on the
  // definition line, before any cluster is read or stored.
  EXPECT_EQ(stop_status([&] { UPARARRRP(PKG, gb::ILISTUNIT, ip, 1, ptyp, 1, 0, -1); }), 1);
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {" 20001 CLUSTERS WERE SPECIFIED, BUT THERE IS SPACE FOR ONLY20000"}));
  // The new locators run from cluster 3, the first free one, to 20001, with 0 instances.
  EXPECT_TRUE(has_lines(lst, {"P1        ", "         0         0         0         0",
                              "         0         0         0         0", "         3     20001         0         1"}))
      << lst;
  // A table cut off after the entries in use would leave the listing far shorter than this.
  EXPECT_EQ(lines_of(lst).size() > 2000u, true);
}

// The optional parameter header of array and list packages.
TEST(KarstelParameters, HeaderLines) {
  struct Case {
    std::string first;
    bool list;
    int np, mxl;
    std::string listing;
    std::string line_after;  // first word of the line left for the package
  };
  // Negative counts are treated as 0, and the keyword is accepted in either case. A first line
  // without the keyword is no header: it stays in place for the package and gives counts of 0. The
  // list form prints the zero counts, while the array form says there are no parameters.
  const std::vector<Case> cases = {
      {"PARAMETER 2", false, 2, 0, "     2 Named Parameters     ", "NEXT"},
      {"parameter -4", false, 0, 0, " No named parameters", "NEXT"},
      {"3 2 1", false, 0, 0, " No named parameters", "3"},
      {"PARAMETER 3 12", true, 3, 12, "          3 Named Parameters             12 List entries", "NEXT"},
      {"PARAMETER -1 -5", true, 0, 0, "          0 Named Parameters              0 List entries", "NEXT"},
      {"20 1 0", true, 0, 0, " No named parameters", "20"},
  };
  for (const auto& c : cases) {
    RunFolder run("small");
    setup_with_package(run, "NEXT line\n");
    std::string line = c.first;
    // Lines are handled at the fixed width KLINE, so the short text is padded with blanks first.
    line.resize(KLINE, ' ');
    // Starting at 7 makes an expected 0 meaningful: the header routine must have written it.
    int np = 7, mxl = 7;
    if (c.list) {
      UPARLSTHDR(PKG, gb::ILISTUNIT, line, np, mxl);
      EXPECT_EQ(mxl, c.mxl) << c.first;
    } else {
      UPARARRHDR(PKG, gb::ILISTUNIT, line, np);
    }
    EXPECT_EQ(np, c.np) << c.first;
    // NEXT comes from the package file and shows that the header was consumed and the following
    // line read. Otherwise the first word of the original line is still there.
    EXPECT_EQ(line.substr(0, c.line_after.size()), c.line_after) << c.first;
    EXPECT_EQ(lines_of(run.get("karstel.lst")).back(), c.listing) << c.first;
  }
}

TEST(KarstelListParameters, DefinitionInstancesAndSubstitution) {
  RunFolder run("small");
  setup_with_package(run,
                     "PARAMETER 1 4\n4 0\nRiv_1 RIV 2.0 2 INSTANCES 2\nspring\n1 1 1 5.0 10.0 4.0\n1 2 2 6.0 20.0 5.0\n"
                     "fall\nSFAC 0.5\n2 1 3 7.0 30.0 6.0\n2 2 1 8.0 40.0 7.0\nriv_1 FALL\n");
  std::string line;
  URDLINE(PKG, line);
  int np = 0, mxl = 0;
  UPARLSTHDR(PKG, gb::ILISTUNIT, line, np, mxl);
  EXPECT_EQ(np, 1);
  EXPECT_EQ(mxl, 4);
  // Seven values for each entry: layer, row, column, stage, conductance, bottom and one spare. Ten
  // entries leave 1 to 4 for the list in use and 5 to 8 for the definitions.
  plat::Array2<float> rlist(1, 7, 1, 10, 0.0f);
  int lstsum = 5, ip = 0, ninst = 0;
  EXPECT_EQ(rtrim(line), "4 0");  // the line after the header, left for the package
  // Reserves room without reading entries: 2 instances of 2 entries take 5 to 8, and lstsum moves
  // on to 9, the next free entry.
  UPARLSTRP(lstsum, 10, PKG, gb::ILISTUNIT, ip, "RIV", "RIV", 1, ninst);
  EXPECT_EQ(ninst, 2);
  EXPECT_EQ(lstsum, 9);
  EXPECT_EQ(pb::PRMLOC(1, ip), 5);
  EXPECT_EQ(pb::PRMLOC(2, ip), 8);
  // The caller reads the instances itself. Each instance name stands on the line before its list,
  // so UINSRP has to come before UREADLIST.
  for (int inst = 1; inst <= 2; ++inst) {
    UINSRP(inst, PKG, gb::ILISTUNIT, ip, 1);
    // The first entry is 5 for spring and 7 for fall. The 5, 5 near the end limits SFAC to field
    // 5, the conductance.
    UREADLIST(2, rlist, 5 + (inst - 1) * 2, 7, 10, 1, PKG, gb::ILISTUNIT, "LAYER   ROW   COL   STAGE   COND   RBOT",
              {}, 0, 0, 1, 3, 2, 2, 5, 5, 1);
  }
  EXPECT_FLOAT_EQ(rlist(5, 7), 15.0f);  // the scale factor of the fall list
  // One entry counts as already in use, so the substituted ones must follow it in 2 and 3.
  int ntot = 1;
  UPARTYPDEACT("RIV");
  // Reads "riv_1 FALL", copies stored entries 7 and 8 to 2 and 3, and multiplies field 5 by the
  // parameter value 2.0.
  UPARLSTSUB(PKG, "RIV", gb::ILISTUNIT, "RIV", rlist, 7, 7, 6, 4, ntot, 5, 5, "LAYER   ROW   COL   STAGE   COND   RBOT",
             {}, 0, 0);
  EXPECT_EQ(ntot, 3);
  EXPECT_FLOAT_EQ(rlist(1, 2), 2.0f);
  EXPECT_FLOAT_EQ(rlist(3, 2), 3.0f);
  EXPECT_FLOAT_EQ(rlist(5, 2), 30.0f);  // 15 x 2.0
  EXPECT_FLOAT_EQ(rlist(4, 3), 8.0f);   // not scaled
  EXPECT_FLOAT_EQ(rlist(5, 8), 20.0f);  // the stored entries stay as read
  const std::string lst = run.get("karstel.lst");
  EXPECT_TRUE(has_lines(lst, {"          1 Named Parameters              4 List entries"}));
  EXPECT_TRUE(has_lines(lst, {" ", " PARAMETER NAME:Riv_1        TYPE:RIV", " Parameter value from package file is:    2.0000",
                              "   NUMBER OF ENTRIES:      2", "   NUMBER OF INSTANCES:    2"}));
  EXPECT_TRUE(has_lines(lst, {" LIST SCALING FACTOR= 0.50000", " (THE SCALE FACTOR WAS APPLIED TO FIELD 5)"}));
  EXPECT_TRUE(has_lines(lst, {" LAYER   ROW   COL   STAGE   COND   RBOT", " " + std::string(48, '-')}));
  EXPECT_TRUE(has_lines(lst, {"", " Parameter:  riv_1", "   Instance:  FALL"}));
  // The second fall entry: conductance 40 x 0.5 is stored as 20, then 20 x 2.0 gives 40.
  EXPECT_TRUE(has_lines(lst, {"      3      2      2      1       8.000           40.00           7.000"})) << lst;
}

TEST(KarstelListReader, RedirectionChecksAndCapacity) {
  RunFolder run("small");
  setup_with_package(run,
                     "OPEN/CLOSE wells.txt\n"
                     "         1         2         3      -5.0\n"
                     "1 3 1 -2.0\n");
  run.put("wells.txt", "SFAC 2.0\n1 2 3 -5.0 7.0\n2 1 1 -1.5 8.0\n");
  plat::Array2<float> rlist(1, 5, 1, 3, 0.0f);
  // Free format from a file opened for the list, one auxiliary value, closed afterwards.
  const plat::Chr<16> aux[1] = {"IFACE"};
  // Reads two entries into 1 and 2. SFAC 2.0 applies to field 4 only, turning -5.0 into -10.0 and
  // -1.5 into -3.0, while field 5 takes the IFACE value.
  UREADLIST(2, rlist, 1, 5, 3, 0, PKG, gb::ILISTUNIT, "LAYER   ROW   COL   Q", aux, 1, 1, 1, 3, 2, 2, 4, 4, 1);
  EXPECT_FLOAT_EQ(rlist(4, 1), -10.0f);
  EXPECT_FLOAT_EQ(rlist(5, 1), 7.0f);  // auxiliary values are not scaled
  EXPECT_FLOAT_EQ(rlist(4, 2), -3.0f);
  EXPECT_FALSE(plat::unit_is_open(99));
  // Fixed format in the package file itself.
  UREADLIST(1, rlist, 3, 4, 3, 0, PKG, gb::ILISTUNIT, "LAYER   ROW   COL   Q", {}, 0, 0, 0, 3, 2, 2, 4, 4, 0);
  EXPECT_FLOAT_EQ(rlist(2, 3), 2.0f);
  EXPECT_FLOAT_EQ(rlist(4, 3), -5.0f);
  // More entries than the list holds stop before anything is read; a row outside the grid stops.
  EXPECT_THROW(UREADLIST(2, rlist, 3, 4, 3, 1, PKG, gb::ILISTUNIT, "L", {}, 0, 0, 1, 3, 2, 2, 4, 4, 0),
               plat::StopRun);
  EXPECT_THROW(UREADLIST(1, rlist, 1, 4, 3, 1, PKG, gb::ILISTUNIT, "L", {}, 0, 0, 1, 3, 2, 2, 4, 4, 0),
               plat::StopRun);
  const std::string lst = run.get("karstel.lst");
  // The rule is 9 characters longer than the label, plus 16 for each auxiliary name: 21 + 16 + 9 =
  // 46 here, and 39 + 9 = 48 for the river list above.
  EXPECT_TRUE(has_lines(lst, {" LAYER   ROW   COL   Q         IFACE", " " + std::string(46, '-'),
                              "      1      1      2      3      -10.00           7.000"}));
  EXPECT_TRUE(has_lines(lst, {"  Row number in list is outside of the grid"}));
}
