/*
 * Turns a fixture name into a run folder, then resets module state.
 */
#include "karstel/karstel_support.h"

#include "karstel/framework/karstel_reset.h"

namespace karstel_test {

// An empty name stays empty, not the fixtures root.
RunFolder::RunFolder(const std::string& fixture)
    : TestFolder(fixture.empty() ? std::string() : "tests/fixtures/karstel/" + fixture, true) {
  reset_karstel_modules();
}

}  // namespace karstel_test
