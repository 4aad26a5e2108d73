// A small project in a fresh temporary folder for the connection and command-loop tests: the
// folder is the current directory while the test runs, the model state starts from its
// defaults, and the run logs that the set-up writes to are open.
#pragma once

#include <string>

#include "objects/hydrograph.h"
#include "support/object_tables.h"
#include "support/test_folder.h"

namespace objects_test {

using Counts = test_support::ObjectCounts;

class Project {
 public:
  Project();
  ~Project();
  Project(const Project&) = delete;
  Project& operator=(const Project&) = delete;

  // Writes a file of the project.
  void put(const std::string& name, const std::string& content) const;
  std::string get(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Object counts of "object.cnt" and the object tables, as the object-count reader leaves them.
  void counts(const Counts& c) const { test_support::set_object_tables(c); }

 private:
  test_support::TestFolder folder_;
};

// One line of a connection file: object number, name, area (ha), then links as
// "type number code fraction" groups in `links` (its count is derived).
std::string con_line(int num, const std::string& name, float area, const std::string& links = "", int props = 1);
// A connection file with its title and header and the given object lines.
std::string con_file(const std::string& lines);

// A hydrograph with the given volume and every other summed field at flo / 100.
hydrograph_module::HYDROGRAPH hyd_of(float flo, float temp = 10.0f);

}  // namespace objects_test
