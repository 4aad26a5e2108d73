// Reading a KARSTEL listing in tests.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace test_support {

// The two percent discrepancies (cumulative, rate) of every volumetric budget the listing shows,
// in listing order.
inline std::vector<double> percent_discrepancies(const std::string& listing) {
  std::vector<double> out;
  const std::string key = "PERCENT DISCREPANCY =";
  for (std::size_t p = listing.find(key); p != std::string::npos; p = listing.find(key, p + 1))
    out.push_back(std::strtod(listing.c_str() + p + key.size(), nullptr));
  return out;
}

}  // namespace test_support
