// Running a KARSTEL model folder and reading its listing in tests.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "linkage/qlnk_karstel_day.h"
#include "support/test_folder.h"

namespace test_support {

// Runs the KARSTEL model of the current folder for the given days from freshly reset modules;
// returns the stop status (-1 when the run ends normally).
inline int run_karstel_days(int days) {
  reset_karstel_modules();
  return stop_status([days] {
    qlnk_karstel_setup();
    for (int day = 1; day <= days; ++day) qlnk_karstel_step();
  });
}

// The two percent discrepancies (cumulative, rate) of every volumetric budget the listing shows,
// in listing order. The comparison of the surface-water routing's aquifer exchange with the
// groundwater budget's is no budget and is left out.
inline std::vector<double> percent_discrepancies(const std::string& listing) {
  std::vector<double> out;
  const std::string key = "PERCENT DISCREPANCY =";
  const std::string cmp = "DISCREPANCY BETWEEN KARSTEL AND ZID1", cmp_end = "100 x (ZID1 - KARSTEL) / KARSTEL";
  for (std::size_t p = listing.find(key); p != std::string::npos; p = listing.find(key, p + 1)) {
    const std::size_t c = listing.rfind(cmp, p);
    if (c != std::string::npos) {
      const std::size_t e = listing.find(cmp_end, c);
      if (e == std::string::npos || p <= e) continue;
    }
    out.push_back(std::strtod(listing.c_str() + p + key.size(), nullptr));
  }
  return out;
}

}  // namespace test_support
