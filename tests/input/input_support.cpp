#include "input/input_support.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "control/input_file_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace input_test {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void ProjectDir::SetUp() {
  static std::atomic<int> serial{0};
  saved_cwd_ = std::filesystem::current_path();
  dir_ = std::filesystem::temp_directory_path() /
         ("plov_input_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  std::filesystem::current_path(dir_);
  input_file_module::input_file_names = input_file_module::INPUT_FILE_NAMES{};
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  plat::wlist(plat::DIAGNOSTICS_UNIT, "DIAGNOSTICS.OUT FILE");
}

void ProjectDir::TearDown() {
  plat::close_all_units();
  std::filesystem::current_path(saved_cwd_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void ProjectDir::put(const std::string& name, const std::string& text) const {
  std::ofstream f(dir_ / name, std::ios::binary | std::ios::trunc);
  f << text;
}

void ProjectDir::copy_fixture(const std::string& name) const {
  std::filesystem::copy_file(std::filesystem::path(PLOV_SOURCE_DIR) / "tests" / "fixtures" / "input" / name,
                             dir_ / name, std::filesystem::copy_options::overwrite_existing);
}

std::string ProjectDir::diagnostics() const {
  plat::flush_unit(plat::DIAGNOSTICS_UNIT);
  std::ifstream f(dir_ / "diagnostics.out", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto nl = all.find('\n');
  return nl == std::string::npos ? std::string() : all.substr(nl + 1);
}

int ProjectDir::diagnostic_lines() const {
  std::string d = diagnostics();
  int n = 0;
  for (char c : d) n += c == '\n';
  return n;
}

}  // namespace input_test
