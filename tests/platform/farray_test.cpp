#include "platform/farray.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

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

TEST(Array, CopiesAreDeepAndMovesLeaveTheSourceUnallocated) {
  plat::Array1<plat::Array1<float>> layers(1, 3, plat::Array1<float>(1, 4, 2.0f));
  plat::Array1<plat::Array1<float>> copy = layers;
  copy(2)(4) = 9.0f;
  EXPECT_EQ(layers(2)(4), 2.0f);
  EXPECT_EQ(copy(2)(4), 9.0f);

  plat::Array1<plat::Array1<float>> moved = std::move(copy);
  EXPECT_FALSE(copy.allocated());  // a moved-from array is left unallocated
  EXPECT_EQ(copy.size(), 0);
  EXPECT_EQ(moved(2)(4), 9.0f);

  // An allocated array without elements stays allocated through copies; an unallocated one stays
  // unallocated.
  const plat::Array1<int> none(1, 0);
  const plat::Array1<int> none_copy = none;
  EXPECT_TRUE(none_copy.allocated());
  EXPECT_TRUE(none_copy.empty());
  const plat::Array1<int> never;
  const plat::Array1<int> never_copy = never;
  EXPECT_FALSE(never_copy.allocated());

  plat::Array2<double> g(1, 2, 0, 1, 1.5);
  plat::Array2<double> h;
  h = g;
  g(2, 1) = 0.0;
  EXPECT_EQ(h(2, 1), 1.5);
  auto& self = h;
  h = self;
  EXPECT_EQ(h(1, 0), 1.5);
  EXPECT_EQ(h.size(), 4u);
}

TEST(Array, ReallocationMayTakeItsInitialValueFromItsOwnElements) {
  plat::Array1<plat::Array1<float>> a(1, 2, plat::Array1<float>(1, 3, 4.0f));
  a.allocate(1, 5, a(1));  // a new size: the value is copied before the old elements go
  EXPECT_EQ(a.size(), 5);
  EXPECT_EQ(a(5)(3), 4.0f);
  a(1)(1) = 7.0f;
  a.allocate(1, 5, a(1));  // the same size: the elements are overwritten in place
  EXPECT_EQ(a(4)(1), 7.0f);
}

TEST(Array, ManySmallArraysKeepTheirValuesWhileOthersComeAndGo) {
  // Arrays of a few elements share the small-block store; freeing some and making others of
  // other sizes must leave every value where it was written.
  std::vector<plat::Array1<float>> arrays;
  for (int k = 0; k < 600; ++k) arrays.emplace_back(1, 1 + k % 20, static_cast<float>(k));
  for (int k = 0; k < 600; k += 2) arrays[static_cast<std::size_t>(k)].deallocate();
  for (int k = 0; k < 600; k += 2) arrays[static_cast<std::size_t>(k)].allocate(1, 1 + (k * 7) % 23, -static_cast<float>(k));
  for (int k = 0; k < 600; ++k) {
    const auto& a = arrays[static_cast<std::size_t>(k)];
    const float expect = k % 2 == 0 ? -static_cast<float>(k) : static_cast<float>(k);
    ASSERT_EQ(a.size(), k % 2 == 0 ? 1 + (k * 7) % 23 : 1 + k % 20) << k;
    for (float v : a) ASSERT_EQ(v, expect) << k;
  }
}

TEST(Array, LargeArraysStartOnALargePageAndKeepTheirValues) {
  // Just below, at and above the size from which blocks are placed on large pages, also in a
  // standard container with the arrays' allocator; a reallocation keeps the initial value.
  constexpr auto min = plat::array_detail::LARGE_BLOCK_MIN / sizeof(double);
  for (const std::size_t n : {min - 1, min, min + 12345}) {
    plat::Array1<double> a(1, static_cast<int>(n), 2.5);
    const auto at = reinterpret_cast<std::uintptr_t>(&a(1));
    EXPECT_EQ(at % plat::array_detail::LARGE_PAGE == 0, n >= min) << n;
    a(static_cast<int>(n)) = -1.0;
    EXPECT_EQ(a(1), 2.5);
    EXPECT_EQ(a(static_cast<int>(n)), -1.0);
    a.allocate(0, static_cast<int>(n), a(1));
    EXPECT_EQ(a(static_cast<int>(n)), 2.5) << n;
    std::vector<double, plat::BlockAllocator<double>> v(n, 3.0);
    v.resize(n + 1, 4.0);
    EXPECT_EQ(v.front(), 3.0);
    EXPECT_EQ(v.back(), 4.0);
  }
}

