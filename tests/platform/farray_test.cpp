#include "platform/farray.h"

#include <gtest/gtest.h>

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
}
