#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "hru/hru_module.h"
#include "input/chem_db.h"
#include "input/con_support.h"
#include "input/database_counts_module.h"
#include "input/dtl_read.h"
#include "input/mgt_db.h"
#include "input/ops_db.h"
#include "input/plant_db.h"
#include "input/recall_module.h"
#include "management/decision_tables.h"
#include "management/dtbl_read.h"
#include "management/water_allocation.h"
#include "management/water_allocation_module.h"
#include "management_support.h"
#include "platform/stop.h"
#include "support/object_tables.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

namespace {

namespace dt = decision_table_module;
namespace db = db_module;
using database_counts_module::database_counts;

class DtblRead : public mgt_test::ProjectDir {};

// The databases that the land-use table actions name, with the names the fixture uses.
void databases_for_lum() {
  auto& dc = database_counts;
  db::transplants.allocate(0, 2);
  db::transplants(2).name = "corn_tp";
  dc.transplant_count = 2;
  db::harvest_db.allocate(0, 1);
  db::harvest_db(1).name = "grain_h";
  dc.harvest_count = 1;
  db::fertdb.allocate(0, 1);
  db::fertdb(1).name = "elem_n";
  dc.fertilizer_count = 1;
  db::chem_app_db.allocate(0, 2);
  db::chem_app_db(2).name = "broadcast";
  dc.chem_app_count = 2;
  db::grazeop_db.allocate(0, 3);
  db::grazeop_db(1).name = "cows";
  db::grazeop_db(3).name = "cows";
  dc.graze_ops_count = 3;
  db::fire_db.allocate(0, 1);
  db::fire_db(1).name = "hot";
  dc.fire_ops_count = 1;
  db::tillage_db.allocate(0, 1);
  db::tillage_db(1).name = "fldcult";
  dc.tillage_count = 1;
  auto& hru = hru_module::hru;
  hru.allocate(0, 3);
  auto& names = hru_module::hru_names;
  names.allocate(0, 3);
  names(1).land_use_mgt_c = "corn_lum";
  hru(1).area_ha = 10.0f;
  names(2).land_use_mgt_c = "pasture";
  hru(2).area_ha = 5.0f;
  names(3).land_use_mgt_c = "corn_lum";
  hru(3).area_ha = 2.5f;
}

// A pesticide that constituents.cs lists and an action applies is simulated on its database
// record: without a pesticide database (here none under its standard name) the action stops at
// its line, naming the list's line and the database.
TEST_F(DtblRead, ActionApplyingAListedPesticideWithoutItsRecordStops) {
  copy_fixture("dtbl", "lum.dtl");
  std::string text = test_support::read_file("lum.dtl");
  const std::string from = "fertilize      hru            0  feed      elem_n ";
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, from.size(), "pest_apply     hru            0  feed      atrazine");
  put("lum.dtl", text);
  databases_for_lum();
  auto& pests = constituent_mass_module::constituent_catalog.pest_list;
  pests.num = 1;
  pests.names.allocate(1, 1);
  pests.names(1) = "atrazine";
  pests.db_index.allocate(1, 1, 0);
  pests.line = 3;
  const test_support::StopOutcome r = test_support::run_capturing_stop([] { dtbl_lum_read(); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("lum.dtl line 14: action 3 (pest_apply) of decision table plant_harv applies pesticide "
                           "\"atrazine\", which constituents.cs line 3 lists, but the pesticide database "
                           "\"pesticide.pes\" (the standard name) is missing"),
            std::string::npos)
      << r.console;
  constituent_mass_module::constituent_catalog = {};
}

// An action that names a record its database lacks would apply the default record, or nothing,
// whenever its table fires: the run stops naming the action's line, the name and the database.
TEST_F(DtblRead, ActionNamingARecordItsDatabaseLacksStops) {
  struct Case {
    const char* from;
    const char* to;
    const char* message;
  };
  const Case cases[] = {
      {"feed      elem_n", "feed      nofert",
       "lum.dtl line 14: action 3 (fertilize) of decision table plant_harv names fertilizer \"nofert\", but the "
       "fertilizer database \"fertilizer.frt\" does not hold it"},
      {"50.0    1.0  broadcast", "50.0    1.0  sprayed",
       "lum.dtl line 14: action 3 (fertilize) of decision table plant_harv names chemical application \"sprayed\""},
      {"disk      fldcult", "disk      chisel", "names tillage \"chisel\", but the tillage database"},
      {"1.0  null      n  n  n", "1.0  nothing   n  n  n",
       "lum.dtl line 17: action 6 (plant) of decision table plant_harv names transplant \"nothing\", but the "
       "transplant database \"transplant.plt\" does not hold it"},
      {"burn           hru", "puddle         hru",
       "lum.dtl line 16: action 5 (puddle) of decision table plant_harv names puddling operation \"hot\", but the "
       "puddling operation database \"puddle.ops\" "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    copy_fixture("dtbl", "lum.dtl");
    std::string text = test_support::read_file("lum.dtl");
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(c.from).size(), c.to);
    put("lum.dtl", text);
    databases_for_lum();
    const test_support::StopOutcome r = test_support::run_capturing_stop([] { dtbl_lum_read(); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.console.find(c.message), std::string::npos) << r.console;
  }
}

TEST_F(DtblRead, LandUseTablesWithProbabilityCountsLookUpsAndLinks) {
  copy_fixture("dtbl", "lum.dtl");
  databases_for_lum();
  dtbl_lum_read();
  ASSERT_EQ(dt::lum_dtbl_count, 2);
  const auto& t = dt::lum_dtbls(1);
  EXPECT_EQ(t.name, "plant_harv");
  ASSERT_EQ(t.num_conds, 4);
  ASSERT_EQ(t.num_alts, 3);
  ASSERT_EQ(t.num_acts, 6);
  // "prob_unif": the probability stands where other lines hold the object type.
  EXPECT_FLOAT_EQ(t.unif_prob, 0.25f);
  EXPECT_EQ(t.conds(1).ob_type, "0.25");
  EXPECT_EQ(t.conds(1).ob_num, 120);
  EXPECT_EQ(t.conds(1).key, dt::DtblVar::prob_unif);
  EXPECT_EQ(t.conds(1).lim_int, 150);
  // Two "land_use" conditions naming the same land use count its HRUs twice.
  EXPECT_EQ(t.lu_hru_count, 4);
  EXPECT_FLOAT_EQ(t.lu_hru_area, 25.0f);
  // const2 is raised to 1, never lowered.
  EXPECT_FLOAT_EQ(t.acts(1).const2, 1.0f);
  EXPECT_FLOAT_EQ(t.acts(2).const2, 3.0f);
  // Look-ups by kind.
  EXPECT_EQ(t.act_index(1), 0);   // "plant" sets only the second index
  EXPECT_EQ(t.act_index2(1), 2);
  EXPECT_EQ(t.act_index(2), 1);   // harvest operation
  EXPECT_EQ(t.act_index(3), 1);   // fertilizer
  EXPECT_EQ(t.act_index2(3), 2);  // and its application operation
  EXPECT_EQ(t.act_index(4), 3);   // "graze" takes the last record of the name
  EXPECT_EQ(t.act_index(5), 1);   // fire operation
  EXPECT_EQ(t.act_index2(6), 0);  // "null": no transplant record
  // The condition naming "sow" is linked to the later of the two actions of that name.
  EXPECT_EQ(t.cond_action(4), 6);
  EXPECT_EQ(t.cond_action(1), 0);
  EXPECT_EQ(t.alt_ops(1, 1), dt::DtblOp::eq);
  EXPECT_EQ(t.alt_ops(4, 1), dt::DtblOp::gt);
  EXPECT_TRUE(t.resolved);

  // The second table follows a blank line and no separator; its action stops at a slash.
  const auto& e = dt::lum_dtbls(2);
  EXPECT_EQ(e.name, "empty_one");
  ASSERT_EQ(e.num_acts, 1);
  EXPECT_EQ(e.act_index(1), 1);
  EXPECT_FLOAT_EQ(e.acts(1).const2, 1.0f);
  EXPECT_TRUE(e.acts(1).target_name.blank());
}

TEST_F(DtblRead, FlowControlTablesResolveSeriesByDataFileAndLinkObjects) {
  copy_fixture("dtbl", "flo_con.dtl");
  recall_module::recall.allocate(0, 2);
  recall_module::recall(1).name = "ps_mill";
  recall_module::recall(1).file_name = "other.dat";
  recall_module::recall(2).name = "mill";
  recall_module::recall(2).file_name = "mill.dat";
  database_counts.recall_entry_count = 2;
  test_support::set_object_tables({.cha = 3});
  auto& ob = objects_module::spatial_object;
  ob(1).rule = "div_low";
  ob(2).rule = "0";
  ob(3).rule = "null";
  flo_con_dtl_read();
  ASSERT_EQ(dt::flo_con_dtbl_count, 3);
  const auto& t = dt::flo_con_dtbls(1);
  EXPECT_EQ(t.act_index(1), 2);  // by the series' data file
  EXPECT_EQ(t.act_index(2), 0);  // "null": no series
  EXPECT_FLOAT_EQ(t.acts(1).const2, 0.5f);  // kept as read
  EXPECT_EQ(t.alt_ops(1, 2), dt::DtblOp::ge);
  EXPECT_EQ(dt::ob_flo_con(1), 1);  // the table of that name
  EXPECT_EQ(dt::ob_flo_con(2), 0);  // "0" and "null" name no table
  EXPECT_EQ(dt::ob_flo_con(3), 0);
  EXPECT_TRUE(dt::flo_con_dtbls(0).name.blank());
  EXPECT_EQ(dt::flo_con_dtbls(2).name, "div_high");
  EXPECT_EQ(dt::flo_con_dtbls(3).name, "a_name_longer_than_sixtee");

  // A series named by a record's own name rather than its data file, and a rule that names no
  // table (here the first 16 characters of a longer table name, all an object keeps), would
  // divert nothing or leave the channel without its flow control: each stops at its line.
  ob(1).con_line = 3;
  con_file_name(ob(1).itype) = "channel.con";
  ob(1).type = "chan";
  ob(1).name = "cha1";
  std::string text = test_support::read_file("flo_con.dtl");
  const std::string fixed = text;
  text.replace(text.find("1.0  null        y  n"), 21, "1.0  ps_mill     y  n");
  put("flo_con.dtl", text);
  test_support::expect_stop_with(
      test_support::run_capturing_stop(flo_con_dtl_read),
      "flo_con.dtl line 10: action 2 (divert) of decision table div_low names recall series file \"ps_mill\", but "
      "the recall series file database \"recall.rec\" does not hold it");
  put("flo_con.dtl", fixed);
  ob(1).rule = "a_name_longer_th";
  test_support::expect_stop_with(
      test_support::run_capturing_stop(flo_con_dtl_read),
      "channel.con line 3: chan object cha1 names flow-control table \"a_name_longer_th\", but the flow-control "
      "table database \"flo_con.dtl\" does not hold it");
}

TEST_F(DtblRead, MissingFlowControlFileLinksNothing) {
  test_support::set_object_tables({.cha = 1});
  objects_module::spatial_object(1).rule = "div_low";
  flo_con_dtl_read();
  EXPECT_EQ(dt::flo_con_dtbl_count, 0);
  EXPECT_EQ(dt::flo_con_dtbls.ubound(), 0);
  EXPECT_EQ(dt::ob_flo_con(1), 0);
}

// A table not followed by its separator line stops the run with the file and line where the
// next table line was expected: the tables from there on would be misread or lost.
TEST_F(DtblRead, MissingSeparatorStopsAtTheNextTableLine) {
  put("flo_con.dtl",
      "title\n2\nheader\n"
      "heading\nfirst 0 0 1\nvar obj obj_num lim_var\nact_typ obj obj_num name\n"
      "divert cha 1 take recall 1.0 1.0 x.dat\n"
      "heading\nsecond 0 0 0\nvar obj obj_num lim_var\nact_typ obj obj_num name\n---\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status(flo_con_dtl_read), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\"flo_con.dtl\", line 11: cannot read \"obj\" as an integer (field 2)"), std::string::npos)
      << out;
  EXPECT_NE(out.find("is a separator line missing?"), std::string::npos) << out;
}

// A condition that cannot be evaluated stops the run at set-up with file and line.
TEST_F(DtblRead, RejectedConditionNamesFileAndLine) {
  put("flo_con.dtl",
      "title\n1\nheader\n"
      "heading\nbad 1 1 0\nconditions\n"
      "vol res 1 storage * 1.0 '<'\n"
      "actions\n---\n");
  testing::internal::CaptureStdout();
  EXPECT_THROW(flo_con_dtl_read(), plat::StopRun);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("flo_con.dtl line 7: decision table bad, condition 1 \"vol\""), std::string::npos) << out;
}

