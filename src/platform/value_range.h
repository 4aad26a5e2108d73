// The allowed range of a value read from an input, and the one message that every reader gives
// for a value outside it: "<field> <value> is outside its allowed range: <range>".
#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace plat {

// A range of reals: each end given or open (infinite), and included or not.
struct ValueRange {
  double lo = -std::numeric_limits<double>::infinity();
  double hi = std::numeric_limits<double>::infinity();
  bool lo_included = true;
  bool hi_included = true;
};

// Above lo (lo itself excluded): lengths, areas that divide, yields.
inline ValueRange above(double lo) { return {lo, std::numeric_limits<double>::infinity(), false, true}; }
// lo or more.
inline ValueRange at_least(double lo) { return {lo, std::numeric_limits<double>::infinity(), true, true}; }
// lo to hi, both included.
inline ValueRange between(double lo, double hi) { return {lo, hi, true, true}; }

// True when v lies in the range; a NaN lies in none.
bool in_range(double v, const ValueRange& r);
// The range in words: "above 0", "0 or more", "-90 to 90", "at most 1", "below 1".
std::string range_text(const ValueRange& r);
// A value as a message shows it: its shortest form of at most 7 significant digits ("-20",
// "0.35", "1e+30").
std::string value_text(double v);
// "<field> <value> is outside its allowed range: <range>".
std::string out_of_range(std::string_view field, double value, const ValueRange& r);

}  // namespace plat
