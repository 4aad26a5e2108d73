// List-directed (free-format) reading and writing.
#include "platform/listio.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>

#include "platform/stop.h"
#include "platform/sysutil.h"
#include "platform/units.h"
#include "platform/units_internal.h"

namespace plat {

namespace {

constexpr int kBadValue = 5010;  // iostat of a value that cannot be converted
constexpr int kNotFinite = IOSTAT_NOT_FINITE;
constexpr int kShortRecord = 5012;  // iostat of a record whose line ends before its items

// Character classes of list-directed input.
enum : unsigned char { kBlank = 1, kSeparator = 2 };
struct CharClass {
  unsigned char c[256] = {};
  constexpr CharClass() {
    c[static_cast<unsigned char>(' ')] = kBlank | kSeparator;
    c[static_cast<unsigned char>('\t')] = kBlank | kSeparator;
    c[static_cast<unsigned char>(',')] = kSeparator;
    c[static_cast<unsigned char>('/')] = kSeparator;
  }
};
constexpr CharClass kClass;
inline bool is_blank(char ch) { return kClass.c[static_cast<unsigned char>(ch)] & kBlank; }
inline bool is_separator(char ch) { return kClass.c[static_cast<unsigned char>(ch)] & kSeparator; }
inline bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

bool parse_integer(std::string_view t, long long lo, long long hi, long long& v) {
  const char* b = t.data();
  const char* e = b + t.size();
  if (b < e && *b == '+') ++b;
  if (b == e || !(is_digit(*b) || (*b == '-' && b + 1 < e && is_digit(b[1])))) return false;
  long long x = 0;
  auto r = std::from_chars(b, e, x);
  if (r.ec != std::errc() || r.ptr != e || x < lo || x > hi) return false;
  v = x;
  return true;
}

// An integer written correctly (an optional sign, then digits), whatever its size.
bool is_integer_text(std::string_view t) {
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  if (t.empty()) return false;
  for (char ch : t)
    if (!is_digit(ch)) return false;
  return true;
}

// A real in any of the forms 1, -1.5, .5, 5., +2.5E3, 1.0d-3, 1.0+3 (exponent without its letter).
// A number written correctly but larger in magnitude than the type holds sets *too_large.
template <class T>
bool parse_real(std::string_view t, T& v, bool* too_large = nullptr) {
  // Most values are in the form the C++ conversion reads as it is.
  {
    const char* b = t.data();
    const char* e = b + t.size();
    if (b < e && *b == '+') ++b;
    if (b < e && *b != '+' && *b != '-') {
      T x{};
      auto r = std::from_chars(b, e, x);
      if (r.ptr == e && r.ec == std::errc() && std::isfinite(x)) {
        v = x;
        return true;
      }
    }
  }
  char small[64];
  std::string big;
  char* buf = small;
  if (t.size() + 2 > sizeof small) {
    big.resize(t.size() + 2);
    buf = big.data();
  }
  std::size_t n = 0;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    if (t[i] == '-') buf[n++] = '-';
    ++i;
  }
  if (i == t.size() || t[i] == '+' || t[i] == '-') return false;
  bool exponent = false;
  for (; i < t.size(); ++i) {
    char ch = t[i];
    switch (ch) {
      case 'd': case 'D': case 'q': case 'Q': case 'e': case 'E':
        if (exponent) return false;
        exponent = true;
        buf[n++] = 'e';
        break;
      case '+': case '-':
        if (!exponent) {  // a sign after the digits starts the exponent
          exponent = true;
          buf[n++] = 'e';
        } else if (buf[n - 1] != 'e') {
          return false;
        }
        buf[n++] = ch;
        break;
      default:
        buf[n++] = ch;
    }
  }
  T x{};
  auto r = std::from_chars(buf, buf + n, x);
  if (r.ptr != buf + n) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Below the smallest magnitude the value is 0; above the largest it is an error.
    buf[n] = '\0';
    double d = std::strtod(buf, nullptr);
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()) || std::isinf(d)) {
      if (too_large != nullptr) *too_large = true;
      return false;
    }
    x = static_cast<T>(d);
  } else if (r.ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(x)) return false;
  v = x;
  return true;
}

// A real that the C++ conversion reads as not-a-number or an infinity (nan, inf, infinity, in
// any case and with a sign): no input of the model holds one as a value.
bool is_not_finite_text(std::string_view t) {
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  if (t.size() < 3) return false;
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  const char a = lower(t[0]), b = lower(t[1]), c = lower(t[2]);
  return (a == 'n' && b == 'a' && c == 'n') || (a == 'i' && b == 'n' && c == 'f');
}

