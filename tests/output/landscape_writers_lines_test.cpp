// One data line of each landscape writer against its layout (widths, blanks, overflow
// asterisks), the csv number forms, and the writers' promise to leave model state alone.
#include <gtest/gtest.h>

#include "input/plant_db.h"
#include "output/landscape_writers_support.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/unit_numbers.h"

namespace {

using namespace lsw_test;
namespace om = organic_mineral_mass_module;

// One simulated day (1 January 2001, also the run's last day) with every daily table on.
class OneDay : public ::testing::Test {
 protected:
  // One HRU and one "hru_lte" element, each with 0.5 of the basin and both in landscape unit 1. An
  // HRU rain of 1.5 mm with none on the other element therefore gives 0.5 x 1.5 = 0.750 in the
  // basin line, a number the column test expects.
  OneDay() : ls(1, 1) {
    Landscape::set_elements({{"hru", 1, 0.5f, 1.0f}, {"hlt", 1, 0.5f, 1.0f}});
    Landscape::set_units({{1, 2}});
    auto& pc = basin_module::basin_print_codes;
    pc.csv = "y";
    // Each row holds the switches for day, month, year and average annual, so only daily and
    // average-annual lines are asked for. The single day is also the run's end, which is why the
    // "_aa" files have a line too.
    for (auto* row : {&pc.hru_wb, &pc.hru_nb, &pc.hru_ls, &pc.hru_pw, &pc.hru_lte_wb, &pc.hru_lte_ls,
                      &pc.hru_lte_pw, &pc.basin_wb, &pc.basin_nb, &pc.basin_ls, &pc.basin_pw, &pc.lsunit_wb,
                      &pc.lsunit_nb, &pc.lsunit_ls, &pc.lsunit_pw})
      *row = {"y", "n", "n", "y"};
    // Pairs each family's base unit with its file stem. The tests find the files again by stem
    // plus interval, as in "hru_wb_day.txt", so a stem changed here must change there as well.
    const std::pair<int, const char*> fam[] = {
        {plat::HRU_WB_BASE, "hru_wb"},         {plat::HRU_NB_BASE, "hru_nb"},
        {plat::HRU_LS_BASE, "hru_ls"},         {plat::HRU_PW_BASE, "hru_pw"},
        {plat::HRU_LTE_WB_BASE, "hru-lte_wb"}, {plat::HRU_LTE_LS_BASE, "hru-lte_ls"},
        {plat::HRU_LTE_PW_BASE, "hru-lte_pw"}, {plat::BASIN_WB_BASE, "basin_wb"},
        {plat::BASIN_NB_BASE, "basin_nb"},     {plat::BASIN_LS_BASE, "basin_ls"},
        {plat::BASIN_PW_BASE, "basin_pw"},     {plat::LSUNIT_WB_BASE, "lsunit_wb"},
        {plat::LSUNIT_NB_BASE, "lsunit_nb"},   {plat::LSUNIT_LS_BASE, "lsunit_ls"},
        {plat::LSUNIT_PW_BASE, "lsunit_pw"}};
    for (const auto& [base, stem] : fam) ls.open_family(base, stem);
    // The label is 18 characters with its leading blank; the basin's average-annual line pads it
    // to 25, and the tests compare those blanks too.
    calibration_module::run_label = " first latq_co adj";
    calibration_module::cal_adjust_value = 0.25f;
  }
  // Runs the one-day calendar with the given callback as the day's simulation. The basin and
  // landscape-unit writers come last because they take weighted sums of the element records that
  // the two element writers handle first.
  void run(const std::function<void()>& day) {
    Calendar cal;
    cal.day_end = 1;
    cal.day = day;
    cal.writers = [] {
      int one = 1;
      write_hru_lte_outputs(one);
      write_hru_outputs(one);
      write_basin_outputs();
      write_lsunit_outputs();
    };
    run_calendar(cal);
  }
  // Gives an empty string when the file has no lines, so a missing line shows up as a wrong length
  // instead of an access outside the vector.
  std::string first(const std::string& file) {
    const auto l = ls.lines(file);
    return l.empty() ? std::string() : l[0];
  }
  Landscape ls;
};

// The values are picked for their effect on a field: a negative, one too wide, and one in each of
// the narrow and wide column groups.
TEST_F(OneDay, TextLinesKeepTheirColumns) {
  run([] {
    auto& d = lo::hru_out(1).d;
    d.wb.precip = 1.5f;
    d.wb.cn = 1.0e9f;  // too wide for its field
    d.wb.et = -2.25f;
    d.nb.fertn = 12.0f;
    d.nb.fixn = 123456.0f;
    d.ls.sedyld = 0.125f;
    d.pw.tmx = 21.5f;
  });
  // The lead is 58 characters: four date items of 6, unit number and GIS id of 8 each, two blanks
  // and a name of 16. Some tables instead use 7 for the first item and 7 for the unit number,
  // which moves the columns between them by one but keeps the total.
  const std::string hru_lead = "     1     1     1  2001       1     101  hru1            ";
  struct Want {
    const char* file;
    std::size_t length;
    std::string starts;
  };
  // Lengths follow from lead plus fields: 58 + 43 x 12 = 574 for wb, 58 + 12 x 12 = 202 for ls, 58
  // + 25 x 12 = 358 for pw. The nb lines have 4 fields of 12 and 15 of 17, so 58 + 48 + 255 = 361,
  // or 353 for the HRU with its name cut to 8. The basin's average-annual line has a unit number
  // two wider plus a 42-character tail: 60 + 516 + 42 = 618.
  const Want wants[] = {
      {"hru_wb_day.txt", 574, hru_lead + "       1.500       0.000"},
      {"hru_nb_day.txt", 353, "     1     1     1  2001       1     101  hru1    "},
      {"hru_ls_day.txt", 202, hru_lead + "       0.125"},
      {"hru_pw_day.txt", 358, hru_lead + "       0.000"},
      {"hru-lte_wb_day.txt", 574, "     1     1     1  2001       1     201  lte1            "},
      {"hru-lte_ls_day.txt", 202, "      1     1     1  2001      1     201  lte1            "},
      {"hru-lte_pw_day.txt", 358, "      1     1     1  2001      1     201  lte1            "},
      {"basin_wb_day.txt", 574, "     1     1     1  2001       1       1  tiny_basin      " + std::string("       0.750")},
      {"basin_nb_day.txt", 361, "     1     1     1  2001       1       1  tiny_basin      "},
      {"basin_ls_day.txt", 202, "     1     1     1  2001       1       1  tiny_basin      "},
      {"basin_pw_day.txt", 358, "     1     1     1  2001       1       1  tiny_basin      "},
      {"lsunit_wb_day.txt", 574, "      1     1     1  2001      1       0  unit1           "},
      {"lsunit_nb_day.txt", 361, "     1     1     1  2001       1       0  unit1           "},
      {"lsunit_ls_day.txt", 202, "      1     1     1  2001      1       0  unit1           "},
      {"lsunit_pw_day.txt", 358, "      1     1     1  2001      1       0  unit1           "},
      {"basin_wb_aa.txt", 618, "     1     1     1  2001         1       1  tiny_basin      "},
  };
  for (const auto& w : wants) {
    const std::string l = first(w.file);
    EXPECT_EQ(l.size(), w.length) << w.file;
    EXPECT_EQ(l.substr(0, w.starts.size()), w.starts) << w.file;
  }
  const std::string wb = first("hru_wb_day.txt");
  EXPECT_EQ(wb.substr(58 + 7 * 12, 12), "      -2.250");  // et
  // With three decimals 1.0e9 needs 14 characters, so the 12-wide field is filled with asterisks
  // and the columns after it stay in place.
  EXPECT_EQ(wb.substr(58 + 12 * 12, 12), "************");  // cn
  const std::string nb = first("hru_nb_day.txt");
  // Four fields 12 wide after the 8-character name, then 17 wide: fertn (5th), fixn (7th).
  EXPECT_EQ(nb.substr(98, 17), "           12.000");
  // Two 17-wide fields on from fertn: 98 + 2 x 17 = 132.
  EXPECT_EQ(nb.substr(132, 17), "       123456.000");
  const std::string aa = first("basin_wb_aa.txt");
  // The tail is the label padded to 25 and the adjustment in 17, together 42.
  EXPECT_EQ(aa.substr(618 - 42), std::string(" first latq_co adj       ") + "            0.250");
}

// The csv twin: the same items, general editing with three significant digits, text items at
// their full width.
TEST_F(OneDay, CsvNumbersTakeTheirGeneralForms) {
  // Values sit on both sides of the switches between forms: 0.0999 is just below 0.1 and takes an
  // exponent, while 999.6 rounds to 1000 at three digits and so becomes 0.100E+04 where 999.4
  // stays "999.". The list must not outgrow the record's 12 fields.
  const float values[] = {0.0f, 0.1f, 0.0999f, 123.4f, 999.4f, 999.6f, 1234.0f, -0.5f, 1.0e-5f};
  run([&] {
    auto f = lo::fields(lo::LANDSCAPE_LS_RECORD{});
    for (std::size_t i = 0; i < std::size(values); ++i) f[i] = values[i];
    lo::hru_out(1).d.ls = lo::record<lo::LANDSCAPE_LS_RECORD>(f);
  });
  const auto items = csv_items(first("hru_ls_day.csv"));
  ASSERT_EQ(items.size(), 7u + 12u);
  const std::vector<std::string> lead(items.begin(), items.begin() + 7);
  EXPECT_EQ(lead, (std::vector<std::string>{"1", "1", "1", "2001", "1", "101", "hru1            "}));
  const char* want[] = {"0.00", "0.100", "0.999E-01", "123.", "999.", "0.100E+04", "0.123E+04", "-0.500",
                        "0.100E-04"};
  for (std::size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(items[7 + i], want[i]) << "value " << values[i];
  const auto nb = csv_items(first("hru_nb_day.csv"));
  EXPECT_EQ(nb[6], "hru1            ");  // the full name, where the text line shows 8 characters
  // The average-annual csv keeps its text items padded: the unit number to 8 and the basin name to
  // 25, against 16 in the text line. The label is the last item but one, before the adjustment.
  const auto basin = csv_items(first("basin_wb_aa.csv"));
  EXPECT_EQ(basin[4], "       1");
  EXPECT_EQ(basin[6], "tiny_basin               ");
  EXPECT_EQ(basin[basin.size() - 2], " first latq_co adj       ");
}

// Crop yields per harvest, and the plants' yields as they were; the carbon status tables leave
// the soil profile's pools alone.
TEST(LandscapeWritersState, CropYieldsAndCarbonStatusLeaveTheModelAsItWas) {
  Landscape ls(1, 0);
  Landscape::set_elements({{"hru", 1, 1.0f, 1.0f}});
  auto& pc = basin_module::basin_print_codes;
  pc.crop_yield = "b";
  ls.open_unit(plat::CROP_YLD_YR_UNIT, "crop_yld_yr.txt");
  ls.open_unit(plat::CROP_YLD_AA_UNIT, "crop_yld_aa.txt");
  ls.open_unit(plat::HRU_SOILC_STAT_UNIT, "hru_soilc_stat.txt");
  ls.open_unit(plat::HRU_SOILC_STAT_UNIT + plat::CARBON_STAT_CSV_OFFSET, "hru_soilc_stat.csv");
  ls.open_unit(plat::BASIN_CARBON_ALL_UNIT, "basin_carbon_all.txt");
  db_module::plant_db.allocate(0, 1);
  db_module::plant_db(1).name = "corn";
  plant_module::pcom.allocate(1, 1);
  auto& com = plant_module::pcom(1);
  com.npl = 1;
  com.status.allocate(1, 1);
  com.status(1).pl_db = 1;
  // Yields are divided by the harvest count of their own period: 10 / 2 for the year and 20 / 4
  // for the run both give 5.000. Using the yearly count for the run would give 10.000.
  com.status(1).harv_count_yr = 2;
  com.status(1).harv_count = 4;
  om::pl_mass.allocate(1, 1);
  auto& pm = om::pl_mass(1);
  pm.yield_yr.allocate(1, 1, {10.0f, 4.0f, 2.0f, 1.0f});
  pm.yield_tot.allocate(1, 1, {20.0f, 8.0f, 4.0f, 2.0f});
  om::soil1.allocate(1, 1);
  auto& s1 = om::soil1(1);
  s1.nly = 2;
  for (auto* pool : {&s1.tot, &s1.hact, &s1.hsta, &s1.hs, &s1.hp, &s1.microb, &s1.str, &s1.lig, &s1.meta, &s1.man})
    pool->allocate(1, 2, {0.0f, 1.0f, 0.0f, 0.0f});
  // A marker no output may show: had the writer added this pool to the profile total, the result
  // would be far from 6, and had it rebuilt the pool in place, the 99 would be gone afterwards.
  s1.tot(1).carbon = 99.0f;
  // The layer count is held by both the soil and its organic pools; the two must agree with the
  // two layers allocated above.
  soil_module::soil(1).nly = 2;

  Calendar cal;
  cal.day_end = 1;
  cal.writers = [] {
    int one = 1;
    write_hru_outputs(one);
    write_carbon_status_outputs();
  };
  run_calendar(cal);
  // The plant name fills 40 characters, and five blanks follow it before the first 12-wide yield,
  // which therefore starts at column 81.
  const std::string plant = "corn" + std::string(36, ' ');
  EXPECT_EQ(ls.lines("crop_yld_yr.txt"),
            (std::vector<std::string>{"     1     1     1  2001       1    " + plant +
                                      "            5.000       2.000       1.000       0.500"}));
  EXPECT_EQ(ls.lines("crop_yld_aa.txt")[0].substr(81), "       5.000       2.000       1.000       0.500");
  // The per-harvest division must work on a copy, since dividing the stored yields would change
  // what later lines and the model read.
  EXPECT_EQ(pm.yield_yr(1).mass, 10.0f);
  EXPECT_EQ(pm.yield_tot(1).mass, 20.0f);
  EXPECT_EQ(s1.tot(1).carbon, 99.0f);
  // The soil line: the profile total (two humus pools and the microbes over two layers), then the
  // seven pools; the basin line takes the HRU's whole share.
  const auto soil = ls.lines("hru_soilc_stat.txt");
  ASSERT_EQ(soil.size(), 1u);
  EXPECT_NE(soil[0].find("hru1"), std::string::npos);
  EXPECT_NEAR(std::strtod(soil[0].substr(soil[0].find("hru1") + 16).c_str(), nullptr), 6.0, 1e-6);
  // The csv twin gets the same line: the total, then the seven pools (1 kg/ha in each of two
  // layers).
  const auto soil_csv = ls.lines("hru_soilc_stat.csv");
  ASSERT_EQ(soil_csv.size(), 1u);
  EXPECT_EQ(soil_csv[0].substr(soil_csv[0].find("hru1")), "hru1            ,6.00,2.00,2.00,2.00,2.00,2.00,2.00,2.00");
  const auto basin = ls.lines("basin_carbon_all.txt");
  ASSERT_EQ(basin.size(), 1u);
  EXPECT_NE(basin[0].find(" basin "), std::string::npos);
  EXPECT_NEAR(std::strtod(basin[0].substr(basin[0].find(" basin ") + 7).c_str(), nullptr), 6.0, 1e-6);
}

}  // namespace
