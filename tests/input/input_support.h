// A test project folder for the input readers: a fresh temporary folder made the current
// folder for the test, every module at its starting values, and "diagnostics.out" open on its
// unit so that warnings can be read back. The folder, the current folder, every unit and the
// module state are restored at the end.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/test_folder.h"

namespace input_test {

class ProjectDir : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file of the project folder.
  void put(const std::string& name, const std::string& text) const;
  // Copies a fixture of tests/fixtures/input/ into the project folder under its own name.
  void copy_fixture(const std::string& name) const;
  // Everything written to "diagnostics.out" so far, after its title line.
  std::string diagnostics() const;
  // Number of lines of "diagnostics.out" after its title line.
  int diagnostic_lines() const;
  // The databases that the operations of the fixture "management.sch" name, as their readers
  // leave them: plants "corn" (twice), tillage "fldcult", harvest "grain_harv", chemical
  // application "broadcast", and the fixtures "fertilizer.frt", "graze.ops" and "irr.ops" read.
  void schedule_databases() const;

  std::filesystem::path dir_;

 private:
  std::optional<test_support::TestFolder> folder_;
};

// Runs the reader f with the console captured. With a message, f must stop with status 1 and
// print it; with an empty one, f must return. True when f returned as expected.
bool reader_returns_or_stops_with(const std::function<void()>& f, const std::string& message);

}  // namespace input_test