bool parse_logical(std::string_view t, bool& v) {
  std::size_t i = (!t.empty() && t[0] == '.') ? 1 : 0;
  if (i >= t.size()) return false;
  char ch = t[i];
  if (ch == 't' || ch == 'T') {
    v = true;
  } else if (ch == 'f' || ch == 'F') {
    v = false;
  } else {
    return false;
  }
  return true;
}

}  // namespace

struct ListReader::State {
  int unit = 0;
  bool internal = false;
  std::string_view text;  // internal read: all records, separated by line ends
  std::size_t text_pos = 0;

  std::string line;       // record read from the unit
  std::string_view rec;   // current record
  std::size_t p = 0;      // next character of rec
  bool have_record = false;
  long line_no = 0;

  int iostat = 0;
  int failures_in_flight = std::uncaught_exceptions();  // exceptions unwinding when the statement began
  bool slash = false;  // a slash ended the statement
  bool cut_short = false;    // its line ended before the statement's items
  bool short_taken = false;  // the reader takes a short record itself
  bool own_line = false;     // the unit's records are read each from its own line
  int before_slash = 0;  // items given a value or a null before the slash
  bool ended = false;
  long records = 0;         // records taken by the statement
  long value_record = 0;    // the record (of those taken) that gave the last value
  int value_records = 0;    // records that gave the statement a value or a null
  int first_items = 0;      // items given a value or a null by the first of them
  long first_line = 0;      // its line number

  int item = 0;    // items of the statement asked for so far, for messages naming the field
  int repeat = 0;  // further items that take the repeated value
  bool repeat_null = false;
  bool value_quoted = false;
  std::string value;  // a quoted value, or a repeated one
  std::string msg;

  std::string where() const {
    if (internal) return "internal text, record " + std::to_string(line_no);
    return "file \"" + unit_file_name(unit) + "\", line " + std::to_string(line_no);
  }

  // Takes the next record; false at end of file or on a unit error (iostat set).
  bool fetch() {
    if (internal) {
      if (text_pos > text.size() || (text_pos == text.size() && text_pos != 0)) return at_end();
      std::size_t nl = text.find('\n', text_pos);
      std::size_t stop = nl == std::string_view::npos ? text.size() : nl;
      rec = text.substr(text_pos, stop - text_pos);
      if (!rec.empty() && rec.back() == '\r') rec.remove_suffix(1);
      text_pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
      ++line_no;
    } else {
      int rc = read_line(unit, line);
      if (rc < 0) return at_end();
      if (rc > 0) {
        iostat = rc;
        msg = "Cannot read unit " + std::to_string(unit) +
              (unit_is_open(unit) ? ": file \"" + unit_file_name(unit) + "\" is not open for text reading"
                                  : ": no file is open on it");
        return false;
      }
      rec = line;
      line_no = unit_line_number(unit);
    }
    ++records;
    p = 0;
    have_record = true;
    return true;
  }

  bool at_end() {
    iostat = -1;
    if (internal) {
      msg = "End of internal text reached after record " + std::to_string(line_no);
    } else {
      msg = "End of file \"" + unit_file_name(unit) + "\" reached after line " + std::to_string(line_no);
    }
    return false;
  }

  void bad_value(std::string_view text_read, const char* what) {
    iostat = kBadValue;
    const std::string cannot = "cannot read \"" + std::string(text_read) + "\" as " + what + " (field " +
                               std::to_string(item) + ")";
    const std::string comma = decimal_comma_note(text_read);
    msg = "Error reading " + where() + ": " + (comma.empty() ? cannot : comma + ", and so " + cannot);
  }

