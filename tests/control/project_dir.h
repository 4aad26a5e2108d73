// A temporary project folder made the current folder for one test, with the control module
// state set back to its initial values before and after, and every unit closed afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "calibration/calibration_module.h"
#include "control/basin_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "support/test_folder.h"

namespace control_test {

inline void reset_control_state() {
  time_module::sim_time = {};
  time_module::saved_time = {};
  time_module::ndays = time_module::ndays_leap;
  object_counts_module::object_counts = {};
  object_counts_module::project_name = "";
  object_counts_module::ls_area = 0.0f;
  object_counts_module::tot_area = 0.0f;
  input_file_module::input_file_names = {};
  basin_module::basin_print_codes = {};
  basin_module::basin_codes = {};
  basin_module::basin_parameters = {};
  calibration_module::yrs_prt_saved = 0.0f;
}

class ProjectDir : public test_support::TestFolder {
 public:
  ProjectDir() : TestFolder({}, true) { reset_control_state(); }
  ~ProjectDir() {
    leave();
    reset_control_state();
  }

  // Copies a fixture file of tests/fixtures/control into the folder.
  void put_fixture(const std::string& fixture, const std::string& name) const {
    std::filesystem::copy_file(std::filesystem::path(PLOV_SOURCE_DIR) / "tests/fixtures/control" / fixture,
                               path() / name, std::filesystem::copy_options::overwrite_existing);
  }
};

}  // namespace control_test
