#include "project_support.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>

#include "constituents/constituent_mass_module.h"
#include "constituents/recall_cs_module.h"
#include "control/basin_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "input/delratio_module.h"
#include "input/recall_module.h"
#include "objects/aqu_cha_lin.h"
#include "objects/objects_module.h"
#include "objects/recall_daily.h"
#include "objects/ru_module.h"
#include "platform/units.h"
#include "water_bodies/vk_channel_module.h"

namespace objects_test {

namespace {

void reset_model_state() {
  object_counts_module::object_counts = {};
  input_file_module::input_file_names = {};
  time_module::sim_time = {};
  auto& t = time_module::sim_time;
  t.yr_start = 2000;
  t.yr_end = 2000;
  t.yr = 2000;
  t.nbyr = 1;
  t.step = 1;
  t.dtm = 1440.0f;
  t.day_start = 1;
  t.jday = 1;
  t.mon = 1;
  t.day = 1;
  t.yr_count = 1;
  basin_module::basin_codes = {};
  basin_module::basin_parameters = {};
  basin_module::basin_parameters.subday_days = 2;
  basin_module::basin_print_codes = {};
  constituent_mass_module::constituent_catalog = {};
  database_counts_module::database_counts = {};
  objects_module::spatial_object.deallocate();
  objects_module::object_constituents.deallocate();
  objects_module::cs_on.deallocate();
  objects_module::icmd = 0;
  ru_module::ru.allocate(0, 0);
  ru_module::ru_elem.deallocate();
  ru_module::ru_def.deallocate();
  ru_module::ru_d.deallocate();
  ru_module::ru_tc.deallocate();
  ru_module::ru_hru_salt_d.deallocate();
  ru_module::ru_hru_cs_d.deallocate();
  recall_module::recall.deallocate();
  recall_module::recall_sum_day.deallocate();
  recall_cs_module::salt_recall_db.deallocate();
  recall_cs_module::recall_salt_ps_day.deallocate();
  recall_cs_module::recall_salt_in_day.deallocate();
  delratio_module::delratio_db.deallocate();
  delratio_module::dr_om.allocate(0, 0);
  delratio_module::dr_om_pos.deallocate();
  vk_channel_module::vk_ch.deallocate();
  aqu_cha_module::aq_ch.allocate(0, 0);
  recall_link_reset();
}

}  // namespace

Project::Project() {
  static std::atomic<int> serial{0};
  dir_ = std::filesystem::temp_directory_path() /
         ("plov_objects_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  old_cwd_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  reset_model_state();
  plat::open_unit(9001, "diagnostics.out", plat::output_options());
  plat::open_unit(9004, "area_calc.out", plat::output_options());
}

Project::~Project() {
  plat::close_all_units();
  std::error_code ec;
  std::filesystem::current_path(old_cwd_, ec);
  std::filesystem::remove_all(dir_, ec);
  reset_model_state();
}

void Project::put(const std::string& name, const std::string& content) const {
  std::ofstream f(dir_ / name, std::ios::binary | std::ios::trunc);
  f << content;
}

std::string Project::get(const std::string& name) const {
  plat::flush_all_units();
  std::ifstream f(dir_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool Project::exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

void Project::counts(const Counts& c) const {
  auto& oc = object_counts_module::object_counts;
  oc.hru = c.hru;
  oc.hru_lte = c.hru_lte;
  oc.ru = c.ru;
  oc.gwflow = c.gwflow;
  oc.karstel = c.karstel;
  oc.aqu = c.aqu;
  oc.cha = c.cha;
  oc.res = c.res;
  oc.recall = c.recall;
  oc.exco = c.exco;
  oc.dr = c.dr;
  oc.outlet = c.outlet;
  oc.chandeg = c.chandeg;
  oc.objs = c.hru + c.hru_lte + c.ru + c.gwflow + c.karstel + c.aqu + c.cha + c.res + c.recall + c.exco + c.dr +
            c.outlet + c.chandeg;
  objects_module::spatial_object.allocate(1, oc.objs);
  objects_module::object_constituents.allocate(1, oc.objs);
  objects_module::cs_on.allocate(1, oc.objs, 0);
}

std::string con_line(int num, const std::string& name, float area, const std::string& links, int props) {
  std::istringstream in(links);
  std::string word;
  int words = 0;
  while (in >> word) ++words;
  std::ostringstream out;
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
#define X(f) h.f = flo / 100.0f;
  PLOV_HYD_SUM_FIELDS(X)
#undef X
  h.flo = flo;
  h.temp = temp;
  return h;
}

}  // namespace objects_test
