/*
 * Tests a value against a range and words the message for a refusal; out_of_range only formats, so
 * the test is in_range's alone.
 */
#include "platform/value_range.h"

#include <cmath>
#include <cstdio>

namespace plat {

bool in_range(double v, const ValueRange& r) {
  if (std::isnan(v)) return false;
  const bool lo_ok = r.lo_included ? v >= r.lo : v > r.lo;
  // An open end is an infinity compared like any other bound, so at_least(0) accepts +infinity,
  // its hi_included being true.
  const bool hi_ok = r.hi_included ? v <= r.hi : v < r.hi;
  return lo_ok && hi_ok;
}

std::string value_text(double v) {
  // The longest finite text, such as -1.234567e-308, takes 14 characters.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

std::string range_text(const ValueRange& r) {
  const bool has_lo = std::isfinite(r.lo);
  const bool has_hi = std::isfinite(r.hi);
  if (has_lo && has_hi) {
    if (r.lo_included && r.hi_included) return value_text(r.lo) + " to " + value_text(r.hi);
    // With 0 excluded and 1 included: "above 0 and at most 1".
    return std::string(r.lo_included ? "at least " : "above ") + value_text(r.lo) +
           (r.hi_included ? " and at most " : " and below ") + value_text(r.hi);
  }
  if (has_lo) return r.lo_included ? value_text(r.lo) + " or more" : "above " + value_text(r.lo);
  if (has_hi) return r.hi_included ? "at most " + value_text(r.hi) : "below " + value_text(r.hi);
  return "any number";
}

std::string out_of_range(std::string_view field, double value, const ValueRange& r) {
  return std::string(field) + " " + value_text(value) + " is outside its allowed range: " + range_text(r);
}

}  // namespace plat
