// Set-up of the landscape-table opener tests: a fresh folder with "files_out.out" open, the
// project name and banner set, and helpers that build heading lines from field positions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/test_folder.h"

namespace lsout_test {

// Every module at its starting values, the folder entered, "files_out.out" open and empty,
// project "proj" and the program banner set.
class OpenerFolder {
 public:
  OpenerFolder();
  ~OpenerFolder();
  test_support::TestFolder& folder() { return folder_; }
  std::vector<std::string> lines(const std::string& name) const;
  // The "files_out.out" lines written so far.
  std::vector<std::string> listed() const { return lines("files_out.out"); }
  bool exists(const std::string& name) const { return folder_.exists(name); }

 private:
  test_support::TestFolder folder_{"", true};
};

// The title line every table starts with for project "proj".
std::string title();

// A line of `length` blanks with each text placed so that it ends at its 1-based position.
std::string line_from(int length, const std::vector<std::pair<std::string, int>>& ends);
// The csv form of a text heading line: its fields (after the leading blank) cut at the given
// widths and joined by commas.
std::string csv_of(const std::string& txt_line, const std::vector<int>& widths);
// Widths given as runs: {count, width} pairs.
std::vector<int> widths(const std::vector<std::pair<int, int>>& runs);

}  // namespace lsout_test
