// Names of the cases of parameterised suites, made of the words and numbers of the case itself,
// so that a case keeps its name from build to build (a parameter's bytes, which may hold
// addresses, do not).
#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace case_names {

// Text as a name part: its letters and digits, every other character an underscore; "empty"
// for no text.
inline std::string part(std::string_view text) {
  if (text.empty()) return "empty";
  std::string n;
  for (const char c : text) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}
inline std::string part(const char* text) { return part(std::string_view(text ? text : "")); }
inline std::string part(const std::string& text) { return part(std::string_view(text)); }

// A number as a name part, in its shortest decimal form: "m" for a minus sign, "p" for the point.
template <class N>
  requires std::is_arithmetic_v<N>
std::string part(N v) {
  char buf[40];
  if constexpr (std::is_floating_point_v<N>) {
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  } else {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  }
  std::string n;
  for (const char* p = buf; *p; ++p) {
    if (*p == '-') n += 'm';
    else if (*p == '.') n += 'p';
    else if (*p != '+') n += *p;
  }
  return n;
}

// The parts joined by underscores.
template <class... T>
std::string join(const T&... parts) {
  std::string n;
  ((n += (n.empty() ? "" : "_") + part(parts)), ...);
  return n;
}

}  // namespace case_names
