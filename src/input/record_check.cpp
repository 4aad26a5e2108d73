/*
 * Turns the state a list reader holds after a read, and the words read as choices, into either a
 * silent pass, a counted note or a stop that names the file and line. The record checks look at
 * the read status, how many lines gave values and how many values the first of them held; a
 * negative status is the end of the input, a positive one a failed conversion. Messages are put
 * together by shared wording helpers, so one fault reads the same from different callers. Nothing
 * is kept here between calls. Checks of what follows the values run before the statement ends,
 * while record_read_ok ends it first and then checks.
 */
#include "input/record_check.h"

#include <cctype>
#include <string>

#include "input/named_record.h"
#include "input/result_note.h"

#include "platform/fchar.h"
#include "platform/units.h"

namespace dbio {

namespace {

// "holds <given> of its <count> values; <field> (value <k>) is missing", the field named when
// the reader knows its name.
std::string values_missing(int given, int count, const char* field) {
  // The missing value is the one after the last given, held at count so that it stays a valid
  // position: 4 given of 7 names value 5.
  const int k = given < count ? given + 1 : count;
  return "holds " + std::to_string(given) + " of its " + std::to_string(count) + " values; " +
         (field ? std::string(field) + " (value " + std::to_string(k) + ")" : "value " + std::to_string(k)) +
         " is missing";
}

}  // namespace

// Returns the first such comma only. A comma-separated list without blanks, such as 3,4, matches
// too, so a caller needs a second sign that a value was split.
std::size_t decimal_comma_at(std::string_view text) {
  auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
  // Starting at 1 and testing k + 1 keeps both neighbours inside the text, and an empty or
  // one-character text skips the loop without an unsigned wrap.
  for (std::size_t k = 1; k + 1 < text.size(); ++k)
    if (text[k] == ',' && digit(text[k - 1]) && digit(text[k + 1])) return k;
  return std::string_view::npos;
}

void check_record_not_short(const plat::ListReader& r, std::string_view file, const char* const* names, int count,
                            std::string_view what) {
  // A value that failed to convert is left to the reader's own error report, and a read that met
  // no value is left to the caller.
  if (r.iostat() > 0 || r.value_records() == 0) return;
  const int given = r.items_on_first_record();
  // Values drawn from more than one line mean the first line was short even when the read itself
  // succeeded, so the status alone cannot decide this.
  const bool cut = r.ended_short() || r.value_records() > 1;
  if (!cut && (r.iostat() == 0 || given >= count)) return;
  // Index from 0 into names, held at the last entry because a record that ran on can reach this
  // line with given at count or above.
  const int missing = given < count ? given : count - 1;
  stop_at({file, r.first_value_line()},
          std::string(what) + " " + values_missing(given, count, names[missing]) +
              (cut ? " and would be taken from the next line" : ""));
}

void check_line_not_short(const plat::ListReader& r, Place at, int count, FnRef<std::string(int)> name_of,
                          std::string_view what) {
  // One line's text is the whole input here, so running out of values shows as a negative status.
  // A slash ends a list-directed read on purpose and leaves the remaining fields as they were, so
  // it passes.
  if (r.iostat() >= 0 || r.ended_by_slash()) return;
  const int given = r.value_records() > 0 ? r.items_on_first_record() : 0;
  const std::string field = name_of(given < count ? given + 1 : count);
  stop_at(at, std::string(what) + " " + values_missing(given, count, field.c_str()) +
                  ", and a record is read from its own line");
}

void check_line_not_short(const plat::ListReader& r, Place at, const char* const* names, int count,
                          std::string_view what) {
  // name_of counts from 1 and the array from 0, hence k - 1. The lambda is a temporary that lives
  // until this call returns, which is as long as it is used.
  check_line_not_short(r, at, count, FnRef<std::string(int)>([&](int k) { return std::string(names[k - 1]); }), what);
}

void check_record_not_cut(const plat::ListReader& r, std::string_view note) {
  if (r.iostat() >= 0 || r.reads_text() || r.value_records() == 0 || r.ended_by_slash()) return;
  const int given = r.items_on_first_record();
  // The count is what the statement asked for, but at least one more than was given, so the
  // message stays consistent: 4 given and 7 asked reads as 4 of 7, while 4 given and 4 asked reads
  // as 4 of 5.
  const int count = r.items_asked() > given ? r.items_asked() : given + 1;
  // A record that runs on into further lines: the values of its first line alone are counted.
  if (r.value_records() > 1) {
    // With several lines read, the first line's count says nothing about which value is missing,
    // so this message gives the total alone and no position.
    stop_at({r.file_name(), r.first_value_line()},
            file_ends_inside("the record that starts on this line and runs on into the lines after it") +
                ": it holds fewer than its " + std::to_string(count) + " values" + std::string(note));
  }
  stop_at({r.file_name(), r.first_value_line()},
          file_ends_inside("this record") + ": it " + values_missing(given, count, nullptr) + std::string(note));
}

bool record_read_ok(plat::ListReader& r, OnBad on_bad, std::string_view note) {
  // The statement ends first because the check below works on the status and counts it leaves. The
  // check comes before read_ok so that a cut record stops the run instead of being returned as a
  // plain end of file.
  r.end();
  check_record_not_cut(r, note);
  return read_ok(r, on_bad, note);
}

void require_statement(const InputFile& f, plat::ListReader& r, std::string_view what, bool record,
                       std::string_view note) {
  // With the stop policy a bad value does not come back from the read, so false here means the
  // file ended before the first value.
  if (!(record ? record_read_ok(r, OnBad::stop, note) : read_ok(r, OnBad::stop, note))) stop_file_ends_before(f, what);
}

void note_record_ends_early(const InputFile& f, const plat::ListReader& r, int given, const char* const* names,
                            int count, std::string_view what) {
  // A complete record needs no note, and one with no value at all is not treated as a record that
  // ends early.
  if (given >= count || given <= 0) return;
  std::string kept;
  // Collects the names from index given to the end: 3 given of 5 lists names[3] and names[4], and
  // the wording below turns singular when just one is left.
  for (int k = given; k < count; ++k) kept += (k > given ? ", " : "") + std::string(names[k]);
  // Falls back to the file's current line when the reader has no line for a first value.
  const long line = r.first_value_line() > 0 ? r.first_value_line() : f.line();
  const std::string note = where({f.path(), line}) + "the file ends after " + std::to_string(given) + " of the " +
                           std::to_string(count) + " values of its " + std::string(what) + "; " +
                           (count - given == 1 ? "the last field, " : "the fields after the last value given, ") +
                           kept + (count - given == 1 ? ", keeps its default" : ", keep their defaults");
  plat::write_line(plat::CONSOLE, " " + note);
  note_short_input(note);
}

void check_no_values_left(const plat::ListReader& r, Place at, int count, std::string_view what) {
  // A word or a number after the values is no field's and passes, as in every table; a number
  // there in a line that holds a decimal comma ("0,05": a comma between two digits) is a value
  // split in two, which moved every value after it up a field.
  if (!r.number_follows()) return;
  const std::string_view text = r.record_text();
  // Both signs are needed: a number left over and a comma between digits. Either alone passes.
  const std::size_t comma = decimal_comma_at(text);
  if (comma == std::string_view::npos) return;
  // Widens from the comma to the blanks or tabs around it to get the whole word. In "12 0,05 3"
  // the comma is at 4, b becomes 3 and e 7, which gives "0,05"; the comma is then at comma - b = 1
  // in the copy, and the suggestion is "0.05".
  std::size_t b = comma, e = comma + 1;
  while (b > 0 && text[b - 1] != ' ' && text[b - 1] != '\t') --b;
  while (e < text.size() && text[e] != ' ' && text[e] != '\t') ++e;
  const std::string given(text.substr(b, e - b));
  std::string dotted = given;
  dotted[comma - b] = '.';
  stop_at(at, std::string(what) + " holds more than its " + std::to_string(count) +
                  " values; a decimal comma reads as two values (write " + dotted + ", not " + given + ")");
}

void check_no_values_left(const plat::ListReader& r, Place at, std::string_view what) {
  check_no_values_left(r, at, r.items_on_first_record(), what);
}

void note_series_ends_early(const std::string& file, long line, int jday, int mon, int yr, int first_year, int years,
                            std::string_view period) {
  // The announced years include the first: 6 years from 2015 end with 2020.
  const int last_year = first_year + years - 1;
  // Day 365 closes a daily year, so a leap year that stops there is not noted; a monthly series
  // must reach month 12, and a yearly one needs just a line in the last year.
  const bool year_done = period == "year" || (period == "month" ? mon == 12 : jday >= 365);
  if (years <= 0 || yr > last_year || (yr == last_year && year_done)) return;
  note_short_input(file + ": the file ends at line " + std::to_string(line) + " (day " + std::to_string(jday) +
                   " of " + std::to_string(yr) + "), before the end of " + std::to_string(last_year) +
                   ", the last of the " + std::to_string(years) + " years its count announces; the periods after it "
                   "are 0");
}

std::string count_of(long long n, std::string_view word) {
  // The plural adds an s, also for 0, so the word must be one that forms its plural that way.
  return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

void check_run_on_read(const plat::ListReader& r, std::string_view what) {
  // The end of the file is left to other checks. Values from a single line cannot have run on.
  if (r.iostat() < 0 || r.value_records() < 2 || r.reads_text()) return;
  const long last = r.first_value_line() + r.value_records() - 1;
  // A list that ends inside a later line took the start of another record for its own values.
  if (r.iostat() == 0) {
    // A read that succeeded is suspect only if unread values remain on its last line: a list that
    // ends exactly at a line's end is an accepted continuation, and a slash closes the list on
    // purpose.
    if (!r.values_follow() || r.ended_by_slash()) return;
    stop_at({r.file_name(), r.first_value_line()}, "the values of " + std::string(what) +
                                                      " run on from this line into line " + std::to_string(last) +
                                                      ", whose further values would be lost (a line short of its "
                                                      "values takes the next line's)");
  }
  stop_at({r.file_name(), r.first_value_line()}, "the values of " + std::string(what) +
                                                    " run on from this line into line " + std::to_string(last) +
                                                    ", where " + std::string(plat::rtrim(line_read_error(r))) +
                                                    " (a line short of its values takes the next line's)");
}

std::string given_again(std::string_view what, long first_line) {
  return std::string(what) + " is given again; line " + std::to_string(first_line) + " holds it already";
}

void stop_given_again(Place at, std::string_view what, long first_line, std::string_view why) {
  // The text of why is joined on directly, so the caller brings its own leading punctuation or
  // blank.
  stop_at(at, given_again(what, first_line) + std::string(why));
}

std::string file_ends_before(std::string_view what) { return "the file ends before " + std::string(what); }

std::string file_ends_inside(std::string_view block) { return "the file ends inside " + std::string(block); }

void stop_file_ends_before(const InputFile& f, std::string_view what) { stop_line(f, file_ends_before(what)); }

void stop_file_ends_before(Place at, std::string_view what) { stop_at(at, file_ends_before(what)); }

void stop_file_ends_inside(const InputFile& f, std::string_view block) { stop_line(f, file_ends_inside(block)); }

void stop_file_ends_inside_count(const InputFile& f, int count, std::string_view noun, int given) {
  // Reads, for 4 announced and 2 found, as "the 4 conditions its count announces (2 given)".
  stop_file_ends_inside(f, "the " + count_of(count, noun) + " its count announces (" + std::to_string(given) +
                               " given)");
}

bool is_choice(std::string_view word, Choices choices) {
  // Only trailing blanks are dropped and letter case counts. A choice spelled "null" also accepts
  // whatever the platform takes for a null word.
  const std::string_view w = plat::rtrim(word);
  for (const std::string_view c : choices)
    if (w == c || (c == "null" && plat::is_null_word(w))) return true;
  return false;
}

std::string list_of_choices(Choices choices) {
  std::string list;
  for (std::size_t k = 0; k < choices.size(); ++k) {
    // The last entry is joined by "and", the others by commas: three choices read as "a", "b" and
    // "c".
    if (k > 0) list += k + 1 == choices.size() ? " and " : ", ";
    list += "\"" + std::string(choices[k]) + "\"";
  }
  return list;
}

bool same_word_any_case(std::string_view a, std::string_view b) {
  a = plat::rtrim(a);
  b = plat::rtrim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be where char is signed.
    if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k]))) return false;
  }
  return true;
}