  // A number that does not fit its field, in a record holding a decimal comma ("120,5"): the
  // comma split that value in two and moved the values after it up a field, so the fault lies
  // in the field of the comma, which the message names first.
  std::string decimal_comma_note(std::string_view text_read) const {
    double x = 0.0;
    if (!parse_real(text_read, x)) return {};
    for (std::size_t k = 1; k + 1 < rec.size(); ++k) {
      if (rec[k] != ',' || !is_digit(rec[k - 1]) || !is_digit(rec[k + 1])) continue;
      std::size_t b = k, e = k + 1;
      while (b > 0 && !is_blank(rec[b - 1])) --b;
      while (e < rec.size() && !is_blank(rec[e])) ++e;
      const std::string_view given = rec.substr(b, e - b);
      std::string dotted(given);
      dotted[k - b] = '.';
      // Its place on the line: the values before it, each ended by blanks or a comma.
      int field = 1;
      for (std::size_t i = 0; i < b; ++i)
        if (!is_separator(rec[i]) && (i + 1 == b || is_separator(rec[i + 1]))) ++field;
      return "\"" + std::string(given) + "\" (field " + std::to_string(field) +
             " of the line) reads as two values, as a comma separates values (write " + dotted +
             "), and moves every value after it up a field";
    }
    return {};
  }

  // A number that is written correctly but lies beyond what the item holds.
  void too_large(std::string_view text_read, const char* what, const std::string& largest) {
    iostat = kBadValue;
    msg = "Error reading " + where() + ": \"" + std::string(text_read) + "\" is outside the range of " + what +
          " (largest magnitude " + largest + ", field " + std::to_string(item) + ")";
  }

  // A real written as nan or inf. From a file it stops the run at once, naming the file, the
  // line and the field, whatever the reader does with values that do not convert: a reader
  // that passes over a bad value keeps its default, but a value that converts to something
  // that is not a number would run through every balance of the model.
  void not_finite(std::string_view text_read) {
    iostat = kNotFinite;
    msg = "Error reading " + where() + ": \"" + std::string(text_read) + "\" is not a finite number (field " +
          std::to_string(item) + ")";
    if (!internal) stop(msg);
  }

  // The line that gave the statement its values ends before the statement's items: the end of
  // the file there leaves the statement at its end as before (iostat -1); a line after it is
  // left for the next statement. The statement then stops the run naming the file, the line
  // and the first value missing, unless its reader takes a short record itself (its trailing
  // values have defaults), which leaves the items not given unchanged.
  int line_ends_record() {
    const long line_of_record = line_no;
    const int given = item - 1;
    if (!fetch()) return -1;
    backspace_unit(unit);
    line_no = line_of_record;
    have_record = false;
    cut_short = true;
    if (value_records == 1) first_items = given;
    if (!short_taken) {
      iostat = kShortRecord;
      msg = unit_file_name(unit) + " line " + std::to_string(line_of_record) + ": the line holds " +
            std::to_string(given) + (given == 1 ? " value" : " values") + " of its record; value " +
            std::to_string(given + 1) + " is missing (a record is read from its own line, not from the next)";
      stop(msg);
    }
    return -1;
  }

  // Position of the first character at or after i that is not a blank.
  std::size_t skip_blanks(std::size_t i) const {
    const char* b = rec.data();
    std::size_t n = rec.size();
    while (i < n && is_blank(b[i])) ++i;
    return i;
  }

  // After a value: blanks, then at most one comma or slash, belong to its separator.
  void eat_separator() {
    p = skip_blanks(p);
    if (p < rec.size()) {
      if (rec[p] == ',') {
        ++p;
      } else if (rec[p] == '/') {
        ++p;
        slash = true;
        before_slash = item;
      }
    }
  }

  // A quoted value starting at rec[p] (the quote), into `value`; it may run on over records.
  bool quoted() {
    char q = rec[p++];
    value.clear();
    for (;;) {
      std::size_t k = rec.find(q, p);
      if (k == std::string_view::npos) {
        value.append(rec.substr(p));
        if (!fetch()) return false;
        continue;
      }
      value.append(rec.substr(p, k - p));
      p = k + 1;
      if (p < rec.size() && rec[p] == q) {  // a doubled quote stands for one
        value.push_back(q);
        ++p;
        continue;
      }
      break;
    }
    if (p < rec.size() && !is_separator(rec[p])) {
      bad_value(rec.substr(p), "a separator after quoted text");
      return false;
    }
    value_quoted = true;
    return true;
  }

