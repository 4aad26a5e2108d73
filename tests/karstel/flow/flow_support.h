// Test support of the flow packages: a run folder with a copy of a flow fixture whose files the
// test may rewrite before the set-up, heads and the first time step, the records of a budget
// file, and the Newton solver's cell numbering that the upstream-weighting package needs.
#pragma once

#include <string>
#include <vector>

#include "karstel/karstel_support.h"

namespace flow_test {

class FlowRun : public karstel_test::RunFolder {
 public:
  explicit FlowRun(const std::string& fixture = "flow_lpf") : RunFolder(fixture) {}
  // Replaces the first occurrence of `from` in file `name` by `to` (the text must be there).
  void replace(const std::string& name, const std::string& from, const std::string& to);
  // Runs the KARSTEL set-up driver; returns the stop status, -1 when it returns.
  int setup();
  std::string listing() { return get("karstel.lst"); }
};

// Sets every head of layer k (and, for a convertible layer, the start-of-step head).
void set_layer_heads(int k, double h);

// Makes the fixture's grid three layers deep: a third layer 10 m thick below the second, active,
// with starting head 15 (its package arrays are the test's to write).
void three_layers(FlowRun& run);
// Starts stress period 1 and its first time step (DELT and the start-of-step heads).
void start_first_step();

// One record of a cell-by-cell budget file: the header's step, period, name and dimensions,
// the compact form's method code and times, a list's entries, and the values.
struct BudgetRecord {
  int kstp = 0, kper = 0, ncol = 0, nrow = 0, nlay = 0;
  std::string name;
  int method = 0;  // 0 full array; 1 compact array; 2 compact list
  float delt = 0, pertim = 0, totim = 0;
  std::vector<int> cells;     // list entries' cell numbers
  std::vector<float> values;  // array values, or the list entries' values
};
// The records of a budget file written by the flow packages (full and compact arrays and lists);
// stops the test with an exception when the bytes do not make whole records.
std::vector<BudgetRecord> read_budget_records(const std::string& bytes);

// Numbers the cells as the Newton solver's set-up does (every cell whose IBOUND is not 0 and that
// has such a neighbour, layer by layer, row by row, column fastest), lays out its compressed-row
// matrix (the diagonal first in each row, then the neighbours), copies the heads into the
// solver's saved heads and sets its smoothing interval.
void number_cells_for_newton_solver(double smoothing);
// Basic set-up of the upstream-weighting fixture, the solver's numbering and the package's set-up
// from unit 11; returns the stop status of the package's set-up, -1 when it returns.
int setup_upw(FlowRun& run, double smoothing = 0.1);

}  // namespace flow_test
