// Shared fixture edits of the multi-node well tests.
#pragma once

#include <string>

#include "karstel/karstel_support.h"

namespace mnw_test {

// Makes the Thiem fixture's grid two confined layers (the second from 0 down to -10 m) with the
// given horizontal conductivities, its cell status and starting heads repeated for layer 2.
void two_layer_thiem_grid(karstel_test::RunFolder& run, double k1, double k2);

}  // namespace mnw_test
