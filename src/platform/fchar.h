// Fixed-length character values: N bytes, blank padded. Assignment cuts to N,
// comparison ignores trailing blanks (as input files and name look-ups expect),
// and formatted output writes all N characters.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

namespace plat {

// Text without its trailing blanks.
inline std::string_view rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// Equality with trailing blanks ignored on both sides.
inline bool same_text(std::string_view a, std::string_view b) { return rtrim(a) == rtrim(b); }

// "null", the word of every input for nothing, in any letter case ("NULL", "Null"); trailing
// blanks ignored.
inline bool is_null_word(std::string_view name) {
  name = rtrim(name);
  if (name.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if ((name[i] | 0x20) != "null"[i]) return false;
  return true;
}

// A mutable view of a fixed-length character field, for readers that fill fields of any length.
struct CharRef {
  char* p;
  int n;
  void assign(std::string_view s) const {
    std::size_t k = s.size() < static_cast<std::size_t>(n) ? s.size() : static_cast<std::size_t>(n);
    // An empty view may have no data at all, which memcpy must not be given.
    if (k > 0) std::memcpy(p, s.data(), k);
    std::memset(p + k, ' ', static_cast<std::size_t>(n) - k);
  }
  std::string_view view() const { return {p, static_cast<std::size_t>(n)}; }
};

template <int N>
struct Chr {
  static_assert(N > 0, "character length must be positive");
  static constexpr int len = N;
  char c[N];

  Chr() { std::memset(c, ' ', N); }
  Chr(std::string_view s) { assign(s); }  // NOLINT(google-explicit-constructor)
  Chr(const char* s) { assign(s); }       // NOLINT(google-explicit-constructor)
  Chr(const std::string& s) { assign(s); }  // NOLINT(google-explicit-constructor)

  void assign(std::string_view s) { ref().assign(s); }
  Chr& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  Chr& operator=(const char* s) {
    assign(s);
    return *this;
  }
  Chr& operator=(const std::string& s) {
    assign(s);
    return *this;
  }

  CharRef ref() { return CharRef{c, N}; }
  std::string_view view() const { return {c, static_cast<std::size_t>(N)}; }  // all N characters
  std::string_view trim() const { return rtrim(view()); }                      // without trailing blanks
  std::string str() const { return std::string(trim()); }
  bool blank() const { return trim().empty(); }

  template <int M>
  bool operator==(const Chr<M>& o) const {
    return trim() == o.trim();
  }
  bool operator==(std::string_view s) const { return trim() == rtrim(s); }
  bool operator==(const char* s) const { return trim() == rtrim(s); }
  bool operator<(const Chr& o) const { return trim() < o.trim(); }
};

}  // namespace plat
