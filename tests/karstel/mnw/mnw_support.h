// Shared fixture edits of the multi-node well tests.
#pragma once

#include <string>

#include "karstel/karstel_support.h"

namespace mnw_test {

// Makes the Thiem fixture's grid two confined layers (the second from 0 down to -10 m) with the
// given horizontal conductivities, its cell status and starting heads repeated for layer 2.
void two_layer_thiem_grid(karstel_test::RunFolder& run, double k1, double k2);

// Replaces the fixture's one steady day by the given steady period ("PERLEN NSTP TSMULT") and a
// second steady period of one day.
void period_then_one_day(karstel_test::RunFolder& run, const std::string& period);

// Number of stress-period blocks in a WEL1 file: a block's count line is its only line of ten
// columns (the header is wider, the node lines too).
int wel1_blocks(const std::string& text);

}  // namespace mnw_test
