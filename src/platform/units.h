// The unit table: files opened by unit number, as every reader and writer of the model
// addresses them. Text units are read and written one record (line) at a time; binary units
// are raw byte streams with no record markers. Unit 0 is an ordinary unit; the console is
// the pseudo-unit CONSOLE.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

inline constexpr int CONSOLE = -1000000;  // standard output

enum class Status { Old, New, Replace, Unknown, Scratch };
enum class Form { Formatted, Binary };
enum class Action { Read, Write, ReadWrite };

struct OpenOptions {
  Status status = Status::Unknown;
  Form form = Form::Formatted;
  Action action = Action::ReadWrite;
  bool append = false;  // position at the end of an existing file
  // Each list-directed record is read from its own line: a read statement never goes on into
  // the next line (the watershed inputs). Without it a record runs on over as many lines as it
  // needs, as the grid models' arrays and lists do.
  bool records_on_own_lines = false;
};

// Options for an input file: must exist, opened read-only, never created.
inline OpenOptions input_options(Form form = Form::Formatted) {
  return OpenOptions{Status::Old, form, Action::Read, false};
}
// Options for an input whose records are read each from its own line.
inline OpenOptions own_line_input_options(Form form = Form::Formatted) {
  OpenOptions o = input_options(form);
  o.records_on_own_lines = true;
  return o;
}
// Options for an output file: created, or overwritten from its start.
inline OpenOptions output_options(Form form = Form::Formatted) {
  return OpenOptions{Status::Replace, form, Action::Write, false};
}

// Opens path on unit; a unit already open is closed first. Returns 0 on success and a
// positive iostat (the system's error number) on failure: missing file with Status::Old or
// Action::Read (a file opened for reading only is never created nor emptied), New on an existing
// file, a folder, no permission, or a file already open on another unit when either would write
// it; the unit is then left closed. The path is used exactly as given. A Scratch file gets a
// fresh name and is gone when closed. With Action::ReadWrite a file that may only be read is
// opened for reading. A write makes its record the last one of the file. A path opened with
// Action::Read that is not a regular file (a folder, a named pipe, a device) stops the run
// naming it and what it is.
int open_unit(int unit, const std::string& path, const OpenOptions& opt = {});
void close_unit(int unit, bool delete_file = false);
void close_all_units();
void flush_unit(int unit);
void flush_all_units();
// True once a write to some file has failed (disk full, file system error) during the run.
bool any_write_failed();
// "\"<file>\" (<the system's reason>)" of the first write that failed; empty when none has.
std::string first_write_failure();
// Once a write has failed, stops the run with "<when>: the output file \"<file>\" (<reason>) could
// no longer be written; ..." (`when`: "At the end of day ..."); the stop flushes the outputs.
void stop_if_write_failed(std::string_view when);
// The file opened last for reading only (empty before any), for messages about a failure
// that happens while its contents are taken in.
const std::string& last_input_opened();
// Hands back the memory of every unit's read buffer (its records are read again from the file
// when asked for), so that a run out of memory can still write why it stops.
void release_read_buffers();
// The unit table as the program starts it: every unit closed, no failed write.
void reset_units();
void rewind_unit(int unit);
// Moves back one record (text) so the next read reads the last-read line again; repeated, it
// moves back over several records, down to the start of the file. After a read has met the end
// of the file, the first backspace moves back over the end of the file only.
void backspace_unit(int unit);

// Every file the run has opened for writing (scratch files aside), in the order of their first
// opening, and whether a name was marked as listed in the run's list of output files.
const std::vector<std::string>& files_opened_for_writing();
void mark_file_listed(std::string_view name);
bool file_is_listed(std::string_view name);

bool unit_is_open(int unit);
// The unit was opened with records_on_own_lines.
bool unit_records_on_own_lines(int unit);
// A note (plat::warning) on the record read last, written once the unit reads on past it or is
// closed; a backspace or rewind, which has the record read again, drops it.
void note_on_record_read(int unit, std::string message);
// True when a binary file is open on the unit for writing (a file of binary output records).
bool unit_is_binary_output(int unit);
// True when the path names anything (a regular file, a folder, a pipe, a device).
bool file_exists(const std::string& path);
std::string unit_file_name(int unit);  // empty when not open
// Number of the last record read on a text unit (1-based), for messages naming file and line.
long unit_line_number(int unit);

// Text records. read_line returns 0 with the record (without its line end, a CR before the
// LF is dropped), -1 at end of file, a positive value on error (unit not open for reading).
int read_line(int unit, std::string& line);
// Writes one record and its line end. Writing to a unit that is not open (or open for reading
// only, or binary) is an error that stops the run with a message naming the unit. Writes are
// buffered; a file that cannot be written (disk full) is reported on the console when it
// happens and the run then ends with a non-zero status. Console records are flushed at once.
void write_line(int unit, std::string_view line);
// Appends to the current record buffer of a unit without ending it (used by the writers).
std::string& record_buffer(int unit);
void end_record(int unit);
// record_buffer(unit).append(tail) and end_record(unit), without the copy through the record
// buffer when it holds nothing.
void end_record_with(int unit, std::string_view tail);

// Messages for a stop that writes none of its own: the console's records, and those of one
// watched unit (0: none), written after the last text record read are kept (the last few).
void watch_messages(int unit);
std::vector<std::string> messages_since_last_read();
// "\"<file>\" line <n>" of the text record read last (empty before any).
std::string last_record_read_place();

// "\"<file>\" line <n>" of the first record written to a file (not the console) since the units
// were reset that holds a real written as NaN or an infinity; empty when none was. The real
// writers count every such value; the count is given to the record that ends next.
std::string first_nonfinite_record();

// Binary units: raw bytes in order, no markers. read_bytes returns 0, -1 at end of file
// (nothing or too little left), or a positive error.
void write_bytes(int unit, const void* data, std::size_t n);
int read_bytes(int unit, void* data, std::size_t n);

}  // namespace plat
