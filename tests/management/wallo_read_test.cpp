// Reading "water_allocation.wro": objects, sources and demands placed by their numbers, names
// resolved to records, links written into channels and HRUs, and bad input reported with the
// file and line.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "input/database_counts_module.h"
#include "input/ops_db.h"
#include "input/treatment_db.h"
#include "management/decision_table_module.h"
#include "management/wallo_support.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"
#include "management/water_allocation.h"
#include "management/water_allocation_module.h"
#include "water_bodies/vk_channel_module.h"

namespace wa = water_allocation_module;

namespace {

class WalloRead : public wallo_test::WalloProject {
 protected:
  void SetUp() override {
    WalloProject::SetUp();
    hrus(2, 4.f);
    channels(2);
    reservoirs(1, 1000.f);
    aquifers(1, 50.f, 0.2f, 2.f, 100.f);
    recalls(1, 0.f);
    namespace dt = decision_table_module;
    dt::lum_dtbls.allocate(0, 2);
    dt::lum_dtbls(2).name = "irr_tbl";
    dt::lum_dtbls(2).num_acts = 1;
    dt::lum_dtbls(2).acts.allocate(1, 1);
    dt::lum_dtbls(2).acts(1).option = "sprinkler";
    db_module::irrop_db.allocate(0, 2);
    db_module::irrop_db(1).name = "drip";
    db_module::irrop_db(2).name = "sprinkler";
    db_module::irrop_db(2).irr_eff = 0.75f;
    db_module::irrop_db(2).runoff_frac = 0.1f;
    db_module::trt_name.allocate(0, 1);
    db_module::trt.allocate(0, 1);
    db_module::trt_name(1) = "trt1";
    database_counts_module::database_counts.treatment_count = 1;
  }
};

TEST_F(WalloRead, FixtureObjectsSourcesDemandsAndLinks) {
  copy_fixture("water_allocation.wro");
  water_allocation_wro_read();
  ASSERT_EQ(wa::wallo_count, 2);
  const auto& w = wa::wallo(1);
  EXPECT_EQ(w.name, "farm_irr");
  EXPECT_EQ(w.tag, "north");
  EXPECT_EQ(w.cha_ob, "n");
  ASSERT_EQ(w.src_count, 3);
  // Lines placed by their own numbers; monthly limits running on to the next line.
  EXPECT_EQ(w.src(1).typ, "unl");
  EXPECT_EQ(w.src(2).typ, "cha");
  EXPECT_EQ(w.src(2).ob_num, 2);
  EXPECT_FLOAT_EQ(w.src(2).limit_mon[5], 0.5f);
  EXPECT_FLOAT_EQ(w.src(2).limit_mon[6], 0.7f);
  EXPECT_FLOAT_EQ(w.src(3).limit_mon[3], 0.3f);
  EXPECT_EQ(w.cha_num, 2);
  EXPECT_EQ(vk_channel_module::vk_ch(2).wallo_no, 1);
  EXPECT_EQ(vk_channel_module::vk_ch(1).wallo_no, 0);
  EXPECT_EQ(w.chan_run, 2);

  const auto& town = w.dmd(2);
  EXPECT_EQ(town.typ, "muni");
  EXPECT_FLOAT_EQ(town.amount, 500.f);
  EXPECT_EQ(town.trt_num, 1);
  EXPECT_EQ(town.rcv_typ, "cha");
  ASSERT_EQ(town.src_count, 2);
  EXPECT_EQ(town.dmd_src(1).src_idx, 3);
  EXPECT_FLOAT_EQ(town.dmd_src(1).frac, 0.6f);
  EXPECT_EQ(town.dmd_src(1).comp, "y");
  EXPECT_EQ(town.dmd_src(2).src_idx, 2);
  EXPECT_EQ(town.src_ob(1).typ, "res");
  EXPECT_EQ(town.src_ob(2).typ.view(), std::string("cha       "));
  EXPECT_EQ(town.src_ob(2).num, 2);

  const auto& farm = w.dmd(1);
  EXPECT_EQ(hru_module::hru(1).irr_dtbl, 2);
  EXPECT_EQ(hru_module::hru(2).irr_dtbl, 0);
  EXPECT_FLOAT_EQ(farm.irr_eff, 0.75f);
  EXPECT_FLOAT_EQ(farm.irr_surq, 0.1f);
  ASSERT_EQ(wa::wallo_day(1).dmd(2).src.ubound(), 2);

  const auto& canal = wa::wallo(2);
  EXPECT_EQ(canal.cha_ob, "y");
  EXPECT_EQ(canal.src(1).typ, "div");
  EXPECT_EQ(canal.dmd(1).rcv_typ, "aqu");
  ASSERT_TRUE(wa::div_vol_cum.allocated());
  EXPECT_EQ(wa::div_vol_cum.ubound(), 1);
  EXPECT_FLOAT_EQ(wa::div_lag_factor, std::exp(-1.f / (2.f + 1.e-6f)));
  EXPECT_EQ(diagnostics(), "");
}

TEST_F(WalloRead, MissingFileOrNullNameGivesNoObjects) {
  water_allocation_wro_read();
  EXPECT_EQ(wa::wallo_count, 0);
  EXPECT_FALSE(wa::wallo_day.allocated() && wa::wallo_day.ubound() > 0);
}

// Each line of a one-object file with one fault the run can go on without: the reader reports
// it in "diagnostics.out" naming the file and the line, and leaves the faulty part out.
TEST_F(WalloRead, BadInputIsReportedWithFileAndLine) {
  struct Case {
    const char* src_line;
    const char* dmd_line;
    const char* expect;  // part of the diagnostics line
    int line;            // line of the file the message names
  };
  const Case cases[] = {
      {"1 res 3 0 0 0 0 0 0 0 0 0 0 0 0", "1 muni 0 ave_day 500 xx out null null 0 code 1 1 1.0 n",
       "source 1 (res) names object 3, outside 1 to 1", 6},
      {"1 unl 0 0 0 0 0 0 0 0 0 0 0 0 0", "1 muni 0 ave_day 500 xx out null null 0 code 1 2 1.0 n",
       "demand 1 names source 2, outside 1 to 1", 8},
      {"1 unl 0 0 0 0 0 0 0 0 0 0 0 0 0", "1 hru 9 ave_day 25 xx out null null 0 code 1 1 1.0 n",
       "demand 1 names HRU 9, outside 1 to 2", 8},
      {"1 unl 0 0 0 0 0 0 0 0 0 0 0 0 0", "1 muni 0 ave_day 500 xx out null cha 7 code 1 1 1.0 n",
       "demand 1 returns water to cha 7, outside 1 to 2", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dmd_line);
    TearDown();
    SetUp();
    read_wro(std::string("title\n1\nheading\none t 1 1 n\nheading\n") + c.src_line + "\nheading\n" + c.dmd_line +
             "\n");
    const std::string d = diagnostics();
    EXPECT_NE(d.find("water_allocation.wro"), std::string::npos) << d;
    EXPECT_NE(d.find("line " + std::to_string(c.line)), std::string::npos) << d;
    EXPECT_NE(d.find(c.expect), std::string::npos) << d;
    ASSERT_EQ(wa::wallo_count, 1);
  }
}

// Sources and demands are placed by their numbers: a number outside the object's count, one given
// twice, or one that does not read (a heading written over two lines) stops at the line.
TEST_F(WalloRead, EntryNumbersOutOfPlaceStopAtTheirLine) {
  const struct {
    const char* sources;  // the source lines of an object of two sources
    const char* expect;
  } cases[] = {
      {"1 unl 0 0 0 0 0 0 0 0 0 0 0 0 0\n4 unl 0 0 0 0 0 0 0 0 0 0 0 0 0",
       "water_allocation.wro line 7: source number 4 is outside 1 to 2"},
      {"1 unl 0 0 0 0 0 0 0 0 0 0 0 0 0\n1 unl 0 0 0 0 0 0 0 0 0 0 0 0 0",
       "water_allocation.wro line 7: source number 1 is given again; line 6 holds it already"},
      {"jan feb\n1 unl 0 0 0 0 0 0 0 0 0 0 0 0 0\n2 unl 0 0 0 0 0 0 0 0 0 0 0 0 0",
       "water_allocation.wro line 6: source number does not read (cannot read \"jan\" as an integer (field 1)): "
       "each entry's line begins with its number, and each heading is one line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expect);
    TearDown();
    SetUp();
    const std::string text = std::string("title\n1\nheading\none t 2 1 n\nheading\n") + c.sources +
                             "\nheading\n1 muni 0 ave_day 500 xx out null null 0 code 1 1 1.0 n\n";
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([&] { read_wro(text); }), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.expect), std::string::npos) << out;
  }
}

