// Whole runs of plov: copy a project folder to a fresh temporary folder, run the program
// there and expose its exit status, console output and files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace e2e {

// A fresh temporary folder holding a copy of a project; removed when destroyed.
class ProjectRun {
 public:
  // Copies the project folder (a path relative to the repository root, such as
  // "examples/basic") into a new temporary folder.
  explicit ProjectRun(const std::string& project) : folder_(project) {}

  const std::filesystem::path& dir() const { return folder_.path(); }
  // Writes (or replaces) a file of the project before the run.
  void write_file(const std::string& name, const std::string& text) const { folder_.put(name, text); }
  void remove_file(const std::string& name) const;
  // Replaces the first occurrence of `from` in a file of the project; a test failure naming the
  // file and the text when it is not there.
  void replace(const std::string& name, const std::string& from, const std::string& to) const {
    if (!folder_.replace_first(name, from, to)) missing_text(name, from);
  }

  // Runs plov with the project folder as current folder; returns the exit status (a signal
  // gives 128 + its number).
  int run();

  // Caps the address space of the runs that follow (0: no cap), to make memory run out.
  void limit_memory(std::size_t bytes) { memory_limit_ = bytes; }
  // Caps the processor time of the runs that follow (0: no cap): a run that does not end by then
  // is ended by SIGXCPU, status 128 + SIGXCPU.
  void limit_cpu_seconds(unsigned seconds) { cpu_limit_ = seconds; }
  // Caps the size of every file the runs that follow write (0: no cap), as ulimit -f does.
  void limit_file_size(std::size_t bytes) { file_size_limit_ = bytes; }
  // Peak resident memory of the last run, in kilobytes.
  long peak_memory_kb() const { return peak_kb_; }

  int status() const { return status_; }
  // Standard output and error of the run.
  const std::string& console() const { return console_; }
  bool has_file(const std::string& name) const { return folder_.exists(name); }
  std::string file(const std::string& name) const { return folder_.get(name); }

 private:
  static void missing_text(const std::string& name, const std::string& text);
  test_support::TestFolder folder_;
  std::string console_;
  int status_ = -1;
  std::size_t memory_limit_ = 0;
  unsigned cpu_limit_ = 0;
  std::size_t file_size_limit_ = 0;
  long peak_kb_ = 0;
};

// True in builds whose sanitizer reserves address space up front, where a cap cannot be set.
bool address_space_reserved();

// Number of lines of text that start with prefix.
int count_lines_starting(const std::string& text, const std::string& prefix);

// A text table's rows after its first `skip` lines (title, heading and unit lines), split into
// words; blank lines are passed over.
std::vector<std::vector<std::string>> table_rows(const std::string& text, std::size_t skip = 3);
// Column number of a heading word in a table's heading line (the second line); a test failure
// and column 0 when there is none.
std::size_t table_column(const std::string& text, const std::string& heading);
// The number a table's word holds (0 when it holds none).
double table_number(const std::string& word);

// A printed number and half a unit of its last printed digit, the most its rounding can be off:
// "0.1479E+02" is 14.79 +- 0.005, "24.188" is 24.188 +- 0.0005. A zero printed with an exponent
// ("0.0000E+00") is exact: any other value prints its own exponent.
struct PrintedValue {
  double v = 0.0, half = 0.0;
};
PrintedValue printed_value(const std::string& word);
// A sum of printed values and the rounding it may carry.
struct PrintedSum {
  double v = 0.0, tol = 0.0;
  void add(const PrintedValue& x, double sign = 1.0, double scale = 1.0) {
    v += sign * scale * x.v;
    tol += scale * x.half;
  }
  void add(const PrintedSum& s, double sign = 1.0) {
    v += sign * s.v;
    tol += s.tol;
  }
};

// A printed daily table: the words of its heading line (the first line whose first word is
// "jday", else the second line) and the lines after it whose first word is a whole number,
// split into words.
struct DailyTable {
  std::vector<std::string> heads;
  std::vector<std::vector<std::string>> rows;
  // Place of the first column with this heading; a test failure and column 0 when there is none.
  std::size_t col(const std::string& heading) const;
  // The number in row w under the first column with this heading.
  double at(const std::vector<std::string>& w, const std::string& heading) const { return table_number(w[col(heading)]); }
  // The same with the rounding of its last printed digit.
  PrintedValue at_printed(const std::vector<std::string>& w, const std::string& heading) const {
    return printed_value(w[col(heading)]);
  }
};
DailyTable daily_table(const std::string& text);

// ---- the outlet's water quality ----

// Dissolved-oxygen saturation (mg/L) of fresh water at t deg C at sea level: the standard
// oxygen-solubility equation (Benson and Krause), in double precision.
double oxygen_saturation(double t);

// Turns on the daily lines of the channel table "channel_vk" in a copy's print.prt.
void print_channel_days(const ProjectRun& run);

// What a channel carries over the run, weighted by flow, from "channel_vk_day.txt": every day of
// the run, the first included, with more than 1 m3 of outflow, counted by its outflow volume.
struct ChannelCarried {
  double flow_m3 = 0.0;
  double oxygen_mg_l = 0.0;      // dissolved oxygen
  double saturation_mg_l = 0.0;  // the oxygen saturation at the printed water temperature
  double nitrate_mg_l = 0.0;     // nitrate-N
  double phosphorus_mg_l = 0.0;  // total phosphorus: sediment-bound and soluble
};
ChannelCarried channel_carried(const DailyTable& days, const std::string& channel);

// Makes every HRU of a copy of examples/basic start its soil from the example's salt set
// "soil_salt" (the record "sp_salt" of "soil_plant.ini" and its constituent sets).
void start_hrus_from_the_salt_set(const ProjectRun& run);

// The water the HRUs of the run in this process hold now, m^3: soil, snow and canopy water and
// what waits in the surface, lateral and saturation-excess lags.
double hru_water_held_m3();

// Runs a copy of a watershed project in this process, from day 1 of first_year to the end of
// last_year with every year printed, after resetting every module and applying `change` to the
// copy; the run must complete. Returns the run's folder, still entered, so that the caller reads
// the model's state and files before it goes.
std::unique_ptr<test_support::TestFolder> run_years_in_process(
    const std::string& project, int first_year, int last_year,
    const std::function<void(const test_support::TestFolder&)>& change = {});

// The numbers that are not finite in each text and comma table a run wrote (the files of its
// folder that are not named in `before`, the folder's files before the run; binary files, which
// hold NUL bytes, are passed over): "NaN", "nan", "-nan", "Infinity", "inf", also run together
// with the digits of a neighbouring field ("0.1E+02NaN"), but not words such as "information".
struct NonFiniteCount {
  std::string file;
  int count = 0;
  std::string first;  // "line <n>: \"<word>\"" of the first
};
bool is_non_finite_word(const std::string& word);
std::vector<NonFiniteCount> non_finite_numbers(const ProjectRun& run, const std::set<std::string>& before);

// The text with token `token` (from 1, tokens separated by blanks) of line `line` (from 1)
// replaced; the damaged line is written with single blanks between its tokens.
std::string with_token(const std::string& text, int line, int token, const std::string& value);

// A copy's "codes.bsn" with its channel-routing code (the 24th value of its third line) set to the
// sub-daily channel step.
std::string subdaily_channel_codes(const std::string& codes_bsn);
void use_subdaily_channel_step(const ProjectRun& run);

}  // namespace e2e
