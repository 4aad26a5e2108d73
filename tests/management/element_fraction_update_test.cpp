#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "management/element_fraction_update.h"
#include "mgt_test_support.h"
#include "objects/objects_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

struct NameCase {
  const char* name;
  bool allowed;
};

class ElementFileName : public ::testing::TestWithParam<NameCase> {};

// Only existing files of the project folder are read; nothing is ever created.
TEST_P(ElementFileName, OnlyFilesOfTheProjectFolder) {
  test_support::TestFolder dir({}, true);
  test_support::write_file("ls_new.ele", "t\nh\n");
  const auto c = GetParam();
  EXPECT_EQ(element_file_allowed(c.name), c.allowed) << c.name;
  EXPECT_EQ(std::filesystem::exists("missing.ele"), false);
}

INSTANTIATE_TEST_SUITE_P(Names, ElementFileName,
                         ::testing::Values(NameCase{"ls_new.ele", true}, NameCase{"missing.ele", false},
                                           NameCase{"../ls_new.ele", false}, NameCase{"sub/ls_new.ele", false},
                                           NameCase{"/etc/passwd", false}, NameCase{"", false}));

TEST(ElementFractionUpdate, BasinFractionSetsTheHruAreaAndSkipsUnknownHrus) {
  mgt_test::make_hrus(2);
  test_support::TestFolder dir({}, true);
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  object_counts_module::ls_area = 1000.f;
  test_support::write_file("ls_new.ele",
                           "title\nid name obj_typ obj_typ_no bsn_frac sub_frac\n"
                           "1 hru_a hru 2 0.25 1.0\n"
                           "2 hru_x hru 9 0.50 1.0\n"
                           "3 cha_a cha 1 0.10 1.0\n");
  element_fraction_update("ls_new.ele", "null");
  plat::close_unit(plat::DIAGNOSTICS_UNIT);
  EXPECT_FLOAT_EQ(hru_module::hru(2).area_ha, 250.f);
  EXPECT_FLOAT_EQ(hru_module::hru(2).km, 2.5f);
  EXPECT_FLOAT_EQ(objects_module::spatial_object(2).area_ha, 250.f);
  EXPECT_FLOAT_EQ(hru_module::hru(1).area_ha, 10.f);
  const std::string diag = test_support::read_file("diagnostics.out");
  EXPECT_NE(diag.find("ls_new.ele line 4"), std::string::npos) << diag;
}

TEST(ElementFractionUpdate, MissingFileIsReportedAndNotCreated) {
  mgt_test::make_hrus(1);
  test_support::TestFolder dir({}, true);
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  element_fraction_update("gone.ele", "../elsewhere.ele");
  plat::close_unit(plat::DIAGNOSTICS_UNIT);
  EXPECT_FALSE(std::filesystem::exists("gone.ele"));
  const std::string diag = test_support::read_file("diagnostics.out");
  EXPECT_NE(diag.find("gone.ele"), std::string::npos) << diag;
  EXPECT_NE(diag.find("../elsewhere.ele"), std::string::npos) << diag;
}

}  // namespace
