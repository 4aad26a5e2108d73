#include "platform/farray.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/fchar.h"

TEST(Array, KeepsLowerBoundsAndColumnMajorOrder) {
  plat::Array1<int, 0> a(0, 3, 7);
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
    plat::Array1<int, plat::ANY_LBOUND> a(0, 2, 5);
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

  plat::Array1<int, plat::ANY_LBOUND> top(INT_MAX, INT_MAX);  // the largest index still works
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

  plat::Array2<double, 1, 0> g(1, 2, 0, 1, 1.5);
  plat::Array2<double, 1, 0> h;
  h = g;
  g(2, 1) = 0.0;
  EXPECT_EQ(h(2, 1), 1.5);
  auto& self = h;
  h = self;
  EXPECT_EQ(h(1, 0), 1.5);
  EXPECT_EQ(h.size(), 4u);
}

// Assigning into an array of the same size copies the elements into its own block, for lists of
// one element up to more than a few, of plain values and of arrays alike; a different size, or a
// lower bound of its own, takes the source's.
TEST(Array, AssignmentIntoAnArrayOfTheSameSizeCopiesEveryElement) {
  for (int n = 1; n <= 6; ++n) {
    plat::Array1<float, plat::ANY_LBOUND> from(1, n), to(0, n - 1, -1.0f);
    for (int i = 1; i <= n; ++i) from(i) = 0.5f * i;
    const float* const own = &to(0);
    to = from;
    EXPECT_EQ(&to(1), own) << n;  // the same block, now holding 1..n
    EXPECT_EQ(to.lbound(), 1);
    EXPECT_EQ(to.ubound(), n);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(to(i), 0.5f * i) << n << " " << i;
    from(n) = 7.0f;
    EXPECT_EQ(to(n), 0.5f * n) << n;  // deep
    plat::Array1<plat::Array1<float>> nested(1, n, plat::Array1<float>(1, 2, 3.0f)), other(1, n);
    other = nested;
    nested(1)(2) = 8.0f;
    EXPECT_EQ(other(1)(2), 3.0f) << n;
    EXPECT_EQ(other(n).size(), 2) << n;
    plat::Array1<float, plat::ANY_LBOUND> longer(1, n + 1, 1.0f);
    to = longer;
    EXPECT_EQ(to.size(), n + 1) << n;
  }
}

