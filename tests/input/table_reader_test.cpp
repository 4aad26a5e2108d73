#include "input/table_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/named_record.h"
#include "input/record_check.h"
#include "input/result_note.h"
#include "objects/hydrograph.h"
#include "platform/stop.h"
#include "support/test_folder.h"

namespace {

struct REC {
  plat::Chr<8> name = "dflt";
  int n = 7;
  float a = 1.5f;
  float b = 2.5f;
};

auto read_rec = [](plat::ListReader& r, REC& x) { r >> x.name >> x.n >> x.a >> x.b; };

class TableReader : public input_test::ProjectDir {};

// "null" names nothing in any letter case, read from a file or compared as a name.
TEST_F(TableReader, NullIsReadWithoutRegardToCase) {
  for (const char* w : {"null", "NULL", "Null", "nUlL  "}) {
    SCOPED_TRACE(w);
    EXPECT_TRUE(dbio::is_null_name(w));
    EXPECT_FALSE(dbio::names_a_record(w));
    plat::Chr<16> word;
    const std::string text = std::string(w) + " 1";  // the reader reads the text in place
    plat::ListReader r{text};
    r >> word;
    EXPECT_EQ(word, "null");
  }
  EXPECT_FALSE(dbio::is_null_name("nul"));
  EXPECT_FALSE(dbio::is_null_name("nulls"));
}

// Only a comma between two digits is a decimal comma: the one case in which a value after a
// record's fields stops the run; a comma that separates values, or a value after the fields of
// a line without a decimal comma, passes.
TEST_F(TableReader, OnlyADigitCommaDigitIsADecimalComma) {
  EXPECT_EQ(dbio::decimal_comma_at("a 0,05 10"), 3u);
  EXPECT_EQ(dbio::decimal_comma_at("a, 0.05, 10"), std::string_view::npos);
  // Between two numbers a separating comma without blanks looks the same: it stops only in a
  // line that then holds a value too many (the RecordFill tests).
  EXPECT_EQ(dbio::decimal_comma_at("a,0.05,10"), 6u);
  EXPECT_EQ(dbio::decimal_comma_at("a 5, 10"), std::string_view::npos);
  EXPECT_EQ(dbio::decimal_comma_at(""), std::string_view::npos);
  struct Case {
    const char* line;
    const char* message;  // empty: passes
  };
  const Case cases[] = {
      {"2.5 3.5", ""},
      {"2.5 3.5 7", ""},  // a value after the fields
      {"2.5 3.5 gauge", ""},  // a word after the fields
      {"2,5 3.5", "x line 1: the record of y holds more than its 2 values; a decimal comma reads as two values "
                  "(write 2.5, not 2,5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    input_test::reader_returns_or_stops_with(
        [&c] {
          plat::ListReader r{std::string_view(c.line)};
          float a = 0.f, b = 0.f;
          r >> a >> b;
          dbio::check_no_values_left(r, {"x", 1}, 2, "the record of y");
        },
        c.message);
  }
}

// The wording of a file that ends early is formed in one place.
TEST_F(TableReader, TheEndsOfAFileAreWordedInOnePlace) {
  EXPECT_EQ(dbio::file_ends_before("its line count"), "the file ends before its line count");
  EXPECT_EQ(dbio::file_ends_inside("record 2"), "the file ends inside record 2");
  put("counts.txt", "title\n");
  input_test::reader_returns_or_stops_with(
      [] {
        dbio::InputFile f("counts.txt", dbio::INPUT_UNIT);
        f.skip_line();
        int n = 0;
        plat::ListReader r(f.unit());
        r >> n;
        dbio::require_statement(f, r, "the count of sets");
      },
      "counts.txt line 1: the file ends before the count of sets");
}

TEST_F(TableReader, ReadsRecordsInFileOrderWithDefaultsInElementZero) {
  put("t.db",
      "\n"  // a blank line before the title is passed over with it
      "title of the table\n"
      "name n a b\n"
      "one 1 10. 11.\n"
      "\n"
      "'two words', 2, 20, 21\n"
      "three_is_long 3 30 31 extra values ignored\n");
  plat::Array1<REC, 0> t;
  int n = dbio::read_table("t.db", t, read_rec);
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
    plat::Array1<REC, 0> t;
    EXPECT_EQ(dbio::read_table(name, t, read_rec), 0);
    ASSERT_EQ(t.lbound(), 0);
    ASSERT_EQ(t.ubound(), 0);
    EXPECT_EQ(t(0).name, "dflt");
  }
}

