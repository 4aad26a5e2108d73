#include "platform/farray.h"

#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <utility>

#include "platform/fchar.h"

TEST(Array, KeepsLowerBoundsAndColumnMajorOrder) {
  plat::Array1<int> a(0, 3, 7);
  EXPECT_EQ(a.size(), 4);
  a(0) = 1;
  EXPECT_EQ(a(0), 1);
  EXPECT_EQ(a(3), 7);

  plat::Array2<float> b(1, 3, 1, 2);
  b(2, 1) = 5.f;
  b(1, 2) = 6.f;
  EXPECT_EQ(b.data()[1], 5.f);  // first index fastest
  EXPECT_EQ(b.data()[3], 6.f);

  plat::Array3<double> c(1, 3, 1, 2, 1, 2);
  c(3, 2, 2) = 9.0;
  EXPECT_EQ(c.data()[11], 9.0);
  EXPECT_EQ(c.extent(3), 2);
}

TEST(Array, EmptyWhenUpperBelowLower) {
  plat::Array1<int> a(1, 0);
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(a.allocated());
  a.deallocate();
  EXPECT_FALSE(a.allocated());
}

TEST(Array, BoundsBeyondAnIntIndexAreTooLargeToHold) {
  // Extents are computed in 64 bits: bounds read from a file that an int index cannot address,
  // or whose element count overflows, are refused before any memory is taken, and the array
  // keeps what it held.
  const std::pair<int, int> ranges[] = {{INT_MIN, INT_MAX}, {-2, INT_MAX}, {INT_MIN, 1}};
  for (const auto& [lb, ub] : ranges) {
    plat::Array1<int> a(0, 2, 5);
    EXPECT_THROW(a.allocate(lb, ub), std::bad_alloc) << lb << ".." << ub;
    EXPECT_EQ(a.lbound(), 0);
    EXPECT_EQ(a.ubound(), 2);
    EXPECT_EQ(a(2), 5);
  }
  plat::Array2<double> b(1, 2, 1, 2);
  EXPECT_THROW(b.allocate(1, INT_MAX, 1, INT_MAX), std::bad_alloc);  // 2^62 elements
  EXPECT_EQ(b.size(), 4u);
  plat::Array3<float> g(1, 2, 1, 2, 1, 2);
  EXPECT_THROW(g.allocate(1, INT_MAX, 1, INT_MAX, 1, INT_MAX), std::bad_alloc);  // overflows 64 bits
  EXPECT_EQ(g.size(), 8u);

  plat::Array1<int> top(INT_MAX, INT_MAX);  // the largest index still works
  EXPECT_EQ(top.size(), 1);
  top.allocate(INT_MAX, INT_MAX - 1);
  EXPECT_TRUE(top.empty());
}

#ifdef PLOV_BOUNDS_CHECK
TEST(ArrayDeath, OutOfBoundsIsCaught) {
  plat::Array1<int> a(1, 3);
  EXPECT_DEATH(a(4) = 1, "outside bounds");
  EXPECT_DEATH(a(0) = 1, "outside bounds");
}
#endif

TEST(Chr, CutsPadsAndComparesWithoutTrailingBlanks) {
  plat::Chr<5> s("abcdefg");
  EXPECT_EQ(s.view(), "abcde");
  plat::Chr<8> t("ab");
  EXPECT_EQ(t.view(), "ab      ");
  EXPECT_TRUE(t == "ab");
  EXPECT_TRUE(t == "ab   ");
  EXPECT_FALSE(t == " ab");
  plat::Chr<3> u("ab");
  EXPECT_TRUE(t == u);
  u = std::string_view();  // a view with no storage behind it
  EXPECT_EQ(u.view(), "   ");
}