  // The next value of the statement: 1 with the value in v, 0 for a null value (the item
  // keeps its value), -1 when the statement has ended (slash, end of file, error).
  int next(std::string_view& v, bool& is_quoted) {
    if (iostat != 0) return -1;
    if (repeat > 0) {
      --repeat;
      if (value_records == 1) first_items = item;
      if (repeat_null) return 0;
      v = value;
      is_quoted = value_quoted;
      return 1;
    }
    if (slash || cut_short) return -1;
    for (;;) {  // the end of a record separates like a blank
      if (!have_record && !fetch()) return -1;
      p = skip_blanks(p);
      if (p < rec.size()) break;
      // On a unit whose records are read each from its own line, once a line has given the
      // statement a value its end ends the record: the next line is the next record's, never
      // this one's missing values.
      if (own_line && value_records > 0) return line_ends_record();
      if (!fetch()) return -1;
    }
    if (value_record != records) {
      value_record = records;
      if (++value_records == 1) first_line = line_no;
    }
    if (value_records == 1) first_items = item;
    char ch = rec[p];
    if (ch == ',') {
      ++p;
      return 0;
    }
    if (ch == '/') {
      ++p;
      slash = true;
      before_slash = item - 1;
      if (value_records == 1) first_items = item - 1;
      return -1;
    }
    // A repeat count r* in front of the value.
    int count = 1;
    if (is_digit(ch)) {
      std::size_t k = p;
      while (k < rec.size() && is_digit(rec[k])) ++k;
      if (k < rec.size() && rec[k] == '*') {
        std::string_view digits = rec.substr(p, k - p);
        long long r = 0;
        if (!parse_integer(digits, 1, std::numeric_limits<int>::max(), r)) {
          bad_value(rec.substr(p, k + 1 - p), "a repeat count");
          return -1;
        }
        count = static_cast<int>(r);
        p = k + 1;
        if (p >= rec.size() || is_separator(rec[p])) {  // r* alone: r null values
          eat_separator();
          repeat = count - 1;
          repeat_null = true;
          return 0;
        }
        ch = rec[p];
      }
    }
    if (ch == '\'' || ch == '"') {
      if (!quoted()) return -1;
      v = value;
      is_quoted = true;
    } else {
      const char* b = rec.data();
      std::size_t n = rec.size();
      std::size_t k = p;
      while (k < n && !is_separator(b[k])) ++k;
      v = std::string_view(b + p, k - p);
      is_quoted = false;
      p = k;
      if (count > 1) {
        value.assign(v);
        value_quoted = false;
        v = value;
      }
    }
    eat_separator();
    if (count > 1) {
      repeat = count - 1;
      repeat_null = false;
    }
    return 1;
  }

  // The next value for a numeric or logical item; false when the item is left unchanged.
  bool number_text(std::string_view& v, const char* what) {
    ++item;
    bool q = false;
    if (next(v, q) != 1) return false;
    if (q) {
      bad_value(v, what);
      return false;
    }
    return true;
  }
};

ListReader::ListReader(int unit) {
  static_assert(sizeof(State) <= sizeof(storage_), "reader state too large");
  s_ = new (storage_) State();
  s_->unit = unit;
  s_->own_line = unit_records_on_own_lines(unit);
}

ListReader::ListReader(std::string_view text) {
  s_ = new (storage_) State();
  s_->internal = true;
  s_->text = text;
}

ListReader::~ListReader() {
  // A statement left by a stop or another failure unwinding through it takes no further record:
  // a read then could fail in turn, and a second failure while the first unwinds ends the program.
  if (std::uncaught_exceptions() <= s_->failures_in_flight) {
    const NoInterruptStop no_stop;  // a destructor must not throw
    end();
  }
  s_->~State();
}

ListReader& ListReader::operator>>(int& v) {
  std::string_view t;
  if (s_->number_text(t, "an integer")) {
    long long x = 0;
    if (parse_integer(t, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), x)) {
      v = static_cast<int>(x);
    } else if (is_integer_text(t)) {
      s_->too_large(t, "an integer", std::to_string(std::numeric_limits<int>::max()));
    } else {
      s_->bad_value(t, "an integer");
    }
  }
  return *this;
}

ListReader& ListReader::operator>>(long long& v) {
  std::string_view t;
  if (s_->number_text(t, "an integer")) {
    if (!parse_integer(t, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), v)) {
      if (is_integer_text(t)) {
        s_->too_large(t, "an integer", std::to_string(std::numeric_limits<long long>::max()));
      } else {
        s_->bad_value(t, "an integer");
      }
    }
  }
  return *this;
}

template <class T>
void ListReader::read_real(T& v) {
  std::string_view t;
  bool beyond = false;
  if (s_->number_text(t, "a real number") && !parse_real(t, v, &beyond)) {
    if (is_not_finite_text(t)) {
      s_->not_finite(t);
    } else if (beyond) {
      char largest[32];
      std::snprintf(largest, sizeof largest, "%.7G", static_cast<double>(std::numeric_limits<T>::max()));
      s_->too_large(t, sizeof(T) == sizeof(float) ? "a real" : "a double precision real", largest);
    } else {
      s_->bad_value(t, "a real number");
    }
  }
}