// A number of the object line, a source line or a demand line that does not read stops the run
// at set-up naming the file, the line and the field; the readable file reads as written.
TEST_F(WalloRead, UnreadableNumberStopsNamingFileLineAndField) {
  const char* object = "one t 1 1 n";
  const char* source = "1 unl 0 1 2 3 4 5 6 7 8 9 10 11 12";
  const char* demand = "1 muni 0 ave_day 500 xx out null null 0 code 1 1 0.5 n";
  auto file = [](const char* o, const char* s, const char* d) {
    return std::string("title\n1\nheading\n") + o + "\nheading\n" + s + "\nheading\n" + d + "\n";
  };
  read_wro(file(object, source, demand));
  ASSERT_EQ(wa::wallo_count, 1);
  EXPECT_FLOAT_EQ(wa::wallo(1).src(1).limit_mon[11], 12.f);
  EXPECT_FLOAT_EQ(wa::wallo(1).dmd(1).amount, 500.f);
  EXPECT_FLOAT_EQ(wa::wallo(1).dmd(1).dmd_src(1).frac, 0.5f);
  EXPECT_EQ(diagnostics(), "");

  struct Case {
    const char* object;
    const char* source;
    const char* demand;
    const char* expect;
  };
  const Case cases[] = {
      {"one t x7q 1 n", source, demand, "line 4: cannot read \"x7q\" as an integer (field 3)"},
      {"one t 1 x7q n", source, demand, "line 4: cannot read \"x7q\" as an integer (field 4)"},
      {object, "1 unl x7q 1 2 3 4 5 6 7 8 9 10 11 12", demand, "line 6: cannot read \"x7q\" as an integer (field 3)"},
      {object, "1 unl 0 1 2 3 4 5 6 7 8 9 10 x7q 12", demand, "line 6: cannot read \"x7q\" as a real number (field 14)"},
      {object, source, "1 muni x7q ave_day 500 xx out null null 0 code 1 1 0.5 n",
       "line 8: cannot read \"x7q\" as an integer (field 3)"},
      {object, source, "1 muni 0 ave_day x7q xx out null null 0 code 1 1 0.5 n",
       "line 8: cannot read \"x7q\" as a real number (field 5)"},
      {object, source, "1 muni 0 ave_day 500 xx out null null x7q code 1 1 0.5 n",
       "line 8: cannot read \"x7q\" as an integer (field 10)"},
      {object, source, "1 muni 0 ave_day 500 xx out null null 0 code x7q 1 0.5 n",
       "line 8: cannot read \"x7q\" as an integer (field 12)"},
      {object, source, "1 muni 0 ave_day 500 xx out null null 0 code 1 x7q 0.5 n",
       "line 8: cannot read \"x7q\" as an integer (field 13)"},
      {object, source, "1 muni 0 ave_day 500 xx out null null 0 code 1 1 x7q n",
       "line 8: cannot read \"x7q\" as a real number (field 14)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expect);
    TearDown();
    SetUp();
    const std::string text = file(c.object, c.source, c.demand);
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([&] { read_wro(text); }), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(std::string("Error reading file \"water_allocation.wro\", ") + c.expect), std::string::npos)
        << out;
  }
}

