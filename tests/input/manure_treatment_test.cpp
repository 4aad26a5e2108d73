// Treatment records and manure-allocation objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "hru/hru_module.h"
#include "input/chem_db.h"
#include "input/chem_db_read.h"
#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/manure_allocation_module.h"
#include "input/manure_treatment_read.h"
#include "input/mgt_db.h"
#include "input/treatment_db.h"
#include "management/decision_table_module.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;
namespace ma = manure_allocation_module;

class ManureTreatment : public input_test::ProjectDir {};

// Only the records the count line announces are read.
TEST_F(ManureTreatment, TreatmentRecordsByTheirCount) {
  copy_fixture("treatment.trt");
  treatment_trt_read();
  ASSERT_EQ(database_counts.treatment_count, 2);
  ASSERT_EQ(db::trt.ubound(), 2);
  EXPECT_EQ(db::trt_name(1), "trt_primary");
  const auto& h = db::trt(1);
  EXPECT_FLOAT_EQ(h.flo, 0.8f);
  EXPECT_FLOAT_EQ(h.sed, 5.f);
  EXPECT_FLOAT_EQ(h.no3, 10.f);
  EXPECT_FLOAT_EQ(h.cbod, 4.f);
  EXPECT_FLOAT_EQ(h.dox, 6.f);
  EXPECT_FLOAT_EQ(h.temp, 15.f);
  EXPECT_EQ(db::trt_name(2), "trt_second");
  EXPECT_TRUE(db::trt_name(0).blank());
  EXPECT_FLOAT_EQ(db::trt(0).flo, 0.f);
}

// A missing file is not created; a file that ends before its headers holds only record 0.
TEST_F(ManureTreatment, MissingOrShortTreatmentFile) {
  treatment_trt_read();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "treatment.trt"));
  EXPECT_EQ(database_counts.treatment_count, 0);
  EXPECT_EQ(db::trt.ubound(), 0);
  put("treatment.trt", "title\n3\nheader one\n");
  treatment_trt_read();
  EXPECT_EQ(database_counts.treatment_count, 0);
  EXPECT_EQ(db::trt_name.ubound(), 0);
}

TEST_F(ManureTreatment, TreatmentCountBeyondTheFileStops) {
  put("treatment.trt", "title\n99999999\nh1\nh2\n");
  testing::internal::CaptureStdout();
  const int status = test_support::stop_status([] { treatment_trt_read(); });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("treatment.trt line 2: treatment record count 99999999 exceeds"), std::string::npos) << out;
}

