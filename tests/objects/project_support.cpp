/*
 * Sets up and clears away the model state around a test, and builds the input text and hydrographs
 * that tests feed to it. Module state is global, so a Project resets it both when made and when
 * destroyed, and counts, clock changes or codes a test needs must be set after its Project exists.
 */
#include "project_support.h"

#include <sstream>

#include "control/module_reset.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "platform/units.h"

namespace objects_test {

namespace {

// Every module at its starting values, then the clock of a one-year daily run on its first day
// and the sub-daily buffers of the set-up.
void start_state() {
  reset_all_modules();
  auto& t = time_module::sim_time;
  t.yr_start = 2000;
  t.yr_end = 2000;
  t.yr = 2000;
  t.nbyr = 1;
  t.step = 1;
  // Minutes per step, which goes with the step count: 1440 / 1 here, 60 for 24 steps. A test that
  // changes one has to change the other.
  t.dtm = 1440.0f;
  t.day_start = 1;
  t.jday = 1;
  t.mon = 1;
  t.day = 1;
  t.yr_count = 1;
  basin_module::basin_parameters.subday_days = 2;
}

}  // namespace

// The folder member is built before this body runs, so the relative log names opened below land in
// it.
Project::Project() : folder_({}, true) {
  start_state();
  plat::open_unit(9001, "diagnostics.out", plat::output_options());
  plat::open_unit(9004, "area_calc.out", plat::output_options());
}

Project::~Project() { reset_all_modules(); }

void Project::put(const std::string& name, const std::string& content) const { folder_.put(name, content); }

std::string Project::get(const std::string& name) const { return folder_.get(name); }

bool Project::exists(const std::string& name) const { return folder_.exists(name); }

std::string con_line(int num, const std::string& name, float area, const std::string& links, int props) {
  std::istringstream in(links);
  std::string word;
  int words = 0;
  while (in >> word) ++words;
  std::ostringstream out;
  // Four words make one link: "hru 1 tot 1.0" counts as 1, and empty links give 0.
  out << num << " " << name << " " << num << " " << area << " 45.0 -93.0 250.0 " << props << " sta1 0 0 null "
      << words / 4 << " " << links << "\n";
  return out.str();
}

std::string con_file(const std::string& lines) {
  return "connection file written by the tests\n"
         "NUMB NAME GISID AREA LAT LONG ELEV CELL WST CONST OVER RULE SRC_TOT\n" +
         lines;
}

hydrograph_module::HYDROGRAPH hyd_of(float flo, float temp) {
  hydrograph_module::HYDROGRAPH h;
// The flow is assigned after the expansion, so it keeps its full value even if the field list
// includes it: hyd_of(42) has flo 42 and 0.42 in the other summed fields.
#define X(f) h.f = flo / 100.0f;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  h.flo = flo;
  h.temp = temp;
  return h;
}

}  // namespace objects_test
