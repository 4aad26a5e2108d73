// The channel day's record, which the command loop holds and hands to each channel's step:
// beginning it for a channel leaves nothing of the channel or day before in its scalars and work
// hydrographs, keeps its lists' sizes, and makes it the record a flow-control table reads for
// that channel's outflow, whichever record the caller holds.
#include <gtest/gtest.h>

#include "control/module_reset.h"
#include "water_bodies/vk_channel_module.h"

namespace {

namespace vkm = vk_channel_module;

TEST(ChannelDayRecord, BeginningItForAChannelKeepsNothingOfTheDayBefore) {
  reset_all_modules();
  vkm::vk_channel_records_ensure(2);
  vkm::vk_ch(1).obj_no = 5;
  vkm::vk_ch(2).obj_no = 6;
  vkm::CHANNEL_DAY a, b;
  vkm::channel_day_begin(a, 1, 0);
  a.ht_out.flo = 300.f;
  a.rchdep = a.rttime = a.wtemp = a.peakrate = a.sfc_area = a.ebank_t = a.fp_dep_t = 2.f;
  a.ht_in.no3 = a.ht_in_conc.dox = 4.f;
  a.step_dep.allocate(1, 24, 0.5f);
  a.pest_frac_sol.allocate(1, 3, 0.7f);
  float flo = 0.f;
  ASSERT_TRUE(vkm::channel_outflow_today(5, flo));
  EXPECT_EQ(flo, 300.f);

  // Another record begun for channel 2: the flow-control read follows it.
  vkm::channel_day_begin(b, 2, 7);
  b.ht_out.flo = 40.f;
  EXPECT_FALSE(vkm::channel_outflow_today(5, flo));
  ASSERT_TRUE(vkm::channel_outflow_today(6, flo));
  EXPECT_EQ(flo, 40.f);

  // The first record begun again, for channel 2 the next day.
  vkm::channel_day_begin(a, 2, 7);
  EXPECT_EQ(a.ich, 2);
  EXPECT_EQ(a.ich2, 7);
  for (float v : {a.rchdep, a.rttime, a.wtemp, a.peakrate, a.sfc_area, a.ebank_t, a.fp_dep_t, a.ht_out.flo,
                  a.ht_in.no3, a.ht_in_conc.dox})
    EXPECT_EQ(v, 0.f);
  EXPECT_EQ(a.step_dep.size(), 24);
  EXPECT_EQ(a.pest_frac_sol.size(), 3);
  ASSERT_TRUE(vkm::channel_outflow_today(6, flo));
  EXPECT_EQ(flo, 0.f);
  reset_all_modules();
  EXPECT_FALSE(vkm::channel_outflow_today(6, flo));
}

}  // namespace
