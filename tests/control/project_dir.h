// A temporary project folder made the current folder for one test, with every module at its
// starting values before and after, and every unit closed afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "control/module_reset.h"
#include "support/test_folder.h"

namespace control_test {

class ProjectDir : public test_support::TestFolder {
 public:
  ProjectDir() : TestFolder({}, true) { reset_all_modules(); }
  ~ProjectDir() {
    leave();
    reset_all_modules();
  }
  // Copies a fixture file of tests/fixtures/control into the folder.
  void put_fixture(const std::string& fixture, const std::string& name) const {
    std::filesystem::copy_file(std::filesystem::path(PLOV_SOURCE_DIR) / "tests/fixtures/control" / fixture,
                               path() / name, std::filesystem::copy_options::overwrite_existing);
  }
};

}  // namespace control_test
