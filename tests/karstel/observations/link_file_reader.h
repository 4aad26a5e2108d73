// Reads the bytes of a flow-transport link file back in order, for the link tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace link_test {

struct Reader {
  std::string data;
  std::size_t p = 0;
  template <class T>
  T get() {
    T v{};
    EXPECT_LE(p + sizeof v, data.size());
    if (p + sizeof v <= data.size()) std::memcpy(&v, data.data() + p, sizeof v);
    p += sizeof v;
    return v;
  }
  std::string text(std::size_t n) {
    std::string s = data.substr(p, n);
    p += n;
    return s;
  }
  // The header of a list term: the step and grid shape passed over, the label checked, the
  // entry count returned.
  int list_header(const std::string& label) {
    p += 20;
    EXPECT_EQ(text(16), label + std::string(16 - label.size(), ' '));
    return get<int>();
  }
};

}  // namespace link_test
