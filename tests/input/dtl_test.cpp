#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "input/database_counts_module.h"
#include "input/dtl_db.h"
#include "input/dtl_read.h"
#include "input/input_support.h"
#include "input/landuse_db.h"
#include "input/recall_module.h"
#include "input/reservoir_read.h"
#include "management/decision_table_module.h"
#include "management/dtbl_read.h"
#include "platform/stop.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;
namespace dt = decision_table_module;

class DecisionTables : public input_test::ProjectDir {};

TEST_F(DecisionTables, ReleaseTablesFieldByFieldAndWeirLinks) {
  copy_fixture("weir.res");
  copy_fixture("res_rel.dtl");
  read_weir_res();
  recall_module::recall.allocate(0, 2);
  recall_module::recall(1).name = "upstream";
  recall_module::recall(2).name = "inflow1";
  database_counts.recall_entry_count = 2;
  read_res_rel_dtl();
  ASSERT_EQ(database_counts.res_rel_dtl_count, 2);
  const auto& set = dt::res_rel_dtbls;
  ASSERT_EQ(set.ubound(), 2);
  EXPECT_TRUE(set(0).name.blank());
  const auto& t = set(1);
  EXPECT_EQ(t.name, "rel_weir");
  ASSERT_EQ(t.num_conds, 1);
  ASSERT_EQ(t.num_alts, 2);
  ASSERT_EQ(t.num_acts, 3);
  EXPECT_EQ(t.conds(1).var, "vol");
  EXPECT_EQ(t.conds(1).ob_type, "res");
  EXPECT_EQ(t.conds(1).limit_var, "pvol");
  EXPECT_EQ(t.conds(1).limit_op, "*");
  EXPECT_FLOAT_EQ(t.conds(1).limit_const, 1.f);
  EXPECT_EQ(t.alt_entries(1, 1), "<");
  EXPECT_EQ(t.alt_entries(1, 2), ">=");
  EXPECT_EQ(t.acts(1).act_name, "low");
  EXPECT_EQ(t.acts(1).target_name, "weir_two");
  EXPECT_EQ(t.act_outcomes(1, 1), "n");
  EXPECT_EQ(t.act_outcomes(1, 2), "y");
  EXPECT_EQ(t.act_index(1), 2);  // the second weir record
  EXPECT_EQ(t.act_index(2), 2);  // the point source of that name
  EXPECT_EQ(t.act_index(3), 1);  // the first weir record
  EXPECT_EQ(t.alt_hit.ubound(), 2);

  const auto& r = set(2);  // no conditions or alternatives
  EXPECT_EQ(r.name, "rel_rate");
  ASSERT_EQ(r.num_acts, 1);
  EXPECT_FLOAT_EQ(r.acts(1).const1, 5.f);
  EXPECT_FLOAT_EQ(r.acts(1).const2, 2.f);
  EXPECT_TRUE(r.alt_entries.size() == 0);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

TEST_F(DecisionTables, LandUseChangeLinksOnTheFirst25Characters) {
  copy_fixture("scen_lu.dtl");
  db::lum.allocate(0, 2);
  db::lum(1).name = "frst_lum_is_longer_than_25_chars";  // differs after 25 characters
  db::lum(2).name = "frst_lum_is_longer_than_2";
  database_counts.landuse_count = 2;
  scen_lu_dtl_read();
  ASSERT_EQ(database_counts.scen_lu_dtl_count, 1);
  const auto& t = dt::scen_lu_dtbls(1);
  EXPECT_EQ(t.acts(1).target_name, "frst_lum_is_longer_than_2");
  EXPECT_EQ(t.act_index(1), 2);
  // A land use that "landuse.lum" lacks would change the HRUs to the default land use: it stops.
  db::lum(2).name = "frst_lum";
  input_test::reader_returns_or_stops_with(
      [] { scen_lu_dtl_read(); },
      "scen_lu.dtl line 9: action 1 (lu_change) of decision table to_forest names land use "
      "\"frst_lum_is_longer_than_2\", but the land use database \"landuse.lum\" does not hold it");
}

TEST_F(DecisionTables, ScheduledTableListFindsTablesByName) {
  copy_fixture("scen_lu.dtl");
  copy_fixture("scen_dtl.upd");
  scen_lu_dtl_read();
  // A table that "scen_lu.dtl" lacks would run the empty table 0: it stops at its line.
  input_test::reader_returns_or_stops_with(
      [] { read_scen_dtl_upd(); },
      "scen_dtl.upd line 5: scheduled table entry 2 names scenario decision table \"missing_table\", but the "
      "scenario decision table database \"scen_lu.dtl\" does not hold it");
  std::string text = test_support::read_file(dir_ / "scen_dtl.upd");
  text.replace(text.find("missing_table"), 13, "to_forest");
  put("scen_dtl.upd", text);
  read_scen_dtl_upd();
  ASSERT_EQ(database_counts.scen_dtl_upd_count, 3);
  const auto& u = db::scen_dtbl_upd;
  EXPECT_EQ(u(1).num, 1);
  EXPECT_EQ(u(1).typ, "lu_change");
  EXPECT_EQ(u(1).dtbl, 1);
  EXPECT_EQ(u(2).dtbl, 1);
  EXPECT_EQ(u(3).typ, "basin");
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
  // A kind the time loop does not run would leave its table unrun: it stops at its line.
  text.replace(text.find("3  basin"), 8, "3  river");
  put("scen_dtl.upd", text);
  input_test::reader_returns_or_stops_with(
      [] { read_scen_dtl_upd(); },
      "scen_dtl.upd line 6: scheduled table to_forest gives its kind \"river\", which is none of \"basin\" and "
      "\"lu_change\"");
}

// A file that ends before the tables its count announces stops naming the file: the objects may
// name the tables it lacks. A scheduled-table list of none is read as empty.
TEST_F(DecisionTables, ShortFilesStopAndAnEmptyListIsRead) {
  put("res_rel.dtl",
      "title\n3\nheader\n"
      "heading\nonly_one 0 1 0\nconds\nacts\n---\n");
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [] { read_res_rel_dtl(); }, "res_rel.dtl line 8: the file ends inside its 3 decision tables (1 read)"));

  put("scen_dtl.upd", "title\n0\nheader\n");
  read_scen_dtl_upd();
  EXPECT_EQ(database_counts.scen_dtl_upd_count, 0);
  EXPECT_EQ(db::scen_dtbl_upd.ubound(), 0);
}