// An element is found from its index alone: element i of a(lb:ub) lies i - lb places after the
// first, for lower bounds below, at and above 0 and at the ends of the int range, through copies,
// moves, swaps and reallocations that change the lower bound but keep the block.
TEST(Array, ElementsLieInOrderFromTheFirstForEveryLowerBound) {
  const int lbs[] = {INT_MIN, -7, -1, 0, 1, 2, 365, INT_MAX - 5};
  for (const int lb : lbs) {
    for (int n = lb == INT_MIN ? 1 : 0; n <= 6; ++n) {  // INT_MIN - 1 is no int
      const int ub = lb + (n - 1);
      plat::Array1<double, plat::ANY_LBOUND> a(lb, ub);
      ASSERT_TRUE(a.allocated());
      EXPECT_EQ(a.size(), n);
      EXPECT_EQ(a.end() - a.begin(), n) << lb << " " << n;
      EXPECT_EQ(a.data() == nullptr, n == 0) << lb << " " << n;
      EXPECT_EQ(a.place_to_ask(), a.begin()) << lb << " " << n;
      for (int k = 0; k < n; ++k) {
        EXPECT_EQ(&a(lb + k), a.begin() + k) << lb << " " << n << " " << k;
        a(lb + k) = 0.25 * k - 1.0;
      }
      const plat::Array1<double, plat::ANY_LBOUND> copy = a;
      plat::Array1<double, plat::ANY_LBOUND> moved = plat::Array1<double, plat::ANY_LBOUND>(a);
      plat::Array1<double, plat::ANY_LBOUND> swapped;
      swapped.swap(moved);
      EXPECT_FALSE(moved.allocated());
      for (int k = 0; k < n; ++k) {
        EXPECT_EQ(copy(lb + k), 0.25 * k - 1.0) << lb << " " << n << " " << k;
        EXPECT_EQ(swapped(lb + k), 0.25 * k - 1.0) << lb << " " << n << " " << k;
        EXPECT_EQ(&copy(lb + k), copy.begin() + k);
      }
      if (n == 0) continue;
      // The same count at another lower bound keeps the block.
      const int lb2 = lb > 0 ? lb - 3 : lb + 3;
      double* const block = a.begin();
      a.allocate(lb2, lb2 + (n - 1), 2.5);
      EXPECT_EQ(a.begin(), block) << lb << " " << n;
      EXPECT_EQ(&a(lb2), block);
      EXPECT_EQ(&a(lb2 + (n - 1)), block + (n - 1));
      EXPECT_EQ(a(lb2 + (n - 1)), 2.5);
      a = copy;  // the same count again: the copy's bounds, the own block
      EXPECT_EQ(a.begin(), block);
      EXPECT_EQ(a.lbound(), lb);
      EXPECT_EQ(a(ub), copy(ub)) << lb << " " << n;
    }
  }
  plat::Array1<float, plat::ANY_LBOUND> never;
  EXPECT_EQ(never.begin(), nullptr);
  EXPECT_EQ(never.end(), nullptr);
  EXPECT_EQ(never.data(), nullptr);
  never.allocate(-2, 1, 3.0f);
  EXPECT_EQ(never(-2), 3.0f);
  EXPECT_EQ(&never(1), never.begin() + 3);
  never.deallocate();
  EXPECT_FALSE(never.allocated());
  EXPECT_EQ(never.begin(), nullptr);
}

// Element (i, j) of a(lb1:ub1, lb2:ub2) lies (i - lb1) + (j - lb2) n1 places after the first, for
// lower bounds below, at and above 0, through copies, moves, swaps and a reallocation at other
// bounds of the same count, which keeps the block.
TEST(Array, TwoIndexElementsLieInOrderFromTheFirstForEveryLowerBound) {
  const int lbs[] = {INT_MIN / 8, -3, 0, 1, 5, INT_MAX / 8};
  for (const int lb1 : lbs) {
    for (const int lb2 : lbs) {
      for (const auto& [n1, n2] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{1, 1}, std::pair{2, 5}, std::pair{7, 3}}) {
        plat::Array2<float, plat::ANY_LBOUND, plat::ANY_LBOUND> a(lb1, lb1 + n1 - 1, lb2, lb2 + n2 - 1);
        ASSERT_TRUE(a.allocated());
        EXPECT_EQ(a.end() - a.begin(), n1 * n2);
        EXPECT_EQ(a.data() == nullptr, n1 * n2 == 0);
        for (int j = 0; j < n2; ++j)
          for (int i = 0; i < n1; ++i) {
            EXPECT_EQ(&a(lb1 + i, lb2 + j), a.begin() + (i + j * n1)) << lb1 << " " << lb2 << " " << i << " " << j;
            a(lb1 + i, lb2 + j) = static_cast<float>(i - 2 * j);
          }
        const plat::Array2<float, plat::ANY_LBOUND, plat::ANY_LBOUND> copy = a;
        plat::Array2<float, plat::ANY_LBOUND, plat::ANY_LBOUND> swapped;
        plat::Array2<float, plat::ANY_LBOUND, plat::ANY_LBOUND> moved = plat::Array2<float, plat::ANY_LBOUND, plat::ANY_LBOUND>(a);
        swapped.swap(moved);
        EXPECT_FALSE(moved.allocated());
        for (int j = 0; j < n2; ++j)
          for (int i = 0; i < n1; ++i) {
            EXPECT_EQ(copy(lb1 + i, lb2 + j), static_cast<float>(i - 2 * j));
            EXPECT_EQ(swapped(lb1 + i, lb2 + j), static_cast<float>(i - 2 * j));
          }
        if (n1 * n2 == 0) continue;
        float* const block = a.begin();
        a.allocate(lb2, lb2 + n2 - 1, lb1, lb1 + n1 - 1, 4.0f);  // the same count, bounds transposed
        EXPECT_EQ(a.begin(), block);
        EXPECT_EQ(&a(lb2 + n2 - 1, lb1 + n1 - 1), block + (n1 * n2 - 1));
        EXPECT_EQ(&a(lb2, lb1 + 1 % n1), block + (1 % n1) * n2);
        EXPECT_EQ(a(lb2, lb1), 4.0f);
      }
    }
  }
  plat::Array2<double, plat::ANY_LBOUND, plat::ANY_LBOUND> never;
  EXPECT_EQ(never.begin(), nullptr);
  EXPECT_EQ(never.end(), nullptr);
  EXPECT_EQ(never.data(), nullptr);
  never.allocate(0, 1, -1, 0, 2.0);
  EXPECT_EQ(&never(1, 0), never.begin() + 3);
  never.deallocate();
  EXPECT_FALSE(never.allocated());
  EXPECT_EQ(never.begin(), nullptr);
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