// A value of a record that does not convert would leave the record on its defaults from there
// on, and the run would use it as read: it stops, naming file, line and field.
TEST_F(TableReader, UnreadableValueOfARecordStopsNamingFileLineAndField) {
  put("bad.db",
      "title\nheader\n"
      "one 1 x 11\n"
      "two 2 20 21\n");
  plat::Array1<REC, 0> t;
  testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([&] { dbio::read_table("bad.db", t, read_rec); }), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("file \"bad.db\", line 3: cannot read \"x\" as a real number (field 3)"), std::string::npos)
      << out;
}

// A value outside its allowed range stops at its line with the value and the range.
TEST_F(TableReader, ValueOutsideItsRangeStopsAtItsLine) {
  put("r.db", "title\nheader\none 1 10 11\ntwo 2 -20 21\n");
  plat::Array1<REC, 0> t;
  testing::internal::CaptureStdout();
  const int status = test_support::stop_status([&] {
    dbio::read_table_then("r.db", t, read_rec, [](const REC& x, int, dbio::Place at) {
      dbio::check_range(at, "a", x.a, plat::at_least(0.0));
    });
  });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("r.db line 4: a -20 is outside its allowed range: 0 or more"), std::string::npos) << out;
}

TEST_F(TableReader, ShortRecordStopsAtItsOwnLine) {
  plat::Array1<REC, 0> t;
  // Record 1 is one line short of its reals: the run stops at its own line, whatever the next
  // line holds (the next record's name, or numbers that would convert).
  for (const char* text : {"title\nheader\none 1\ntwo 2 20 21\nthree 3 30 31\n",
                           "title\nheader\none 1\n20 21\nthree 3 30 31\n"}) {
    put("short.db", text);
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([&] { dbio::read_table("short.db", t, read_rec); }), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("short.db line 3: the line holds 2 values of its record; value 3 is missing"),
              std::string::npos)
        << out;
  }
}

