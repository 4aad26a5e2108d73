// Test support of the boundary packages: the small grid of tests/fixtures/karstel/boundary with
// package files added to its name file, the equation terms and heads of its cells, and the
// records of its cell-by-cell budget file.
#pragma once

#include <string>
#include <vector>

#include "karstel/karstel_support.h"

namespace boundary_test {

// The grid: 3 columns, 2 rows, 2 layers; DELR 100, DELC 50 and 60; top 10, layer bottoms 5
// and 0; layer 1 row 2 holds a no-flow cell (column 2) and a fixed-head cell (column 3); free
// format; stress periods of 1 day (1 step) and 2 days (2 steps); cell-by-cell unit 40.
class Grid : public karstel_test::RunFolder {
 public:
  Grid() : RunFolder("boundary") {}
  // Writes a package file and lists it in the name file under KEY on UNIT.
  void package(const std::string& key, int unit, const std::string& file, const std::string& text);
  // Packages read their header and count records in fields of 10 characters.
  void fixed_format();
  // Runs the KARSTEL set-up (name file, grid and every listed package), with a solver that
  // leaves the heads alone when the system builds one.
  void setup();
  std::string listing() { return get("karstel.lst"); }
  // Listing text written after the mark.
  std::string listing_since(std::size_t mark) { return listing().substr(mark); }
  std::size_t mark() { return listing().size(); }
};

// Every cell's diagonal term and right-hand side set to 0, every head set to h.
void clear_terms();
void set_heads(double h);
// Output control of the coming budget: ICBCFL, the auxiliary-save flag, the step length and
// times, and the budget table's next term set to 1.
void budget_step(int icbcfl, float delt = 1.0f, int auxsave = 0);

// One record of the cell-by-cell budget file.
struct BudgetRecord {
  int kstp = 0, kper = 0;
  std::string name;
  int ncol = 0, nrow = 0, nlay = 0;  // nlay negative for the compact forms
  int code = 0;                      // 0 full array; 1..5 compact forms
  float delt = 0, pertim = 0, totim = 0;
  std::vector<float> values;         // full arrays (codes 0, 1, 4) and layer values (code 3)
  std::vector<int> layers;           // code 3
  std::vector<std::string> auxnames; // code 5
  std::vector<int> cells;            // codes 2 and 5
  std::vector<float> rates;          // codes 2 and 5
  std::vector<std::vector<float>> aux;  // code 5, per entry
};
std::vector<BudgetRecord> read_budget_file(const std::string& path);

// The budget table's term n: name, rates in and out, cumulative volumes in and out.
struct Term {
  std::string name;
  float rate_in, rate_out, cum_in, cum_out;
};
Term term(int n);

}  // namespace boundary_test
