// Heading lines and "files_out.out" lines of the landscape tables, family by family, for each
// period in text and csv form, and the order and gates of the opener.
#include <gtest/gtest.h>

#include <algorithm>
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
using lsout_test::csv_of;
using lsout_test::line_from;
using lsout_test::OpenerFolder;
using lsout_test::title;
using lsout_test::widths;
using Ends = std::vector<std::pair<std::string, int>>;

// The NB, NCYCLE, NUT_CARB, LS and PW texts leave out the blank that opens a line; family_cases()
// puts it in front. For NB that gives one blank plus field widths of 5 + 18 + 9 + 8 + 16 + 48 +
// 255 = 359, so 360 characters. Spacing inside the literals is compared exactly, so a name moved
// by one blank fails the test.
const std::string NB_COLUMNS =
    " jday   mon   day    yr    unit  gis_id  name            grzn        grzp        lab_min_p"
    "   act_sta_p       fertn            fertp            fixn             denit            act"
    "_nit_n        act_sta_n        org_lab_p        rsd_nitorg_n     rsd_laborg_p    no3atmo  "
    "        nh4atmo          nuptake          puptake          gwsoiln          gwsoilp      "
    ;
const std::string NCYCLE_COLUMNS =
    " jday   mon   day    yr    unit  gis_id     name         lab_min_p        act_sta_p       "
    " act_nit_n        act_sta_n        org_lab_p         rsd_hs_c    rsd_nitrorg_n     rsd_lab"
    "org_p"
    ;
const std::string NUT_CARB_COLUMNS =
    "  jda   mon   day    yr   unit   gis_id  name               sedyld             usle       "
    "   sedorgc          sedorgn          sedorgp          surqno3          lat3no3         sur"
    "qsolp         sedminp           tileno3          no3atmo          nh4atmo          manurec"
    "          manuren          manurep            fertc            fertn            fertp     "
    "   grazc_eat        grazn_eat        gracp_eat        grazc_man        grazn_man        gr"
    "acp_man             fixn            denit           yieldc           yieldn           yiel"
    "dp"
    ;
const std::string LS_COLUMNS =
    "  jday   mon   day    yr   unit  gis_id  name                 sedyld     sedorgn     sedor"
    "gp     surqno3     lat3no3    surqsolp        usle     sedminp     tileno3     lchlabp    "
    "tilelabp      satexn"
    ;
const std::string PW_COLUMNS =
    "  jday   mon   day    yr   unit  gis_id  name                     lai       bioms       yi"
    "eld     residue     sol_tmp       strsw       strsa     strstmp       strsn       strsp   "
    "    strss        nplt       percn       pplnt         tmx         tmn       tmpav     sola"
    "rad      wndspd        rhum     phubas0     lai_max      bm_max     bm_grow       c_gro"
    ;