ListReader& ListReader::operator>>(float& v) {
  read_real(v);
  return *this;
}

ListReader& ListReader::operator>>(double& v) {
  read_real(v);
  return *this;
}

ListReader& ListReader::operator>>(bool& v) {
  std::string_view t;
  if (s_->number_text(t, "a logical value (T or F)") && !parse_logical(t, v)) {
    s_->bad_value(t, "a logical value (T or F)");
  }
  return *this;
}

// "null" in any letter case is read as "null", so that every comparison of a text value with
// the word for nothing holds alike in every input.
ListReader& ListReader::operator>>(CharRef v) {
  ++s_->item;
  std::string_view t;
  bool q = false;
  if (s_->next(t, q) == 1) v.assign(is_null_word(t) ? std::string_view("null") : t);
  return *this;
}

ListReader& ListReader::operator>>(std::string& v) {
  ++s_->item;
  std::string_view t;
  bool q = false;
  if (s_->next(t, q) == 1) v.assign(is_null_word(t) ? std::string_view("null") : t);
  return *this;
}

int ListReader::iostat() const { return s_->iostat; }

int ListReader::value_records() const { return s_->value_records; }

int ListReader::items_on_first_record() const { return s_->first_items; }

long ListReader::first_value_line() const { return s_->first_line; }

int ListReader::items_asked() const { return s_->item; }

bool ListReader::reads_text() const { return s_->internal; }

std::string ListReader::file_name() const { return s_->internal ? std::string() : unit_file_name(s_->unit); }

bool ListReader::ended_by_slash() const { return s_->slash; }

void ListReader::take_short_record() { s_->short_taken = true; }

void ListReader::let_run_on() { s_->own_line = false; }

bool ListReader::ended_short() const { return s_->cut_short; }

int ListReader::items_before_slash() const { return s_->before_slash; }

bool ListReader::values_follow() const {
  const State& s = *s_;
  if (s.iostat != 0 || s.slash || !s.have_record) return false;
  if (s.repeat > 0) return true;
  const std::size_t k = s.skip_blanks(s.p);
  return k < s.rec.size() && s.rec[k] != '/';
}

bool ListReader::number_follows() const {
  const State& s = *s_;
  if (s.iostat != 0 || s.slash || !s.have_record) return false;
  double x = 0.0;
  if (s.repeat > 0) return !s.repeat_null && !s.value_quoted && parse_real(std::string_view(s.value), x);
  std::size_t k = s.skip_blanks(s.p);
  const std::size_t n = s.rec.size();
  // A repeat count r* in front of the value.
  std::size_t d = k;
  while (d < n && is_digit(s.rec[d])) ++d;
  if (d > k && d < n && s.rec[d] == '*') k = d + 1;
  std::size_t e = k;
  while (e < n && !is_separator(s.rec[e])) ++e;
  return e > k && parse_real(s.rec.substr(k, e - k), x);
}

std::string_view ListReader::record_text() const {
  return s_->have_record ? std::string_view(s_->rec) : std::string_view();
}

// A record line of a unit read each record from its own line that holds a number after the
// statement's last item: the run passes it over (values beyond the record are ignored), but the
// number may be a value meant for a column the record does not have (a column given twice, one
// of another layout), so it is noted in diagnostics.out with the file, the line and the first
// extra value. A word after the values (a description, a gauge name) and what a slash ends are
// no values of the record; a list let run on over lines is not noted. A statement of one item
// passes over a line or looks at its first value (a title, a counting pass, a record's name
// read before the record itself), and is no record. The note waits until the unit reads on:
// a reader that looks at a record's first values and then reads the line again is no record.
void ListReader::note_extra_numbers() const {
  const State& s = *s_;
  if (s.internal || !s.own_line || s.iostat != 0 || s.slash || s.cut_short || s.value_records == 0 || s.item < 2)
    return;
  if (!number_follows()) return;
  std::string_view first;
  if (s.repeat > 0) {
    first = s.value;
  } else {
    const std::size_t k = s.skip_blanks(s.p);
    std::size_t e = k;
    while (e < s.rec.size() && !is_separator(s.rec[e])) ++e;
    first = s.rec.substr(k, e - k);
  }
  note_on_record_read(s.unit, unit_file_name(s.unit) + " line " + std::to_string(s.line_no) +
                                  ": the line holds more values than the " + std::to_string(s.item) +
                                  " of its record; \"" + std::string(first) + "\" (value " +
                                  std::to_string(s.item + 1) + ") and any after it are passed over");
}

