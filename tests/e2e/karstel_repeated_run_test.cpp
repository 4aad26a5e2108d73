// KARSTEL models run one after another in one process: after the modules are reset, a second
// run of each example model writes exactly the files of the first (listing, heads, budgets,
// gage and observation files), so nothing of a run's state carries into the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/units.h"
#include "support/karstel_run.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// Every file of the folder after the run, by name relative to the folder.
std::map<std::string, std::string> karstel_run_files(const std::string& example, int days, int& status) {
  test_support::TestFolder run(example, true);
  status = test_support::run_karstel_days(days);
  plat::close_all_units();
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(run.path()))
    if (e.is_regular_file())
      files[fs::relative(e.path(), run.path()).string()] = test_support::read_file(e.path());
  return files;
}

TEST(KarstelRepeatedRun, SecondRunOfEachExampleWritesTheFilesOfTheFirst) {
  struct Case {
    const char* example;
    int days;
  };
  const Case cases[] = {{"tests/fixtures/karstel/model_lpf", 10},        {"tests/fixtures/karstel/model_lake", 10},
                        {"tests/fixtures/karstel/model_huf", 10},        {"tests/fixtures/karstel/model_subsidence", 10},
                        {"tests/fixtures/karstel/model_swr", 2},         {"tests/fixtures/karstel/model_upw_dry", 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.example);
    int first_status = 0, second_status = 0;
    const auto first = karstel_run_files(c.example, c.days, first_status);
    const auto second = karstel_run_files(c.example, c.days, second_status);
    ASSERT_EQ(first_status, -1);
    EXPECT_EQ(second_status, -1);
    ASSERT_GT(first.size(), 3u);
    for (const auto& [name, text] : first) {
      const auto it = second.find(name);
      ASSERT_NE(it, second.end()) << name << " missing in the second run";
      EXPECT_TRUE(it->second == text) << name << " differs";
    }
    EXPECT_EQ(first.size(), second.size());
  }
}

}  // namespace
