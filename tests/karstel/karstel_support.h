// Test support: a temporary run folder with a copy of a fixture, entered for the test and left
// (with every unit closed) afterwards, the KARSTEL state reset for it.
#pragma once

#include <string>

#include "support/test_folder.h"

namespace karstel_test {

class RunFolder : public test_support::TestFolder {
 public:
  // Copies tests/fixtures/karstel/<fixture> (when not empty) into a new temporary folder and makes
  // it the current folder.
  explicit RunFolder(const std::string& fixture = {});
};

}  // namespace karstel_test
