// Storage routing of a reach's sediment size-class values on its store and outflow rows.
#include <gtest/gtest.h>

#include <array>

#include "objects/objects_module.h"
#include "platform/farray.h"
#include "water_bodies/channel_day_shared.h"

namespace {

struct SedClassCase {
  const char* what;
  float c, ttime;
  std::array<float, 7> stor, in;  // the store before and the day's inflow values
  std::array<float, 7> out, left;  // the outflow values and the store after, worked by hand
};

}  // namespace

// Above a day of travel time the day's values join the store and c of the old store leaves; at a
// day or less c of the day's values leave with the whole old store. Either way the outflow and the
// store left hold the old store and the inflow, and row `row` of the rates gets out / 86400 m3/s
// and 0 in place 8, the other rows nothing.
TEST(ChannelSedClassRouting, StoreAndOutflowHoldWhatCameIn) {
  const std::array<float, 7> stor{2.f, 4.f, 0.f, 1.f, 8.f, 0.5f, 0.f};
  const std::array<float, 7> in{1.f, 0.f, 3.f, 2.f, 0.f, 0.5f, 4.f};
  const std::array<float, 7> none{};
  const SedClassCase cases[] = {
      {"a quarter of the store leaves (30 h)", 0.25f, 30.f, stor, in,
       {0.5f, 1.f, 0.f, 0.25f, 2.f, 0.125f, 0.f}, {2.5f, 3.f, 3.f, 2.75f, 6.f, 0.875f, 4.f}},
      {"a quarter of the inflow leaves with the store (24 h)", 0.25f, 24.f, stor, in,
       {2.25f, 4.f, 0.75f, 1.5f, 8.f, 0.625f, 1.f}, {0.75f, 0.f, 2.25f, 1.5f, 0.f, 0.375f, 3.f}},
      {"all leaves (6 h)", 1.f, 6.f, stor, in, {3.f, 4.f, 3.f, 3.f, 8.f, 1.f, 4.f}, none},
      {"nothing leaves (48 h)", 0.f, 48.f, stor, in, none, {3.f, 4.f, 3.f, 3.f, 8.f, 1.f, 4.f}},
      {"an empty store and no inflow", 0.5f, 12.f, none, none, none, none},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    std::array<float, 7> held = t.stor;
    objects_module::AUX_VALUES inflow, outflow;
    for (int k = 1; k <= 7; ++k) {
      inflow(k) = t.in[k - 1];
      outflow(k) = -1.f;
    }
    plat::Array2<float> rates(1, 3, 1, 8, 9.f);
    channel_sed_class_routing(held, inflow, outflow, rates, 2, t.c, t.ttime);
    for (int k = 1; k <= 7; ++k) {
      SCOPED_TRACE(k);
      EXPECT_FLOAT_EQ(outflow(k), t.out[k - 1]);
      EXPECT_FLOAT_EQ(held[k - 1], t.left[k - 1]);
      EXPECT_FLOAT_EQ(outflow(k) + held[k - 1], t.stor[k - 1] + t.in[k - 1]);
      EXPECT_FLOAT_EQ(rates(2, k), t.out[k - 1] / 86400.f);
    }
    EXPECT_EQ(rates(2, 8), 0.f);
    for (int row : {1, 3})
      for (int k = 1; k <= 8; ++k) EXPECT_EQ(rates(row, k), 9.f) << row << " " << k;
  }
}