TEST_F(ManureTreatment, ManureObjectsSourcesAndDemands) {
  copy_fixture("fertilizer.frt");
  copy_fixture("manure_allo.mnu");
  read_fertilizer_frt();
  // A fourth fertilizer, the manure of source 1.
  const auto three = db::fertdb;
  db::fertdb.allocate(0, 4);
  for (int k = 0; k <= 3; ++k) db::fertdb(k) = three(k);
  db::fertdb(4).name = "swine_manure";
  database_counts.fertilizer_count = 4;
  // The land-use decision tables and chemical-application operations those readers would give.
  auto& t = decision_table_module::lum_dtbls;
  t.allocate(0, 2);
  t(1).name = "other_tbl";
  t(2).name = "manure_tbl";
  t(2).num_acts = 1;
  t(2).acts.allocate(1, 1);
  t(2).acts(1).option = "broadcast";
  db::chem_app_db.allocate(0, 2);
  db::chem_app_db(1).name = "inject";
  db::chem_app_db(2).name = "broadcast";
  database_counts.chem_app_count = 2;
  hru_module::hru.allocate(0, 2);

  read_manure_allo_mnu();
  ASSERT_EQ(ma::manure_allo_count, 2);
  const auto& m = ma::manure_allocation(1);
  EXPECT_EQ(m.name, "dairy_mallo");
  EXPECT_EQ(m.mallo_text, "alloc");
  ASSERT_EQ(m.src_count, 2);
  ASSERT_EQ(m.dmd_count, 3);
  // Lines are placed by their own numbers.
  const auto& s2 = m.src(2);
  EXPECT_EQ(s2.num, 2);
  EXPECT_EQ(s2.src_code, "src");
  EXPECT_EQ(s2.manure_name, "cow_manure_fresh");
  EXPECT_FLOAT_EQ(s2.spare[3], 4.f);
  EXPECT_FLOAT_EQ(s2.prod_mon[11], 20.f);
  EXPECT_EQ(s2.manure_pos, 2);
  EXPECT_FLOAT_EQ(s2.stock, 0.f);
  EXPECT_EQ(m.src(1).manure_name, "swine_manure");
  EXPECT_EQ(m.src(1).manure_pos, 4);
  EXPECT_FLOAT_EQ(m.src(1).prod_mon[4], 5.f);

  const auto& d3 = m.dmd(3);
  EXPECT_EQ(d3.ob_typ, "hru");
  EXPECT_EQ(d3.ob_num, 2);
  EXPECT_EQ(d3.dtbl_name, "manure_tbl");
  EXPECT_EQ(d3.dmd_text, "ab");
  EXPECT_EQ(d3.dtbl_pos, 2);
  EXPECT_EQ(d3.op_pos, 2);
  ASSERT_EQ(d3.withdr_d.ubound(), 2);
  EXPECT_EQ(hru_module::hru(2).manure_dtbl, 2);
  // A table without actions names no operation.
  EXPECT_EQ(m.dmd(1).dtbl_pos, 1);
  EXPECT_EQ(m.dmd(1).op_pos, 0);
  EXPECT_EQ(hru_module::hru(1).manure_dtbl, 1);
  EXPECT_EQ(m.dmd(2).dtbl_name, "null");  // no table: the daily allocation passes the demand over
  EXPECT_EQ(m.dmd(2).dtbl_pos, 0);

  // No sources: the header before the demands is still read.
  const auto& e = ma::manure_allocation(2);
  EXPECT_EQ(e.name, "empty_mallo");
  EXPECT_EQ(e.src_count, 0);
  ASSERT_EQ(e.dmd_count, 1);
  EXPECT_EQ(e.dmd(1).dtbl_name, "null");
  EXPECT_EQ(e.dmd(1).ob_num, 5);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
}

// Source and demand lines are placed by their numbers: a number outside 1 to its count, or given
// again, would leave an entry at zero while another line takes its place, so it stops naming the
// line (and the line that gave it first); an HRU the run does not have is not used.
TEST_F(ManureTreatment, ManureNumbersAreCheckedBeforeUse) {
  auto& t = decision_table_module::lum_dtbls;
  t.allocate(0, 1);
  t(1).name = "manure_tbl";
  hru_module::hru.allocate(0, 2);
  const std::string src1 = "1 src m 0 0 0 0 1 1 1 1 1 1 1 1 1 1 1 1\n";
  const std::string src2 = "2 src m 0 0 0 0 1 1 1 1 1 1 1 1 1 1 1 1\n";
  const std::string src3 = "3 src m 0 0 0 0 1 1 1 1 1 1 1 1 1 1 1 1\n";
  auto file = [](const std::string& sources, const std::string& demands) {
    return "title\n1\nheader\nobj alloc 2 2\nheader\n" + sources + "header\n" + demands;
  };
  put("manure_allo.mnu", file(src2 + src1, "1 hru 9 manure_tbl x\n2 hru 1 manure_tbl y\n"));
  read_manure_allo_mnu();
  const auto& m = ma::manure_allocation(1);
  EXPECT_EQ(m.src(1).num, 1);
  EXPECT_EQ(m.src(2).num, 2);
  EXPECT_EQ(m.dmd(1).ob_num, 9);
  EXPECT_EQ(m.dmd(2).dmd_text, "y");
  EXPECT_EQ(hru_module::hru(1).manure_dtbl, 1);
  const std::string d = diagnostics();
  EXPECT_EQ(diagnostic_lines(), 1) << d;
  EXPECT_NE(d.find("manure_allo.mnu line 9: demand 1 names HRU 9, outside 1 to 2"), std::string::npos) << d;

  const std::pair<std::string, const char*> stops[] = {
      {file(src3 + src1, "1 hru 1 manure_tbl x\n2 hru 1 manure_tbl y\n"),
       "manure_allo.mnu line 6: source number 3 is outside 1 to 2"},
      {file(src1 + src1, "1 hru 1 manure_tbl x\n2 hru 1 manure_tbl y\n"),
       "manure_allo.mnu line 7: source number 1 is given again; line 6 holds it already"},
      {file(src1 + src2, "1 hru 1 manure_tbl x\n1 hru 1 manure_tbl y\n"),
       "manure_allo.mnu line 10: demand number 1 is given again; line 9 holds it already"},
      {file(src1 + src2, "0 hru 1 manure_tbl x\n2 hru 1 manure_tbl y\n"),
       "manure_allo.mnu line 9: demand number 0 is outside 1 to 2"},
  };
  for (const auto& [text, message] : stops) {
    SCOPED_TRACE(message);
    put("manure_allo.mnu", text);
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status(read_manure_allo_mnu), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(message), std::string::npos) << out;
  }
}

