// A losing variant of the coupled example for the tests of the channels' seepage to KARSTEL.
// The example itself starts from its own equilibrium, where the water table stands above the
// stage of every river cell and the streams only gain. In the variant the aquifer starts as after
// a drought, at 5 m in every active cell (the fixed-head column stays at 4 m): below the stages
// of all six river cells (streambed bottoms of 4.6 to 6.0 m plus channel depths of 0.6 to 1.2 m,
// 5.8 to 6.6 m), so the channels lose water to it from the first day, when they are still empty,
// and through most of the two years, until the recharge of the wet 2024 lifts some of the heads
// back above the stages.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace e2e {

// The text of the coupled example's "bas.txt" with the variant's starting heads: its ten rows
// follow the no-flow head and the heading of their array. A test failure, and the text unchanged,
// when it does not hold them there.
inline std::string coupled_bas_after_drought(const std::string& bas) {
  const std::string heads = "-999.0\nINTERNAL 1.0 (FREE) -1\n";
  const std::size_t at = bas.find(heads);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no starting heads in bas.txt:\n" << bas;
    return bas;
  }
  std::string rows;
  for (int r = 0; r < 10; ++r) rows += "5.0 5.0 5.0 5.0 5.0 5.0 5.0 5.0 5.0 4.0\n";
  return bas.substr(0, at + heads.size()) + rows;
}

}  // namespace e2e