TEST_F(DtblRead, ReleaseAndScenarioTablesAreResolved) {
  put("res_rel.dtl",
      "title\n1\nheader\nheading\nrel 1 2 0\nconditions\nvol res 0 e-pv - 0.5 '<' '>='\nactions\n---\n");
  put("scen_lu.dtl",
      "title\n1\nheader\nheading\nscn 1 1 0\nconditions\nyear_cal null 0 null - 2001 '='\nactions\n---\n");
  read_res_rel_dtl();
  scen_lu_dtl_read();
  dtbl_resolve_read_sets();
  EXPECT_TRUE(dt::res_rel_dtbls(1).resolved);
  EXPECT_EQ(dt::res_rel_dtbls(1).conds(1).base, dt::DtblBase::e_pv);
  EXPECT_EQ(dt::res_rel_dtbls(1).conds(1).line, 7);
  EXPECT_EQ(dt::scen_lu_dtbls(1).conds(1).key, dt::DtblVar::year_cal);
  EXPECT_EQ(dt::scen_lu_dtbls(1).conds(1).lim_int, 2001);
}

// A condition naming an object that the project does not have is reported with its file,
// line and table when the tables are read (conditions on allocation objects once
// "water_allocation.wro" is read), and is never met; a day number or an existing object is not
// reported.
TEST_F(DtblRead, ConditionsOnMissingObjectsAreReportedAndNeverMet) {
  test_support::set_object_tables({.hru = 3, .res = 1, .chandeg = 3});
  put("flo_con.dtl",
      "title\n1\nheader\n"
      "heading\nchecks 6 2 0\nconditions\n"
      "channel_flo cha 4 null - 1.0 '>' '-'\n"
      "slope hru 3 null - 0.5 '-' '-'\n"
      "vol res 2 pvol * 1.0 '-' '-'\n"
      "jday null 200 null - 1.0 '-' '-'\n"
      "irr_demand_wro wro 2 null - 0.0 '-' '>='\n"
      "prob_unif1 null 300 null - 5 '-' '-'\n"
      "actions\n---\n");
  flo_con_dtl_read();
  std::string d = diagnostics();
  EXPECT_NE(d.find("flo_con.dtl line 7: decision table checks, condition 1 \"channel_flo\": object 4 is not one of "
                   "the 3 channels; the condition is never met"),
            std::string::npos)
      << d;
  EXPECT_NE(d.find("flo_con.dtl line 9: decision table checks, condition 3 \"vol\": object 2 is not one of the 1 "
                   "reservoirs"),
            std::string::npos)
      << d;
  EXPECT_EQ(d.find("condition 2 "), std::string::npos) << d;
  EXPECT_EQ(d.find("condition 4 "), std::string::npos) << d;
  EXPECT_EQ(d.find("condition 5 "), std::string::npos) << d;
  EXPECT_EQ(d.find("condition 6 "), std::string::npos) << d;

  put("water_allocation.wro", "title\n1\nheading\nfarm t 0 0 n\nheading\nheading\n");  // one object
  water_allocation_wro_read();
  d = diagnostics();
  EXPECT_NE(d.find("flo_con.dtl line 11: decision table checks, condition 5 \"irr_demand_wro\": object 2 is not one "
                   "of the 1 water-allocation objects"),
            std::string::npos)
      << d;

  // Both alternatives test a missing object: neither holds.
  int ob = 1, pos = 1;
  dtbl_conditions(dt::flo_con_dtbls(1), ob, pos);
  EXPECT_TRUE(dt::flo_con_dtbls(1).alt_hit(1) == "n");
  EXPECT_TRUE(dt::flo_con_dtbls(1).alt_hit(2) == "n");
}

