// A test project folder for the management routines: a fresh temporary folder made the current
// folder, every module at its starting values and "diagnostics.out" open on its unit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "management/decision_table_module.h"
#include "support/test_folder.h"

namespace mgt_test {

class ProjectDir : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void put(const std::string& name, const std::string& text) const;
  // Copies tests/fixtures/<sub>/<name> into the project folder under its own name.
  void copy_fixture(const std::string& sub, const std::string& name) const;
  std::string diagnostics() const;

 private:
  std::optional<test_support::TestFolder> folder_;
};

// One condition of a table built in a test: its line fields and one entry per alternative.
struct Cond {
  std::string var, ob_type;
  int ob_num = 0;
  std::string limit_var, limit_op;
  float limit_const = 0.0f;
  std::vector<std::string> entries;
};

// A table of the given conditions (every condition as many entries as the first), resolved
// as a reader leaves it.
decision_table_module::DECISION_TABLE make_table(const std::vector<Cond>& conds);

// The alternatives' flags after evaluating `t` for object `ob` at table position `pos`, as
// one text ("yn...").
std::string evaluate(decision_table_module::DECISION_TABLE& t, int ob, int pos = 1);

}  // namespace mgt_test