TEST(Array, ArraysAcrossTheSmallBlockBoundKeepTheirValuesWhileOthersComeAndGo) {
  // Sizes from one element to past the largest small block, many enough to use several chunks of
  // the store and to leave rests of chunks to their classes; freeing every third and making
  // others in their place must leave every value where it was written.
  constexpr int most = static_cast<int>(plat::array_detail::SMALL_BLOCK_MAX / sizeof(double)) + 3;
  auto size_of = [](int k, int round) { return 1 + (k * (7 + round)) % most; };
  std::vector<plat::Array1<double>> arrays;
  for (int k = 0; k < 2000; ++k) arrays.emplace_back(1, size_of(k, 0), static_cast<double>(k));
  for (int k = 0; k < 2000; k += 3) arrays[static_cast<std::size_t>(k)].deallocate();
  for (int k = 0; k < 2000; k += 3) arrays[static_cast<std::size_t>(k)].allocate(1, size_of(k, 1), -1.0 * k);
  for (int k = 0; k < 2000; ++k) {
    const auto& a = arrays[static_cast<std::size_t>(k)];
    const bool again = k % 3 == 0;
    ASSERT_EQ(a.size(), size_of(k, again ? 1 : 0)) << k;
    for (double v : a) ASSERT_EQ(v, again ? -1.0 * k : static_cast<double>(k)) << k;
  }
}

#if defined(__linux__)
namespace {

// The flags ("VmFlags" of /proc/self/smaps) of the mapping that holds address `at`; empty when
// the system does not tell.
std::string mapping_flags(std::uintptr_t at) {
  std::ifstream in("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    std::uintptr_t lo = 0, hi = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> lo >> dash >> hi && dash == '-' && line.find(':') > line.find(' ')) {
      inside = at >= lo && at < hi;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return line;
  }
  return {};
}

bool large_pages_on_request() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(in, modes);
  return modes.find("[madvise]") != std::string::npos || modes.find("[always]") != std::string::npos;
}

}  // namespace