// A condition on an allocation object while "water_allocation.wro" is missing or holds no object
// stops at the condition's line: it could never be met.
TEST_F(DtblRead, ConditionOnAnAllocationObjectWithoutTheFileStops) {
  test_support::set_object_tables({.hru = 1});
  put("flo_con.dtl",
      "title\n1\nheader\nheading\nchecks 1 1 0\nconditions\nirr_demand_wro wro 1 null - 0.0 '>='\nactions\n");
  flo_con_dtl_read();
  const struct {
    const char* file;  // nullptr: no file
    const char* state;
  } cases[] = {{nullptr, "is missing"}, {"", "holds no records"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    std::filesystem::remove("water_allocation.wro");
    if (c.file != nullptr) put("water_allocation.wro", c.file);
    const auto out = test_support::run_capturing_stop([] { water_allocation_wro_read(); });
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.console.find("flo_con.dtl line 7: decision table checks, condition 1 \"irr_demand_wro\" names "
                               "water-allocation object \"1\", but the water-allocation object database "
                               "\"water_allocation.wro\" " +
                               std::string(c.state)),
              std::string::npos)
        << out.console;
  }
}

// A release for the demand of a water-allocation object that "water_allocation.wro" does not
// hold (or while the file is missing) stops at the action's line: it would release nothing.
TEST_F(DtblRead, ReleaseForAMissingAllocationObjectStops) {
  test_support::set_object_tables({.res = 1});
  put("res_rel.dtl", "title\n1\nheader\nheading\nrel 1 1 1\nconditions\nvol res 0 e-pv - 0.5 '<'\nactions\n"
                     "release res 0 irr irrig_dmd 1.0 2 wro y\n");
  read_res_rel_dtl();
  const char* one_object = "title\n1\nheading\nfarm t 0 0 n\nheading\nheading\n";
  const struct {
    const char* file;  // nullptr: no file
    const char* state;
  } cases[] = {{nullptr, "is missing"}, {one_object, "does not hold it"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    std::filesystem::remove("water_allocation.wro");
    if (c.file != nullptr) put("water_allocation.wro", c.file);
    const auto out = test_support::run_capturing_stop([] { water_allocation_wro_read(); });
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.console.find("res_rel.dtl line 9: decision table rel, action 1 (release) names water-allocation "
                               "object \"2\", but the water-allocation object database \"water_allocation.wro\" " +
                               std::string(c.state)),
              std::string::npos)
        << out.console;
  }
  // Object 1 is there.
  put("res_rel.dtl", "title\n1\nheader\nheading\nrel 1 1 1\nconditions\nvol res 0 e-pv - 0.5 '<'\nactions\n"
                     "release res 0 irr irrig_dmd 1.0 1 wro y\n");
  read_res_rel_dtl();
  put("water_allocation.wro", one_object);
  water_allocation_wro_read();
  EXPECT_EQ(water_allocation_module::wallo_count, 1);
}