TEST_F(TableReader, DerivedValuesRunOnReadRecordsOnly) {
  put("d.db", "title\nheader\none 1 0 0\n");
  plat::Array1<REC, 0> t;
  int calls = 0;
  dbio::read_table_then("d.db", t, read_rec,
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
  ASSERT_EQ(dbio::read_table("x.db", t, read_rec, lay), 1);
  EXPECT_EQ(t.lbound(), 1);
  EXPECT_EQ(t(1).name, "one");

  plat::Array1<REC> none;
  EXPECT_EQ(dbio::read_table("missing.db", none, read_rec, lay), 0);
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
  plat::Array1<REC, 0> t;
  plat::reset_note_tally();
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
  EXPECT_EQ(plat::note_tally().lines_passed_over, 3);
  EXPECT_NE(d.find("id.db line 5"), std::string::npos) << d;
  EXPECT_NE(d.find("id.db line 6"), std::string::npos) << d;
}

// A record id on two lines: the table would keep one of the two in silence. It stops naming
// the file, both lines and the id, or, for a file whose later line replaces the earlier, keeps
// the later one with a counted note naming both lines.
TEST_F(TableReader, IdGivenOnTwoLinesStopsOrIsNoted) {
  struct Case {
    const char* what;
    const char* text;
    bool keeps_later;
    const char* message;  // the stop, or the note when the later line is kept
  };
  const Case cases[] = {
      {"same id on two lines", "2 two 20 21 22\n1 one 10 11 12\n2 again 30 31 32\n", false,
       "id.db line 5: record id 2 is given again; line 3 holds it already, and each record is given once"},
      {"same id on adjacent lines", "1 one 10 11 12\n1 one 10 11 12\n", false,
       "id.db line 4: record id 1 is given again; line 3 holds it already, and each record is given once"},
      {"later line kept", "2 two 20 21 22\n1 one 10 11 12\n2 again 30 31 32\n", true,
       "id.db line 5: record id 2 is given again; line 3 holds it already; the later line replaces it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("id.db", std::string("title\nheader\n") + c.text);
    dbio::TableLayout lay;
    lay.repeated_id_keeps_later = c.keeps_later;
    plat::reset_note_tally();
    for (dbio::OnBad on_bad : {dbio::OnBad::stop, dbio::OnBad::warn}) {
      plat::Array1<REC, 0> t;
      const bool read = input_test::reader_returns_or_stops_with(
          [&] { dbio::read_id_table("id.db", t, on_bad, read_rec, lay); }, c.keeps_later ? "" : c.message);
      EXPECT_EQ(read, c.keeps_later);
      if (!read) continue;
      EXPECT_EQ(t(2).name, "again");
      EXPECT_EQ(t(2).n, 30);
      EXPECT_EQ(t(1).name, "one");
      EXPECT_NE(diagnostics().find(c.message), std::string::npos) << diagnostics();
    }
    if (c.keeps_later) {
      EXPECT_EQ(dbio::result_changes_noted(), 2);
    }
  }
}

TEST_F(TableReader, IdTableWithoutFileHoldsDefaults) {
  plat::Array1<REC, 0> t;
  EXPECT_EQ(dbio::read_id_table("missing.db", t, dbio::OnBad::warn, read_rec), 0);
  EXPECT_EQ(t.ubound(), 0);
  EXPECT_EQ(t(0).n, 7);
}

// A table read under each policy: the bad value of line 4 stops the run either way (the record
// would otherwise run on its defaults); the message names the file and line.
TEST_F(TableReader, PolicyOfARead) {
  put("p.db", "title\nheader\none 1 10 11\ntwo x 20 21\nthree 3 30 31\n");
  struct Case {
    dbio::OnBad on_bad;
    int status;       // -1: the read returns
    int diagnostics;  // lines of "diagnostics.out" after the read
  };
  for (const Case& c : {Case{dbio::OnBad::stop, 1, 0}, Case{dbio::OnBad::warn, 1, 0}}) {
    SCOPED_TRACE(c.on_bad == dbio::OnBad::stop ? "stop" : "warn");
    plat::Array1<REC, 0> t;
    testing::internal::CaptureStdout();
    const int status = test_support::stop_status([&] { dbio::read_table("p.db", t, read_rec); });
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(diagnostic_lines(), c.diagnostics);
    const std::string report = c.status > 0 ? console : diagnostics();
    EXPECT_NE(report.find("\"p.db\", line 4: cannot read \"x\""), std::string::npos) << report;
    if (c.status < 0) {
      EXPECT_EQ(t(2).name, "two");
      EXPECT_EQ(t(2).n, 7);  // the default from the bad value on
      EXPECT_EQ(t(3).n, 3);  // the next line is read
    }
  }
}

// Files read line by line: each line is parsed on its own and reported with its own number.
TEST_F(TableReader, TextLinesKeepTheirNumbersAndReportByPolicy) {
  put("l.lin", "title\nheader\n1 a 2.5\n\n2 b\n3 c x\n");
  std::vector<dbio::TextLine> lines;
  std::vector<std::string> lead;
  ASSERT_EQ(dbio::read_text_lines("l.lin", dbio::INPUT_UNIT, 2, lines, &lead), 1);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lead, (std::vector<std::string>{"title", "header"}));
  EXPECT_EQ(lines[1].number, 5);  // blank lines are passed over and keep their numbers
  EXPECT_EQ(dbio::read_text_lines("missing.lin", dbio::INPUT_UNIT, 2, lines), -1);
  EXPECT_EQ(dbio::read_text_lines("null", dbio::INPUT_UNIT, 2, lines), -1);
  EXPECT_EQ(dbio::read_text_lines("l.lin", dbio::INPUT_UNIT, 9, lines), 0);
  ASSERT_EQ(dbio::read_text_lines("l.lin", dbio::INPUT_UNIT, 2, lines), 1);

  struct Case {
    std::size_t line;
    dbio::OnBad on_bad;
    bool stops;
    const char* message;  // "" when the line reads whole
  };
  const Case cases[] = {
      {0, dbio::OnBad::stop, false, ""},
      {1, dbio::OnBad::warn, false, "l.lin line 5: number, name and value expected"},
      {2, dbio::OnBad::warn, false, "l.lin line 6: unreadable value (cannot read \"x\" as a real number (field 3))"},
      {1, dbio::OnBad::stop, true, "l.lin line 5: number, name and value expected"},
      {2, dbio::OnBad::stop, true, "l.lin line 6: unreadable value (cannot read \"x\" as a real number (field 3))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const dbio::TextLine& l = lines[c.line];
    int number = 0;
    plat::Chr<8> name;
    float value = 0.f;
    plat::ListReader r{std::string_view(l.text)};
    r >> number >> name >> value;
    const int before = diagnostic_lines();
    bool whole = false;
    testing::internal::CaptureStdout();
    const int status = test_support::stop_status(
        [&] { whole = dbio::line_read_ok(r, {"l.lin", l.number}, c.on_bad, "number, name and value expected"); });
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status > 0, c.stops);
    EXPECT_EQ(whole, *c.message == 0);
    EXPECT_EQ(diagnostic_lines() - before, !c.stops && *c.message != 0 ? 1 : 0);
    if (*c.message != 0) {
      const std::string report = c.stops ? console : diagnostics();
      EXPECT_NE(report.find(c.message), std::string::npos) << report;
    }
  }
}

// The ratio and load sets of the delivery-ratio and export-coefficient files: a name, then a
// hydrograph in field order, or one value per constituent.
TEST_F(TableReader, NamedSetsOfHydrographsAndLists) {
  struct HSET {
    plat::Chr<16> name;
    hydrograph_module::HYDROGRAPH h;
  };
  struct LSET {
    plat::Chr<16> name;
    plat::Array1<float> v;
  };
  put("h.set", "sets\nname flo sed ... temp\n"
               "a 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n"
               "b 1 0 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n");
  plat::Array1<HSET, 0> h;
  ASSERT_EQ(dbio::read_hydrograph_sets("h.set", h, &HSET::h, "set"), 2);
  ASSERT_EQ(h.lbound(), 0);
  EXPECT_FLOAT_EQ(h(0).h.flo, 0.f);
  EXPECT_EQ(h(1).name, "a");
  EXPECT_FLOAT_EQ(h(1).h.flo, 1.f);
  EXPECT_FLOAT_EQ(h(1).h.no3, 5.f);
  EXPECT_FLOAT_EQ(h(1).h.grv, 17.f);
  EXPECT_FLOAT_EQ(h(1).h.temp, 18.f);
  EXPECT_FLOAT_EQ(h(2).h.flo, 1.f);
  EXPECT_FLOAT_EQ(h(2).h.sed, 0.f);
  EXPECT_FLOAT_EQ(h(2).h.temp, 18.f);

  put("l.set", "sets\nname p1 p2\nq 0.5 0.25\nr 0.75 0\n");
  plat::Array1<LSET> l;
  ASSERT_EQ(dbio::read_list_sets("l.set", l, &LSET::v, 2, "set"), 2);
  ASSERT_EQ(l.lbound(), 1);
  EXPECT_FLOAT_EQ(l(1).v(2), 0.25f);
  EXPECT_FLOAT_EQ(l(2).v(1), 0.75f);
  EXPECT_FLOAT_EQ(l(2).v(2), 0.f);
  // A last set cut short by the end of the file stops: its missing values would read as 0.
  put("l.set", "sets\nname p1 p2\nq 0.5 0.25\nr 0.75\n");
  plat::Array1<LSET> cut;
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [&cut] { dbio::read_list_sets("l.set", cut, &LSET::v, 2, "set"); },
      "l.set line 4: the file ends inside this record: it holds 2 of its 3 values; value 3 is missing"));
  plat::Array1<LSET> none;
  EXPECT_EQ(dbio::read_list_sets("missing.set", none, &LSET::v, 2, "set"), 0);
  EXPECT_TRUE(none.empty());

  // The objects look the sets up by name: a name given twice stops naming both lines.
  put("l.set", "sets\nname p1 p2\nq 0.5 0.25\nr 0.75 0\nq 0.5 0.5\n");
  plat::Array1<LSET> twice;
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [&twice] { dbio::read_list_sets("l.set", twice, &LSET::v, 2, "pathogen set"); },
      "l.set line 5: pathogen set name \"q\" is given again; line 3 holds it already"));
}

