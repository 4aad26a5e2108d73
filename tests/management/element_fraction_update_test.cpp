#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "management/element_fraction_update.h"
#include "mgt_test_support.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/case_names.h"
#include "support/stop_capture.h"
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
                                           NameCase{"/etc/passwd", false}, NameCase{"", false}),
                         [](const auto& i) {
                           return case_names::join(i.param.name, i.param.allowed ? "allowed" : "refused");
                         });

TEST(ElementFractionUpdate, BasinFractionSetsTheHruAreaAndSkipsUnknownHrus) {
  mgt_test::make_hrus(2);
  test_support::TestFolder dir({}, true);
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  object_counts_module::ls_area = 1000.f;
  test_support::write_file("ls_new.ele",
                           "title\nid name obj_typ obj_typ_no bsn_frac sub_frac\n"
                           "1 hru_a hru 2 0.25 1.0\n"
                           "2 hru_x hru 9 0.50 1.0\n"
                           "3 lte_a hlt 1 0.10 1.0\n");
  element_fraction_update("ls_new.ele", "null");
  plat::close_unit(plat::DIAGNOSTICS_UNIT);
  EXPECT_FLOAT_EQ(hru_module::hru(2).area_ha, 250.f);
  EXPECT_FLOAT_EQ(hru_module::hru(2).km, 2.5f);
  EXPECT_FLOAT_EQ(objects_module::spatial_object(2).area_ha, 250.f);
  EXPECT_FLOAT_EQ(hru_module::hru(1).area_ha, 10.f);
  const std::string diag = test_support::read_file("diagnostics.out");
  EXPECT_NE(diag.find("ls_new.ele line 4"), std::string::npos) << diag;
}

// An element type that is none of the types would leave the element out (a landscape element
// keeps its area, a routing-unit element drops out of its unit's sums) without a word: the update
// stops naming the file, the line and the word. Landscape elements are HRUs or hru_lte objects.
TEST(ElementFractionUpdate, ElementTypeNoneOfTheTypesStops) {
  mgt_test::make_hrus(2);
  test_support::TestFolder dir({}, true);
  ru_module::ru_elem.allocate(1, 1);
  const struct {
    const char* ls_line;
    const char* ru_line;
    const char* message;
  } cases[] = {
      {"1 hru_a hrx 2 0.25 1.0", "",
       "ls_new.ele line 3: element 1 gives obj_typ \"hrx\", which is none of \"hru\" and \"hlt\""},
      {"1 cha_a cha 1 0.25 1.0", "", "element 1 gives obj_typ \"cha\", which is none of \"hru\" and \"hlt\""},
      {"1 lte_a hru_lte 1 0.25 1.0", "", "element 1 gives obj_typ \"hru_lte\", which is none of \"hru\" and \"hlt\""},
      {"", "1 hru_a hrx 2 1.0 null",
       "ru_new.ele line 3: element 1 gives obj_typ \"hrx\", which is none of \"hru\", \"hlt\", \"ru\", \"cha\", "
       "\"res\", \"exc\", \"dr\", \"out\" and \"vkc\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    test_support::write_file("ls_new.ele", std::string("title\nheader\n") + c.ls_line + "\n");
    test_support::write_file("ru_new.ele", std::string("title\nheader\n") + c.ru_line + "\n");
    test_support::expect_stop_with(
        test_support::run_capturing_stop([] { element_fraction_update("ls_new.ele", "ru_new.ele"); }), c.message);
  }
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

// The routing unit's overland n, weighted by the areas of its HRU elements (other elements
// weigh 0.1 over their share of their own area), follows the HRU areas the update sets.
// Unit of 500 ha: HRU 1 (10 ha, n 0.2), half of a 40-ha channel, HRU 2 (n 0.3) at 250 ha:
// (0.2 x 0.1 + 0.1 x 0.5 x 0.4 + 0.3 x 2.5) / 5 = 0.158.
TEST(ElementFractionUpdate, RoutingUnitSumsFollowTheNewHruAreas) {
  mgt_test::make_hrus(2);
  test_support::TestFolder dir({}, true);
  auto& oc = object_counts_module::object_counts;
  oc.ru = 1;
  oc.first_ru = 4;
  auto& ob = objects_module::spatial_object;
  ob.allocate(1, 4);
  ob(1).area_ha = 10.f;
  ob(2).area_ha = 10.f;
  ob(3).area_ha = 40.f;
  ob(4).area_ha = 500.f;
  hru_module::hru(1).ovn = 0.2f;
  hru_module::hru(2).ovn = 0.3f;
  namespace rm = ru_module;
  rm::ru.allocate(0, 1);
  rm::ru_def.allocate(1, 1);
  rm::ru_def(1).elem_tot = 3;
  rm::ru_def(1).elem.allocate(1, 3);
  for (int k = 1; k <= 3; ++k) rm::ru_def(1).elem(k) = k;
  rm::ru_elem.allocate(1, 3);
  rm::ru_elem(1).obtyp = "hru";
  rm::ru_elem(1).obtyp_no = 1;
  rm::ru_elem(1).obj = 1;
  rm::ru_elem(2).obtyp = "cha";
  rm::ru_elem(2).obtyp_no = 1;
  rm::ru_elem(2).obj = 3;
  rm::ru_elem(2).frac = 0.5f;
  rm::ru_elem(3).obtyp = "hru";
  rm::ru_elem(3).obtyp_no = 2;
  rm::ru_elem(3).obj = 2;
  rm::ru_n.allocate(0, 1, 0.f);
  rm::ru_tc.allocate(0, 1, 0.f);
  object_counts_module::ls_area = 1000.f;
  test_support::write_file("ls_new.ele", "title\nheader\n1 hru_b hru 2 0.25 1.0\n");
  element_fraction_update("ls_new.ele", "null");
  EXPECT_FLOAT_EQ(hru_module::hru(2).area_ha, 250.f);
  EXPECT_NEAR(rm::ru_n(1), 0.158f, 1e-6f);
  EXPECT_FLOAT_EQ(rm::ru(1).area_km2, 5.f);
}

}  // namespace