// A count, an amount or an HRU number that does not read stops the run at set-up naming the
// file, the line and the field; the readable file reads as written.
TEST_F(ManureTreatment, UnreadableManureNumberStopsNamingFileLineAndField) {
  hru_module::hru.allocate(0, 2);
  decision_table_module::lum_dtbls.allocate(0, 1);
  decision_table_module::lum_dtbls(1).name = "manure_tbl";
  const char* counts = "obj alloc 1 1";
  const char* source = "1 src m 0 0 0 0 1 2 3 4 5 6 7 8 9 10 11 12";
  const char* demand = "1 hru 2 manure_tbl y";
  auto file = [](const char* c, const char* s, const char* d) {
    return std::string("title\n1\nheader\n") + c + "\nheader\n" + s + "\nheader\n" + d + "\n";
  };
  put("manure_allo.mnu", file(counts, source, demand));
  read_manure_allo_mnu();
  ASSERT_EQ(ma::manure_allo_count, 1);
  EXPECT_FLOAT_EQ(ma::manure_allocation(1).src(1).prod_mon[11], 12.f);
  EXPECT_EQ(ma::manure_allocation(1).dmd(1).ob_num, 2);
  EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();

  const struct {
    const char* counts;
    const char* source;
    const char* demand;
    const char* expect;
  } cases[] = {
      {"obj alloc x7q 1", source, demand, "line 4: cannot read \"x7q\" as an integer (field 3)"},
      {counts, "1 src m x7q 0 0 0 1 2 3 4 5 6 7 8 9 10 11 12", demand,
       "line 6: cannot read \"x7q\" as a real number (field 4)"},
      {counts, "1 src m 0 0 0 0 1 2 3 4 5 6 7 8 9 10 11 x7q", demand,
       "line 6: cannot read \"x7q\" as a real number (field 19)"},
      {counts, source, "1 hru x7q manure_tbl y", "line 8: cannot read \"x7q\" as an integer (field 3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expect);
    put("manure_allo.mnu", file(c.counts, c.source, c.demand));
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status(read_manure_allo_mnu), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(std::string("Error reading file \"manure_allo.mnu\", ") + c.expect), std::string::npos) << out;
  }
}