// On a match in another letter case the field is rewritten in the choice's own spelling, so later
// exact comparisons hold. Choices are tried in order, so of two that differ in case alone the
// first is taken. Without a match the word stays as it was.
bool take_choice_any_case(plat::CharRef word, Choices choices) {
  for (const std::string_view c : choices) {
    if (plat::same_text(word.view(), c)) return true;
    if (same_word_any_case(word.view(), c) && c.size() <= static_cast<std::size_t>(word.n)) {
      word.assign(c);
      return true;
    }
  }
  return false;
}

bool two_way_switch(Place at, std::string_view user, std::string_view field, std::string_view word,
                    std::string_view named, std::string_view named_form, std::string_view other_form,
                    Choices quiet) {
  // Three outcomes: the named word gives true, a quiet word gives false without a note, and any
  // other word, a misspelling included, gives false with a note while the run goes on.
  if (same_word_any_case(word, named)) return true;
  for (const std::string_view q : quiet)
    if (same_word_any_case(word, q)) return false;
  // The other form changes what the run computes: the note is counted on the console.
  note_result_change(where(at) + std::string(user) + " gives " + std::string(field) + " \"" +
                     std::string(plat::rtrim(word)) + "\", which is not \"" + std::string(named) +
                     "\", so it selects " + std::string(other_form) + " (write \"" + std::string(named) + "\" for " +
                     std::string(named_form) + ")");
  return false;
}