// Names at the ends of consecutive fields of one width, the first ending at `first_end`.
Ends run(const std::vector<std::string>& names, int first_end, int width) {
  Ends e;
  // With first_end 82 and width 12 the names end at 82, 94, 106 and so on. A name longer than the
  // width would run into the one before it.
  for (std::size_t k = 0; k < names.size(); ++k) e.push_back({names[k], first_end + width * static_cast<int>(k)});
  return e;
}
// Takes `a` by value so that the copy can be extended and returned, which lets a heading be
// written as one sum of single columns and runs.
Ends operator+(Ends a, const Ends& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Gives run() the same unit text for n neighbouring columns.
std::vector<std::string> repeat(const std::string& s, int n) { return std::vector<std::string>(static_cast<std::size_t>(n), s); }

// Positions are 1-based and name where a text ends. The name field runs from 41 to 56 with "name"
// ending at 46, precip closes its 14-wide field at 70, and the 42 names of the run end at 82 up to
// 82 + 41 * 12 = 574, the line's length.
const std::string WB_COLUMNS_LINE = line_from(
    574, Ends{{"jday", 6}, {"mon", 12}, {"day", 18}, {"yr", 24}, {"unit", 32}, {"gis_id", 40}, {"name", 46},
              {"precip", 70}} +
             run({"snofall",   "snomlt",   "surq_gen",   "latq",       "wateryld", "perc",      "et",
                  "ecanopy",   "eplant",   "esoil",      "surq_cont",  "cn",       "sw_init",   "sw_final",
                  "sw_ave",    "sw_300",   "sno_init",   "sno_final",  "snopack",  "pet",       "qtile",
                  "irr",       "surq_runon", "latq_runon", "overbank", "surq_cha", "surq_res",  "surq_ls",
                  "latq_cha",  "latq_res", "latq_ls",    "gwsoilq",    "satex",    "satex_chan", "sw_change",
                  "lagsurf",   "laglatq",  "lagsatex",   "wet_evap",   "wet_oflo", "wet_stor",  "wet_seep"},
                 82, 12));
// The unit of precip ends at 68, two positions before its column name. The "---" at 214 belongs to
// cn, the twelfth name of the run (82 + 11 * 12); the 30 units after it reach 574 again.
const std::string WB_UNITS_LINE =
    line_from(574, Ends{{"mm", 68}} + run(repeat("mm", 11), 82, 12) + Ends{{"---", 214}} + run(repeat("mm", 30), 226, 12));
// Used to cut the text line into csv fields. The 50 widths add up to 573, one less than the line,
// because the leading blank belongs to no field.
const std::vector<int> WB_WIDTHS = widths({{1, 5}, {3, 6}, {2, 8}, {1, 16}, {1, 14}, {42, 12}});
// The basin's average-annual table names the calibration run's label (25 characters) and
// adjustment (17) that end its lines.
const std::string WB_AA_COLUMNS_LINE = WB_COLUMNS_LINE + " cal_run_label" + std::string(11, ' ') + " cal_adjust_value";
// The label gets no unit. 25 blanks pass over it and 14 more place "---" at the right edge of the
// 17-wide adjustment field, so this line and the column line both have 616 characters.
const std::string WB_AA_UNITS_LINE = WB_UNITS_LINE + std::string(25 + 14, ' ') + "---";
const std::vector<int> WB_AA_WIDTHS = widths({{1, 5}, {3, 6}, {2, 8}, {1, 16}, {1, 14}, {42, 12}, {1, 25}, {1, 17}});

// These units do not end where their fields do: the first 12-wide field ends at 69 and its unit at
// 62. The same gap of seven holds across the change to 17-wide fields (122 against 115) and leaves
// seven blanks at the end of the line.
const std::string NB_UNITS_LINE = line_from(360, run(repeat("kgha", 4), 62, 12) + run(repeat("kgha", 15), 115, 17));
const std::vector<int> NB_WIDTHS = widths({{1, 5}, {3, 6}, {1, 9}, {1, 8}, {1, 16}, {4, 12}, {15, 17}});

// Here the units are flush with the fields: the eighth ends at 67 + 7 * 17 = 186, the last
// position of the line.
const std::string NCYCLE_UNITS_LINE = line_from(186, run(repeat("kgha", 8), 67, 17));
const std::vector<int> NCYCLE_WIDTHS = widths({{1, 5}, {3, 6}, {1, 9}, {1, 8}, {1, 9}, {8, 17}});

// sedyld and usle in t/ha, both headed "tha" as in the losses tables.
const std::string NUT_CARB_UNITS_LINE =
    line_from(543, Ends{{"tha", 67}, {"tha", 84}} + run(repeat("kgha", 6), 101, 17) + Ends{{"----", 203}} +
                       run(repeat("kgha", 20), 220, 17));
// The 29 value columns must match the units above: 2 "tha", 6 "kgha", one "----" under sedminp and
// 20 "kgha", with the last ending at 220 + 19 * 17 = 543.
const std::vector<int> NUT_CARB_WIDTHS = widths({{1, 5}, {3, 6}, {1, 9}, {1, 8}, {1, 9}, {29, 17}});

// usle is the seventh value column here, not the second as in the nut_carb_gl table, so its "tha"
// ends at 69 + 6 * 12 = 141 and splits the "kgha" run into two groups of five.
const std::string LS_UNITS_LINE = line_from(201, Ends{{"tha", 69}} + run(repeat("kgha", 5), 81, 12) +
                                                     Ends{{"tha", 141}} + run(repeat("kgha", 5), 153, 12));
const std::vector<int> LS_WIDTHS = widths({{4, 6}, {2, 8}, {1, 16}, {12, 12}});

// Units follow the column order of PW_COLUMNS, so a column inserted there shifts the positions
// after it here. The last three columns are written "kg/ha" with a slash while the earlier masses
// are "kgha"; the comparison is exact, so the two spellings must stay apart.
const std::string PW_UNITS_LINE = line_from(
    358, Ends{{"m**2/m**2", 70}} + run(repeat("kgha", 3), 82, 12) + Ends{{"degc", 118}} + run(repeat("---", 6), 130, 12) +
             run(repeat("kgha", 3), 202, 12) + run(repeat("degc", 3), 238, 12) +
             Ends{{"mj/m^2", 274}, {"m/s", 286}, {"frac", 298}, {"degc", 310}, {"m**2/m**2", 322}} +
             run(repeat("kg/ha", 3), 334, 12));
// lai has a field of its own, 13 wide and ending at 70; the 24 columns after it are 12 wide and
// end at 358.
const std::vector<int> PW_WIDTHS = widths({{4, 6}, {2, 8}, {1, 16}, {1, 13}, {24, 12}});

// The HRU carbon tables: seven leading columns, then value columns of 15.
const Ends CARBON_LEADING = {{"jday", 12}, {"mon", 23}, {"day", 34}, {"yr", 45}, {"unit", 61}, {"gis_id", 81}, {"name", 90}};
// 98 is the leading blank plus the seven leading fields (4 * 11 + 16 + 21 + 16 = 97), so the first
// value field ends at 98 + 15 = 113. Fifteen names give a line of 323.
std::string carbon_columns(const std::vector<std::string>& names) {
  return line_from(98 + 15 * static_cast<int>(names.size()), CARBON_LEADING + run(names, 113, 15));
}
// `n` must equal the number of names given to carbon_columns() for the same table, or the two
// lines differ in length. The leading columns have no units.
std::string carbon_units(int n, const std::string& unit) {
  return line_from(98 + 15 * n, run(repeat(unit, n), 113, 15));
}
std::vector<int> carbon_widths(int n) { return widths({{4, 11}, {1, 16}, {1, 21}, {1, 16}, {n, 15}}); }

const std::vector<std::string> SOILCARB = {"sed_c",    "surq_c",   "surq_doc",  "surq_dic",    "latq_c",
                                           "latq_doc", "latq_dic", "perc_c",    "perc_doc",    "perc_dic",
                                           "res_decay", "man_app_c", "man_graze_c", "rsp_c", "emit_c"};
const std::vector<std::string> RESCARB = {"plant_c", "res_decay_c", "harv_stov_c", "emit_c"};
const std::vector<std::string> PLCARB = {"npp_c", "harv_c", "drop_c", "grazeat_c", "emit_c"};
// The blanks inside "hs_hp  " count as part of the name: line_from() aligns the whole text, so the
// visible letters end two positions before the field does.
const std::vector<std::string> SCF = {"meta_micr", "str_micr", "str_hs",  "co2_meta", "co2_str", "micr_hs", "micr_hp",
                                      "hs_micr",   "hs_hp  ",  "hp_micr", "co2_micr", "co2_hs",  "co2_hp"};
const std::vector<std::string> PLC_STAT = {"meta_micr", "ab_gr_c", "leaf_c", "stem_c", "seed_c", "root_c"};
const std::vector<std::string> RESC_STAT = {"tot_c", "meta_c", "str_c", "lig_c"};
const std::vector<std::string> SOILC_STAT = {"tot_org_c", "str_c",        "lib_c",   "meta_c",
                                             "man_c",     "humus_low_c", "humus_pass_c", "microb_c"};

// Tells which element count has to be above zero before the opener creates a family's files;
// `none` is for the basin families, which open without any count.
enum class Gate { hru, hru_lte, lsunit, none };

// One family of tables and what the opener is expected to make of it. Four periods and two csv
// settings turn each entry into eight runs of the opener.
struct FamilyCase {
  std::string stem;                                   // file name before "_<period>"
  // A member pointer instead of a flag's address: it names the row, and the test applies it to
  // basin_print_codes after each reset. Several families may share a row, as the nitrogen-cycle
  // and carbon tables do with hru_nb.
  PRINT_PERIOD_SWITCHES basin_module::BASIN_PRINT_CODES::*row;
  Gate gate;
  // Unit of the daily text file; the other seven units of the family are counted from it.
  int base;
  // False: four text units, then four csv units, so hru_wb has 2000 to 2003 and 2004 to 2007.
  // True: text and csv alternate, so hru_ncycle has 3333 for the daily text, 3334 for its csv and
  // 3335 for the monthly text.
  bool interleaved;
  std::string category;
  std::string columns, units;  // text lines
  // Must add up to one less than the length of `columns`, since csv_of() skips the leading blank.
  std::vector<int> field_widths;
};

// A new family needs its switch row, gate, first unit and category here as well as its heading
// lines. hru_nut_carb_gl hangs on the hru_ls row, not on hru_nb.
const std::vector<FamilyCase>& family_cases() {
  using B = basin_module::BASIN_PRINT_CODES;
  static const std::vector<FamilyCase> cases = {
      {"hru_wb", &B::hru_wb, Gate::hru, 2000, false, "HRU", WB_COLUMNS_LINE, WB_UNITS_LINE, WB_WIDTHS},
      {"hru-lte_wb", &B::hru_lte_wb, Gate::hru_lte, 2300, false, "PLOV-DEG", WB_COLUMNS_LINE, WB_UNITS_LINE, WB_WIDTHS},
      {"lsunit_wb", &B::lsunit_wb, Gate::lsunit, 2140, false, "ROUTING_UNIT", WB_COLUMNS_LINE, WB_UNITS_LINE, WB_WIDTHS},
      {"basin_wb", &B::basin_wb, Gate::none, 2050, false, "BASIN", WB_COLUMNS_LINE, WB_UNITS_LINE, WB_WIDTHS},
      {"hru_nb", &B::hru_nb, Gate::hru, 2020, false, "HRU", " " + NB_COLUMNS, NB_UNITS_LINE, NB_WIDTHS},
      {"lsunit_nb", &B::lsunit_nb, Gate::lsunit, 2150, false, "ROUTING_UNIT", " " + NB_COLUMNS, NB_UNITS_LINE, NB_WIDTHS},
      {"basin_nb", &B::basin_nb, Gate::none, 2060, false, "BASIN", " " + NB_COLUMNS, NB_UNITS_LINE, NB_WIDTHS},
      {"hru_ncycle", &B::hru_nb, Gate::hru, 3333, true, "HRU", " " + NCYCLE_COLUMNS, NCYCLE_UNITS_LINE, NCYCLE_WIDTHS},
      {"hru_nut_carb_gl", &B::hru_ls, Gate::hru, 3341, true, "HRU", " " + NUT_CARB_COLUMNS, NUT_CARB_UNITS_LINE,
       NUT_CARB_WIDTHS},
      {"hru_ls", &B::hru_ls, Gate::hru, 2030, false, "HRU", " " + LS_COLUMNS, LS_UNITS_LINE, LS_WIDTHS},
      {"hru-lte_ls", &B::hru_lte_ls, Gate::hru_lte, 2440, false, "PLOV-DEG", " " + LS_COLUMNS, LS_UNITS_LINE, LS_WIDTHS},
      {"lsunit_ls", &B::lsunit_ls, Gate::lsunit, 2160, false, "ROUTING_UNIT", " " + LS_COLUMNS, LS_UNITS_LINE, LS_WIDTHS},
      {"basin_ls", &B::basin_ls, Gate::none, 2070, false, "BASIN", " " + LS_COLUMNS, LS_UNITS_LINE, LS_WIDTHS},
      {"hru_pw", &B::hru_pw, Gate::hru, 2040, false, "HRU", " " + PW_COLUMNS, PW_UNITS_LINE, PW_WIDTHS},
      {"hru-lte_pw", &B::hru_lte_pw, Gate::hru_lte, 2460, false, "PLOV-DEG", " " + PW_COLUMNS, PW_UNITS_LINE, PW_WIDTHS},
      {"lsunit_pw", &B::lsunit_pw, Gate::lsunit, 2170, false, "ROUTING_UNIT", " " + PW_COLUMNS, PW_UNITS_LINE, PW_WIDTHS},
      {"basin_pw", &B::basin_pw, Gate::none, 2080, false, "BASIN", " " + PW_COLUMNS, PW_UNITS_LINE, PW_WIDTHS},
      {"hru_soilcarb", &B::hru_nb, Gate::hru, 4520, false, "HRU", carbon_columns(SOILCARB), carbon_units(15, "kg C/ha"),
       carbon_widths(15)},
      {"hru_rescarb", &B::hru_nb, Gate::hru, 4530, false, "HRU", carbon_columns(RESCARB), carbon_units(4, "kg C/ha"),
       carbon_widths(4)},
      {"hru_plcarb", &B::hru_nb, Gate::hru, 4540, false, "HRU", carbon_columns(PLCARB), carbon_units(5, "kg C/ha"),
       carbon_widths(5)},
      {"hru_scf", &B::hru_nb, Gate::hru, 4550, false, "HRU", carbon_columns(SCF), carbon_units(13, "kg C/ha"),
       carbon_widths(13)},
  };
  return cases;
}

// The exact counts do not matter as long as they are above zero. Landscape units are counted in
// calibration_module, not with the other object counts. Call it after OpenerFolder is built, whose
// constructor resets the modules.
void open_gate(Gate g) {
  auto& n = object_counts_module::object_counts;
  if (g == Gate::hru) n.hru = 3;
  if (g == Gate::hru_lte) n.hru_lte = 2;
  if (g == Gate::lsunit) calibration_module::lsu_count = 1;
}

// Returns a reference so that the caller can set the flag through it. The numbering 0 to 3 has to
// agree with HEADING_PERIODS; any other number gives the average-annual flag.
plat::Chr<1>& heading_flag(PRINT_PERIOD_SWITCHES& row, int period) {
  switch (period) {
    case 0: return row.d;
    case 1: return row.m;
    case 2: return row.y;
    default: return row.a;
  }
}

const char* const HEADING_PERIODS[] = {"day", "mon", "yr", "aa"};

// The category is padded to 26 characters after one blank, so the file name starts at position 28.
// basin_wb_yr.csv starts one position earlier.
std::string listing(const std::string& category, const std::string& name) {
  std::string c = category;
  c.resize(name == "basin_wb_yr.csv" ? 25 : 26, ' ');  // the one narrower category field
  return " " + c + name;
}

// Every family, every period alone, with and without csv: the file exists on its unit with the
// title, column and units lines, and is listed right after its text twin.
TEST(LandscapeOpener, HeadsEveryFamilyInEveryPeriodAndForm) {
  for (const auto& c : family_cases()) {
    for (int p = 0; p < 4; ++p) {
      for (const bool csv : {false, true}) {
        SCOPED_TRACE(c.stem + " " + HEADING_PERIODS[p] + (csv ? " csv" : " txt"));
        // Built anew for each combination, so that files, flags and open units of the previous one
        // cannot satisfy the checks. It has to come before the gate and the flags, which its reset
        // would clear.
        OpenerFolder f;
        open_gate(c.gate);
        heading_flag(basin_print_codes.*c.row, p) = "y";
        if (csv) basin_print_codes.csv = "y";
        open_landscape_outputs();
        const std::string stem = c.stem + "_" + HEADING_PERIODS[p];
        // For the yearly period (p = 2) hru_wb gets text unit 2002 and csv unit 2006, while
        // hru_ncycle gets 3337 and 3338.
        const int txt_unit = c.interleaved ? c.base + 2 * p : c.base + p;
        const int csv_unit = c.interleaved ? txt_unit + 1 : txt_unit + 4;
        EXPECT_EQ(plat::unit_file_name(txt_unit), stem + ".txt");
        // The one table whose heading depends on the period: its average-annual form has two more
        // fields, and its csv form therefore needs the longer width list too.
        const bool basin_aa = c.stem == "basin_wb" && p == 3;
        const std::string& columns = basin_aa ? WB_AA_COLUMNS_LINE : c.columns;
        const std::string& units = basin_aa ? WB_AA_UNITS_LINE : c.units;
        const std::vector<int>& field_widths = basin_aa ? WB_AA_WIDTHS : c.field_widths;
        // Compares the whole file, so a missing, extra or reordered heading line fails as well as
        // a wrong one.
        EXPECT_EQ(f.lines(stem + ".txt"), (std::vector<std::string>{title(), columns, units}));
        const auto listed = f.listed();
        const auto at = std::find(listed.begin(), listed.end(), listing(c.category, stem + ".txt"));
        // Has to stop the test, because `at + 1` and its contents are used below and need a valid
        // position. The listing may hold other files as well, since a flag can open more than one
        // family.
        ASSERT_NE(at, listed.end());
        if (csv) {
          EXPECT_EQ(plat::unit_file_name(csv_unit), stem + ".csv");
          EXPECT_EQ(f.lines(stem + ".csv"), (std::vector<std::string>{title(), csv_of(columns, field_widths),
                                                                       csv_of(units, field_widths)}));
          ASSERT_NE(at + 1, listed.end());
          EXPECT_EQ(*(at + 1), listing(c.category, stem + ".csv"));
        } else {
          // Without the csv code neither the file nor its unit may be in use.
          EXPECT_FALSE(f.exists(stem + ".csv"));
          EXPECT_FALSE(plat::unit_is_open(csv_unit));
        }
      }
    }
  }
}

// The heading lengths and column ends a reader lines data up with.
TEST(LandscapeOpener, HeadingLinesHaveTheirLengths) {
  struct Case {
    std::string stem;
    std::size_t txt, csv;
  };
  OpenerFolder f;
  object_counts_module::object_counts.hru = 1;
  basin_print_codes.csv = "y";
  // Four daily flags are enough for seven tables: the nutrient flag also opens hru_ncycle and
  // hru_soilcarb, and the losses flag opens hru_nut_carb_gl.
  basin_print_codes.hru_wb.d = basin_print_codes.hru_nb.d = basin_print_codes.hru_ls.d = basin_print_codes.hru_pw.d = "y";
  open_landscape_outputs();
  // The csv length is the text length less the leading blank plus one comma between fields. For
  // hru_wb that is 574 - 1 + 49 = 622 with its 50 fields, for hru_ls 201 - 1 + 18 = 218 with 19.
  for (const Case& c : {Case{"hru_wb_day", 574, 622}, Case{"hru_nb_day", 360, 384}, Case{"hru_ls_day", 201, 218},
                        Case{"hru_pw_day", 358, 388}, Case{"hru_soilcarb_day", 323, 343},
                        Case{"hru_ncycle_day", 186, 199}, Case{"hru_nut_carb_gl_day", 543, 577}}) {
    SCOPED_TRACE(c.stem);
    const auto t = f.lines(c.stem + ".txt");
    const auto v = f.lines(c.stem + ".csv");
    // Stops here if a line is missing, since the checks below index all three.
    ASSERT_EQ(t.size(), 3u);
    ASSERT_EQ(v.size(), 3u);
    // One blank, the project name in 25 characters and the banner in 80.
    EXPECT_EQ(t[0].size(), 106u);
    EXPECT_EQ(t[1].size(), c.txt);
    EXPECT_EQ(t[2].size(), c.txt);
    EXPECT_EQ(v[0], t[0]);  // the csv title line has no commas
    EXPECT_EQ(v[1].size(), c.csv);
    EXPECT_EQ(v[2].size(), c.csv);
  }
  // The csv water-balance lines begin with the jday field whole and keep the name field's blanks.
  const auto wb = f.lines("hru_wb_day.csv");
  EXPECT_EQ(wb[1].substr(0, 6), " jday,");
  EXPECT_NE(wb[1].find(",  name          ,"), std::string::npos);
  // jday has no unit, so its csv field is five blanks and the comma.
  EXPECT_EQ(wb[2].substr(0, 6), "     ,");
}

}  // namespace