TEST(Array, LargePagesAreAskedForThePagesAnArrayFillsWholeAndNotForItsLastPartFilledOne) {
  // Two and a half large pages of doubles: the first two are asked for as large pages, the half
  // filled third keeps small pages, so that only what the array touches of it is resident.
  if (!large_pages_on_request()) GTEST_SKIP() << "the system offers no large pages on request";
  constexpr std::size_t page = plat::array_detail::LARGE_PAGE;
  constexpr int n = static_cast<int>((2 * page + page / 2) / sizeof(double));
  plat::Array1<double> a(1, n, 1.0);
  const auto first = reinterpret_cast<std::uintptr_t>(&a(1));
  const auto last = reinterpret_cast<std::uintptr_t>(&a(n));
  ASSERT_EQ(first % page, 0u);
  const std::string whole = mapping_flags(first), part = mapping_flags(last);
  if (whole.empty()) GTEST_SKIP() << "the system does not list its mappings' flags";
  EXPECT_NE(whole.find(" hg"), std::string::npos) << whole;
  EXPECT_EQ(part.find(" hg"), std::string::npos) << part;
  EXPECT_NE(part.find(" nh"), std::string::npos) << part;  // also where large pages come unasked
  EXPECT_EQ(a(n), 1.0);
}
#endif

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
    a.allocate(1, static_cast<int>(n) + 1, a(1));
    EXPECT_EQ(a(static_cast<int>(n) + 1), 2.5) << n;
    std::vector<double, plat::BlockAllocator<double>> v(n, 3.0);
    v.resize(n + 1, 4.0);
    EXPECT_EQ(v.front(), 3.0);
    EXPECT_EQ(v.back(), 4.0);
  }
}

namespace {

// Element i of a one-index array with its lower bound fixed by the type lies i - LB places after
// the first, through copies, moves, swaps and a reallocation of the same count; unallocated, the
// array holds nothing and its bounds are LB..LB-1.
template <int LB>
void check_fixed_lower_bound() {
  plat::Array1<double, LB> never;
  EXPECT_FALSE(never.allocated());
  EXPECT_EQ(never.lbound(), LB);
  EXPECT_EQ(never.ubound(), LB - 1);
  EXPECT_EQ(never.size(), 0);
  EXPECT_TRUE(never.empty());
  EXPECT_EQ(never.begin(), nullptr);
  EXPECT_EQ(never.end(), nullptr);
  EXPECT_EQ(never.place_to_ask(), nullptr);
  for (int n = 0; n <= 6; ++n) {
    const int ub = LB + n - 1;
    plat::Array1<double, LB> a(LB, ub, 1.5);
    ASSERT_TRUE(a.allocated());
    EXPECT_EQ(a.lbound(), LB);
    EXPECT_EQ(a.size(), n);
    EXPECT_EQ(a.end() - a.begin(), n);
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(&a(LB + k), a.begin() + k) << LB << " " << n << " " << k;
      a(LB + k) = 0.5 * k;
    }
    const plat::Array1<double, LB> copy = a;
    plat::Array1<double, LB> moved = plat::Array1<double, LB>(a);
    plat::Array1<double, LB> swapped;
    swapped.swap(moved);
    EXPECT_FALSE(moved.allocated());
    EXPECT_EQ(moved.lbound(), LB);
    EXPECT_EQ(moved.ubound(), LB - 1);
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(copy(LB + k), 0.5 * k);
      EXPECT_EQ(swapped(LB + k), 0.5 * k);
      EXPECT_EQ(&swapped(LB + k), swapped.begin() + k);
    }
    if (n == 0) continue;
    double* const block = a.begin();
    a.allocate(LB, ub, -1.0);  // the same count keeps the block
    EXPECT_EQ(a.begin(), block);
    EXPECT_EQ(a(ub), -1.0);
    a = copy;
    EXPECT_EQ(a.begin(), block);
    EXPECT_EQ(a(ub), copy(ub));
    a.deallocate();
    EXPECT_EQ(a.ubound(), LB - 1);
    EXPECT_EQ(a.begin(), nullptr);
  }
}

