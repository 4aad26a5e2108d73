/*
 * Gives each opener test a known starting state and builds the texts its files are compared with.
 * The constructor resets the modules before it sets the project name and banner, and tests set
 * their own switches after it, because a reset would undo them.
 */
#include "output/landscape_files_support.h"

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/program_module.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace lsout_test {

OpenerFolder::OpenerFolder() {
  reset_all_modules();
  program_module::prog = program_module::prog_label;
  object_counts_module::project_name = "proj";
  plat::open_unit(plat::FILES_OUT_UNIT, "files_out.out", plat::output_options());
}

// Runs before folder_ is destroyed, so the modules are reset while the folder still exists.
OpenerFolder::~OpenerFolder() { reset_all_modules(); }

std::vector<std::string> OpenerFolder::lines(const std::string& name) const {
  return test_support::lines_of(folder_.get(name));
}

std::string title() {
  std::string project = "proj";
  project.resize(25, ' ');
  std::string banner = program_module::prog_label;
  banner.resize(80, ' ');
  return " " + project + banner;
}

std::string line_from(int length, const std::vector<std::pair<std::string, int>>& ends) {
  std::string s(static_cast<std::size_t>(length), ' ');
  // A 1-based end is also the index just past the text: "jday" ending at 6 fills indexes 2 to 5.
  for (const auto& [text, end] : ends) s.replace(static_cast<std::size_t>(end) - text.size(), text.size(), text);
  return s;
}

std::string csv_of(const std::string& txt_line, const std::vector<int>& widths) {
  std::string out;
  // Index 0 is the leading blank, which gets no field.
  std::size_t p = 1;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (i) out += ',';
    out += txt_line.substr(p, static_cast<std::size_t>(widths[i]));
    p += static_cast<std::size_t>(widths[i]);
  }
  return out;
}

std::vector<int> widths(const std::vector<std::pair<int, int>>& runs) {
  std::vector<int> w;
  for (const auto& [count, width] : runs) w.insert(w.end(), static_cast<std::size_t>(count), width);
  return w;
}

}  // namespace lsout_test
