#include "input/table_reader.h"

#include <gtest/gtest.h>

#include "input/input_support.h"

namespace {

struct REC {
  plat::Chr<8> name = "dflt";
  int n = 7;
  float a = 1.5f;
  float b = 2.5f;
};

auto read_rec = [](plat::ListReader& r, REC& x) { r >> x.name >> x.n >> x.a >> x.b; };

class TableReader : public input_test::ProjectDir {};

TEST_F(TableReader, ReadsRecordsInFileOrderWithDefaultsInElementZero) {
  put("t.db",
      "\n"  // a blank line before the title is passed over with it
      "title of the table\n"
      "name n a b\n"
      "one 1 10. 11.\n"
      "\n"
      "'two words', 2, 20, 21\n"
      "three_is_long 3 30 31 extra values ignored\n");
  plat::Array1<REC> t;
  int n = dbio::read_table("t.db", t, dbio::OnBad::warn, read_rec);
  ASSERT_EQ(n, 3);  // blank lines are not records
  ASSERT_EQ(t.lbound(), 0);
  ASSERT_EQ(t.ubound(), 3);
  EXPECT_EQ(t(0).name, "dflt");
  EXPECT_EQ(t(0).n, 7);
  EXPECT_EQ(t(1).name, "one");
  EXPECT_FLOAT_EQ(t(1).b, 11.f);
  EXPECT_EQ(t(2).name, "two word");  // cut to the field's width
  EXPECT_EQ(t(2).n, 2);
  EXPECT_FLOAT_EQ(t(2).a, 20.f);
  EXPECT_EQ(t(3).name, "three_is");
  EXPECT_FLOAT_EQ(t(3).b, 31.f);
  EXPECT_EQ(diagnostic_lines(), 0);
}

TEST_F(TableReader, AbsentOrHeadlessFilesLeaveTheDefaultElementOnly) {
  put("title_only.db", "just a title\n");
  put("empty.db", "");
  put("no_records.db", "title\nheader\n\n");
  put("null", "title\nheader\nx 1 2 3\n");  // a file named null is still no input
  for (const char* name : {"missing.db", "null", "  null   ", "title_only.db", "empty.db", "no_records.db"}) {
    SCOPED_TRACE(name);
    plat::Array1<REC> t;
    EXPECT_EQ(dbio::read_table(name, t, dbio::OnBad::warn, read_rec), 0);
    ASSERT_EQ(t.lbound(), 0);
    ASSERT_EQ(t.ubound(), 0);
    EXPECT_EQ(t(0).name, "dflt");
  }
}

TEST_F(TableReader, UnreadableValueKeepsDefaultsFromThereAndIsReported) {
  put("bad.db",
      "title\nheader\n"
      "one 1 x 11\n"
      "two 2 20 21\n");
  plat::Array1<REC> t;
  ASSERT_EQ(dbio::read_table("bad.db", t, dbio::OnBad::warn, read_rec), 2);
  EXPECT_EQ(t(1).name, "one");
  EXPECT_EQ(t(1).n, 1);
  EXPECT_FLOAT_EQ(t(1).a, 1.5f);
  EXPECT_FLOAT_EQ(t(1).b, 2.5f);
  EXPECT_EQ(t(2).name, "two");  // reading goes on with the next line
  EXPECT_FLOAT_EQ(t(2).b, 21.f);
  std::string d = diagnostics();
  EXPECT_NE(d.find("bad.db"), std::string::npos) << d;
  EXPECT_NE(d.find("line 3"), std::string::npos) << d;
}

TEST_F(TableReader, ShortRecordContinuesOnTheNextLine) {
  put("short.db",
      "title\nheader\n"
      "one 1\n"
      "two 2 20 21\n"
      "three 3 30 31\n");
  plat::Array1<REC> t;
  ASSERT_EQ(dbio::read_table("short.db", t, dbio::OnBad::warn, read_rec), 3);
  // Record 1 takes "two" as its real a, which does not convert: reported, defaults kept.
  EXPECT_EQ(t(1).n, 1);
  EXPECT_FLOAT_EQ(t(1).a, 1.5f);
  EXPECT_EQ(t(2).name, "three");  // the records shift
  EXPECT_EQ(t(3).name, "dflt");   // the end of the file leaves the last one at its defaults
  EXPECT_EQ(diagnostic_lines(), 1);
}

TEST_F(TableReader, DerivedValuesRunOnReadRecordsOnly) {
  put("d.db", "title\nheader\none 1 0 0\n");
  plat::Array1<REC> t;
  int calls = 0;
  dbio::read_table_then("d.db", t, dbio::OnBad::warn, read_rec,
      [&](REC& x, int j) {
        ++calls;
        EXPECT_EQ(j, 1);
        if (x.a <= 0.f) x.a = 99.f;
      });
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(t(1).a, 99.f);
  EXPECT_FLOAT_EQ(t(0).a, 1.5f);
}

TEST_F(TableReader, LayoutStartingAtOneAndExtraHeadingLines) {
  put("x.db",
      "title\nheader\n"
      "skip 1\n\nskip 3\n"
      "second header\n"
      "one 1 10 11\n");
  dbio::TableLayout lay;
  lay.lower = 1;
  lay.lines_after_header = 3;
  lay.second_header = true;
  plat::Array1<REC> t;
  ASSERT_EQ(dbio::read_table("x.db", t, dbio::OnBad::warn, read_rec, lay), 1);
  EXPECT_EQ(t.lbound(), 1);
  EXPECT_EQ(t(1).name, "one");

  plat::Array1<REC> none;
  EXPECT_EQ(dbio::read_table("missing.db", none, dbio::OnBad::warn, read_rec, lay), 0);
  EXPECT_TRUE(none.empty());
}

TEST_F(TableReader, IdTablePlacesLinesByIdAndRejectsBadIds) {
  put("id.db",
      "title\nheader\n"
      "7 seven 70 71 72\n"
      "1 one 10 11 12\n"
      "0 zero 0 0 0\n"
      "-3 minus 0 0 0\n"
      "x4 bad 0 0 0\n"
      "2 two 20 21 22\n");
  plat::Array1<REC> t;
  int n = dbio::read_id_table("id.db", t, dbio::OnBad::warn, read_rec);
  EXPECT_EQ(n, 6);
  ASSERT_EQ(t.ubound(), 7);
  EXPECT_EQ(t(7).name, "seven");
  EXPECT_EQ(t(7).n, 70);
  EXPECT_EQ(t(1).name, "one");
  EXPECT_EQ(t(2).name, "two");
  for (int i : {0, 3, 4, 5, 6}) EXPECT_EQ(t(i).name, "dflt") << i;
  std::string d = diagnostics();
  EXPECT_EQ(diagnostic_lines(), 3) << d;  // ids 0 and -3 and the unreadable one
  EXPECT_NE(d.find("id.db line 5"), std::string::npos) << d;
  EXPECT_NE(d.find("id.db line 6"), std::string::npos) << d;
}

TEST_F(TableReader, IdTableWithoutFileHoldsDefaults) {
  plat::Array1<REC> t;
  EXPECT_EQ(dbio::read_id_table("missing.db", t, dbio::OnBad::warn, read_rec), 0);
  EXPECT_EQ(t.ubound(), 0);
  EXPECT_EQ(t(0).n, 7);
}

TEST(FindName, FirstMatchOverTheCountWithTrailingBlanksIgnored) {
  plat::Array1<REC> t(0, 4);
  t(1).name = "corn";
  t(2).name = "soy";
  t(3).name = "corn";
  t(4).name = "wheat";
  EXPECT_EQ(dbio::find_name(t, 4, "corn"), 1);
  EXPECT_EQ(dbio::find_name(t, 4, "soy     "), 2);
  EXPECT_EQ(dbio::find_name(t, 3, "wheat"), 0);  // beyond the count
  EXPECT_EQ(dbio::find_name(t, 9, "wheat"), 4);  // a count above the table stays inside it
  EXPECT_EQ(dbio::find_name(t, 4, "dflt"), 0);   // element 0 is never a match
  EXPECT_EQ(dbio::find_name(t, 4, "Corn"), 0);   // case counts
}

}  // namespace