// A record that the end of the file cuts short would keep its missing values at their defaults
// (the same record in the middle of the file takes the next line's values and stops): it stops
// the run under either policy, naming the file, the line and the first missing value. A file that
// ends before a record's first value ends the table.
TEST_F(TableReader, RecordThatTheEndOfTheFileCutsShortStops) {
  struct Case {
    const char* what;
    const char* text;     // after title and header
    bool by_id;           // read as a table placed by id (id, then the four fields)
    const char* message;  // empty: the table is read
  };
  const Case cases[] = {
      {"last record one value short", "one 1 10 11\ntwo 2 20\n", false,
       "short.db line 4: the file ends inside this record: it holds 3 of its 4 values; value 4 is missing"},
      {"last record of its name only, without a line end", "one 1 10 11\ntwo", false,
       "short.db line 4: the file ends inside this record: it holds 1 of its 4 values; value 2 is missing"},
      {"last record short of values, a line after it", "one 1 10 11\ntwo 2\n20\n", false,
       "short.db line 4: the line holds 2 values of its record; value 3 is missing"},
      {"last record whole, blank lines after it", "one 1 10 11\ntwo 2 20 21\n\n\n", false, ""},
      {"last record whole, without a line end", "one 1 10 11\ntwo 2 20 21", false, ""},
      {"record by id two values short", "1 one 1 10 11\n2 two 2\n", true,
       "short.db line 4: the file ends inside this record: it holds 3 of its 5 values; value 4 is missing"},
      {"records by id whole", "2 two 2 20 21\n1 one 1 10 11\n", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("short.db", std::string("title\nheader\n") + c.text);
    for (dbio::OnBad on_bad : {dbio::OnBad::stop, dbio::OnBad::warn}) {
      plat::Array1<REC, 0> t;
      const bool read = input_test::reader_returns_or_stops_with(
          [&] {
            if (c.by_id) {
              dbio::read_id_table("short.db", t, on_bad, read_rec);
            } else {
              dbio::read_table("short.db", t, read_rec);
            }
          },
          c.message);
      if (!read) continue;
      ASSERT_EQ(t.ubound(), 2);
      EXPECT_FLOAT_EQ(t(2).b, 21.f);
      EXPECT_EQ(diagnostic_lines(), 0) << diagnostics();
    }
  }
}

// The check of a statement on a file's unit: one that met the end of the file after some values
// stops; one that met it before any value passes, and so does an internal read of one line's
// text, which runs short by design and is judged by its reader (line_read_ok).
TEST_F(TableReader, StatementCutShortByTheEndOfAFileStopsAndATextLineDoesNot) {
  put("two.txt", "5 6 7\n8 9\n");
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [&] {
        dbio::InputFile f("two.txt", dbio::INPUT_UNIT);
        int a = 0, b = 0, c = 0;
        for (;;) {
          plat::ListReader r(f.unit());
          r >> a >> b >> c;
          r.end();
          dbio::check_record_not_cut(r, " (the record of the test)");
          if (!dbio::read_ok(r, dbio::OnBad::stop)) break;
        }
      },
      "two.txt line 2: the file ends inside this record: it holds 2 of its 3 values; value 3 is missing (the "
      "record of the test)"));
  put("one.txt", "5 6 7\n");
  EXPECT_TRUE(input_test::reader_returns_or_stops_with(
      [&] {
        dbio::InputFile f("one.txt", dbio::INPUT_UNIT);
        int a = 0, b = 0, c = 0;
        for (int k = 0; k < 2; ++k) {
          plat::ListReader r(f.unit());
          r >> a >> b >> c;
          r.end();
          dbio::check_record_not_cut(r);
        }
      },
      ""));
  const std::string line = "8 9";
  int a = 0, b = 0, c = 0;
  plat::ListReader r(line);
  r >> a >> b >> c;
  r.end();
  dbio::check_record_not_cut(r);
  EXPECT_EQ(b, 9);
}

// A file that is there but cannot be read is not taken for a missing one: the run stops with the
// system's reason. (The superuser reads every file, so the case needs another user.)
TEST_F(TableReader, FileThatCannotBeReadStopsWithTheReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser can read a file without read permission";
  put("locked.db", "title\nheader\none 1 2 3\n");
  std::filesystem::permissions(dir_ / "locked.db", std::filesystem::perms::none);
  plat::Array1<REC, 0> t;
  testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([&] { dbio::read_table("locked.db", t, read_rec); }), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("locked.db: the file is there but cannot be read: Permission denied"), std::string::npos) << out;
}

TEST(FindName, FirstMatchOverTheCountWithTrailingBlanksIgnored) {
  plat::Array1<REC, 0> t(0, 4);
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
