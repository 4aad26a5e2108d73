// The floor plan of src/: every file includes only from its own floor or below.
//   1 platform/
//   2 records: the *_module.h and *_db.h headers and hydrograph.h, wherever they live
//   3 input/
//   4 the processes: climate, hru, plant, management, water_bodies, constituents, gwflow,
//     karstel, kv4n, linkage
//   5 output/
//   6 objects/ (the command loop and routing)
//   7 the drivers: control/ and calibration/
// main.cpp stands above them all. A folder that is not in the plan is an error, so a new
// folder has to be given its floor here first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, int> folder_floor = {
    {"platform", 1},     {"input", 3},        {"climate", 4}, {"hru", 4},     {"plant", 4},
    {"management", 4},   {"water_bodies", 4}, {"constituents", 4},           {"gwflow", 4},
    {"karstel", 4},      {"kv4n", 4},         {"linkage", 4}, {"output", 5},  {"objects", 6},
    {"control", 7},      {"calibration", 7},
};

constexpr int RECORDS = 2;
constexpr int TOP = 8;  // main.cpp
constexpr int UNKNOWN = -1;

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Floor of a file given by its path relative to src/.
int floor_of(const std::string& rel) {
  const auto slash = rel.find('/');
  if (slash == std::string::npos) return rel == "main.cpp" ? TOP : UNKNOWN;
  const std::string folder = rel.substr(0, slash);
  const std::string name = fs::path(rel).filename().string();
  const auto it = folder_floor.find(folder);
  if (it == folder_floor.end()) return UNKNOWN;
  if (it->second > 1 && (ends_with(name, "_module.h") || ends_with(name, "_db.h") || name == "hydrograph.h"))
    return RECORDS;
  return it->second;
}

struct Include {
  std::string file;  // relative to src/
  int line;
  std::string target;  // as written
};

// The quoted name of an #include line, empty for any other line.
std::string quoted_include(const std::string& line) {
  std::size_t p = line.find_first_not_of(" \t");
  if (p == std::string::npos || line[p] != '#') return {};
  p = line.find_first_not_of(" \t", p + 1);
  if (p == std::string::npos || line.compare(p, 7, "include") != 0) return {};
  p = line.find_first_not_of(" \t", p + 7);
  if (p == std::string::npos || line[p] != '"') return {};
  const std::size_t end = line.find('"', p + 1);
  return end == std::string::npos ? std::string() : line.substr(p + 1, end - p - 1);
}

std::vector<Include> quoted_includes(const fs::path& src) {
  std::vector<Include> out;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const auto ext = e.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(e.path());
    std::string text;
    int n = 0;
    const std::string rel = fs::relative(e.path(), src).generic_string();
    while (std::getline(in, text)) {
      ++n;
      const std::string target = quoted_include(text);
      if (!target.empty()) out.push_back({rel, n, target});
    }
  }
  return out;
}

// The problems of one include: its target must be a file under src/ named from src/, and lie
// on the including file's floor or below.
std::string check(const fs::path& src, const Include& i) {
  const std::string where = "src/" + i.file + ":" + std::to_string(i.line) + ": ";
  if (!fs::exists(src / i.target)) return where + "\"" + i.target + "\" is not a path under src/";
  const int from = floor_of(i.file), to = floor_of(i.target);
  if (from == UNKNOWN) return where + "folder of " + i.file + " has no floor in the plan";
  if (to == UNKNOWN) return where + "folder of " + i.target + " has no floor in the plan";
  if (to > from)
    return where + "includes \"" + i.target + "\" (floor " + std::to_string(to) + ") from floor " +
           std::to_string(from);
  return {};
}

TEST(IncludePlan, FloorsOfFiles) {
  struct Case {
    const char* file;
    int floor;
  } cases[] = {
      {"platform/units.h", 1},          {"input/soil_db.h", RECORDS},       {"objects/objects_module.h", RECORDS},
      {"objects/hydrograph.h", RECORDS}, {"input/table_reader.h", 3},        {"climate/cli_daily.cpp", 4},
      {"karstel/solvers/pcg7.h", 4},    {"output/hyd_outputs.cpp", 5},      {"objects/command_loop.cpp", 6},
      {"control/time_control.cpp", 7},  {"calibration/calsoft.h", 7},       {"main.cpp", TOP},
      {"newfolder/thing.h", UNKNOWN},   {"platform/some_module.h", 1},      {"stray.cpp", UNKNOWN},
  };
  for (const auto& c : cases) EXPECT_EQ(floor_of(c.file), c.floor) << c.file;
}

TEST(IncludePlan, QuotedIncludesAreRecognised) {
  const std::pair<const char*, const char*> cases[] = {
      {"#include \"input/table_reader.h\"", "input/table_reader.h"},
      {"  #  include  \"objects/hyd_connect.h\"  // why", "objects/hyd_connect.h"},
      {"#include <vector>", ""},
      {"// #include \"x.h\"", ""},
      {"#define X \"y\"", ""},
  };
  for (const auto& [line, want] : cases) EXPECT_EQ(quoted_include(line), want) << line;
}

TEST(IncludePlan, UpwardIncludeIsNamedWithFileAndLine) {
  const fs::path src = fs::path(PLOV_SOURCE_DIR) / "src";
  EXPECT_EQ(check(src, {"input/soil_read.cpp", 12, "objects/hyd_connect.h"}),
            "src/input/soil_read.cpp:12: includes \"objects/hyd_connect.h\" (floor 6) from floor 3");
  EXPECT_EQ(check(src, {"input/soil_read.cpp", 3, "soil_db.h"}),
            "src/input/soil_read.cpp:3: \"soil_db.h\" is not a path under src/");
  EXPECT_EQ(check(src, {"objects/hyd_connect.cpp", 5, "input/table_reader.h"}), "");
  EXPECT_EQ(check(src, {"climate/cli_daily.cpp", 5, "water_bodies/aquifer_setup.h"}), "");  // same floor
}

TEST(IncludePlan, SourceTreeFollowsThePlan) {
  const fs::path src = fs::path(PLOV_SOURCE_DIR) / "src";
  const auto includes = quoted_includes(src);
  ASSERT_GT(includes.size(), 100u);
  std::string problems;
  for (const auto& i : includes) {
    const std::string p = check(src, i);
    if (!p.empty()) problems += p + "\n";
  }
  EXPECT_EQ(problems, "");
}

}  // namespace
