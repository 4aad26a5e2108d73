// The readers of "cal_parms.cal" and "calibration.cal": definitions with defaults, changes with
// their resolved definition, conditions and object lists.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "calibration/cal_parms_read.h"
#include "calibration/calibration_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "input/landuse_db.h"
#include "input/plant_db.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

namespace {

namespace cal = calibration_module;

// Each reader test writes small input files into a temporary folder, runs the readers and checks
// either the records they leave in the calibration module or the message they stop with. The
// definitions must be read before the changes, because a change is resolved to the number of its
// definition and takes its objects from that definition's kind. Input that must stop the run goes
// through run_capturing_stop, which hands back the exit status and the console text: status 1 for
// a stop, -1 when both readers finish.
class CalParmsRead : public ::testing::Test {
 protected:
  CalParmsRead() : folder({}, true) {
    reset_all_modules();
    // Ten HRUs is the upper end for the numbers in an object list, and the number of objects a
    // change on HRUs gets when it has no list.
    object_counts_module::object_counts.hru = 10;
    // The message about an HRU that does not exist goes to this unit and not to a stop, so a test
    // has to read it back from the file.
    plat::open_unit(plat::DIAGNOSTICS_UNIT, folder.file("diagnostics.out"), plat::output_options());
  }
  // The body runs before the members are destroyed, so the modules are reset while the folder
  // still exists.
  ~CalParmsRead() override { reset_all_modules(); }
  // Gives the object numbers after ranges are written out, so a list of 4 -6 comes back as 4, 5,
  // 6. A change without objects gives an empty vector.
  static std::vector<int> parms_objects(int i) {
    std::vector<int> v;
    for (int k = 1; k <= cal::cal_upd(i).num_tot; ++k) v.push_back(cal::cal_upd(i).num(k));
    return v;
  }
  test_support::TestFolder folder;
};

// The count says 3 but only two records follow, which leaves the third at its default. Tests rely
// on the order, cn2 as definition 1 and esco as 2, and one more line appended to this text fills
// the third place.
const char* kParmsDefinitions =
    "cal_parms.cal\n3\nname obj_typ abs_min abs_max units\n"
    "cn2 hru 35 95 none\n"
    "esco hru 0 1 none\n";

TEST_F(CalParmsRead, DefinitionsNotGivenKeepTheDefault) {
  folder.put("cal_parms.cal", kParmsDefinitions);
  cal_parms_cal_read();
  // The count is the one the file announces, not the number of records found.
  ASSERT_EQ(cal::cal_parms_count, 3);
  EXPECT_EQ(cal::cal_parms(1).name.str(), "cn2");
  EXPECT_FLOAT_EQ(cal::cal_parms(1).absmax, 95.0f);
  EXPECT_EQ(cal::cal_parms(3).name.str(), "default");
  EXPECT_EQ(cal::cal_parms(3).ob_typ.str(), "plt");
  // Record 0 holds the default too, beside the numbered records.
  EXPECT_EQ(cal::cal_parms(0).name.str(), "default");
}

TEST_F(CalParmsRead, AFileEndingBeforeItsCountIsTakenAsAbsent) {
  for (const char* text : {"cal_parms.cal\n", ""}) {
    folder.put("cal_parms.cal", text);
    cal_parms_cal_read();
    EXPECT_EQ(cal::cal_parms_count, 0);
    // Record 0 has to be allocated even without definitions; the two checks after this one read
    // it.
    ASSERT_TRUE(cal::cal_parms.in_bounds(0));
    EXPECT_EQ(cal::cal_parms(0).ob_typ.str(), "plt");
    EXPECT_FLOAT_EQ(cal::cal_parms(0).absmax, 1000000.0f);
  }
  // Absent: no file is created by looking for it.
  std::filesystem::remove(folder.file("cal_parms.cal"));
  cal_parms_cal_read();
  EXPECT_FALSE(folder.exists("cal_parms.cal"));
  EXPECT_EQ(cal::cal_parms_count, 0);
}

TEST_F(CalParmsRead, ChangesResolveTheirDefinitionConditionsAndObjects) {
  // The appended line takes the third place and repeats the name cn2 with kind bsn. A lookup that
  // took the last match would give definition 3 instead of 1.
  folder.put("cal_parms.cal", std::string(kParmsDefinitions) + "cn2 bsn 0 1 none\n");
  // The count covers changes only: the two condition lines belong to the first change and are not
  // counted. In an object list a negative number closes a range begun by the number before it, so
  // 3 4 -6 9 means three elements, 4 to 6 and then 9. Six changes are announced and five are
  // given.
  folder.put("calibration.cal",
             "calibration.cal\n6\nname chg_typ chg_val conds lyr1 lyr2 year1 year2 day1 day2 obj_tot\n"
             "cn2 pctchg -5 2 0 0 0 0 0 0 3 4 -6 9\n"
             "hsg = 0 B\n"
             "landuse = 0 corn_lum\n"
             "esco absval 0.8 0 0 0 0 0 0 0 0\n"
             "cn2 abschg 1 0 0 0 0 0 0 0 2 6 -4\n"
             "esco absval 1 0 0 0 0 0 0 0 0\n"
             "cn2 abschg 1 0 0 0 0 0 0 0 2 3 11\n");
  cal_parms_cal_read();
  calibration_cal_read();
  ASSERT_EQ(cal::cal_upd_count, 6);
  EXPECT_EQ(cal::cal_upd(1).num_db, 1);  // the first of two definitions named cn2
  // The three elements written in the file become four objects.
  EXPECT_EQ(parms_objects(1), (std::vector<int>{4, 5, 6, 9}));
  ASSERT_EQ(cal::cal_upd(1).conds, 2);
  EXPECT_EQ(cal::cal_upd(1).cond(2).var.str(), "landuse");
  EXPECT_EQ(cal::cal_upd(1).cond(2).targc.str(), "corn_lum");
  EXPECT_EQ(cal::cal_upd(2).num_db, 2);
  EXPECT_EQ(cal::cal_upd(2).num_tot, 10);  // no list: every HRU
  EXPECT_EQ(cal::cal_upd(3).num_tot, 0);   // a list written backwards is empty
  // The emptied list before it does not disturb this change, which still gets all ten HRUs.
  EXPECT_EQ(cal::cal_upd(4).num_db, 2);
  EXPECT_EQ(cal::cal_upd(4).num_tot, 10);
  EXPECT_EQ(cal::cal_upd(5).num_tot, 0);   // HRU 11 does not exist: the change is left out
  // The whole change is dropped, its valid HRU 3 included, and the run goes on with only this
  // message.
  EXPECT_NE(folder.get("diagnostics.out").find("outside 1 to 10"), std::string::npos);
  EXPECT_EQ(cal::cal_upd(6).num_tot, 0);   // the file holds only five changes
}

// A count, a definition value, a change value or a condition value that does not read would
// drop records or leave a change acting on the wrong objects: the run stops at set-up naming
// the file, the line and the field.
TEST_F(CalParmsRead, AValueThatDoesNotReadStopsNamingFileLineAndField) {
  const char* const changes_head = "calibration.cal\n1\nname chg_typ chg_val conds lyr1 lyr2 year1 year2 day1 day2 obj_tot\n";
  const struct {
    const char* what;
    const char* file;
    std::string text;
    const char* message;
  } cases[] = {
      {"definition count", "cal_parms.cal", "cal_parms.cal\nx7q\nheader\ncn2 hru 35 95 none\n",
       "cal_parms.cal line 2: unreadable number of parameters (cannot read \"x7q\" as an integer (field 1))"},
      {"lower limit", "cal_parms.cal", "cal_parms.cal\n2\nheader\ncn2 hru 35 95 none\nesco hru x7q 1 none\n",
       "cal_parms.cal line 5: unreadable parameter definition (cannot read \"x7q\" as a real number (field 3))"},
      {"upper limit", "cal_parms.cal", "cal_parms.cal\n1\nheader\ncn2 hru 35 x7q none\n",
       "cal_parms.cal line 4: unreadable parameter definition (cannot read \"x7q\" as a real number (field 4))"},
      {"change count", "calibration.cal", "calibration.cal\nx7q\nheader\ncn2 pctchg -5 0 0 0 0 0 0 0 0\n",
       "calibration.cal line 2: unreadable number of changes (cannot read \"x7q\" as an integer (field 1))"},
      {"change value", "calibration.cal", std::string(changes_head) + "cn2 pctchg x7q 0 0 0 0 0 0 0 0\n",
       "calibration.cal line 4: unreadable change (cannot read \"x7q\" as a real number (field 3))"},
      {"condition count", "calibration.cal", std::string(changes_head) + "cn2 pctchg -5 x7q 0 0 0 0 0 0 0\n",
       "calibration.cal line 4: unreadable change (cannot read \"x7q\" as an integer (field 4))"},
      {"last day", "calibration.cal", std::string(changes_head) + "cn2 pctchg -5 0 0 0 0 0 0 x7q 0\n",
       "calibration.cal line 4: unreadable change (cannot read \"x7q\" as an integer (field 10))"},
      {"list length", "calibration.cal", std::string(changes_head) + "cn2 pctchg -5 0 0 0 0 0 0 0 x7q\n",
       "calibration.cal line 4: unreadable change (cannot read \"x7q\" as an integer (field 11))"},
      {"list element", "calibration.cal", std::string(changes_head) + "cn2 pctchg -5 0 0 0 0 0 0 0 2 1 x7q\n",
       "calibration.cal line 4: unreadable change (cannot read \"x7q\" as an integer (field 13))"},
      {"condition value", "calibration.cal",
       std::string(changes_head) + "cn2 pctchg -5 1 0 0 0 0 0 0 0\nlanduse = x7q agrl_lum\n",
       "calibration.cal line 5: unreadable condition (cannot read \"x7q\" as a real number (field 3))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A case that stops leaves the modules partly filled, so each one starts from a reset. The
    // reset also clears the HRU count, which is why it is set again.
    reset_all_modules();
    object_counts_module::object_counts.hru = 10;
    // Without this the definition cases would run with the changes file of an earlier case still
    // in the folder.
    std::filesystem::remove(folder.file("calibration.cal"));
    // Valid definitions go in first; a case about cal_parms.cal then overwrites them, and a case
    // about calibration.cal keeps them so that the change reader is reached.
    folder.put("cal_parms.cal", kParmsDefinitions);
    folder.put(c.file, c.text);
    const auto out = test_support::run_capturing_stop([] {
      cal_parms_cal_read();
      calibration_cal_read();
    });
    EXPECT_EQ(out.status, 1);
    // The message is looked for as a part of the console text, so other output around it does not
    // matter.
    EXPECT_NE(out.console.find(c.message), std::string::npos) << out.console;
  }
}

// A change line that ends before its values stops at its own line naming the first value
// missing: the change would otherwise be left out, or act on objects it does not name.
TEST_F(CalParmsRead, AChangeLineThatEndsEarlyStopsNamingTheValueMissing) {
  struct ShortChange {
    const char* line;
    const char* message;
  };
  // A change has 11 fixed values, the last being the length of its list, and the list adds to
  // that. The first line gives 6 of 11. The second announces three elements, so it needs 11 + 3 =
  // 14 and gives 13.
  const ShortChange cases[] = {
      {"cn2 pctchg -5 0 0 0\n", "calibration.cal line 4: the change line of cn2 holds 6 of its 11 values; year1 "
                                 "(value 7) is missing"},
      // Three elements announced, two given.
      {"cn2 pctchg -5 0 0 0 0 0 0 0 3 1 2\n", "calibration.cal line 4: the change line of cn2 holds 13 of its 14 "
                                               "values; element 3 of 3 (value 14) is missing"},
  };
  for (const ShortChange& c : cases) {
    SCOPED_TRACE(c.line);
    folder.put("cal_parms.cal", kParmsDefinitions);
    folder.put("calibration.cal", std::string("calibration.cal\n2\nheader\n") + c.line +
                                      "esco absval 0.8 0 0 0 0 0 0 0 0\n");
    const auto out = test_support::run_capturing_stop([] {
      cal_parms_cal_read();
      calibration_cal_read();
    });
    EXPECT_EQ(out.status, 1) << out.console;
    EXPECT_NE(out.console.find(c.message), std::string::npos) << out.console;
  }
}

// A parameter that no definition names, a condition variable that is none of the variables, and
// a land-use or plant target that the project's databases lack: each would change nothing (or
// everything) without a word, so the run stops at the line naming the word.
TEST_F(CalParmsRead, ANameOrConditionThatNamesNothingStops) {
  auto& dc = database_counts_module::database_counts;
  // The names are checked against these records, and each array needs its count set beside it.
  // They are filled once for all cases, since the loop below does not reset the modules. The
  // earlier test that names corn_lum sets up no land uses and still reads through.
  db_module::lum.allocate(0, 1);
  db_module::lum(1).name = "agrl_lum";
  dc.landuse_count = 1;
  db_module::plant_db.allocate(0, 1);
  db_module::plant_db(1).name = "corn";
  dc.plant_db_count = 1;
  const std::string head = "calibration.cal\n1\nname chg_typ chg_val conds lyr1 lyr2 year1 year2 day1 day2 obj_tot\n";
  const struct {
    const char* what;
    std::string text;
    // In the last case the soil texture x matches nothing set up here and still passes, because
    // hsg and texture are not looked up in a database.
    const char* message;  // empty: the changes read
  } cases[] = {
      {"parameter misspelt", head + "cn3 pctchg -5 0 0 0 0 0 0 0 0\n",
       "calibration.cal line 4: change 1 names calibration parameter \"cn3\", but the calibration parameter database "
       "\"cal_parms.cal\" does not hold it"},
      {"condition variable misspelt", head + "esco absval 0.9 1 0 0 0 0 0 0 0\nlanduze = 0 agrl_lum\n",
       "calibration.cal line 5: condition 1 of change 1 (esco) gives the variable \"landuze\", which is none of "
       "\"hsg\", \"texture\", \"plant\", \"landuse\", \"region\", \"region_lte\" and \"res_typ\"; the condition "
       "would hold for every object"},
      {"condition variable in capitals", head + "esco absval 0.9 1 0 0 0 0 0 0 0\nLandUse = 0 agrl_lum\n",
       "calibration.cal line 5: condition 1 of change 1 (esco) gives the variable \"LandUse\", which is none of "
       "\"hsg\", \"texture\", \"plant\", \"landuse\", \"region\", \"region_lte\" and \"res_typ\" (letter case "
       "counts: write \"landuse\"); the condition would hold for every object"},
      {"land use misspelt", head + "esco absval 0.9 1 0 0 0 0 0 0 0\nlanduse = 0 agrl_lun\n",
       "calibration.cal line 5: condition 1 of change 1 (esco) names land use \"agrl_lun\", but the land use database "
       "\"landuse.lum\" does not hold it"},
      {"plant misspelt", head + "esco absval 0.9 1 0 0 0 0 0 0 0\nplant = 0 cron\n",
       "calibration.cal line 5: condition 1 of change 1 (esco) names plant \"cron\", but the plant database "
       "\"plants.plt\" does not hold it"},
      {"names the project holds", head + "esco absval 0.9 2 0 0 0 0 0 0 0\nlanduse = 0 agrl_lum\nplant = 0 corn\n", ""},
      {"texture and group are texts of the soils", head + "esco absval 0.9 2 0 0 0 0 0 0 0\nhsg = 0 B\ntexture = 0 x\n",
       ""},
  };
  folder.put("cal_parms.cal", kParmsDefinitions);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder.put("calibration.cal", c.text);
    const auto out = test_support::run_capturing_stop([] {
      cal_parms_cal_read();
      calibration_cal_read();
    });
    // An empty message marks a case that must read to the end.
    if (*c.message == '\0') {
      EXPECT_EQ(out.status, -1) << out.console;
      // All the passing cases change esco, the second definition, so this shows that the change
      // was really read and resolved.
      EXPECT_EQ(cal::cal_upd(1).num_db, 2);
      continue;
    }
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.console.find(c.message), std::string::npos) << out.console;
  }
}

