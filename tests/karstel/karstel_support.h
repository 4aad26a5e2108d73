// Test support: a temporary run folder with a copy of a fixture, entered for the test and left
// (with every unit closed) afterwards.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace karstel_test {

class RunFolder {
 public:
  // Copies tests/fixtures/karstel/<fixture> (when not empty) into a new temporary folder and makes
  // it the current folder.
  explicit RunFolder(const std::string& fixture = {});
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  void write(const std::string& name, const std::string& text) const;
  std::string read(const std::string& name) const;

 private:
  std::filesystem::path dir_, old_;
};

// The lines of a text (without their line ends).
std::vector<std::string> lines(const std::string& text);
std::string rtrim(std::string s);
// True when the lines of `block` appear consecutively in `text`, trailing blanks ignored.
bool has_lines(const std::string& text, const std::vector<std::string>& block);
// The status of the stop that f ends with, or -1 when it returns.
int stop_status(const std::function<void()>& f);

// Resets the KARSTEL module state that a previous test may have left.
void reset_karstel_state();

}  // namespace karstel_test