// The same for a two-index array with both lower bounds fixed by the type.
template <int LB1, int LB2>
void check_fixed_lower_bounds() {
  for (const auto& [n1, n2] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{1, 1}, std::pair{3, 4}}) {
    plat::Array2<float, LB1, LB2> a(LB1, LB1 + n1 - 1, LB2, LB2 + n2 - 1);
    ASSERT_TRUE(a.allocated());
    EXPECT_EQ(a.lbound(1), LB1);
    EXPECT_EQ(a.lbound(2), LB2);
    EXPECT_EQ(a.end() - a.begin(), n1 * n2);
    for (int j = 0; j < n2; ++j)
      for (int i = 0; i < n1; ++i) {
        EXPECT_EQ(&a(LB1 + i, LB2 + j), a.begin() + (i + j * n1)) << n1 << " " << n2 << " " << i << " " << j;
        a(LB1 + i, LB2 + j) = static_cast<float>(i + 10 * j);
      }
    const plat::Array2<float, LB1, LB2> copy = a;
    plat::Array2<float, LB1, LB2> swapped, moved = plat::Array2<float, LB1, LB2>(a);
    swapped.swap(moved);
    EXPECT_FALSE(moved.allocated());
    EXPECT_EQ(moved.size(), 0u);
    for (int j = 0; j < n2; ++j)
      for (int i = 0; i < n1; ++i) {
        EXPECT_EQ(copy(LB1 + i, LB2 + j), static_cast<float>(i + 10 * j));
        EXPECT_EQ(swapped(LB1 + i, LB2 + j), static_cast<float>(i + 10 * j));
      }
  }
}

}  // namespace

TEST(Array, ElementsLieInOrderFromTheFirstForAFixedLowerBound) {
  check_fixed_lower_bound<1>();
  check_fixed_lower_bound<0>();
  check_fixed_lower_bound<-3>();
  check_fixed_lower_bounds<1, 1>();
  check_fixed_lower_bounds<1, 0>();
  check_fixed_lower_bounds<0, 1>();
}

// A fixed lower bound takes no room: an array is its block's place and its bounds, and one whose
// lower bound varies keeps that bound in what would otherwise be padding (one index) or beside
// its other bounds (two).
TEST(Array, AFixedLowerBoundTakesNoRoom) {
  EXPECT_EQ(sizeof(plat::Array1<float>), 2 * sizeof(void*));
  EXPECT_EQ(sizeof(plat::Array1<float, 0>), 2 * sizeof(void*));
  EXPECT_EQ(sizeof(plat::Array1<float, plat::ANY_LBOUND>), 2 * sizeof(void*));
  EXPECT_EQ(sizeof(plat::Array2<float>), sizeof(void*) + sizeof(std::ptrdiff_t) + 2 * sizeof(int));
  EXPECT_LE(sizeof(plat::Array2<float, plat::ANY_LBOUND, plat::ANY_LBOUND>),
            sizeof(void*) + sizeof(std::ptrdiff_t) + 4 * sizeof(int));
}

// A fixed-bound array given another lower bound would hold elements that no index finds: the
// program stops in every build, before the array changes.
TEST(ArrayDeath, AnotherLowerBoundForAFixedBoundArrayStops) {
  plat::Array1<int> a(1, 3);
  EXPECT_DEATH(a.allocate(0, 3), "lower bound 0 given to an array whose lower bound is 1");
  plat::Array1<int, 0> t;
  EXPECT_DEATH(t.allocate(1, 4), "lower bound 1 given to an array whose lower bound is 0");
  plat::Array2<float, 1, 0> g;
  EXPECT_DEATH(g.allocate(1, 2, 1, 2), "dim 2: lower bound 1 given");
  EXPECT_DEATH((plat::Array1<float>(-1, 2)), "lower bound -1 given");
}

#ifdef PLOV_BOUNDS_CHECK
TEST(ArrayDeath, OutOfBoundsIsCaught) {
  plat::Array1<int> a(1, 3);
  EXPECT_DEATH(a(4) = 1, "outside bounds");
  EXPECT_DEATH(a(0) = 1, "outside bounds");
  plat::Array1<int, 0> t(0, 2);
  EXPECT_DEATH(t(3) = 1, "outside bounds");
  plat::Array2<float, 1, 0> g(1, 2, 0, 1);
  EXPECT_DEATH(g(1, 2) = 1.f, "outside bounds");
  EXPECT_DEATH(g(0, 0) = 1.f, "outside bounds");
  plat::Array1<int> never;
  EXPECT_DEATH(never(1) = 1, "outside bounds");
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