// An HRU demand whose land-use decision table is not there would never ask for water: the
// reading stops at the demand's line, naming the table and the state of "lum.dtl". "ave_day"
// and "null" name no table, and the HRU is left without one.
TEST_F(WalloRead, HruDemandNamingNoDecisionTableStops) {
  auto file = [](const char* rule) {
    return std::string("title\n1\nheading\none t 1 1 n\nheading\n1 unl 0 0 0 0 0 0 0 0 0 0 0 0 0\nheading\n1 hru 1 ") +
           rule + " 25 xx out null null 0 code 1 1 1.0 n\n";
  };
  const std::string prefix = "water_allocation.wro line 8: demand 1 (hru) names decision table \"irr_tlb\", but the "
                             "decision table database \"lum.dtl\" ";
  struct Case {
    const char* what;
    int tables;  // 0: "lum.dtl" read as holding none
    bool file_there;
    const char* state;
  };
  const Case cases[] = {
      {"name misspelt", 2, true, "does not hold it"},
      {"lum.dtl missing", 0, false, "is missing"},
      {"lum.dtl empty", 0, true, "holds no records"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    decision_table_module::lum_dtbls.allocate(0, c.tables);
    if (c.file_there) folder_->put("lum.dtl", "");
    const auto out = test_support::run_capturing_stop([&] { read_wro(file("irr_tlb")); });
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.console.find(prefix + c.state), std::string::npos) << out.console;
  }
  for (const char* rule : {"ave_day", "null"}) {
    SCOPED_TRACE(rule);
    TearDown();
    SetUp();
    decision_table_module::lum_dtbls.allocate(0, 0);
    read_wro(file(rule));
    ASSERT_EQ(wa::wallo_count, 1);
    EXPECT_EQ(hru_module::hru(1).irr_dtbl, 0);
  }
}

