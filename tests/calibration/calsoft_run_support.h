// Whole runs of the example project in the test process, for the soft-calibration steps: the
// program runs as main runs it with the initial state saved, and the test then calls a step and
// counts the simulation runs it makes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "support/test_folder.h"

namespace calsoft_run {

// A copy of examples/basic, made the current folder; `prepare` may change its files first.
// The program runs with the hard-calibration re-run on, so that the state after set-up is saved
// and every step can restore it; the model is left as the program left it, its units open.
std::unique_ptr<test_support::TestFolder> run_example(const std::function<void(test_support::TestFolder&)>& prepare);

// Calls `step` with the console captured and returns how many complete simulation runs it made
// (its progress lines of the first simulated day); the captured text goes to *console.
int count_runs(const std::function<void()>& step, std::string* console = nullptr);

}  // namespace calsoft_run
