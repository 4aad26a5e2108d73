// The operators of the pesticide and pathogen balance records: which fields each one adds,
// divides or keeps, so that every field of a period line is divided exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "output/pesticide/pest_balance_module.h"

namespace {

namespace pb = pest_balance_module;

// The count holds for a record made of plain floats only. Its size must be a multiple of four
// bytes, or the bit_cast in ramp() does not compile.
template <class R>
constexpr std::size_t nfields = sizeof(R) / sizeof(float);

// A record whose field k holds start + k.
template <class R>
R ramp(float start) {
  std::array<float, nfields<R>> v{};
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = start + static_cast<float>(k);
  return std::bit_cast<R>(v);
}

// The copy follows declaration order, so index k is the k-th declared member. Moving a member in a
// record shifts the index lists in the tests below.
template <class R>
std::array<float, nfields<R>> fields(const R& r) {
  std::array<float, nfields<R>> v{};
  std::memcpy(v.data(), &r, sizeof(R));
  return v;
}

// Expects result field k to be a[k] / x where `divided` holds and a[k] otherwise.
template <class R>
void expect_divided(const R& a, const R& result, float x, const std::vector<std::size_t>& divided) {
  const auto va = fields(a), vr = fields(result);
  for (std::size_t k = 0; k < va.size(); ++k) {
    const bool d = std::find(divided.begin(), divided.end(), k) != divided.end();
    EXPECT_FLOAT_EQ(vr[k], d ? va[k] / x : va[k]) << "field " << k + 1;
  }
}

// Both ends are included: range(2, 14) gives 13 indexes.
std::vector<std::size_t> range(std::size_t first, std::size_t last) {
  std::vector<std::size_t> v;
  for (std::size_t k = first; k <= last; ++k) v.push_back(k);
  return v;
}

TEST(PestBalance, LandscapeOperatorsSeparateStoresFromAmountsMoved) {
  const auto a = ramp<pb::LANDSCAPE_PEST_BALANCE>(1.f);
  // A factor of 0 shows which fields the scaling touches: the moved amounts become 0, while fields
  // 0, 1 and 15 keep 1, 2 and 16.
  const auto cleared = pb::pestbal_rec_scale(a, 0.f);
  const auto v = fields(cleared);
  EXPECT_EQ(v[0], 1.f);
  EXPECT_EQ(v[1], 2.f);
  EXPECT_EQ(v[15], 16.f);
  for (std::size_t k = 2; k <= 14; ++k) EXPECT_EQ(v[k], 0.f) << k;
  const std::vector<std::size_t> stores = {0, 1, 15};
  expect_divided(a, pb::pestbal_rec_div(a, 4.f), 4.f, range(2, 14));
  expect_divided(a, pb::pestbal_rec_ave(a, 4.f), 4.f, stores);
  // Both with the same divisor divide every field once.
  expect_divided(a, pb::pestbal_rec_ave(pb::pestbal_rec_div(a, 4.f), 4.f), 4.f, range(0, 15));
  // Multiplying by 0.5 is checked as a division by 2, so the same helper serves.
  expect_divided(a, pb::pestbal_rec_mult(a, 0.5f), 2.f, range(0, 15));
  const auto s = fields(pb::pestbal_rec_add(a, a));
  for (std::size_t k = 0; k < s.size(); ++k) EXPECT_EQ(s[k], 2.f * static_cast<float>(k + 1));
}

TEST(PestBalance, AquiferAddKeepsTheBuiltSumsStoresWhileSumAddsThem) {
  const pb::AQUIFER_PEST_BALANCE zero{};
  const auto b = ramp<pb::AQUIFER_PEST_BALANCE>(1.f);
  // Starting from a zero record shows what the addition leaves alone: fields 7 and 8 of b hold 8
  // and 9, yet the result keeps the first operand's 0.
  const auto added = fields(pb::aqupest_rec_add(zero, b));
  for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(added[k], static_cast<float>(k + 1));
  EXPECT_EQ(added[7], 0.f);
  EXPECT_EQ(added[8], 0.f);
  EXPECT_EQ(fields(pb::aqupest_rec_sum(zero, b)), fields(b));
  // The two divisions cover fields 0 to 5 and field 6. Fields 7 and 8 are in neither list, so they
  // must come through both unchanged.
  expect_divided(b, pb::aqupest_rec_div(b, 3.f), 3.f, range(0, 5));
  expect_divided(b, pb::aqupest_rec_ave(b, 3.f), 3.f, {6});
}

TEST(PestBalance, ChannelAndReservoirStoresAreDividedByDaysOnly) {
  const auto c = ramp<pb::CH_PESTICIDE_PROCESSES>(1.f);
  expect_divided(c, pb::chpest_rec_div(c, 2.f), 2.f, range(0, 11));
  expect_divided(c, pb::chpest_rec_ave(c, 30.f), 30.f, {12, 13});
  // Field 13 of the ramp holds 14, so a store is doubled to 28 by the addition like any moved
  // amount.
  EXPECT_EQ(fields(pb::chpest_rec_add(c, c))[13], 28.f);
  const auto r = ramp<pb::RES_PESTICIDE_PROCESSES>(1.f);
  expect_divided(r, pb::respest_rec_div(r, 2.f), 2.f, range(0, 11));
  expect_divided(r, pb::respest_rec_ave(r, 30.f), 30.f, {12, 13});
  EXPECT_EQ(fields(pb::respest_rec_add(r, r))[12], 26.f);
}

TEST(PestBalance, PathogenSumsKeepLateralFlowAndEveryField) {
  const auto ones = ramp<pb::PATHOGEN_BALANCE>(1.f);
  const auto s = fields(pb::pathbal_rec_add(ones, ones));
  for (std::size_t k = 0; k < s.size(); ++k) EXPECT_EQ(s[k], 2.f * static_cast<float>(k + 1)) << k;
  // Fields 0 and 1 are left out here and divided by the averaging operator below, so the two lists
  // together cover fields 0 to 10 without overlap.
  expect_divided(ones, pb::pathbal_rec_div(ones, 2.f), 2.f, range(2, 10));
  expect_divided(ones, pb::pathbal_rec_ave(ones, 30.f), 30.f, {0, 1});
}

}  // namespace