namespace {
struct GatheredLayer {
  plat::Array1<float> a;
  plat::Array1<double> b;
};
struct GatheredRecord {
  plat::Array1<GatheredLayer> layers;
  plat::Array1<int> marks;
};
GatheredRecord gathered_record(int k) {
  GatheredRecord r;
  r.layers.allocate(1, 1 + k % 3);
  for (int l = 1; l <= r.layers.ubound(); ++l) {
    r.layers(l).a.allocate(1, 1 + (k + l) % 5, static_cast<float>(k * 10 + l));
    r.layers(l).b.allocate(0, 2 + l, static_cast<double>(-k - l));
  }
  r.marks.allocate(1, 7, k);
  return r;
}
void take_records_again(std::vector<GatheredRecord>& records) {
  for (auto& r : records) {
    GatheredRecord copy(r);
    r = std::move(copy);
  }
}
void expect_gathered_values(const std::vector<GatheredRecord>& records) {
  for (int k = 0; k < static_cast<int>(records.size()); ++k) {
    const GatheredRecord& r = records[static_cast<std::size_t>(k)];
    ASSERT_EQ(r.layers.size(), 1 + k % 3) << k;
    for (int l = 1; l <= r.layers.ubound(); ++l) {
      ASSERT_EQ(r.layers(l).a.size(), 1 + (k + l) % 5);
      for (float v : r.layers(l).a) ASSERT_EQ(v, static_cast<float>(k * 10 + l));
      ASSERT_EQ(r.layers(l).b.lbound(), 0);
      for (double v : r.layers(l).b) ASSERT_EQ(v, static_cast<double>(-k - l));
    }
    for (int v : r.marks) ASSERT_EQ(v, k);
  }
}
}  // namespace

TEST(BlockGathering, RecordsTakenAgainLieOneAfterTheOtherAndKeepTheirValues) {
  std::vector<GatheredRecord> records;
  for (int k = 0; k < 40; ++k) records.push_back(gathered_record(k));
  // Blocks freed before the gathering lie in the small-block store's lists: the gathering must
  // not take those.
  for (int k = 0; k < 200; ++k) plat::Array1<float>(1, 1 + k % 9, 0.0f).deallocate();
  std::size_t bytes = 0;
  {
    plat::BlockGathering measure;
    take_records_again(records);
    bytes = measure.counted();
  }
  expect_gathered_values(records);
#if !defined(__SANITIZE_ADDRESS__)
  // 40 records: the layer list, each layer's two lists, the marks; each block rounded to its alignment.
  EXPECT_GT(bytes, 40 * (sizeof(GatheredLayer) + 7 * sizeof(int)));
#endif
  {
    plat::BlockGathering region(bytes);
    take_records_again(records);
  }
  expect_gathered_values(records);
#if !defined(__SANITIZE_ADDRESS__)
  // Every block of record k+1 lies after every block of record k, all within the counted bytes.
  const auto at = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
  const std::uintptr_t first = at(&records.front().layers(1));
  std::uintptr_t last_end = first;
  for (const GatheredRecord& r : records) {
    EXPECT_GE(at(&r.layers(1)), last_end);
    EXPECT_LT(at(&r.marks(7)), first + bytes);
    EXPECT_GT(at(&r.marks(1)), at(&r.layers(r.layers.ubound()).b(0)));
    last_end = at(&r.marks(7)) + sizeof(int);
    EXPECT_TRUE(plat::array_detail::gathered(&r.layers(1).a(1)));
  }
  EXPECT_EQ(last_end - first <= bytes, true);
#endif
  // Arrays of the region change size and are freed like any other; a reallocation of the same
  // size keeps its place.
  float* kept = &records[3].layers(1).a(1);
  records[3].layers(1).a.allocate(1, records[3].layers(1).a.size(), 5.0f);
  EXPECT_EQ(&records[3].layers(1).a(1), kept);
  records[4].marks.allocate(1, 30, -1);
  EXPECT_EQ(records[4].marks(30), -1);
  EXPECT_FALSE(plat::array_detail::gathered(&records[4].marks(1)));
  records.clear();
  // All its blocks freed, the region is given back; the next gathering takes one of its own.
  EXPECT_FALSE(plat::array_detail::gathered(kept));
  std::vector<GatheredRecord> again;
  for (int k = 0; k < 5; ++k) again.push_back(gathered_record(k));
  {
    plat::BlockGathering region(1 << 16);
    take_records_again(again);
  }
  expect_gathered_values(again);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_TRUE(plat::array_detail::gathered(&again[2].marks(1)));
#endif
}

TEST(BlockGathering, ARegionTooSmallOrTooLargeToHaveLeavesTheRestInTheUsualPlaces) {
  std::vector<GatheredRecord> records;
  for (int k = 0; k < 30; ++k) records.push_back(gathered_record(k));
  {
    plat::BlockGathering region(256);
    take_records_again(records);
  }
  expect_gathered_values(records);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_TRUE(plat::array_detail::gathered(&records[0].layers(1)));
  EXPECT_FALSE(plat::array_detail::gathered(&records[29].marks(1)));
#endif
  records.clear();
  // More than the system can give: the gathering takes nothing and the copies keep their values.
  for (int k = 0; k < 5; ++k) records.push_back(gathered_record(k));
  {
    plat::BlockGathering region(std::size_t{1} << 62);
    take_records_again(records);
  }
  expect_gathered_values(records);
  EXPECT_FALSE(plat::array_detail::gathered(&records[0].layers(1)));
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
