#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "input/catunit_db.h"
#include "input/catunit_read.h"
#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/plant_gro_db.h"
#include "input/plant_gro_read.h"

namespace {

namespace db = db_module;

class Regions : public input_test::ProjectDir {};

std::vector<int> list(const plat::Array1<int>& a) { return {a.begin(), a.end()}; }

TEST_F(Regions, RecallUnitsRegionsAndMembers) {
  for (const char* f : {"rec_catunit.ele", "rec_catunit.def", "rec_reg.def"}) copy_fixture(f);
  object_counts_module::object_counts.recall = 4;
  read_rec_catunit();
  ASSERT_EQ(db::rec_elem.ubound(), 5);  // elements 1, 2 and 5: 3 and 4 keep their defaults
  EXPECT_EQ(db::rec_elem(5).name, "pt_five");
  EXPECT_EQ(db::rec_elem(5).obtyp, "rec");
  EXPECT_FLOAT_EQ(db::rec_elem(5).frac, 0.5f);
  EXPECT_TRUE(db::rec_elem(3).name.blank());
  EXPECT_EQ(db::rec_elem(4).obtyp_no, 0);

  ASSERT_EQ(db::rec_cat.ubound(), 2);
  EXPECT_EQ(list(db::rec_cat(1).elem), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list(db::rec_cat(2).elem), (std::vector<int>{1, 2, 3, 4}));  // every recall object

  ASSERT_EQ(db::rec_reg.ubound(), 2);
  EXPECT_EQ(list(db::rec_reg(1).elem), (std::vector<int>{5, 1}));  // 9 is no element: reported
  EXPECT_EQ(list(db::rec_reg(2).elem), (std::vector<int>{2}));     // list continued on the next line
  const auto& m = db::rec_reg_members(1);
  EXPECT_EQ(list(m.obj), (std::vector<int>{5, 1}));
  EXPECT_FLOAT_EQ(m.frac(1), 0.5f);
  EXPECT_FLOAT_EQ(m.frac(2), 0.25f);
  EXPECT_EQ(diagnostic_lines(), 1) << diagnostics();
}

// The title of a definition file is one whole line, even when blank.
TEST_F(Regions, BlankTitleOfADefinitionFile) {
  put("rec_catunit.def", "\n1\nheader\n1 unit_a 0.0 0\n");
  object_counts_module::object_counts.recall = 2;
  read_rec_catunit();
  ASSERT_EQ(db::rec_cat.ubound(), 1);
  EXPECT_EQ(db::rec_cat(1).name, "unit_a");
  EXPECT_EQ(db::rec_cat(1).elem_tot, 2);
}

TEST_F(Regions, NullNamesReadNothing) {
  auto& n = input_file_module::input_file_names.regions;
  n.rec_catunit_def = "null";
  n.rec_reg_def = "null";
  n.rec_catunit_ele = "null";
  read_rec_catunit();
  EXPECT_TRUE(db::rec_cat.empty());
  EXPECT_TRUE(db::rec_reg.empty());
  EXPECT_TRUE(db::rec_reg_members.empty());
}

TEST_F(Regions, PlantGrowthRegionsMarkTheirHrus) {
  copy_fixture("plant_gro.sft");
  object_counts_module::object_counts.hru = 4;
  hru_module::hru.allocate(0, 4);
  read_plant_gro_sft();
  ASSERT_EQ(db::plant_gro_region_count, 3);
  const auto& n = db::plant_gro_regions(1);
  EXPECT_EQ(n.name, "north");
  EXPECT_EQ(list(n.elem), (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(n.plant_tot, 2);
  EXPECT_EQ(n.plants(1).plant_name, "corn");
  EXPECT_FLOAT_EQ(n.plants(1).obs[0], 9.5f);
  EXPECT_FLOAT_EQ(n.plants(1).obs[5], 5.f);
  EXPECT_EQ(n.plants(2).plant_name, "soyb");
  EXPECT_EQ(db::plant_gro_regions(2).elem_tot, 4);  // every HRU
  EXPECT_FALSE(db::plant_gro_regions(2).plants.allocated());
  const auto& s = db::plant_gro_regions(3);
  ASSERT_EQ(s.plant_tot, 2);
  EXPECT_EQ(s.plants(1).plant_name, "wheat");
  EXPECT_EQ(s.plants(2).plant_name, "default");  // the file ends first
  EXPECT_FLOAT_EQ(s.plants(2).obs[0], 0.f);
  // The later region wins: all, then south for HRU 2.
  const int want[] = {2, 3, 2, 2};
  for (int h = 1; h <= 4; ++h) EXPECT_EQ(hru_module::hru(h).plant_gro_region, want[h - 1]) << h;
}

TEST_F(Regions, PlantGrowthHrusOutsideTheWatershedAreReported) {
  put("plant_gro.sft", "title\n1\nheader\nr1 0 2 2 7\n");
  object_counts_module::object_counts.hru = 3;
  hru_module::hru.allocate(0, 3);
  read_plant_gro_sft();
  EXPECT_EQ(list(db::plant_gro_regions(1).elem), (std::vector<int>{2}));
  EXPECT_EQ(hru_module::hru(2).plant_gro_region, 1);
  EXPECT_EQ(diagnostic_lines(), 1) << diagnostics();
}

TEST_F(Regions, PlantGrowthWithoutFile) {
  input_file_module::input_file_names.calibration.plant_gro_sft = "null";
  copy_fixture("plant_gro.sft");
  read_plant_gro_sft();
  EXPECT_EQ(db::plant_gro_region_count, 0);
}

// Aquifer units list elements by compact lists; a unit without a list holds every aquifer;
// region links carry the object numbers of their elements.
TEST_F(Regions, AquiferUnitsRegionsAndLinks) {
  for (const char* f : {"aqu_catunit.def", "aqu_reg.def", "aqu_catunit.ele"}) copy_fixture(f);
  object_counts_module::object_counts.aqu = 4;
  region_def_read();
  // Elements 3, 1, 2 and 9 from lines in that order; 4 to 8 keep their defaults.
  ASSERT_EQ(db::aqu_elem.ubound(), 9);
  EXPECT_EQ(database_counts_module::database_counts.aqu_catunit_elem_count, 9);
  EXPECT_EQ(db::aqu_elem(3).name, "ele_c");
  EXPECT_EQ(db::aqu_elem(1).obtyp_no, 10);
  EXPECT_EQ(db::aqu_elem(2).obtyp, "aqu");
  EXPECT_FLOAT_EQ(db::aqu_elem(2).val1, 0.5f);
  EXPECT_FLOAT_EQ(db::aqu_elem(2).frac, 0.25f);
  EXPECT_FLOAT_EQ(db::aqu_elem(2).val3, 2.f);
  EXPECT_TRUE(db::aqu_elem(5).name.blank());

  ASSERT_EQ(db::aqu_cat.lbound(), 0);
  ASSERT_EQ(db::aqu_cat.ubound(), 3);
  EXPECT_EQ(db::aqu_cat(0).name, "basin");
  EXPECT_EQ(db::aqu_cat(1).name, "north");
  EXPECT_FLOAT_EQ(db::aqu_cat(1).area, 250.f);
  EXPECT_EQ(list(db::aqu_cat(1).elem), (std::vector<int>{5, 6, 7, 8, 9}));
  EXPECT_EQ(list(db::aqu_cat(2).elem), (std::vector<int>{1, 4, 5, 6}));
  EXPECT_EQ(list(db::aqu_cat(3).elem), (std::vector<int>{1, 2, 3, 4}));  // every aquifer
  EXPECT_EQ(db::aqu_cat_bal_a.ubound(), 3);

  ASSERT_EQ(db::aqu_reg.ubound(), 2);
  EXPECT_EQ(list(db::aqu_reg(1).elem), (std::vector<int>{3, 1}));  // 12 is no element: reported
  EXPECT_EQ(list(db::aqu_reg(2).elem), (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(db::aqu_reg_link.ubound(), 2);
  EXPECT_EQ(db::aqu_reg_link(1).name, "upper");
  EXPECT_FLOAT_EQ(db::aqu_reg_link(1).area, 40.f);
  EXPECT_EQ(list(db::aqu_reg_link(1).obj), (std::vector<int>{30, 10}));
  EXPECT_EQ(list(db::aqu_reg_link(2).obj), (std::vector<int>{10, 20, 30, 0}));
  EXPECT_TRUE(db::aqu_reg_link(0).obj.empty());
  EXPECT_EQ(diagnostic_lines(), 1) << diagnostics();
  EXPECT_NE(diagnostics().find("aqu_reg.def line 4"), std::string::npos) << diagnostics();
}

// Reservoir units and regions without a list span the reservoirs, sized and filled alike;
// regions with a list are linked too.
TEST_F(Regions, ReservoirRegionsSpanTheReservoirs) {
  for (const char* f : {"res_catunit.def", "res_reg.def", "res_catunit.ele"}) copy_fixture(f);
  object_counts_module::object_counts.res = 3;
  object_counts_module::object_counts.hru = 7;
  read_res_catunit();
  EXPECT_EQ(list(db::res_cat(1).elem), (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(db::res_reg.ubound(), 2);
  EXPECT_EQ(db::res_reg(1).elem_tot, 3);
  EXPECT_EQ(list(db::res_reg_link(1).obj), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list(db::res_reg_link(2).obj), (std::vector<int>{2}));
  EXPECT_FLOAT_EQ(db::res_reg_link(2).area, 5.f);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

// Missing region files leave the default "basin" entries and are not created.
TEST_F(Regions, MissingAndShortAquiferAndReservoirFiles) {
  object_counts_module::object_counts.aqu = 2;
  region_def_read();
  read_res_catunit();
  ASSERT_EQ(db::aqu_cat.ubound(), 0);
  EXPECT_EQ(db::aqu_cat(0).name, "basin");
  EXPECT_EQ(db::res_reg_link.ubound(), 0);
  EXPECT_EQ(db::res_reg_link(0).name, "basin");
  EXPECT_TRUE(db::aqu_elem.empty());
  EXPECT_EQ(database_counts_module::database_counts.aqu_catunit_elem_count, 0);
  for (const char* f : {"aqu_catunit.def", "aqu_reg.def", "aqu_catunit.ele", "res_catunit.def"})
    EXPECT_FALSE(std::filesystem::exists(dir_ / f)) << f;
}

// A definition file that ends before the records its count announces, or inside a record or
// its element list, would leave those units on the default record: the run stops naming the
// file and the line.
TEST_F(Regions, AFileEndingInsideItsRecordsStops) {
  const struct {
    const char* what;
    const char* text;
    const char* message;
  } cases[] = {
      {"second record missing", "title\n2\nheader\n1 east 10.0 0\n",
       "aqu_catunit.def line 4: the file ends inside the 2 records its count announces (1 given)"},
      {"records after the count missing", "title\n2\n",
       "aqu_catunit.def line 2: the file ends inside the 2 records its count announces (0 given)"},
      {"record cut short", "title\n2\nheader\n1 east 10.0 0\n2 west\n",
       "aqu_catunit.def line 5: the file ends inside this record: it holds 2 of its 4 values; value 3 is missing"},
      // An element list is read from its unit's own line.
      {"element list cut short", "title\n1\nheader\n1 east 10.0 3 1\n2\n",
       "aqu_catunit.def line 4: unit east gives elem_tot 3, but its line holds 1 element value; value 6 is missing"},
      {"element list cut short at the end of the file", "title\n1\nheader\n1 east 10.0 3 1 2",
       "aqu_catunit.def line 4: unit east gives elem_tot 3, but its line holds 2 element values; value 7 is missing"},
      // elem_tot counts the values written: "1 -3" is two values, which name elements 1 to 3.
      {"elem_tot counting the elements of a range", "title\n2\nheader\n1 east 10.0 3 1 -3\n2 west 5.0 2 1 2\n",
       "aqu_catunit.def line 4: unit east gives elem_tot 3, but its line holds 2 element values (1 -3; a negative "
       "value closes a range): elem_tot counts the values written, not the elements a range names (write 2)"},
      {"the same in the last record", "title\n1\nheader\n1 east 10.0 3 1 -3\n",
       "aqu_catunit.def line 4: unit east gives elem_tot 3, but its line holds 2 element values (1 -3; a negative "
       "value closes a range)"},
      {"whole file", "title\n2\nheader\n1 east 10.0 0\n2 west 5.0 2 1 2\n", ""},
  };
  object_counts_module::object_counts.aqu = 3;
  put("aqu_catunit.ele", "title\nheader\n1 e1 aqu 1 0 0 0\n2 e2 aqu 2 0 0 0\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put("aqu_catunit.def", c.text);
    input_test::reader_returns_or_stops_with([] { region_def_read(); }, c.message);
  }
  ASSERT_EQ(db::aqu_cat.ubound(), 2);
  EXPECT_EQ(list(db::aqu_cat(1).elem), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list(db::aqu_cat(2).elem), (std::vector<int>{1, 2}));
}

// A count or a record value of a definition file that does not read would leave that record
// and the records after it at the default: the run stops at set-up naming the file, the line
// and the field. The same reader serves the aquifer, reservoir, recall and channel units and
// regions.
TEST_F(Regions, AnUnreadableDefinitionValueStopsNamingFileLineAndField) {
  const struct {
    const char* what;
    const char* file;
    const char* text;
    const char* message;
  } cases[] = {
      {"count", "aqu_catunit.def", "title\nx7q\nheader\n1 east 10.0 0\n",
       "file \"aqu_catunit.def\", line 2: cannot read \"x7q\" as an integer (field 1)"},
      {"record number", "aqu_catunit.def", "title\n2\nheader\n1 east 10.0 0\nx7q west 5.0 0\n",
       "file \"aqu_catunit.def\", line 5: cannot read \"x7q\" as an integer (field 1)"},
      {"area", "aqu_catunit.def", "title\n2\nheader\n1 east 10.0 2 1 -2\n2 west abc 0\n",
       "file \"aqu_catunit.def\", line 5: cannot read \"abc\" as a real number (field 3)"},
      {"list length", "aqu_catunit.def", "title\n1\nheader\n1 east 10.0 x7q 1 2\n",
       "file \"aqu_catunit.def\", line 4: cannot read \"x7q\" as an integer (field 4)"},
      {"list entry", "aqu_catunit.def", "title\n2\nheader\n1 east 10.0 2 1 x\n2 west 5.0 0\n",
       "file \"aqu_catunit.def\", line 4: cannot read \"x\" as an integer (field 6)"},
      {"list entry on the last line", "aqu_catunit.def", "title\n2\nheader\n1 east 10.0 2 1 -2\n2 west 5.0 1 x7q\n",
       "file \"aqu_catunit.def\", line 5: cannot read \"x7q\" as an integer (field 5)"},
      {"region list entry", "aqu_reg.def", "title\n1\nheader\n1 upper 40.0 2 1 x7q\n",
       "file \"aqu_reg.def\", line 4: cannot read \"x7q\" as an integer (field 6)"},
      {"reservoir unit area", "res_catunit.def", "title\n1\nheader\n1 lake x7q 0\n",
       "file \"res_catunit.def\", line 4: cannot read \"x7q\" as a real number (field 3)"},
  };
  object_counts_module::object_counts.aqu = 3;
  object_counts_module::object_counts.res = 1;
  put("aqu_catunit.ele", "title\nheader\n1 e1 aqu 1 0 0 0\n2 e2 aqu 2 0 0 0\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* f : {"aqu_catunit.def", "aqu_reg.def", "res_catunit.def"}) std::filesystem::remove(dir_ / f);
    put(c.file, c.text);
    input_test::reader_returns_or_stops_with(
        [] {
          region_def_read();
          read_res_catunit();
        },
        c.message);
  }
}

}  // namespace
