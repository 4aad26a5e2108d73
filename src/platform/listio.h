// List-directed (free-format) input and output.
//
// Input: one ListReader is one read statement. Values are separated by blanks, commas or a
// slash (which ends the statement, leaving the remaining items unchanged); a statement that
// runs out of values on a line continues on the next line, except on a unit opened to read
// each record from its own line (see take_short_record); values after the last item are
// ignored (the next statement starts on a new line); 'quoted' and "quoted" character values
// may hold blanks and separators; r*value repeats a value and r* or an empty field between
// commas leaves an item unchanged; a character item is cut to its field's width. At end of
// file the items not yet read keep their values and iostat() is -1. A value that cannot be
// converted gives iostat() > 0 and a message naming the file and line.
//
// Conversion errors give iostat() 5010; a unit that cannot be read gives the system's error
// number. Messages about a value name the file, the line and the field (the item's place in
// the statement, from 1). A real written as nan or inf (what the C++ conversion would accept as
// not-a-number or an infinity) is never a value: from a file it stops the run with the file,
// the line and the field; in an internal read it gives iostat() 5011 and its message. The reader's items are ints, reals, logicals (T, F, .TRUE., .false., ...: the first
// letter after an optional period counts) and character values; a real accepts 1, 1.5, .5, 5.,
// +2E3, 1.5D-3 and 1.0+3; an integer accepts neither a point nor an exponent. Tabs count as
// blanks. A statement with no items still passes over one record.
//
// Output: one ListWriter is one record. Convention used throughout the program: the record
// starts with one blank before its first item (a record without items is empty); a blank
// separates each numeric or logical item from the item before it, and a character item from a
// numeric or logical item before it; consecutive character items are written one after the
// other; character items are written at their full length (a Chr<N> as N characters). Integers
// are written in their shortest form, float reals with 7 and double reals with 15 significant
// digits keeping the point and trailing zeros (printf %#.7G / %#.15G: 150.0000, 0.5000000,
// 1.000000E+10), logicals as T or F.
#pragma once

#include <string>
#include <string_view>

#include "platform/fchar.h"

namespace plat {

// iostat of an internal read that met a real written as nan or inf.
inline constexpr int IOSTAT_NOT_FINITE = 5011;

class ListReader {
 public:
  explicit ListReader(int unit);
  // Internal read from a text, whose lines are its records; the text must outlive the reader.
  explicit ListReader(std::string_view text);
  ~ListReader();
  ListReader(const ListReader&) = delete;
  ListReader& operator=(const ListReader&) = delete;

  ListReader& operator>>(int& v);
  ListReader& operator>>(long long& v);
  ListReader& operator>>(float& v);
  ListReader& operator>>(double& v);
  ListReader& operator>>(bool& v);
  ListReader& operator>>(CharRef v);
  ListReader& operator>>(std::string& v);  // one value, any length
  template <int N>
  ListReader& operator>>(Chr<N>& v) {
    return *this >> v.ref();
  }
  template <class T>
  ListReader& items(T* p, int n) {
    for (int i = 0; i < n; ++i) *this >> p[i];
    return *this;
  }

  int iostat() const;  // 0 ok, -1 end of file, > 0 conversion or unit error
  bool ok() const { return iostat() == 0; }
  bool eof() const { return iostat() < 0; }
  std::string message() const;  // empty when ok
  // What the statement took, for readers whose records must fill their fields exactly: the
  // records that gave it a value (or a null value), and the items given one by the first of
  // them (a record that ran short continues on the next).
  int value_records() const;
  int items_on_first_record() const;
  long first_value_line() const;  // line (record) number of that first record; 0 before a value
  // Items the statement has asked for so far (given a value, a null, or none at its end).
  int items_asked() const;
  // The reader reads a text (an internal read), not a file's unit.
  bool reads_text() const;
  // Name of the file on the reader's unit; empty for an internal read.
  std::string file_name() const;
  // A slash ended the statement after `items_before_slash()` items took a value or a null.
  bool ended_by_slash() const;
  int items_before_slash() const;
  // A statement on a unit opened with records_on_own_lines reads its record from one line: a
  // line that ends before the statement's items stops the run naming the file, the line and
  // the first value missing (the next line is left unread). A reader whose record's trailing values have defaults takes the
  // short record itself: called before the items, the items the line does not give keep their
  // values, ended_short() tells it and items_on_first_record() counts the values given.
  void take_short_record();
  bool ended_short() const;
  // A list of values written over as many lines as it needs (the values a count announces):
  // called before the items, the statement goes on into the next line.
  void let_run_on();
  // The record holds further values after the items read so far (before the statement ends);
  // a slash and what follows it are no values.
  bool values_follow() const;
  // The next value of the record (before the statement ends) is a number: a word after the
  // values (a note, a gauge name) is not.
  bool number_follows() const;
  // The text of the record (line) the statement reads now; empty before its first record.
  std::string_view record_text() const;
  // Ends the statement: the rest of the current line is skipped. Returns iostat().
  int end();

 private:
  template <class T>
  void read_real(T& v);
  void note_extra_numbers() const;

  struct State;
  State* s_;
  alignas(16) unsigned char storage_[256];
};

class ListWriter {
 public:
  explicit ListWriter(int unit);
  explicit ListWriter(std::string& out);  // internal write (no line end appended)
  ~ListWriter();
  ListWriter(const ListWriter&) = delete;
  ListWriter& operator=(const ListWriter&) = delete;

  ListWriter& operator<<(int v);
  ListWriter& operator<<(long long v);
  ListWriter& operator<<(float v);
  ListWriter& operator<<(double v);
  ListWriter& operator<<(bool v);
  ListWriter& operator<<(std::string_view v);
  ListWriter& operator<<(const char* v) { return *this << std::string_view(v); }
  ListWriter& operator<<(const std::string& v) { return *this << std::string_view(v); }
  template <int N>
  ListWriter& operator<<(const Chr<N>& v) {
    return *this << v.view();
  }
  template <class T>
  ListWriter& items(const T* p, int n) {
    for (int i = 0; i < n; ++i) *this << p[i];
    return *this;
  }
  void end();

 private:
  void put(std::string_view text, bool numeric);

  int unit_;
  std::string* out_;
  std::string buf_;
  bool last_numeric_ = false;
  bool ended_ = false;
  std::string* rec_ = nullptr;  // buf_ for an internal write; null for a unit
  bool first_ = true;
};

template <class... A>
void wlist(int unit, const A&... a) {
  ListWriter w(unit);
  static_cast<void>((w << ... << a));
}

}  // namespace plat
