// No call circle between two folders of src/: when a file of one folder calls a routine that a
// header of another folder exports, no file of the second folder calls back into the first.
//   - A folder calls another when one of its files includes a header of the other that declares
//     a routine at namespace scope (a line "type name(...);" at the start of a line). Headers
//     of records and state (the *_module.h, *_db.h and hydrograph.h headers, and KARSTEL's
//     *_block.h headers, which hold its grid's state with their resets) carry no call.
//   - The main program (control/plov_main) stands above every folder, as main.cpp does: it runs
//     the set-up, the time loop, calibration and the final outputs in turn.
//   - The land and water processes of a watershed day call one another both ways through their
//     exported routines (an HRU's day runs its plants, management and constituents, whose
//     operations act back on the HRU); the pairs that do so today are listed below and no other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "layout/layout_source_text.h"

namespace fs = std::filesystem;

namespace {

// True when the header declares a routine at namespace scope.
bool declares_routine(const std::string& header_text) {
  static const std::regex declaration(
      R"(^(?!inline\b|using\b|typedef\b|return\b|static_assert\b|#)[A-Za-z_][\w:<>,\*& \[\]]*[\s\*&]([A-Za-z_]\w*)\s*\([^;{}]*\)\s*(const\s*)?(noexcept\s*)?;)",
      std::regex::multiline);
  return std::regex_search(layout_text::code_only(header_text), declaration);
}

bool is_record_header(const std::string& rel) {
  const std::string name = fs::path(rel).filename().string();
  const auto ends = [&](const std::string& tail) {
    return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  return ends("_module.h") || ends("_db.h") || name == "hydrograph.h" || ends("_block.h");
}

std::string folder_of(const std::string& rel) {
  const auto slash = rel.find('/');
  return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

bool stands_above_all(const std::string& rel) {
  return rel == "main.cpp" || rel == "control/plov_main.cpp" || rel == "control/plov_main.h";
}

using Edges = std::map<std::pair<std::string, std::string>, std::string>;  // (from, to) -> one witness

Edges folder_calls(const fs::path& src) {
  std::map<std::string, bool> header_calls;  // header (relative to src/) -> declares a routine
  Edges edges;
  static const std::regex include_line(R"re(^\s*#\s*include\s+"([^"]+)")re");
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const auto ext = e.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string rel = fs::relative(e.path(), src).generic_string();
    if (stands_above_all(rel)) continue;
    const std::string from = folder_of(rel);
    std::ifstream in(e.path());
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      std::smatch m;
      if (!std::regex_search(line, m, include_line)) continue;
      const std::string target = m[1];
      const std::string to = folder_of(target);
      if (to.empty() || to == from || is_record_header(target) || !fs::exists(src / target)) continue;
      auto it = header_calls.find(target);
      if (it == header_calls.end())
        it = header_calls.emplace(target, declares_routine(layout_text::read_text(src / target))).first;
      if (!it->second) continue;
      edges.emplace(std::make_pair(from, to), "src/" + rel + ":" + std::to_string(n) + " includes \"" + target + "\"");
    }
  }
  return edges;
}

// The land and water process pairs whose daily steps call each other both ways.
const std::set<std::pair<std::string, std::string>> process_pairs = {
    {"constituents", "gwflow"}, {"constituents", "hru"}, {"constituents", "management"},
    {"hru", "management"},      {"hru", "plant"},        {"management", "water_bodies"},
};

TEST(CallCircles, RoutineDeclarationsAreRecognised) {
  const std::pair<const char*, bool> cases[] = {
      {"void qlnk_karstel_step();\n", true},
      {"int karstel_day_step_count(float& first_length);\n", true},
      {"std::string progress_line(const plat::DateTime& now);\n", true},
      {"[[noreturn]] void f();\nvoid g(int a,\n       int b);\n", true},
      {"namespace m {\ninline int count = 0;\n}\ninline void reset_m() { m::count = 0; }\n", false},
      {"struct R {\n  void member(int);\n};\n", false},
      {"// void commented_out();\n", false},
      {"inline int unit(Slot s) { return table[s]; }\n", false},
      {"inline void (*year_end_sums)() = nullptr;\n", false},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(declares_routine(text), want) << text;
}

TEST(CallCircles, NoCircleBetweenTwoFolders) {
  const fs::path src = fs::path(PLOV_SOURCE_DIR) / "src";
  const Edges edges = folder_calls(src);
  ASSERT_GT(edges.size(), 20u);
  std::string problems;
  for (const auto& [pair, witness] : edges) {
    const auto& [a, b] = pair;
    if (a > b) continue;
    const auto back = edges.find({b, a});
    if (back == edges.end()) continue;
    if (process_pairs.count({a, b}) != 0) continue;
    problems += a + " <-> " + b + ": " + witness + "; " + back->second + "\n";
  }
  EXPECT_EQ(problems, "");
}

// A pair allowed above still calls both ways: a pair that no longer does leaves the list.
TEST(CallCircles, EveryAllowedProcessPairStillCallsBothWays) {
  const fs::path src = fs::path(PLOV_SOURCE_DIR) / "src";
  const Edges edges = folder_calls(src);
  for (const auto& [a, b] : process_pairs)
    EXPECT_TRUE(edges.count({a, b}) != 0 && edges.count({b, a}) != 0) << a << " <-> " << b;
}

}  // namespace