// An HRU demand naming a land-use decision table that is not there would never spread its
// manure: the reading stops at the demand's line, naming the table and the state of "lum.dtl".
// A demand naming "null" is read without a table; a demand of another object type than "hru"
// would never receive manure and stops, naming the word and the one choice.
TEST_F(ManureTreatment, HruDemandNamingNoDecisionTableStops) {
  hru_module::hru.allocate(0, 2);
  auto file = [](const char* demand) {
    return std::string("title\n1\nheader\nobj alloc 0 1\nheader\nheader\n") + demand + "\n";
  };
  const std::string prefix = "manure_allo.mnu line 7: demand 1 (hru) names decision table \"manure_tlb\", but the "
                             "decision table database \"lum.dtl\" ";
  const struct {
    int tables;
    bool file_there;
    const char* state;
  } cases[] = {{1, true, "does not hold it"}, {0, false, "is missing"}, {0, true, "holds no records"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    decision_table_module::lum_dtbls.allocate(0, c.tables);
    if (c.tables > 0) decision_table_module::lum_dtbls(1).name = "manure_tbl";
    std::filesystem::remove("lum.dtl");
    if (c.file_there) put("lum.dtl", "");
    put("manure_allo.mnu", file("1 hru 2 manure_tlb y"));
    const auto out = test_support::run_capturing_stop(read_manure_allo_mnu);
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.console.find(prefix + c.state), std::string::npos) << out.console;
  }
  decision_table_module::lum_dtbls.allocate(0, 0);
  put("manure_allo.mnu", file("1 hru 2 null y"));
  read_manure_allo_mnu();
  ASSERT_EQ(ma::manure_allo_count, 1);
  EXPECT_EQ(ma::manure_allocation(1).dmd(1).dtbl_pos, 0);
  for (const char* typ : {"rec", "hur", "HRU"}) {
    SCOPED_TRACE(typ);
    put("manure_allo.mnu", file((std::string("1 ") + typ + " 1 manure_tlb y").c_str()));
    const auto out = test_support::run_capturing_stop(read_manure_allo_mnu);
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.console.find("manure_allo.mnu line 7: demand 1 of obj gives ob_typ \"" + std::string(typ) +
                               "\", which is none of \"hru\""),
              std::string::npos)
        << out.console;
    EXPECT_NE(out.console.find("only an HRU demand receives manure, through its decision table"), std::string::npos);
  }
}

// A treatment value that does not read stops naming the file, line and field, instead of
// leaving its record and the ones after it empty.
// A source whose manure the fertilizer table lacks stops at its line: it would supply a manure of
// no nutrients. "null" names none.
TEST_F(ManureTreatment, SourceNamingAManureTheFertilizersLackStops) {
  put("fertilizer.frt", "fertilizers\nname\ncow_manure 0.1 0.1 0.1 0.1 0.5 x\n");
  read_fertilizer_frt();
  auto file = [](const char* source) {
    return std::string("title\n1\nheader\nobj alloc 1 0\nheader\n") + source +
           "  0 0 0 0  1 1 1 1 1 1 1 1 1 1 1 1\nheader\n";
  };
  put("manure_allo.mnu", file("1 src cow_manur"));
  input_test::reader_returns_or_stops_with(
      read_manure_allo_mnu,
      "manure_allo.mnu line 6: source 1 of obj names fertilizer \"cow_manur\", but the fertilizer database "
      "\"fertilizer.frt\" does not hold it");
  for (const char* source : {"1 src cow_manure", "1 src null"}) {
    SCOPED_TRACE(source);
    put("manure_allo.mnu", file(source));
    read_manure_allo_mnu();
    ASSERT_EQ(ma::manure_allo_count, 1);
    EXPECT_EQ(ma::manure_allocation(1).src(1).manure_pos, source[6] == 'c' ? 1 : 0);
  }
}

TEST_F(ManureTreatment, UnreadableTreatmentValueStopsNamingFileLineAndField) {
  put("treatment.trt", "title\n1\nheader\nheader\nlagoon 1 2 x7q 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n");
  const auto out = test_support::run_capturing_stop(treatment_trt_read);
  EXPECT_EQ(out.status, 1);
  EXPECT_NE(out.console.find("Error reading file \"treatment.trt\", line 5: cannot read \"x7q\" as a real number (field 4)"),
            std::string::npos)
      << out.console;
}

TEST_F(ManureTreatment, WithoutManureFileOneEmptyObject) {
  read_manure_allo_mnu();
  EXPECT_EQ(ma::manure_allo_count, 0);
  ASSERT_EQ(ma::manure_allocation.ubound(), 0);
  EXPECT_EQ(ma::manure_allocation(0).src_count, 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "manure_allo.mnu"));
}

}  // namespace
