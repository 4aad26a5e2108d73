#include "karstel/flow/flow_support.h"

#include <stdexcept>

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

}  // namespace flow_test