TEST_F(WalloRead, LeftOutPartsWithdrawNothing) {
  read_wro(
      "title\n1\nheading\none t 1 1 n\nheading\n1 res 3 0 0 0 0 0 0 0 0 0 0 0 0\nheading\n"
      "1 hru 9 ave_day 25 xx out null null 0 code 1 1 1.0 n\n");
  const auto& w = wa::wallo(1);
  EXPECT_TRUE(w.src(1).typ.blank());
  EXPECT_TRUE(w.dmd(1).typ.blank());
  EXPECT_TRUE(w.dmd(1).src_ob(1).typ.blank());
}

}  // namespace

namespace {

// A municipal demand's series, a recall return or a treatment that its file (holding records)
// lacks would leave the demand asking or returning nothing: the read stops at the demand's line.
class WalloNames : public WalloRead {};

TEST_F(WalloNames, DemandRuleOrTreatmentTheirFilesLackStop) {
  auto file = [](const char* demand) {
    return std::string("title\n1\nheading\none t 1 1 n\nheading\n1 unl 0 0 0 0 0 0 0 0 0 0 0 0 0\nheading\n") +
           demand + "\n";
  };
  struct Case {
    const char* demand;
    const char* message;  // nullptr: read
  };
  const Case cases[] = {
      {"1 muni 0 rec1 500 xx out null cha 1 code 1 1 1.0 n", nullptr},
      {"1 muni 0 rec2 500 xx out null cha 1 code 1 1 1.0 n",
       "water_allocation.wro line 8: demand 1 (muni) names recall series \"rec2\", but the recall series database "
       "\"recall.rec\" does not hold it"},
      {"1 muni 0 ave_day 500 xx recall rec9 cha 1 code 1 1 1.0 n",
       "water_allocation.wro line 8: demand 1 (muni) names recall series \"rec9\", but the recall series database "
       "\"recall.rec\" does not hold it"},
      {"1 muni 0 ave_day 500 xx treat trt2 cha 1 code 1 1 1.0 n",
       "water_allocation.wro line 8: demand 1 (muni) names treatment \"trt2\", but the treatment database "
       "\"treatment.trt\" does not hold it"},
      {"1 muni 0 ave_day 500 xx treat trt1 cha 1 code 1 1 1.0 n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.demand);
    TearDown();
    SetUp();
    test_support::expect_stop_with(test_support::run_capturing_stop([&] { read_wro(file(c.demand)); }), c.message);
  }
}

}  // namespace
