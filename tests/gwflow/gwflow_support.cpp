/*
 * Builds a throwaway gwflow project on disk and in the global modules, for tests to run the set-up
 * on. The constructor leaves a copied fixture, clean module state and two open output units; edits
 * to the input files and the counts must come before run(), which reads them. Results come back as
 * text, through the stop message, the list of output files and the numeric rows. cell_row skips
 * the files and fills the grid arrays directly. Module state is global, so two live projects would
 * disturb each other.
 */
#include "gwflow_support.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_module.h"
#include "gwflow/gwflow_setup.h"
#include "input/basin_module.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace gwflow_test {

// The folder member is built before this body runs, so both units open inside it. The reset comes
// first because the switch, counts and years set below live in the modules it clears.
GwProject::GwProject(const std::string& fixture) : dir_(fixture, true) {
  reset_all_modules();
  basin_module::basin_codes.gwflow_on = 1;
  plat::open_unit(plat::LOG_UNIT, "simulation.out", plat::output_options());
  plat::open_unit(plat::GWFLOW_RECORD_UNIT, "gwflow_record", plat::output_options());
  plat::wlist(plat::GWFLOW_RECORD_UNIT, "Record file for gwflow subroutine");
  plat::write_line(plat::GWFLOW_RECORD_UNIT, "");
  counts(2, 2);
  years(1);
}

// The body runs before the folder member is destroyed, so the modules are reset while the folder
// still exists.
GwProject::~GwProject() { reset_all_modules(); }

void GwProject::option(const std::string& name) const {
  const auto from = std::filesystem::path(PLOV_SOURCE_DIR) / "tests/fixtures/gwflow/options" / name;
  std::filesystem::copy_file(from, dir_.path() / name, std::filesystem::copy_options::overwrite_existing);
}

void GwProject::edit(const std::string& name, const std::string& from, const std::string& to) const {
  std::string text = dir_.get(name);
  const auto at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error(name + " does not hold \"" + from + "\"");
  text.replace(at, from.size(), to);
  dir_.put(name, text);
}

void GwProject::set_switch(const std::string& label, int value) const {
  std::string text = dir_.get("gwflow.input");
  const auto at = text.find(label);
  if (at == std::string::npos) throw std::runtime_error("gwflow.input has no switch " + label);
  // The value field runs from the line start to the label. On the first line rfind finds no
  // newline, and npos + 1 wraps to 0, the start of the text.
  const auto begin = text.rfind('\n', at) + 1;
  std::string number = std::to_string(value);
  // Padding keeps the label in its column: with the label at column 10, 1 becomes "1" and nine
  // blanks.
  number.resize(at - begin, ' ');
  text.replace(begin, at - begin, number);
  dir_.put("gwflow.input", text);
}

void GwProject::counts(int hru, int chandeg, int res, int outlet) const {
  auto& oc = object_counts_module::object_counts;
  oc.hru = hru;
  oc.chandeg = chandeg;
  oc.res = res;
  oc.outlet = outlet;
  object_counts_module::tot_area = 12.5f;
}

void GwProject::years(int nbyr) const { time_module::sim_time.nbyr = nbyr; }

void GwProject::run() const {
  const std::vector<std::string> lines = test_support::lines_of(dir_.get("gwflow.chancells"));
  int links = 0;
  // The first three lines are not counted as links, nor are blank ones: six lines with one blank
  // at the end give 2.
  for (std::size_t i = 3; i < lines.size(); ++i) {
    if (lines[i].find_first_not_of(' ') != std::string::npos) ++links;
  }
  object_counts_module::object_counts.gwflow = links;
  gwflow_chancells_read();
  gwflow_read();
  plat::flush_all_units();
}

int GwProject::run_status() const {
  return test_support::stop_status([this] { run(); });
}

std::string GwProject::stop_message() const {
  std::string text = dir_.get("simulation.out");
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  const auto last = text.rfind('\n');
  std::string line = last == std::string::npos ? text : text.substr(last + 1);
  if (!line.empty() && line.front() == ' ') line.erase(0, 1);
  return line;
}

std::vector<std::string> GwProject::output_files() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
    const std::string name = e.path().filename().string();
    if (name.rfind("gwflow_", 0) == 0 && name != "gwflow_record") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void cell_row(const std::vector<RowCell>& cells, float ts, int bc_type) {
  using namespace gwflow_module;
  auto& c = gw_control;
  const int n = static_cast<int>(cells.size());
  c.ncell = n;
  c.ts = ts;
  c.bc_type = bc_type;
  c.watershed_area = static_cast<float>(n);
  c.nactive = n;
  gw_cell.allocate(1, n);
  std::vector<std::pair<int, GWFLOW_CELL_NEIGHBOUR>> nb;
  for (int i = 1; i <= n; ++i) {
    const RowCell& spec = cells[static_cast<std::size_t>(i - 1)];
    auto& g = gw_cell(i);
    g.status = spec.status;
    g.head = g.head_ini = spec.head;
    g.k = spec.k;
    g.bottom = 0.0f;
    g.elev = 60.0f;
    g.exdp = 2.0f;
    g.sy = 0.2f;
    g.area = 10000.0f;
    g.x = 100.0f * static_cast<float>(i);
    g.y = 0.0f;
    // Pairs are added in ascending cell order and nnbr must match them: three cells give 1-2, 2-1,
    // 2-3, 3-2 and counts 1, 2, 1. A single cell has no neighbour.
    if (i > 1) nb.push_back({i, GWFLOW_CELL_NEIGHBOUR{i - 1}});
    if (i < n) nb.push_back({i, GWFLOW_CELL_NEIGHBOUR{i + 1}});
    g.nnbr = (i > 1) + (i < n);
  }
  gw_nbr.assign(n, nb);
  gw_terms_day.allocate(1, n);
  gw_terms_mo.allocate(1, n);
  gw_terms_yr.allocate(1, n);
}

std::vector<std::vector<double>> numeric_rows(const GwProject& p, const std::string& name, int unit, std::size_t n) {
  // Closing the unit writes out buffered rows before the file is read.
  plat::close_unit(unit);
  std::istringstream in(p.get(name));
  std::vector<std::vector<double>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::vector<double> v;
    double x;
    while (ls >> x) v.push_back(x);
    // Parsing stops at the first word that is no number, so headings fall short of n, while text
    // after the n numbers does no harm.
    if (v.size() == n) rows.push_back(v);
  }
  return rows;
}

}  // namespace gwflow_test
