#include "karstel/flow/flow_support.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "support/test_folder.h"

namespace flow_test {

void FlowRun::replace(const std::string& name, const std::string& from, const std::string& to) {
  std::string text = get(name);
  const std::size_t p = text.find(from);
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
    r.name.assign(name, 16);
    r.ncol = take_int();
    r.nrow = take_int();
    r.nlay = take_int();
    int n = r.ncol * r.nrow * (r.nlay < 0 ? -r.nlay : r.nlay);
    if (r.nlay < 0) {
      r.method = take_int();
      r.delt = take_float();
      r.pertim = take_float();
      r.totim = take_float();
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

int setup_upw(FlowRun& run, double smoothing) {
  char line[64];
  std::snprintf(line, sizeof line, "1.0E-6 1.0E-3 40 %.6g 1 0 0 SIMPLE", smoothing);
  run.replace("zkr.txt", "1.0E-6 1.0E-3 40 0.05 1 0 0 SIMPLE", line);
  return run.setup();
}

}  // namespace flow_test