bool read_two_way_switch(Place at, std::string_view user, std::string_view field, plat::CharRef word,
                         std::string_view named, std::string_view named_form, std::string_view other_form,
                         Choices quiet) {
  // The word is rewritten only when the named form is chosen; otherwise it keeps the text as read.
  if (!two_way_switch(at, user, field, word.view(), named, named_form, other_form, quiet)) return false;
  word.assign(named);
  return true;
}

std::string_view yes_no_letter(std::string_view word) {
  // The first character that is not a space decides alone, so " Yes" gives "y" and "none" gives
  // "n". A blank word, or one starting with a tab, gives an empty result.
  const std::size_t k = word.find_first_not_of(' ');
  if (k == std::string_view::npos) return {};
  switch (word[k]) {
    case 'y': case 'Y': return "y";
    case 'n': case 'N': return "n";
    default: return {};
  }
}

std::string_view require_yes_no(Place at, std::string_view user, std::string_view field, std::string_view word,
                                std::string_view why) {
  static constexpr std::string_view yes_no[] = {"y", "n"};
  if (const std::string_view flag = yes_no_letter(word); !flag.empty()) return flag;
  // The word starts with neither letter here, so it matches no choice and the call stops the run;
  // the return below just completes the function.
  require_choice(at, user, field, word, yes_no, why);
  return yes_no[0];
}