// A definition's object kind and a change's type are words of fixed choices: a kind none of them
// gave the change no objects, a type none of them left the values unchanged, each without a word
// but a console warning. The run stops at the line naming the word and the choices.
TEST_F(CalParmsRead, AKindOrChangeTypeNoneOfItsChoicesStops) {
  const std::string parms_head = "cal_parms.cal\n2\nname obj_typ abs_min abs_max units\n";
  const std::string head = "calibration.cal\n1\nname chg_typ chg_val conds lyr1 lyr2 year1 year2 day1 day2 obj_tot\n";
  // A valid change for the cases that vary only the definitions, so that nothing in
  // calibration.cal can cause the stop.
  const std::string change = head + "cn2 pctchg -5 0 0 0 0 0 0 0 0\n";
  const struct {
    const char* what;
    std::string parms;
    std::string changes;
    const char* message;  // empty: the files read
  } cases[] = {
      {"the kinds of the examples and the weather stations", parms_head + "cn2 hru 35 95 none\nprecip cli 0 9 mm\n",
       change, ""},
      {"every change type", parms_head + "cn2 hru 35 95 none\nesco sol 0 1 none\n",
       "calibration.cal\n4\nheader\ncn2 absval 70 0 0 0 0 0 0 0 0\ncn2 abschg 1 0 0 0 0 0 0 0 0\n"
       "cn2 pctchg 1 0 0 0 0 0 0 0 0\ncn2 relchg 0.1 0 0 0 0 0 0 0 0\n",
       ""},
      {"kind misspelt", parms_head + "cn2 hru 35 95 none\nesco hur 0 1 none\n", change,
       "cal_parms.cal line 5: parameter esco gives obj_typ \"hur\", which is none of \"hru\", \"plt\", \"lyr\", "
       "\"sol\", \"hlt\", \"ru\", \"aqu\", \"cha\", \"swq\", \"res\", \"vkc\", \"rte\", \"gwf_riv\", \"rdt\", \"pcp\", "
       "\"tmp\", \"gwf\", \"bsn\", \"gwf_sgl\" and \"cli\""},
      {"change type misspelt", parms_head + "cn2 hru 35 95 none\nesco hru 0 1 none\n",
       head + "cn2 pctchx -5 0 0 0 0 0 0 0 0\n",
       "calibration.cal line 4: change 1 (cn2) gives chg_typ \"pctchx\", which is none of \"absval\", \"abschg\", "
       "\"pctchg\" and \"relchg\""},
      {"change type in capitals", parms_head + "cn2 hru 35 95 none\nesco hru 0 1 none\n",
       head + "cn2 PCTCHG -5 0 0 0 0 0 0 0 0\n", "(letter case counts: write \"pctchg\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are rewritten for each case, so nothing is carried over from the case before.
    folder.put("cal_parms.cal", c.parms);
    folder.put("calibration.cal", c.changes);
    const auto out = test_support::run_capturing_stop([] {
      cal_parms_cal_read();
      calibration_cal_read();
    });
    if (*c.message == '\0') {
      EXPECT_EQ(out.status, -1) << out.console;
      // The first change in every passing case is on cn2, which is definition 1.
      EXPECT_EQ(cal::cal_upd(1).num_db, 1);
      continue;
    }
    EXPECT_EQ(out.status, 1);
    // For the type in capitals only the hint about letter case is looked for, not the whole
    // message.
    EXPECT_NE(out.console.find(c.message), std::string::npos) << out.console;
  }
}

TEST_F(CalParmsRead, TheObjectKindGivesTheCountOfAChangeWithoutAList) {
  object_counts_module::object_counts.aqu = 2;
  // Soils are counted by the HRUs, so sol gives 10 as hru does, and the basin is a single object.
  // The kind cli is accepted in a definition but has no objects to count, so it gives 0, the same
  // as the unknown xyz.
  const struct {
    const char* kind;
    int want;
  } cases[] = {{"hru", 10}, {"sol", 10}, {"aqu", 2}, {"bsn", 1}, {"cli", 0}, {"xyz", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // The function is called directly because a definition of kind xyz would stop the reader
    // before any count was taken.
    EXPECT_EQ(cal_object_count(c.kind), c.want);
  }
}

}  // namespace
