// Test support of the flow packages: a run folder with a copy of a flow fixture whose files the
// test may rewrite before the set-up, and small helpers to read the listing and to set heads.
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

}  // namespace flow_test
