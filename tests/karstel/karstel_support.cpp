#include "karstel/karstel_support.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "karstel/karstel_day_clock.h"
#include "karstel/karstel_grid_block.h"
#include "karstel/qlnk_karstel.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_module.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace fs = std::filesystem;

namespace karstel_test {

RunFolder::RunFolder(const std::string& fixture) {
  static std::atomic<int> counter{0};
  old_ = fs::current_path();
  dir_ = fs::temp_directory_path() /
         ("plov_karstel_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  if (!fixture.empty()) {
    const fs::path src = fs::path(PLOV_SOURCE_DIR) / "tests" / "fixtures" / "karstel" / fixture;
    fs::copy(src, dir_, fs::copy_options::recursive);
  }
  fs::current_path(dir_);
  reset_karstel_state();
}

RunFolder::~RunFolder() {
  plat::close_all_units();
  fs::current_path(old_);
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void RunFolder::write(const std::string& name, const std::string& text) const {
  std::ofstream out(dir_ / name, std::ios::binary);
  out << text;
}

std::string RunFolder::read(const std::string& name) const {
  plat::flush_all_units();
  std::ifstream in(dir_ / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p < text.size()) {
    std::size_t e = text.find('\n', p);
    if (e == std::string::npos) e = text.size();
    out.push_back(text.substr(p, e - p));
    p = e + 1;
  }
  return out;
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool has_lines(const std::string& text, const std::vector<std::string>& block) {
  const auto l = lines(text);
  for (std::size_t i = 0; i + block.size() <= l.size(); ++i) {
    bool ok = true;
    for (std::size_t k = 0; k < block.size() && ok; ++k) ok = rtrim(l[i + k]) == rtrim(block[k]);
    if (ok) return true;
  }
  return false;
}

int stop_status(const std::function<void()>& f) {
  try {
    f();
  } catch (const plat::StopRun& s) {
    return s.status;
  }
  return -1;
}

void reset_karstel_state() {
  karstel_day_clock::NDAYSPERCALL = 1;
  karstel_grid_block::ILISTUNIT = 0;
  karstel_grid_block::IRESTART = 0;
  auto& q = qlnk_module::qlnk_control;
  q.evt_switch = q.resv_switch = q.obs_switch = q.obs_cell_count = 0;
  q.wel_file_well_count = 0;
  kv4n_module::kv4n_control = kv4n_module::KV4N_CONTROL{};
}

}  // namespace karstel_test
