// What a number's printed digits say about it: a value printed with d decimals stands for any
// value within half a unit of its last digit.
#pragma once

#include <cmath>
#include <string_view>

#include "platform/listio.h"

namespace dbio {

// Half a unit in the last digit of a number as printed: "0.125" gives 0.0005, "370.0" 0.05, "2"
// 0.5, "1.5e-2" 0.0005 (a "d" exponent reads as "e"). Text that is no plain number gives 0.
inline double half_last_digit(std::string_view text) {
  const std::size_t e = text.find_first_of("eEdD");
  const std::string_view mantissa = text.substr(0, e);
  int exponent = 0;
  if (e != std::string_view::npos) {
    plat::ListReader r{text.substr(e + 1)};
    r >> exponent;
    if (!r.ok()) return 0.0;
  }
  const std::size_t dot = mantissa.find('.');
  const int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
  return 0.5 * std::pow(10.0, exponent - decimals);
}

}  // namespace dbio