void read_yes_no(Place at, std::string_view user, std::string_view field, plat::CharRef word, std::string_view why) {
  word.assign(require_yes_no(at, user, field, word.view(), why));
}

std::string_view yes_no_or_other(Place at, std::string_view user, std::string_view field, std::string_view word,
                                 std::string_view other_as, std::string_view other_form) {
  if (const std::string_view flag = yes_no_letter(word); !flag.empty()) return flag;
  note_result_change(where(at) + std::string(user) + " gives " + std::string(field) + " \"" +
                     std::string(plat::rtrim(word)) + "\", which is neither \"y\" nor \"n\", so it selects " +
                     std::string(other_form));
  // The caller's own view is handed back, so the text behind other_as must outlive the result.
  return other_as;
}

void require_choice(Place at, std::string_view user, std::string_view field, std::string_view word, Choices choices,
                    std::string_view why) {
  if (is_choice(word, choices)) return;
  const std::string_view w = plat::rtrim(word);
  std::string message = std::string(user) + " gives " + std::string(field) + " \"" + std::string(w) +
                        "\", which is none of " + list_of_choices(choices);
  auto lower = [](std::string_view t) {
    std::string l(t);
    for (char& ch : l) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return l;
  };
  for (const std::string_view c : choices) {
    // Reached only after the exact match failed, so equality here means the case alone differs,
    // and the message can give the spelling to write.
    if (lower(c) == lower(w)) {
      message += " (letter case counts: write \"" + std::string(c) + "\")";
      break;
    }
  }
  if (!why.empty()) message += "; " + std::string(why);
  stop_at(at, message);
}

}  // namespace dbio
