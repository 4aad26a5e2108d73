// Every input of the basic and coupled_streams examples emptied in turn (made a file of no
// bytes): a run that does not stop and whose tables differ from those of the untouched project
// must say so in "diagnostics.out" with a line the untouched run does not write. An emptied file
// that changes the run without a word is a mistake the user never hears of.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_support.h"

namespace {

// The run's own logs: every other file the run writes is one of its tables.
const std::set<std::string> run_logs = {"simulation.out", "diagnostics.out", "success.fin"};

struct SweepRun {
  int status = -1;
  std::map<std::string, std::size_t> tables;  // table file -> digest of its text
  std::set<std::string> diagnostics;          // lines of "diagnostics.out"
  std::string last_console_line;
};

SweepRun run_with_empty(const std::string& project, const std::string& emptied) {
  e2e::ProjectRun p(project);
  std::set<std::string> inputs;
  for (const auto& e : std::filesystem::directory_iterator(p.dir())) inputs.insert(e.path().filename().string());
  if (!emptied.empty()) p.write_file(emptied, "");
  SweepRun r;
  r.status = p.run();
  for (const auto& e : std::filesystem::directory_iterator(p.dir())) {
    const std::string name = e.path().filename().string();
    if (inputs.count(name) || run_logs.count(name) || !e.is_regular_file()) continue;
    r.tables[name] = std::hash<std::string>{}(p.file(name));
  }
  if (p.has_file("diagnostics.out"))
    for (const std::string& line : test_support::lines_of(p.file("diagnostics.out"))) r.diagnostics.insert(line);
  const auto lines = test_support::lines_of(p.console());
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->find_first_not_of(' ') != std::string::npos) {
      r.last_console_line = *it;
      break;
    }
  return r;
}

TEST(EmptyInputSweep, NoEmptiedInputChangesTheTablesWithoutALineOrAStop) {
  for (const char* project : {"examples/basic", "examples/coupled_streams"}) {
    SCOPED_TRACE(project);
    const SweepRun base = run_with_empty(project, "");
    ASSERT_EQ(base.status, 0) << base.last_console_line;
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(PLOV_SOURCE_DIR) / project))
      if (e.is_regular_file() && e.path().filename() != "README.md") files.push_back(e.path().filename().string());
    std::vector<SweepRun> runs(files.size());
    // Two runs at a time: each is a process of its own in a folder of its own.
    for (std::size_t i = 0; i < files.size(); i += 2) {
      std::vector<std::thread> pair;
      for (std::size_t k = i; k < i + 2 && k < files.size(); ++k)
        pair.emplace_back([&, k] { runs[k] = run_with_empty(project, files[k]); });
      for (auto& t : pair) t.join();
    }
    for (std::size_t k = 0; k < files.size(); ++k) {
      const SweepRun& r = runs[k];
      if (r.status != 0) continue;  // it stopped: its message names what is wrong
      int changed = 0;
      for (const auto& [name, digest] : base.tables) {
        const auto it = r.tables.find(name);
        if (it == r.tables.end() || it->second != digest) ++changed;
      }
      for (const auto& [name, digest] : r.tables)
        if (!base.tables.count(name)) ++changed;
      if (changed == 0) continue;
      int new_lines = 0;
      for (const std::string& line : r.diagnostics)
        if (!base.diagnostics.count(line)) ++new_lines;
      EXPECT_GT(new_lines, 0) << files[k] << " emptied: " << changed
                              << " tables change without a line in diagnostics.out";
    }
  }
}

}  // namespace
