// Reading of the gwflow input files. Every read is one free-format statement: it starts on a new
// line, takes its values in order over as many lines as it needs and ignores the rest of its
// last line. Every value of these files is required: a file that ends before a read is done, or a
// value that does not convert, stops the run naming the file and the line.
#pragma once

#include <string>
#include <string_view>

#include "input/table_reader.h"
#include "platform/listio.h"

namespace gwflow_input {

class GwInput {
 public:
  // Opens `name` on `unit` for reading; a file that does not exist stops the run.
  GwInput(std::string_view name, int unit);
  GwInput(const GwInput&) = delete;
  GwInput& operator=(const GwInput&) = delete;

  const std::string& name() const { return f_.path(); }
  int unit() const { return f_.unit(); }
  // The line read last, for messages.
  long line() const { return f_.line(); }
  dbio::Place place() const { return f_.place(); }
  // Stops the run: "<file> line <n>: <what>".
  [[noreturn]] void fail(std::string_view what) const;

  // A heading read as one word: blank lines before it are passed over with it.
  void word(std::string_view what);
  // A heading passed over whole, blank or not.
  void skip(std::string_view what);
  // One statement of the given values.
  template <class... T>
  void read(std::string_view what, T&... v) {
    plat::ListReader r(unit());
    static_cast<void>((r >> ... >> v));
    finish(r, what);
  }
  // One statement of n values of one type (a grid row, a list).
  template <class T>
  void read_n(std::string_view what, T* p, int n) {
    plat::ListReader r(unit());
    r.items(p, n);
    finish(r, what);
  }
  // One statement whose values `body` takes from the reader, so that a count read first can size
  // what follows in the same statement.
  template <class F>
  void statement(std::string_view what, F&& body) {
    plat::ListReader r(unit());
    body(r);
    finish(r, what);
  }
  // A statement of `body` that may meet the end of the file: false when it does (then the values
  // read before the end are to be dropped).
  template <class F>
  bool statement_or_end(std::string_view what, F&& body) {
    plat::ListReader r(unit());
    body(r);
    return finish_or_end(r, what);
  }
  // One statement that may meet the end of the file: false when it does.
  template <class... T>
  bool try_read(std::string_view what, T&... v) {
    plat::ListReader r(unit());
    static_cast<void>((r >> ... >> v));
    return finish_or_end(r, what);
  }
  // The same for a record of a fixed number of values on a line of its own (a link line, a
  // well's heads): a line that ends before the record's values stops the run naming the line and
  // the first value missing, rather than taking them from the next line, and a line that holds
  // a second record after them stops as well.
  template <class... T>
  bool try_read_line(std::string_view what, T&... v) {
    plat::ListReader r(unit());
    static_cast<void>((r >> ... >> v));
    keep_to_line(r);
    return finish_or_end(r, what);
  }
  template <class... T>
  void read_line(std::string_view what, T&... v) {
    plat::ListReader r(unit());
    static_cast<void>((r >> ... >> v));
    keep_to_line(r);
    finish(r, what);
  }
  template <class F>
  bool statement_or_end_line(std::string_view what, F&& body) {
    plat::ListReader r(unit());
    body(r);
    keep_to_line(r);
    return finish_or_end(r, what);
  }
  // A count: an integer from `lowest` up to what the file can hold; a count below 0 that the
  // caller allows (lowest below 0) stands for none.
  int count(std::string_view what, int lowest = 0);
  // A line is read again by the next read.
  void backspace() { f_.backspace(); }
  void rewind() { f_.rewind(); }

 private:
  void finish(plat::ListReader& r, std::string_view what);
  // Stops when the statement took values from more than one line, or when its line holds a
  // second record after its values.
  void keep_to_line(const plat::ListReader& r) const;
  bool finish_or_end(plat::ListReader& r, std::string_view what);
  dbio::InputFile f_;
};

// The file system holds `name` (the test that switches an option on).
bool input_exists(std::string_view name);

}  // namespace gwflow_input