// The probability of a "prob_unif" line is its second item read as a real by the free-format
// rules, exponent letter D included; an item that is not a number stops naming the line (it
// would give a probability of 0, a condition never met).
TEST_F(DtblRead, ProbabilityOfAUniformDrawReadsAsAReal) {
  const struct {
    const char* item;
    float prob;  // below 0: the run stops
  } cases[] = {{"0.25", 0.25f}, {".5", 0.5f}, {"2.5D-1", 0.25f}, {"1.0E-1", 0.1f}, {"abc", -1.0f}, {"0x1p-2", -1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    put("lum.dtl", std::string("title\n1\nheader\nheading\nt 1 1 0\nconds\nprob_unif ") + c.item +
                       " 120 null - 150 '='\nacts\n");
    if (c.prob < 0.0f) {
      const auto out = test_support::run_capturing_stop(dtbl_lum_read);
      EXPECT_EQ(out.status, 1);
      EXPECT_NE(out.console.find(std::string("lum.dtl line 7: the probability \"") + c.item +
                                 "\" of a \"prob_unif\" condition is not a number"),
                std::string::npos)
          << out.console;
      continue;
    }
    dtbl_lum_read();
    ASSERT_EQ(dt::lum_dtbl_count, 1);
    EXPECT_FLOAT_EQ(dt::lum_dtbls(1).unif_prob, c.prob);
  }
}

// The wetland depth limit and the weir-height option are two-way switches: "hwater" and "wet" in
// any letter case select their forms, any other word the other form, with a note naming the word
// and the form it selected; the outcome flags take "y" and "n" in either letter case.
TEST_F(DtblRead, TwoWaySwitchesAndFlagsTakeAnyLetterCaseAndNoteOtherWords) {
  struct Case {
    const char* lim_var;
    const char* option;
    const char* outcome;
    bool hwater, wet;  // the forms selected
    const char* note;  // in diagnostics.out, or nullptr for none
  };
  const Case cases[] = {
      {"hwater", "wet", "y", true, true, nullptr},
      {"HWATER", "Wet", "Y", true, true, nullptr},
      {"weir", "wet", "n", false, true,
       "lum.dtl line 7: decision table wet_tab, condition 1 (wet_depth) gives limit_var \"weir\", which is not "
       "\"hwater\", so it selects the wetland's weir height (write \"hwater\" for a limit depth of limit_const mm)"},
      {"hwater", "wett", "N", true, false,
       "lum.dtl line 9: decision table wet_tab, action 1 (weir_height) gives option \"wett\", which is not \"wet\", "
       "so it selects the weir of the reservoir whose number is the HRU's (write \"wet\" for the weir of the HRU's "
       "wetland)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lim_var) + " " + c.option + " " + c.outcome);
    put("lum.dtl", std::string("lum.dtl: a wetland table\n1\nheading\nname conds alts acts\nwet_tab 1 1 1\n"
                               "var obj obj_num lim_var lim_op lim_const alt1\n"
                               "wet_depth hru 0 ") + c.lim_var + " - 300.0 >\n"
                "act_typ obj obj_num name option const const2 fp outcome\n"
                "weir_height hru 0 weir " + c.option + " 500.0 0.0 null " + c.outcome + "\n");
    dtbl_lum_read();
    const auto& t = dt::lum_dtbls(1);
    EXPECT_EQ(t.conds(1).limit_var == "hwater", c.hwater);
    EXPECT_EQ(t.acts(1).option == "wet", c.wet);
    EXPECT_EQ(t.act_outcomes(1, 1).view(), std::string(1, static_cast<char>(c.outcome[0] | 0x20)));
    const std::string diag = diagnostics();
    if (c.note != nullptr) {
      EXPECT_NE(diag.find(c.note), std::string::npos) << diag;
    }
    if (c.note == nullptr) {
      EXPECT_EQ(diag.find("which is not"), std::string::npos) << diag;
    }
  }
}

}  // namespace
