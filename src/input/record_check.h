// Checks of records and blocks that must hold everything they announce: a record of numbers
// that ends before its last field, a record whose decimal comma reads as two values, and a file
// that ends inside a record or inside a block whose size it gave. Each would leave values at
// their defaults, or shift them, while the run uses the record as read; each stops the run
// naming the file and the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/table_reader.h"
#include "platform/listio.h"

namespace dbio {

// After the read of one record of `count` fields named `names` (file order) from `file`: a
// record whose first line held fewer of them (its line ended first, the read went on into the
// next line, or met the end of the file) stops the run naming the line and the first missing
// field. The statement takes its short record itself (take_short_record), so that this names
// the field. A statement that
// met the end of the file before any value is left to the caller. `what` names the record.
void check_record_not_short(const plat::ListReader& r, std::string_view file, const char* const* names, int count,
                            std::string_view what);

// After the read of one line's text holding a record of `count` fields named `names` (file
// order): a line that ended before the last field (not by a slash) stops the run with "<file>
// line <n>: <what> holds <k> of its <count> values; <field> (value <k+1>) is missing, and a
// record is read from its own line". `what` names the record ("HRU data record 3 (hru_a)").
void check_line_not_short(const plat::ListReader& r, Place at, const char* const* names, int count,
                          std::string_view what);
// The same for a record whose values are named by `name_of(k)` (k from 1): a record whose length
// its own values give (a count of elements after its fields).
void check_line_not_short(const plat::ListReader& r, Place at, int count, FnRef<std::string(int)> name_of,
                          std::string_view what);

// After a read statement on a file's unit whose records hold a fixed number of values (every
// table of the common layout, the days of a measured series): a statement that had taken a value
// when the file ended read a record that the end of the file cuts short, whose missing values
// would keep their defaults (the same record in the middle of the file takes the next line's
// values and stops). Stops the run with "<file> line <n>: the file ends inside this record: it
// holds <k> of its <n> values; value <k+1> is missing" and `note`. A statement that met the end
// before any value (the end of a table) and an internal read pass.
void check_record_not_cut(const plat::ListReader& r, std::string_view note = {});

// Ends a read statement on a file's unit whose records hold a fixed number of values: the end
// of the file inside the record stops the run as check_record_not_cut says, and the statement
// then ends as read_ok does (a value that does not convert is reported by the policy; a short
// record in the middle of the file has gone on into the next line, as free-format reading does).
// False at the end of the file before the record's first value.
bool record_read_ok(plat::ListReader& r, OnBad on_bad, std::string_view note = {});

// Ends a read statement that the file must hold (a count, a heading's values, an operation): a
// value that does not convert stops the run by the list reader's message and `note`, and the end
// of the file before the statement's values stops it with "<file> line <n>: the file ends before
// <what>". With `record`, a record of a fixed number of values that the end of the file cuts
// short stops as record_read_ok says.
void require_statement(const InputFile& f, plat::ListReader& r, std::string_view what, bool record = false,
                       std::string_view note = {});

// A record whose missing tail keeps its defaults by design (the method codes and the basin
// parameters): when the file ended after `given` of its `count` fields (`names`, file order), the
// file, the line and the fields that keep their defaults are said on the console and in
// "diagnostics.out", and the file is counted among those that end early. `what` names the record.
void note_record_ends_early(const InputFile& f, const plat::ListReader& r, int given, const char* const* names,
                            int count, std::string_view what);

// Before the statement ends: a line that holds a number after the record's `count` fields and a
// decimal comma (a comma between two digits) stops the run naming the line, and says that the
// decimal comma reads as two values. A word or a number after the fields of a line without one
// passes, as in every table. `what` names the record ("the record of aquifer aqu_main").
void check_no_values_left(const plat::ListReader& r, Place at, int count, std::string_view what);

// Position of the first comma between two digits in a line (a decimal comma, "0,05"), npos when
// there is none.
std::size_t decimal_comma_at(std::string_view text);

// The same where the record's fields are the items the statement has read so far.
void check_no_values_left(const plat::ListReader& r, Place at, std::string_view what);

// The one wording of a file that ends early: "the file ends before <what>" where a part it must
// hold (a heading, a count, a record, a table) should begin, "the file ends inside <block>" where
// it ends within a record or block it announced.
std::string file_ends_before(std::string_view what);
std::string file_ends_inside(std::string_view block);
// Stops the run with "<file> line <n>: the file ends before <what>".
[[noreturn]] void stop_file_ends_before(const InputFile& f, std::string_view what);
[[noreturn]] void stop_file_ends_before(Place at, std::string_view what);

// A file that ends inside a block whose size it announced (the conditions of a decision table,
// the sources of an allocation object, the layers of a grid): the block's missing lines would be
// used as their defaults. Stops the run with "<file> line <n>: the file ends inside <block>".
[[noreturn]] void stop_file_ends_inside(const InputFile& f, std::string_view block);

// The same for the records a count announced: "<file> line <n>: the file ends inside the
// <count> <noun>s its count announces (<given> given)".
[[noreturn]] void stop_file_ends_inside_count(const InputFile& f, int count, std::string_view noun, int given);

// A file that ends within or just after its heading lines holds no record: every record named
// from it runs on the defaults. The file is named in "diagnostics.out" at the end of the set-up
// and counted on the console at the end of the run.
void note_no_records(const InputFile& f);
// Any such note: "<file>: <what ends early and how it is read>".
void note_short_input(std::string note);

// A series file whose count announces `years` years from its first line's year `first_year`, and
// whose last line (line `line`: day of year `jday`, month `mon`, year `yr`) lies before the end of
// the last of them: the periods after it read as 0, and the file is noted. `period` is "day",
// "month" or "year", the period of a line.
void note_series_ends_early(const std::string& file, long line, int jday, int mon, int yr, int first_year, int years,
                            std::string_view period);

// A statement whose values may run on over lines (the values a count announces, a list after its
// label) that fails on a line after its first: the record is short of its values on its own
// line(s) and the next line's text was taken for them. Stops the run with "<file> line <first>:
// the values of <what> run on from this line into line <m>, where <error> (a line short of its
// values takes the next line's)"; one that ends inside a later line (the start of another record
// taken for its values) stops the same way. Nothing for a statement read from its first line alone, or that failed on it (the
// list reader's message names it). Called before the statement ends.
void check_run_on_read(const plat::ListReader& r, std::string_view what);

// The one wording of a record given twice: "<what> is given again; line <first_line> holds it
// already" (a record keyed by a number, an id or a name; `what` says the key: "record id 3",
// "the link of cell 12 and channel 4").
std::string given_again(std::string_view what, long first_line);
// Stops the run with "<file> line <n>: <given_again>" and `why` after it.
[[noreturn]] void stop_given_again(Place at, std::string_view what, long first_line, std::string_view why = {});

// "1 condition", "4 conditions": a count and the word for what it counts, for the messages.
std::string count_of(long long n, std::string_view word);

}  // namespace dbio
