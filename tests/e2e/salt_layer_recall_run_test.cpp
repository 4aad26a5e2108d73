// A soil layer whose chemistry inputs are those of its last solve takes that solve's results
// without solving again: over whole runs, the layers solved every day and the layers that recall
// their last solve end with the same salt, minerals and exchangers, bit for bit, and write the
// same files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "constituents/hru_cs_module.h"
#include "constituents/salt_module.h"
#include "control/module_reset.h"
#include "support/in_process_run.h"
#include "support/synthetic_watershed.h"
#include "support/test_folder.h"

namespace fs = std::filesystem;

namespace {

// What a run leaves: the files it wrote (its log and the list of files aside) and the bits of
// every HRU layer's salt ions, concentrations and minerals and of its exchanger's masses.
struct RecallRunEnd {
  std::map<std::string, std::string> files;
  std::vector<std::uint64_t> state;
  long long recalled = 0;
  int status = -1;
};

void recall_push_floats(std::vector<std::uint64_t>& out, const plat::Array1<float>& a) {
  for (int i = a.lbound(); i <= a.ubound(); ++i) {
    std::uint32_t b;
    std::memcpy(&b, &a(i), sizeof b);
    out.push_back(b);
  }
}

// A run of a generated watershed of `hrus` HRUs (its starting sets from `basic`), with the daily
// tables on.
RecallRunEnd recall_run(const fs::path& basic, bool every_layer, long long hrus) {
  test_support::TestFolder f;
  bench_support::SyntheticWatershedOptions o;
  o.hrus = hrus;
  o.outputs = true;
  o.hrus_per_unit = 10;
  o.channels_per_reservoir = 2;
  bench_support::write_synthetic_watershed(f.path(), o, basic);
  std::map<std::string, bool> inputs;
  for (const auto& e : fs::recursive_directory_iterator(f.path())) inputs[e.path().string()] = true;
  f.enter();
  reset_all_modules();
  salt_module::salt_solve_every_layer = every_layer;
  RecallRunEnd end;
  std::string console;
  end.status = test_support::run_plov_here(&console);
  EXPECT_EQ(end.status, 0) << console;
  salt_module::salt_solve_every_layer = false;
  end.recalled = salt_module::salt_layer_solves_recalled;
  const auto& soils = hru_cs_module::hru_soil_cs;
  for (int j = 1; soils.allocated() && j <= soils.ubound(); ++j) {
    if (!soils(j).allocated()) continue;
    for (int l = 1; l <= soils(j).ubound(); ++l) {
      recall_push_floats(end.state, soils(j)(l).salt);
      recall_push_floats(end.state, soils(j)(l).salt_conc);
      recall_push_floats(end.state, soils(j)(l).salt_min);
    }
  }
  const auto& ex = salt_module::hru_salt_exchanger;
  for (int j = 1; ex.allocated() && j <= ex.ubound(); ++j)
    for (int l = 1; ex(j).allocated() && l <= ex(j).ubound(); ++l)
      for (double m : ex(j)(l).mass) {
        std::uint64_t b;
        std::memcpy(&b, &m, sizeof b);
        end.state.push_back(b);
      }
  f.leave();
  reset_all_modules();
  for (const auto& e : fs::recursive_directory_iterator(f.path())) {
    const std::string name = fs::relative(e.path(), f.path()).generic_string();
    if (!e.is_regular_file() || inputs.count(e.path().string()) || name == "simulation.out" ||
        name == "files_out.out")
      continue;
    end.files[name] = test_support::read_file(e.path());
  }
  return end;
}

void expect_same_runs(const fs::path& basic, long long hrus) {
  const RecallRunEnd solved = recall_run(basic, true, hrus);
  const RecallRunEnd recalled = recall_run(basic, false, hrus);
  ASSERT_EQ(solved.status, 0);
  ASSERT_EQ(recalled.status, 0);
  EXPECT_EQ(solved.recalled, 0);
  // The skip is taken on some layer-days, or the comparison shows nothing.
  EXPECT_GT(recalled.recalled, 0);
  ASSERT_FALSE(solved.state.empty());
  EXPECT_TRUE(solved.state == recalled.state) << "the soil salt state differs at the end of the run";
  ASSERT_FALSE(solved.files.empty());
  for (const auto& [name, text] : solved.files) {
    const auto it = recalled.files.find(name);
    ASSERT_NE(it, recalled.files.end()) << name << " is missing when layers recall their last solve";
    EXPECT_TRUE(it->second == text) << name << " differs when layers recall their last solve";
  }
  EXPECT_EQ(solved.files.size(), recalled.files.size());
}

}  // namespace

// A generated watershed of 40 HRUs (every land process and constituent on, the soils starting
// with the basic example's salts and exchangers), one year, with the daily HRU and channel tables.
TEST(SaltLayerRecallRun, GeneratedWatershedEndsTheSameWhetherLayersAreSolvedEveryDay) {
  expect_same_runs(bench_support::basic_example_folder(), 40);
}
