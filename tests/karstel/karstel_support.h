// Test support: a temporary run folder with a copy of a fixture, entered for the test and left
// (with every unit closed) afterwards.
#pragma once

#include <filesystem>
#include <string>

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

// Resets the KARSTEL module state that a previous test may have left.
void reset_karstel_state();

}  // namespace karstel_test
