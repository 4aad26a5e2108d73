// Shared test helpers: a fresh temporary folder for one test (optionally a copy of a folder of the
// repository, optionally made the current folder), whole-file reads and writes, the lines of a
// text, and the status a stop ends with.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/stop.h"
#include "platform/units.h"

namespace test_support {

// Everything a file holds (empty when it cannot be read).
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Writes (or replaces) a whole file.
inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

// The lines of a text without their line ends; a last line without one still counts.
inline std::vector<std::string> lines_of(const std::string& text) {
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

// The numbers of a fixed-width line: fields of `width` characters from column `first` (0-based)
// to the line's end.
inline std::vector<double> values_at(const std::string& line, std::size_t first, std::size_t width) {
  std::vector<double> v;
  for (std::size_t p = first; p + width <= line.size(); p += width)
    v.push_back(std::strtod(line.substr(p, width).c_str(), nullptr));
  return v;
}

// The text without its trailing blanks.
inline std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

namespace detail {
template <class Same>
bool has_block(const std::string& text, const std::vector<std::string>& block, Same same) {
  const auto l = lines_of(text);
  for (std::size_t i = 0; i + block.size() <= l.size(); ++i) {
    bool ok = true;
    for (std::size_t k = 0; k < block.size() && ok; ++k) ok = same(l[i + k], block[k]);
    if (ok) return true;
  }
  return false;
}
}  // namespace detail

// True when the lines of `block` appear consecutively in `text`, trailing blanks ignored.
inline bool has_lines(const std::string& text, const std::vector<std::string>& block) {
  return detail::has_block(text, block, [](const std::string& a, const std::string& b) { return rtrim(a) == rtrim(b); });
}

// True when the lines of `block` appear consecutively in `text`, trailing blanks included.
inline bool has_exact_lines(const std::string& text, const std::vector<std::string>& block) {
  return detail::has_block(text, block, [](const std::string& a, const std::string& b) { return a == b; });
}

// The status of the stop that f ends with, or -1 when it returns.
inline int stop_status(const std::function<void()>& f) {
  try {
    f();
  } catch (const plat::StopRun& s) {
    return s.status;
  }
  return -1;
}

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Every unit is closed first, so that no file of the folder stays open into the
// next test, and a folder that was entered is left again.
class TestFolder {
 public:
  // `copy_of` (when not empty) is a folder of the repository, relative to its root (such as
  // "examples/basic" or "tests/fixtures/karstel/small"), whose contents are copied in.
  explicit TestFolder(const std::string& copy_of = {}, bool enter_it = false) {
    static std::atomic<int> serial{0};
    const auto base = std::filesystem::temp_directory_path();
    const std::string stem = "plov_test_" + std::to_string(::getpid()) + "_";
    for (int attempt = 0; path_.empty(); ++attempt) {
      if (attempt == 1000) throw std::runtime_error("cannot create a temporary test folder");
      auto p = base / (stem + std::to_string(serial++));
      if (std::filesystem::create_directory(p)) path_ = p;
    }
    if (!copy_of.empty())
      std::filesystem::copy(std::filesystem::path(PLOV_SOURCE_DIR) / copy_of, path_,
                            std::filesystem::copy_options::recursive);
    if (enter_it) enter();
  }
  ~TestFolder() {
    plat::close_all_units();
    leave();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // Makes the folder the current folder, remembering the one it replaces.
  void enter() {
    if (entered_) return;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
    entered_ = true;
  }
  // Closes every unit and goes back to the folder that was current before enter().
  void leave() {
    if (!entered_) return;
    plat::close_all_units();
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    entered_ = false;
  }

  const std::filesystem::path& path() const { return path_; }
  // Full path of a file of the folder, as the units take it.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

  void put(const std::string& name, const std::string& text) const { write_file(path_ / name, text); }
  // A file of the folder, after every unit has written out what it holds.
  std::string get(const std::string& name) const {
    plat::flush_all_units();
    return read_file(path_ / name);
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
  // Replaces the first occurrence of `from` in a file of the folder; false when it is not there.
  bool replace_first(const std::string& name, const std::string& from, const std::string& to) const {
    std::string text = get(name);
    const std::size_t p = text.find(from);
    if (p == std::string::npos) return false;
    text.replace(p, from.size(), to);
    put(name, text);
    return true;
  }

 private:
  std::filesystem::path path_, previous_;
  bool entered_ = false;
};

}  // namespace test_support