std::string ListReader::message() const { return s_->iostat == 0 ? std::string() : s_->msg; }

int ListReader::end() {
  State& s = *s_;
  if (!s.ended) {
    s.ended = true;
    note_extra_numbers();
    // A read statement takes at least one record, even with no items or only null values.
    if (!s.have_record && s.iostat == 0) s.fetch();
    s.repeat = 0;
  }
  return s.iostat;
}

// ---------------------------------------------------------------------------------------------

ListWriter::ListWriter(int unit) : unit_(unit), out_(nullptr) {
  // A unit that cannot take the record stops the run here, naming the unit.
  if (!unit_is_writable(unit)) record_buffer(unit);
}

ListWriter::ListWriter(std::string& out) : unit_(0), out_(&out), rec_(&buf_) {}

ListWriter::~ListWriter() {
  // A unit closed meanwhile cannot take the record; a destructor must not stop the run.
  if (!ended_ && (out_ != nullptr || unit_is_writable(unit_))) end();
}

void ListWriter::put(std::string_view text, bool numeric) {
  // The unit's record is looked up for every item: the unit may have been closed meanwhile.
  std::string& r = rec_ != nullptr ? *rec_ : record_buffer(unit_);
  if (first_) {
    r.push_back(' ');
    first_ = false;
  } else if (numeric || last_numeric_) {
    r.push_back(' ');
  }
  r.append(text);
  last_numeric_ = numeric;
}

ListWriter& ListWriter::operator<<(int v) {
  char b[16];
  auto r = std::to_chars(b, b + sizeof b, v);
  put(std::string_view(b, static_cast<std::size_t>(r.ptr - b)), true);
  return *this;
}

ListWriter& ListWriter::operator<<(long long v) {
  char b[24];
  auto r = std::to_chars(b, b + sizeof b, v);
  put(std::string_view(b, static_cast<std::size_t>(r.ptr - b)), true);
  return *this;
}

namespace {
// `digits` significant digits with the decimal point and trailing zeros kept, as printf's %#G
// writes it (150 -> 150.0000, 0.5 -> 0.5000000, 1e10 -> 1.000000E+10), so that a real is
// always recognisable as one.
template <class T>
std::string_view general(char* b, std::size_t n, T v, int digits) {
  char t[48];
  auto r = std::to_chars(t, t + sizeof t, v, std::chars_format::general, digits);
  std::string_view s(t, static_cast<std::size_t>(r.ptr - t));
  std::size_t k = 0;
  auto put = [&](char c) {
    if (k < n) b[k++] = c;
  };
  if (s.find_first_of("0123456789") == std::string_view::npos) {  // inf, nan
    for (char c : s) put(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    return std::string_view(b, k);
  }
  const std::size_t e = s.find('e');
  const std::string_view mant = s.substr(0, e);
  int sig = 0;
  bool leading = true, point = false;
  for (char c : mant) {
    put(c);
    if (c == '.') point = true;
    if (c >= '1' && c <= '9') leading = false;
    if (c >= '0' && c <= '9' && !leading) ++sig;
  }
  if (leading) sig = 1;  // zero: its single digit counts
  if (!point) put('.');
  for (; sig < digits; ++sig) put('0');
  if (e != std::string_view::npos) {
    put('E');
    for (char c : s.substr(e + 1)) put(c);
  }
  return std::string_view(b, k);
}
}  // namespace

ListWriter& ListWriter::operator<<(float v) {
  char b[48];
  put(general(b, sizeof b, v, 7), true);
  return *this;
}

ListWriter& ListWriter::operator<<(double v) {
  char b[48];
  put(general(b, sizeof b, v, 15), true);
  return *this;
}

ListWriter& ListWriter::operator<<(bool v) {
  put(v ? "T" : "F", true);
  return *this;
}

ListWriter& ListWriter::operator<<(std::string_view v) {
  put(v, false);
  return *this;
}

void ListWriter::end() {
  if (ended_) return;
  ended_ = true;
  if (out_ != nullptr) {
    out_->assign(buf_);
  } else {
    end_record(unit_);
  }
}

}  // namespace plat
