/*
 * Edits fixture text, drives the set-up and first time step, and parses budget bytes for the flow
 * tests. Text edits act on the run folder, so they must precede the set-up that reads it. Heads,
 * cell numbering and solver arrays live in global module blocks, so those helpers work on
 * whichever model was set up last. For upstream weighting the order is basic set-up, then cell
 * numbering, then the package's own set-up.
 */
#include "karstel/flow/flow_support.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "support/test_folder.h"

namespace flow_test {

void FlowRun::replace(const std::string& name, const std::string& from, const std::string& to) {
  std::string text = get(name);
  const std::size_t p = text.find(from);
  // Throwing here keeps a test from running on an unedited fixture after its text has changed.
  if (p == std::string::npos) throw std::runtime_error("\"" + from + "\" is not in " + name);
  text.replace(p, from.size(), to);
  put(name, text);
}

int FlowRun::setup() { return test_support::stop_status([] { qlnk_karstel_setup(); }); }

void set_layer_heads(int k, double h) {
  namespace gb = karstel_grid_block;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) gb::HNEW(j, i, k) = h;
}

void three_layers(FlowRun& run) {
  run.replace("dis.txt", "2 3 4 1 4 2\n0 0\n", "3 3 4 1 4 2\n0 0 0\n");
  run.replace("dis.txt", "CONSTANT 0.0\n", "CONSTANT 0.0\nCONSTANT -10.0\n");
  run.replace("bas.txt", "CONSTANT 1\nCONSTANT 1\n", "CONSTANT 1\nCONSTANT 1\nCONSTANT 1\n");
  run.replace("bas.txt", "CONSTANT 15.0\nCONSTANT 15.0\n", "CONSTANT 15.0\nCONSTANT 15.0\nCONSTANT 15.0\n");
}

void start_first_step() {
  GWF2BAS7PERIODSTART(1, 1);
  GWF2BAS7ADVANCE(1, 1, 1);
}

std::vector<BudgetRecord> read_budget_records(const std::string& bytes) {
  std::vector<BudgetRecord> out;
  std::size_t p = 0;
  // Each read goes through this bounds check, so a truncated record throws instead of yielding
  // partial values.
  auto take = [&](void* dst, std::size_t n) {
    if (p + n > bytes.size()) throw std::runtime_error("budget file ends inside a record");
    std::memcpy(dst, bytes.data() + p, n);
    p += n;
  };
  auto take_int = [&] {
    int v = 0;
    take(&v, 4);
    return v;
  };
  auto take_float = [&] {
    float v = 0;
    take(&v, 4);
    return v;
  };
  while (p < bytes.size()) {
    BudgetRecord r;
    r.kstp = take_int();
    r.kper = take_int();
    char name[16];
    take(name, 16);
    // All 16 characters are kept, padding blanks included, so comparisons must use the padded
    // name.
    r.name.assign(name, 16);
    r.ncol = take_int();
    r.nrow = take_int();
    r.nlay = take_int();
    // A negative layer count marks the compact form and its extra header; its magnitude still
    // sizes the array, so 21 columns, 1 row and -1 layers give 21 values.
    int n = r.ncol * r.nrow * (r.nlay < 0 ? -r.nlay : r.nlay);
    if (r.nlay < 0) {
      r.method = take_int();
      r.delt = take_float();
      r.pertim = take_float();
      r.totim = take_float();
      // A list carries its own entry count, followed by pairs of cell number and value, so it must
      // skip the array read below.
      if (r.method == 2) {
        n = take_int();
        for (int e = 0; e < n; ++e) {
          r.cells.push_back(take_int());
          r.values.push_back(take_float());
        }
        out.push_back(r);
        continue;
      }
    }
    for (int e = 0; e < n; ++e) r.values.push_back(take_float());
    out.push_back(r);
  }
  return out;
}

void number_cells_for_newton_solver(double smoothing) {
  namespace gb = karstel_grid_block;
  namespace zb = zkr_solver_block;
  const int nc = gb::NCOL, nr = gb::NROW, nl = gb::NLAY;
  zb::SMOOTHFRAC = smoothing;
  zb::IGRIDSAVED = 1;  // the state stands for the solver set-up of grid 1
  zb::IACTNUM.allocate(1, nc, 1, nr, 1, nl, 0);
  zb::HSAVED.allocate(1, nc, 1, nr, 1, nl, 0.0);
  std::vector<int> rows;  // row lengths
  std::vector<int> cells;
  auto neighbours = [&](int j, int i, int k, auto f) {
    if (k > 1 && gb::IBOUND(j, i, k - 1) != 0) f(j, i, k - 1);
    if (i > 1 && gb::IBOUND(j, i - 1, k) != 0) f(j, i - 1, k);
    if (j > 1 && gb::IBOUND(j - 1, i, k) != 0) f(j - 1, i, k);
    if (j < nc && gb::IBOUND(j + 1, i, k) != 0) f(j + 1, i, k);
    if (i < nr && gb::IBOUND(j, i + 1, k) != 0) f(j, i + 1, k);
    if (k < nl && gb::IBOUND(j, i, k + 1) != 0) f(j, i, k + 1);
  };
  int n = 0;
  for (int k = 1; k <= nl; ++k)
    for (int i = 1; i <= nr; ++i)
      for (int j = 1; j <= nc; ++j) {
        // Heads are copied before the skips below, so inactive and isolated cells get theirs too.
        zb::HSAVED(j, i, k) = gb::HNEW(j, i, k);
        if (gb::IBOUND(j, i, k) == 0) continue;
        int count = 0;
        neighbours(j, i, k, [&](int, int, int) { ++count; });
        // An isolated cell keeps number 0 and gets no matrix row.
        if (count == 0) continue;
        zb::IACTNUM(j, i, k) = ++n;
        cells.insert(cells.end(), {k, i, j});
        // The extra entry is the diagonal.
        rows.push_back(count + 1);
      }
  zb::NACT = zb::NEQN = n;
  zb::ACTCELL.allocate(1, n, 1, 3, 0);
  zb::IROWST.allocate(1, n + 1, 0);
  int pos = 1;
  for (int m = 1; m <= n; ++m) {
    for (int c = 1; c <= 3; ++c) zb::ACTCELL(m, c) = cells[static_cast<std::size_t>(3 * (m - 1) + c - 1)];
    zb::IROWST(m) = pos;
    pos += rows[static_cast<std::size_t>(m - 1)];
  }
  // The closing entry lets row m span IROWST(m) to IROWST(m + 1) - 1. Three active cells in a line
  // have row lengths 2, 3, 2, giving starts 1, 3, 6, 8 and 7 nonzeros.
  zb::IROWST(n + 1) = pos;
  zb::NNZ = zb::NNZCOUNT = pos - 1;
  zb::AMAT.allocate(1, pos - 1, 0.0);
}

int setup_upw(FlowRun& run, double smoothing) {
  // The numbering reads IBOUND and HNEW, so it can only follow a set-up that returned normally.
  if (run.setup() != -1) throw std::runtime_error("the basic set-up stopped");
  number_cells_for_newton_solver(smoothing);
  return test_support::stop_status([] { GWF2UPW1AR(11, 1); });
}

}  // namespace flow_test
