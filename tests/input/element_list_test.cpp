// Expansion of compact element lists, well formed and malformed.
#include <gtest/gtest.h>

#include <vector>

#include "input/element_list.h"
#include "input/table_reader.h"

namespace {

struct Case {
  std::vector<int> compact;
  std::vector<int> expected;
  bool ok;
};

TEST(ElementListExpand, RangesSinglesAndMalformedLists) {
  const Case cases[] = {
      {{}, {}, true},
      {{5}, {5}, true},
      {{1, -4, 9}, {1, 2, 3, 4, 9}, true},
      {{7, -7}, {7}, true},           // range ending at its start
      {{7, -5}, {}, true},            // backwards: empty
      {{5, 0}, {}, true},             // a zero after a number makes it vanish
      {{4, 2, -3}, {4, 2, 3}, true},  // singles and ranges keep their order
      {{1, -3, 2, -4}, {1, 2, 3, 2, 3, 4}, true},  // duplicates kept
      {{3, 10, -12, 1}, {3, 10, 11, 12, 1}, true},
      // Malformed lists never yield numbers below 1.
      {{1, -5, -8}, {1, 2, 3, 4, 5}, false},  // two non-positive values in a row
      {{0}, {}, false},
      {{-3}, {}, false},
      {{0, -3, 4}, {4}, false},               // a range starting at 0
      {{-2, 6}, {6}, false},
  };
  for (const auto& c : cases) {
    std::vector<int> out{99};
    const bool ok = element_list_expand(c.compact, 100, out);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(ok, c.ok);
    for (int e : out) EXPECT_GE(e, 1);
  }
}

TEST(ElementListExpand, NumbersAboveTheObjectCountAreRejected) {
  std::vector<int> out;
  EXPECT_FALSE(element_list_expand(std::vector<int>{2, -2000000000}, 5, out));
  EXPECT_EQ(out, (std::vector<int>{2, 3, 4, 5}));
  EXPECT_FALSE(element_list_expand(std::vector<int>{3, 6}, 5, out));
  EXPECT_EQ(out, (std::vector<int>{3}));
  EXPECT_TRUE(element_list_expand(std::vector<int>{3, -5}, 5, out));
  EXPECT_EQ(out, (std::vector<int>{3, 4, 5}));
}

TEST(ElementListExpand, RepeatedRangesNeverExpandBeyondTheMostEntries) {
  // Each range is valid, but together they would expand to three million numbers.
  const int n = dbio::max_entries;
  std::vector<int> out;
  EXPECT_FALSE(element_list_expand(std::vector<int>{1, -n, 1, -n, 1, -n}, n, out));
  EXPECT_EQ(out.size(), static_cast<std::size_t>(n));
  EXPECT_TRUE(element_list_expand(std::vector<int>{1, -n}, n, out));
  EXPECT_EQ(out.size(), static_cast<std::size_t>(n));
}

}  // namespace
