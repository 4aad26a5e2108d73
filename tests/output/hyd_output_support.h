// A small object network for the hydrograph-table tests: a fresh folder that is the current
// directory, the connection files written there and read by the connection set-up, the
// hydrograph tables opened under chosen switches, and days run through the command loop the
// way the time loop runs them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "objects/hydrograph.h"
#include "support/object_tables.h"
#include "support/test_folder.h"

namespace hyd_test {

class Network {
 public:
  Network();
  ~Network();
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  void put(const std::string& name, const std::string& content) const { folder_.put(name, content); }
  std::string get(const std::string& name) const { return folder_.get(name); }
  bool exists(const std::string& name) const { return folder_.exists(name); }
  std::vector<std::string> lines(const std::string& name) const { return test_support::lines_of(get(name)); }
  // Object counts as "object.cnt" gives them, then the connection files read.
  void counts(const test_support::ObjectCounts& c) const { test_support::set_object_tables(c); }

 private:
  test_support::TestFolder folder_;
};

// One line of a connection file: number, name, area (ha), then "type number code fraction"
// link groups.
std::string con_line(int num, const std::string& name, float area, const std::string& links = "");
std::string con_file(const std::string& lines);
// A hydrograph of the given volume, every other summed field flo / 100.
hydrograph_module::HYDROGRAPH hyd_of(float flo, float temp = 10.0f);

// The run period: years from yr_start, the first year from day_start, the last ending on
// day_end (0: its last day), warm-up years; `day` runs once a day after the clock is set.
struct Days {
  int yr_start = 2001;
  int day_start = 1;
  int years = 1;
  int day_end = 0;
  int warmup = 0;
  std::function<void()> day;
};
void run_days(const Days& d);

}  // namespace hyd_test