// The heading lines of a table, of its conditions and of its actions are each read as one
// value, so a blank line before one goes with it; the line after the last action is one line,
// blank or not.
TEST_F(DecisionTables, BlankLinesGoWithTheHeadingsButNotTheSeparator) {
  put("res_rel.dtl",
      "title\n2\nheader\n"
      "\ntable heading\n"
      "t1 1 1 1\n"
      "\nconditions\n"
      "vol res 0 pvol * 1.0 '<'\n"
      "\nactions\n"
      "release res 0 low rate 1.0 2.0 null y\n"
      "\n"  // the separator
      "table heading\n"
      "t2 0 0 1\n"
      "conditions\nactions\n"
      "release res 0 high rate 3.0 4.0 null\n"
      "---\n");
  read_res_rel_dtl();
  const auto& set = dt::res_rel_dtbls;
  ASSERT_EQ(set.ubound(), 2);
  EXPECT_EQ(set(1).name, "t1");
  EXPECT_EQ(set(1).conds(1).var, "vol");
  EXPECT_EQ(set(1).acts(1).act_name, "low");
  EXPECT_EQ(set(1).act_outcomes(1, 1), "y");
  EXPECT_EQ(set(2).name, "t2");
  ASSERT_EQ(set(2).num_acts, 1);
  EXPECT_FLOAT_EQ(set(2).acts(1).const1, 3.f);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

TEST_F(DecisionTables, MissingFilesLeaveTheEmptyTableZero) {
  read_res_rel_dtl();
  scen_lu_dtl_read();
  read_scen_dtl_upd();
  EXPECT_EQ(dt::res_rel_dtbls.ubound(), 0);
  EXPECT_EQ(dt::scen_lu_dtbls.ubound(), 0);
  EXPECT_EQ(db::scen_dtbl_upd.ubound(), 0);
  EXPECT_EQ(database_counts.res_rel_dtl_count + database_counts.scen_lu_dtl_count +
                database_counts.scen_dtl_upd_count,
            0);
}

TEST_F(DecisionTables, NegativeCountsStop) {
  for (const char* text : {"title\n-1\nheader\n", "title\n1\nheader\nheading\nt -2 1 1\n"}) {
    SCOPED_TRACE(text);
    put("res_rel.dtl", text);
    EXPECT_THROW(read_res_rel_dtl(), plat::StopRun);
  }
}

// Free-format rules of the condition and action lines: each is read from its own line (a quoted
// operator is one entry); an unquoted slash ends the line's reading (the items after it stay blank,
// the second constant stays 1); a table without alternatives still reads its conditions and
// actions.
TEST_F(DecisionTables, FreeFormatRulesOfConditionAndActionLines) {
  put("res_rel.dtl",
      "title\n2\nheader\n"
      "heading\n"
      "t1 3 2 2\n"
      "conditions\n"
      "vol res 0 pvol * 1.0 '<' '>='\n"
      "vol res 0 evol * 2.0 / '>'\n"
      "vol res 0 evol * 3.0 '<' '>'\n"
      "actions\n"
      "release res 0 low rate 1.5 / null y n\n"
      "release res 0 high rate 2.5 0.5 null n y\n"
      "---\n"
      "heading\n"
      "t2 1 0 1\n"
      "conditions\n"
      "vol res 0 pvol * 1.0\n"
      "actions\n"
      "release res 0 all rate 3.0 4.0 null\n"
      "---\n");
  read_res_rel_dtl();
  const auto& set = dt::res_rel_dtbls;
  ASSERT_EQ(set.ubound(), 2);
  const auto& t = set(1);
  ASSERT_EQ(t.num_conds, 3);
  EXPECT_EQ(t.alt_entries(1, 1), "<");
  EXPECT_EQ(t.alt_entries(1, 2), ">=");
  EXPECT_EQ(t.conds(2).limit_var, "evol");
  EXPECT_FLOAT_EQ(t.conds(2).limit_const, 2.f);
  EXPECT_TRUE(t.alt_entries(2, 1).blank());
  EXPECT_TRUE(t.alt_entries(2, 2).blank());
  EXPECT_EQ(t.conds(3).ob_type, "res");
  EXPECT_EQ(t.conds(3).limit_var, "evol");
  EXPECT_EQ(t.alt_entries(3, 1), "<");
  EXPECT_EQ(t.alt_entries(3, 2), ">");
  ASSERT_EQ(t.num_acts, 2);
  EXPECT_FLOAT_EQ(t.acts(1).const1, 1.5f);
  EXPECT_FLOAT_EQ(t.acts(1).const2, 1.f);
  EXPECT_TRUE(t.acts(1).target_name.blank());
  EXPECT_TRUE(t.act_outcomes(1, 1).blank());
  EXPECT_FLOAT_EQ(t.acts(2).const2, 0.5f);  // only the land-use tables raise it to 1
  EXPECT_EQ(t.act_outcomes(2, 2), "y");
  const auto& u = set(2);
  EXPECT_EQ(u.name, "t2");
  EXPECT_EQ(u.num_alts, 0);
  EXPECT_FLOAT_EQ(u.conds(1).limit_const, 1.f);
  EXPECT_FLOAT_EQ(u.acts(1).const2, 4.f);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

// The text with token `token` (from 1, tokens separated by blanks) of line `line` (from 1)
// replaced by `value`.
std::string dtl_text_with_token(const std::string& text, int line, int token, const std::string& value) {
  std::istringstream in(text);
  std::string out, l;
  for (int n = 1; std::getline(in, l); ++n) {
    if (n == line) {
      std::istringstream words(l);
      std::vector<std::string> w;
      for (std::string x; words >> x;) w.push_back(x);
      w.at(token - 1) = value;
      l.clear();
      for (const auto& x : w) l += (l.empty() ? "" : " ") + x;
    }
    out += l + "\n";
  }
  return out;
}

// A count, object number or constant that does not read stops the run at set-up naming the
// file, the line and the field, in each of the four files of the decision-table layout; the
// readable file reads whole without a message.
TEST_F(DecisionTables, UnreadableNumberStopsNamingFileLineAndField) {
  const std::string text =
      "title\n1\nheader\n"
      "heading\n"
      "t 1 1 1\n"                                 // line 5
      "conditions\n"
      "month null 0 null - 6 '<'\n"               // line 7
      "actions\n"
      "release res 0 low rate 1.5 2.5 null y\n"   // line 9
      "---\n";
  const struct {
    const char* name;
    void (*read)();
    plat::Array1<dt::DECISION_TABLE, 0>* set;
  } files[] = {
      {"lum.dtl", dtbl_lum_read, &dt::lum_dtbls},
      {"res_rel.dtl", read_res_rel_dtl, &dt::res_rel_dtbls},
      {"scen_lu.dtl", scen_lu_dtl_read, &dt::scen_lu_dtbls},
      {"flo_con.dtl", flo_con_dtl_read, &dt::flo_con_dtbls},
  };
  const struct {
    int line, token;
    const char* expect;  // after the file name
  } cases[] = {
      {2, 1, "\", line 2: cannot read \"x7q\" as an integer (field 1)"},   // number of tables
      {5, 2, "\", line 5: cannot read \"x7q\" as an integer (field 2)"},   // conditions
      {5, 3, "\", line 5: cannot read \"x7q\" as an integer (field 3)"},   // alternatives
      {5, 4, "\", line 5: cannot read \"x7q\" as an integer (field 4)"},   // actions
      {7, 3, "\", line 7: cannot read \"x7q\" as an integer (field 3)"},   // object number
      {7, 6, "\", line 7: cannot read \"x7q\" as a real number (field 6)"},  // limit constant
      {9, 3, "\", line 9: cannot read \"x7q\" as an integer (field 3)"},   // object number
      {9, 6, "\", line 9: cannot read \"x7q\" as a real number (field 6)"},  // constant
      {9, 7, "\", line 9: cannot read \"x7q\" as a real number (field 7)"},  // second constant
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    // The release tables take a release option; the others an action the executor knows.
    std::string own = text;
    if (std::string_view(file.name) != "res_rel.dtl") own.replace(own.find("release res"), 7, "rot_reset");
    put(file.name, own);
    EXPECT_EQ(test_support::stop_status(file.read), -1);
    ASSERT_EQ(file.set->ubound(), 1);
    const auto& t = (*file.set)(1);
    ASSERT_EQ(t.num_conds, 1);
    ASSERT_EQ(t.num_acts, 1);
    EXPECT_EQ(t.conds(1).ob_num, 0);
    EXPECT_FLOAT_EQ(t.conds(1).limit_const, 6.f);
    EXPECT_FLOAT_EQ(t.acts(1).const1, 1.5f);
    EXPECT_FLOAT_EQ(t.acts(1).const2, 2.5f);
    EXPECT_EQ(t.act_outcomes(1, 1), "y");
    EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.expect);
      put(file.name, dtl_text_with_token(own, c.line, c.token, "x7q"));
      testing::internal::CaptureStdout();
      EXPECT_EQ(test_support::stop_status(file.read), 1);
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_NE(out.find("Error reading file \"" + std::string(file.name) + c.expect), std::string::npos) << out;
    }
  }
}

// The list of scheduled tables: a count or a table number that does not read stops naming the
// file, line and field, instead of dropping the tables after it.
TEST_F(DecisionTables, UnreadableScheduledTableNumberStops) {
  const struct {
    const char* text;
    const char* expect;
  } cases[] = {
      {"title\nx7q\nheader\n1 basin t1\n", "\"scen_dtl.upd\", line 2: cannot read \"x7q\" as an integer (field 1)"},
      {"title\n2\nheader\n1 basin t1\nx7q basin t2\n",
       "\"scen_dtl.upd\", line 5: cannot read \"x7q\" as an integer (field 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expect);
    put("scen_dtl.upd", c.text);
    const auto out = test_support::run_capturing_stop(read_scen_dtl_upd);
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.console.find(c.expect), std::string::npos) << out.console;
  }
}

}  // namespace
