// Heading lines and "files_out.out" lines of the basin routing tables, the flow-duration-curve
// file and the soft-calibration files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "control/basin_module.h"
#include "output/landscape_files_support.h"
#include "output/routing/routing_output_files.h"
#include "platform/units.h"

namespace {

using basin_module::basin_print_codes;
using basin_module::PRINT_PERIOD_SWITCHES;
using lsout_test::csv_of;
using lsout_test::OpenerFolder;
using lsout_test::title;
using lsout_test::widths;

// Compared whole with the second line of the file, so every blank counts; the pieces join with
// nothing between them, and a name may be split across two of them.
const std::string FDC_LINE =
    " ob_typ         props       area_ha   flash_idx       mean          max        p.1               p.5"
    "           p1                 p2             p3             p5            p10            p15        "
    "    p20            p25            p30            p35            p40            p45            p50   "
    "         p55            p60            p65            p70            p75            p80            p"
    "85            p90            p95            p97            p98            p99            min "
    ;  // 493 characters
const std::string HRU_CAL_LINE =
    "      name            ha        nbyr        precip        name           srr         lfr         pcr"
    "         etr         tfr         sed        orgn        orgp         no3        solp        name    "
    "         srr         lfr         pcr         etr         tfr         sed        orgn        orgp    "
    "     no3        solp          cn        esco     lat_len       petco       slope       tconc        "
    "etco       perco       revapc     cn3_swf    "
    ;  // 445 characters
// Names and units of this table are both 314 characters long and share one set of field widths, so
// a change in one line has to keep the other in step.
const std::string AQU_COLUMNS =
    "   jday   mon   day    yr   unit  gis_id  name                       flo          dep_wt            "
    "stor          rchrg           seep          revap         no3_st           minp           orgn      "
    "     orgp       no3_rchg       no3_loss        no3_lat       no3_seep        flo_cha        flo_res "
    "        flo_ls"
    ;  // 314 characters
const std::string AQU_UNITS =
    "                                                                       mm              m            "
    "  mm             mm             mm             mm        kg/ha_N        kg/ha_P        kg/ha_N      "
    "  kg/ha_P        kg/ha_N        kg/ha_N        kg/ha_N        kg/ha_N             mm             mm "
    "            mm"
    ;  // 314 characters
// Used by both basin_res and basin_vk_cha, which differ only in their units line. It is two
// characters longer than that line, because the field after the first eleven is 17 wide here and
// 15 there.
const std::string RES_COLUMNS =
    "   jday   mon   day    yr     unit   gis_id   name                  area         precip           ev"
    "ap           seep          flo_stor       sed_stor      orgn_stor      sedp_stor       no3_stor     "
    " solp_stor      chla_stor       nh3_stor       no2_stor      cbod_stor       dox_stor       san_stor"
    "       sil_stor       cla_stor       sag_stor       lag_stor       grv_stor           null         f"
    "lo_in         sed_in        orgn_in        sedp_in         no3_in        solp_in        chla_in     "
    "    nh3_in         no2_in        cbod_in         dox_in         san_in         sil_in         cla_in"
    "         sag_in         lag_in         grv_in           null        flo_out        sed_out       org"
    "n_out       sedp_out        no3_out       solp_out       chla_out        nh3_out        no2_out     "
    "  cbod_out        dox_out        san_out        sil_out        cla_out        sag_out        lag_out"
    "        grv_out           null"
    ;  // 930 characters
// The blank stretches stand under the columns headed "null", which close each of the storage,
// inflow and outflow groups.
const std::string RES_UNITS =
    "                                                                      ha            m^3            m"
    "^3            m^3             m^3           tons            kgN            kgP            kgN       "
    "     kgP             kg            kgN            kgN             kg             kg           tons  "
    "         tons           tons           tons           tons           tons                           "
    "m^3           tons            kgN            kgP            kgN            kgP             kg       "
    "     kgN            kgN             kg             kg           tons           tons           tons  "
    "         tons           tons           tons                           m^3           tons            "
    "kgN            kgP            kgN            kgP             kg            kgN            kgN       "
    "      kg             kg           tons           tons           tons           tons           tons  "
    "         tons               "
    ;  // 928 characters
// Serves the recall and routing-unit tables as it is, and lends everything from its flow column
// onward to PSC_COLUMNS.
const std::string RECALL_COLUMNS =
    "        jday         mon         day          yr   name        type              flo            sed "
    "          orgn           sedp            no3           solp           chla            nh3           "
    " no2           cbod            dox            san            sil            cla            sag      "
    "      lag            grv           null"
    ;  // 339 characters
// No table is compared with this line directly; it is the source from which RU_UNITS is made, and
// so has to be defined before it.
const std::string RECALL_UNITS =
    "                                                                               m^3/s           tons "
    "           kgN            kgP            kgN            kgP             kg            kgN           "
    " kgN             kg             kg           tons           tons           tons           tons      "
    "     tons           tons           degc"
    ;  // 339 characters
// The routing-unit and recall lines hold volumes: the same units with "m^3" over the flow column.
const std::string RU_UNITS = [] {
  // Works on a copy, swapping five characters for five. The two leading blanks in the new text
  // keep "m^3" right-aligned over the flow column and the line at 339 characters, so the same
  // widths still cut it correctly.
  std::string r = RECALL_UNITS;
  const std::size_t at = r.find("m^3/s");
  r.replace(at, 5, "  m^3");
  return r;
}();
// The basin point-source lines hold the recall sums per hectare of watershed.
const std::string PSC_UNITS =
    "                                                                              m^3/ha        tons/ha "
    "        kgN/ha         kgP/ha         kgN/ha         kgP/ha          kg/ha         kgN/ha         kg"
    "N/ha          kg/ha          kg/ha        tons/ha        tons/ha        tons/ha        tons/ha      "
    "  tons/ha        tons/ha           degc"
    ;  // 339 characters
// The 943 characters are one leading blank plus 66 fields: 3 x 6, 5, 9, 8, 2 x 16 and 58 x 15 add
// up to 942.
const std::string CHANNEL_COLUMNS =
    "  jday    mon   day   yr    unit  gis_id  name                 flo_in        flo_out            evap"
    "        tloss           sed_in        sed_out       sed_conc       orgn_in        orgn_out         o"
    "rgp_in        orgp_out        no3_in        no3_out          nh4_in        nh4_out         no2_in   "
    "     no2_out       solp_in       solp_out         chla_in       chla_out        cbod_in       cbod_o"
    "ut         dis_in        dis_out    solpst_in      solpst_out    sorbpst_in     sorbpst_out       re"
    "act             volat     setlpst          resuspst       difus         reactb          bury        "
    "    sedpest             bacp          baclp           met1           met2           met3        sand"
    "_in       sand_out        silt_in       silt_out        clay_in       clay_out        smag_in       "
    "smag_out         lag_in        lag_out        grvl_in       grvl_out        bnk_ero         ch_deg  "
    "       ch_dep         fp_dep       tot_ssed"
    ;  // 943 characters
const std::string CHANNEL_UNITS =
    "                                                                 ha-m           ha-m            ha-m"
    "         ha-m             tons           tons           mg/L           kgN             kgN          "
    "   kgP             kgP           kgN            kgN              kg             kg             kg   "
    "          kg           kgP            kgP              kg             kg             kg             "
    "kg             kg             kg       mg_pst          mg_pst        mg_pst          mg_pst      mg_"
    "pst                mg      mg_pst                mg      mg_pst             mg            mg        "
    "         mg              ---            ---            ---            ---            ---            "
    "---            ---            ---            ---            ---            ---            ---       "
    "     ---            ---            ---            ---            ---            ---            ---  "
    "          ---            ---            ---"
    ;  // 943 characters
// Laid out like RES_UNITS, with the stored volume in m^3 but the flows in and out as rates in
// m^3/s; the wider unit text takes up blanks, so the length stays 928.
const std::string VK_UNITS =
    "                                                                      ha            m^3            m"
    "^3            m^3             m^3           tons            kgN            kgP            kgN       "
    "     kgP             kg            kgN            kgN             kg             kg           tons  "
    "         tons           tons           tons           tons           tons                         m^"
    "3/s           tons            kgN            kgP            kgN            kgP             kg       "
    "     kgN            kgN             kg             kg           tons           tons           tons  "
    "         tons           tons           tons                         m^3/s           tons            "
    "kgN            kgP            kgN            kgP             kg            kgN            kgN       "
    "      kg             kg           tons           tons           tons           tons           tons  "
    "         tons               "
    ;  // 928 characters
// Opened by the same switch as the basin_vk_cha table, though it has its own columns, widths and
// unit numbers.
const std::string VKMORPH_COLUMNS =
    "   jday   mon   day    yr   unit  gis_id  name                    flo_in          geo_bf         flo"
    "_out           peakr         sed_in        sed_out         washld          bedld            dep     "
    "   deg_btm       deg_bank         hc_sed          width          depth          slope        deg_btm"
    "       deg_bank         hc_len      flo_in_mm       aqu_in_mm      flo_out_mm        sed_stor      n"
    "_tot          p_tot         dep_bf        velav_bf        "
    ;  // 458 characters
const std::string VKMORPH_UNITS =
    "                                                                   m^3/s           m^3/s           m"
    "^3/s           m^3/s           tons           tons           tons           tons           tons     "
    "      tons           tons           tons              m              m            m/m              m"
    "              m              m             mm              mm              mm            tons       "
    "kg_N           kg_P            m/s             m/s        "
    ;  // 458 characters

// The point-source tables head their name column at the left and leave the type column blank.
const std::string PSC_COLUMNS = " " + std::string("       jday         mon         day          yr name        ") +
                                std::string(6, ' ') + RECALL_COLUMNS.substr(67);

// One table family and all that is expected of it. The member pointer picks the family's switch
// row out of the global print codes. Text files take units base to base + 3 for day, month, year
// and average annual, and csv files the next four: recall, with base 4600, has its daily csv on
// 4604 and its last one on 4607. Columns and units carry separate widths because the reservoir
// layout cuts the two lines differently.
struct RoutingCase {
  std::string stem;
  PRINT_PERIOD_SWITCHES basin_module::BASIN_PRINT_CODES::*row;
  int base;
  std::string columns, units;
  std::vector<int> column_widths, unit_widths;
  std::vector<std::string> categories;  // day txt, day csv, ... aa csv
  std::vector<int> category_widths;
};

// Eight entries are four periods times two forms, for families whose category text is the same
// throughout.
std::vector<std::string> eight(const std::string& c) { return std::vector<std::string>(8, c); }

// Builds the table on the first call and hands out the same one afterwards; the static storage is
// what makes returning a reference valid.
const std::vector<RoutingCase>& routing_cases() {
  using B = basin_module::BASIN_PRINT_CODES;
  // Each pair is a count and a width: 4 x 6 + 2 x 8 + 3 x 16 + 15 x 15 = 313, one less than the
  // 314-character line, whose first blank belongs to no field.
  const auto aqu_w = widths({{4, 6}, {2, 8}, {3, 16}, {15, 15}});
  const auto wbody_w = widths({{4, 6}, {2, 9}, {5, 15}});
  // Both reservoir layouts start with the same eleven fields, 117 characters wide. The names go on
  // with 17 + 53 x 15 = 812 and the units with 54 x 15 = 810, which gives 65 fields each and
  // accounts for the difference of two between the lines.
  auto res_cols = wbody_w;
  for (int w : widths({{1, 17}, {53, 15}})) res_cols.push_back(w);
  auto res_units = wbody_w;
  for (int w : widths({{54, 15}})) res_units.push_back(w);
  // The fifth and sixth widths, 12 and 6, cover the name and type columns. The point-source table
  // uses the same widths, with the sixth field left blank.
  const auto rec_w = widths({{1, 11}, {2, 12}, {1, 13}, {1, 12}, {1, 6}, {1, 17}, {17, 15}});
  const auto cha_w = widths({{3, 6}, {1, 5}, {1, 9}, {1, 8}, {2, 16}, {58, 15}});
  const auto vkm_w = widths({{4, 6}, {2, 8}, {4, 16}, {15, 15}, {8, 16}});
  // Category texts and widths alternate text and csv within each period, so index 6 is the average
  // annual text file and 7 its csv; "RECALL AA" therefore applies to the text form alone. The
  // parentheses in the int vectors matter: they make eight copies of 26, where braces would make
  // the two elements 8 and 26.
  static const std::vector<RoutingCase> cases = {
      {"basin_aqu", &B::basin_aqu, 2090, AQU_COLUMNS, AQU_UNITS, aqu_w, aqu_w, eight("BASIN_AQUIFER"),
       {26, 30, 26, 26, 26, 26, 26, 26}},
      {"basin_res", &B::basin_res, 2100, RES_COLUMNS, RES_UNITS, res_cols, res_units, eight("BASIN_RESERVOIR"),
       {30, 30, 28, 30, 30, 29, 26, 24}},
      {"recall", &B::recall, 4600, RECALL_COLUMNS, RU_UNITS, rec_w, rec_w,
       {"RECALL", "RECALL", "RECALL", "RECALL", "RECALL", "RECALL", "RECALL AA", "RECALL"},
       std::vector<int>(8, 26)},
      {"basin_cha", &B::basin_cha, 2110, CHANNEL_COLUMNS, CHANNEL_UNITS, cha_w, cha_w, eight("BASIN_CHANNEL"),
       std::vector<int>(8, 26)},
      {"basin_vk_cha", &B::basin_vk_cha, 4900, RES_COLUMNS, VK_UNITS, res_cols, res_units,
       eight("BASIN_PLOV_DEG_CHANNEL"), std::vector<int>(8, 26)},
      {"basin_vk_chamorph", &B::basin_vk_cha, 2120, VKMORPH_COLUMNS, VKMORPH_UNITS, vkm_w, vkm_w,
       eight("BASIN_PLOV_DEG_CHAN_MORPH"), std::vector<int>(8, 26)},
      {"basin_psc", &B::basin_psc, 4500, PSC_COLUMNS, PSC_UNITS, rec_w, rec_w,
       {"BASIN_RECALL", "BASIN_RECALL", "BASIN_RECALL", "BASIN_RECALL", "BASIN_RECALL", "BASIN_RECALL",
        "BASIN_RECALL_AA", "BASIN_RECALL_AA"},
       std::vector<int>(8, 26)},
      {"ru", &B::ru, 2600, RECALL_COLUMNS, RU_UNITS, rec_w, rec_w, eight("ROUTING_UNITS"), std::vector<int>(8, 26)},
  };
  return cases;
}

// Returns a reference, so the caller can assign the switch through it. The numbering is that of
// PERIODS and of the unit offsets; any value other than 0, 1 or 2 selects the average annual
// switch.
plat::Chr<1>& flag(PRINT_PERIOD_SWITCHES& row, int period) {
  switch (period) {
    case 0: return row.d;
    case 1: return row.m;
    case 2: return row.y;
    default: return row.a;
  }
}

const char* const PERIODS[] = {"day", "mon", "yr", "aa"};

// Gives the expected listing line: a blank, the category padded to the width, then the file name.
// With width 26 the name starts at column 28. A category longer than the width would be cut by
// resize, but the longest one here, BASIN_PLOV_DEG_CHAN_MORPH, has 25 characters.
std::string listing(const std::string& category, int width, const std::string& name) {
  std::string c = category;
  c.resize(static_cast<std::size_t>(width), ' ');
  return " " + c + name;
}

// The csv form of the point-source heading lines: the blank sixth field is left out, so that
// the 23 fields of a data line stand under their names.
std::string without_sixth_field(const std::string& csv_line) {
  // After the loop p stands just behind the fifth comma, and e is the comma that ends the sixth
  // field. For "a,b,c,d,e,,g" both are 10 and the result is "a,b,c,d,e,g". The line needs at least
  // six commas, since a failed search would wrap round to position 0.
  std::size_t p = 0;
  for (int i = 0; i < 5; ++i) p = csv_line.find(',', p) + 1;
  const std::size_t e = csv_line.find(',', p);
  return csv_line.substr(0, p) + csv_line.substr(e + 1);
}

// Runs 8 families x 4 periods x 2 forms, 64 combinations, each with an OpenerFolder of its own and
// one period switch set.
TEST(BasinRoutingOpener, HeadsEveryFamilyInEveryPeriodAndForm) {
  for (const auto& c : routing_cases()) {
    for (int p = 0; p < 4; ++p) {
      for (const bool csv : {false, true}) {
        SCOPED_TRACE(c.stem + " " + PERIODS[p] + (csv ? " csv" : " txt"));
        OpenerFolder f;
        // The member access in c.row binds tighter than .*, so this reads the row pointer from the
        // case and applies it to the global print codes.
        flag(basin_print_codes.*c.row, p) = "y";
        // The csv switch is shared by all tables and adds a file to the text one, which is why the
        // text checks below run in both forms.
        if (csv) basin_print_codes.csv = "y";
        open_basin_routing_outputs();
        const std::string stem = c.stem + "_" + PERIODS[p];
        EXPECT_EQ(plat::unit_file_name(c.base + p), stem + ".txt");
        EXPECT_EQ(f.lines(stem + ".txt"), (std::vector<std::string>{title(), c.columns, c.units}));
        const auto listed = f.listed();
        // Searches for the line instead of comparing the whole listing, because the basin_vk_cha
        // switch opens two families and so lists files of both.
        const auto at =
            std::find(listed.begin(), listed.end(), listing(c.categories[2 * p], c.category_widths[2 * p], stem + ".txt"));
        // Has to be fatal: the csv branch goes on to use at + 1, which is not valid when the
        // search found nothing.
        ASSERT_NE(at, listed.end());
        if (!csv) {
          EXPECT_FALSE(f.exists(stem + ".csv"));
          continue;
        }
        EXPECT_EQ(plat::unit_file_name(c.base + p + 4), stem + ".csv");
        std::string cols = csv_of(c.columns, c.column_widths), units = csv_of(c.units, c.unit_widths);
        // The comma operator puts both assignments under the one condition. The text heading
        // checked above keeps the blank field; only the csv expectation drops it.
        if (c.stem == "basin_psc") cols = without_sixth_field(cols), units = without_sixth_field(units);
        EXPECT_EQ(f.lines(stem + ".csv"), (std::vector<std::string>{title(), cols, units}));
        // The csv file is expected directly after its text file in the listing, so that entry must
        // exist before it is dereferenced.
        ASSERT_NE(at + 1, listed.end());
        EXPECT_EQ(*(at + 1), listing(c.categories[2 * p + 1], c.category_widths[2 * p + 1], stem + ".csv"));
      }
    }
  }
}

// Checks the csv headings against literal numbers, so this test does not depend on csv_of or on
// the width tables.
TEST(BasinRoutingOpener, LineLengthsAndFieldCounts) {
  OpenerFolder f;
  basin_print_codes.csv = "y";
  for (auto* r : {&basin_print_codes.basin_res, &basin_print_codes.basin_cha, &basin_print_codes.basin_psc,
                  &basin_print_codes.recall})
    r->d = "y";
  open_basin_routing_outputs();
  struct Case {
    const char* file;
    std::size_t columns, units;
    long fields;
  };
  // The lengths are the field widths plus the commas between them: 929 + 64 = 993 for the
  // reservoir names, 927 + 64 = 991 for its units and 942 + 65 = 1007 for the channels. The
  // point-source line is the recall line's 361 less the six blanks and one comma of its missing
  // field, 354.
  for (const Case& c : {Case{"basin_res_day.csv", 993, 991, 65}, Case{"basin_cha_day.csv", 1007, 1007, 66},
                        Case{"recall_day.csv", 361, 361, 24}, Case{"basin_psc_day.csv", 354, 354, 23}}) {
    SCOPED_TRACE(c.file);
    const auto l = f.lines(c.file);
    // Fatal, since the lines below index all three entries.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], title());
    EXPECT_EQ(l[1].size(), c.columns);
    EXPECT_EQ(l[2].size(), c.units);
    // Fields are commas plus one, so blank fields such as the unit under "null" are counted too.
    EXPECT_EQ(std::count(l[1].begin(), l[1].end(), ',') + 1, c.fields);
    EXPECT_EQ(std::count(l[2].begin(), l[2].end(), ',') + 1, c.fields);
  }
  // The point-source text heading keeps its blank type column, as wide as the routing units' one.
  EXPECT_EQ(f.lines("basin_psc_day.txt")[1].size(), 339u);
}

// Each row sets the switches and states which calibration files must appear. hru-new.cal follows
// switch 1, for which the letter "a" is enough. hydrology-cal.hyd appears for either switch, but
// switch 3 counts only as a lower-case "y".
TEST(BasinRoutingOpener, FlowDurationAndCalibrationFiles) {
  struct Case {
    const char* what;
    const char* fdc;
    const char* cal_soft;
    const char* code1;
    const char* code3;
    bool hru_new, hydrology;
  };
  for (const Case& c : {Case{"nothing", "n", "n", "n", "n", false, false},
                        Case{"flow-duration curve", "y", "n", "n", "n", false, false},
                        Case{"switch 3 only", "n", "y", "n", "y", false, true},
                        Case{"switch 1 any letter but n", "n", "y", "a", "n", true, true},
                        Case{"upper-case switch 3", "n", "y", "n", "Y", false, false}}) {
    SCOPED_TRACE(c.what);
    OpenerFolder f;
    basin_print_codes.fdc = c.fdc;
    calibration_module::cal_soft = c.cal_soft;
    calibration_module::cal_codes(1) = c.code1;
    calibration_module::cal_codes(3) = c.code3;
    open_basin_routing_outputs();
    // Built up in step with the switches and compared whole, so an extra entry fails as well;
    // hru-new.cal and hydrology-cal.hyd are thereby expected to stay out of the listing.
    std::vector<std::string> want;
    if (c.fdc[0] == 'y') {
      want.push_back(" FDC                       flow_duration_curve.out");
      EXPECT_EQ(f.lines("flow_duration_curve.out"), (std::vector<std::string>{title(), FDC_LINE}));
      EXPECT_EQ(plat::unit_file_name(6000), "flow_duration_curve.out");
    }
    if (c.cal_soft[0] == 'y') {
      want.push_back(" HRU_SOFT_CALIB_OUT        hru-out.cal");
      EXPECT_EQ(f.lines("hru-out.cal"), (std::vector<std::string>{title(), HRU_CAL_LINE}));
    }
    EXPECT_EQ(f.listed(), want);
    EXPECT_EQ(f.exists("hru-new.cal"), c.hru_new);
    EXPECT_EQ(f.exists("hydrology-cal.hyd"), c.hydrology);
    if (c.hru_new) {
      // Unlike hru-out.cal, this file is opened without any heading lines.
      EXPECT_EQ(f.folder().get("hru-new.cal"), "");
    }
    if (c.hydrology) {
      EXPECT_EQ(plat::unit_file_name(5001), "hydrology-cal.hyd");
    }
  }
}

// Pins the order in which tables are opened, as seen in the listing. Seven yearly switches and the
// flow-duration switch give nine files, because basin_vk_cha opens two.
TEST(BasinRoutingOpener, OrderOfTheFamilies) {
  OpenerFolder f;
  // The order of these assignments has no bearing on the result: recall is set after the channel
  // rows here, yet is expected before them.
  for (auto* r : {&basin_print_codes.basin_aqu, &basin_print_codes.basin_res, &basin_print_codes.basin_cha,
                  &basin_print_codes.basin_vk_cha, &basin_print_codes.basin_psc, &basin_print_codes.recall,
                  &basin_print_codes.ru})
    r->y = "y";
  basin_print_codes.fdc = "y";
  open_basin_routing_outputs();
  const auto l = f.listed();
  std::vector<std::string> names;
  // Keeps what follows the last blank, which is the file name whatever the category's padding;
  // this relies on file names having no blanks.
  for (const auto& s : l) names.push_back(s.substr(s.rfind(' ') + 1));
  EXPECT_EQ(names, (std::vector<std::string>{"flow_duration_curve.out", "basin_aqu_yr.txt", "basin_res_yr.txt",
                                             "recall_yr.txt", "basin_cha_yr.txt", "basin_vk_cha_yr.txt",
                                             "basin_vk_chamorph_yr.txt", "basin_psc_yr.txt", "ru_yr.txt"}));
}

}  // namespace
