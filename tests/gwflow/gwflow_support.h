// A gwflow set-up in a fresh temporary folder: a copy of a fixture folder of gwflow inputs, the
// object counts and the run's years as the start-up leaves them, the gwflow switch on and
// "gwflow_record" and "simulation.out" open. The folder is the current folder while it lives.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace gwflow_test {

// One cell of a row made by cell_row.
struct RowCell {
  int status = 1;
  float head = 30.0f;
  float k = 10.0f;
};

// A row of cells of 100 m x 100 m, centres 100 m apart, bottom 0, ground 60 m, extinction depth
// 2 m, Sy 0.2, each the neighbour of the next; the grid control (time step ts, boundary type
// bc_type, one hectare of watershed per cell) and the day, month and year water terms.
void cell_row(const std::vector<RowCell>& cells, float ts = 1.0f, int bc_type = 1);

inline const char* const kStructured = "tests/fixtures/gwflow/structured";
inline const char* const kUnstructured = "tests/fixtures/gwflow/unstructured";

class GwProject {
 public:
  explicit GwProject(const std::string& fixture = kStructured);
  ~GwProject();
  GwProject(const GwProject&) = delete;
  GwProject& operator=(const GwProject&) = delete;

  // Copies a file of tests/fixtures/gwflow/options into the project.
  void option(const std::string& name) const;
  void put(const std::string& name, const std::string& text) const { dir_.put(name, text); }
  std::string get(const std::string& name) const { return dir_.get(name); }
  bool has(const std::string& name) const { return dir_.exists(name); }
  // Replaces the first `from` of a file by `to` (the text must hold it).
  void edit(const std::string& name, const std::string& from, const std::string& to) const;
  // Sets one of the switch lines of "gwflow.input", by the words that follow its value.
  void set_switch(const std::string& label, int value) const;

  // Object counts that the set-up reads: HRUs, "chandeg" channels, reservoirs, outlets; and the
  // number of simulated years.
  void counts(int hru, int chandeg, int res = 0, int outlet = 0) const;
  void years(int nbyr) const;

  // The channel-cell links and "gwflow.con", then the grid set-up (the gwflow object count is the
  // number of link lines of "gwflow.chancells").
  void run() const;
  // run(), or the status of the stop it ends with (-1 when it does not stop).
  int run_status() const;
  // The message of the last stop, as "simulation.out" holds it (trailing line end removed).
  std::string stop_message() const;
  // The files of the project whose names start with "gwflow_", sorted ("gwflow_record" excluded).
  std::vector<std::string> output_files() const;

 private:
  test_support::TestFolder dir_;
};

// The rows of an output file of the project (its unit closed first) that hold exactly n numbers.
std::vector<std::vector<double>> numeric_rows(const GwProject& p, const std::string& name, int unit, std::size_t n);

}  // namespace gwflow_test
