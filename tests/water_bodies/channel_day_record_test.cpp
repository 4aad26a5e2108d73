// The channel day's record, which the command loop holds and hands to each channel's step:
// beginning it for a channel leaves nothing of the channel or day before (its scalars, its work
// hydrographs, its latest rating lookup), keeps its lists' sizes, and makes it the record a
// flow-control table reads for that channel's outflow, whichever record the caller holds.
#include <gtest/gtest.h>

#include "control/module_reset.h"
#include "water_bodies/vk_channel_module.h"

namespace {

hydrograph_module::HYDROGRAPH stale_hydrograph() {
  hydrograph_module::HYDROGRAPH h;
  h.flo = 5.e5f;
  h.sed = 12.f;
  h.orgn = 3.f;
  h.no3 = 2.f;
  h.solp = 0.5f;
  h.dox = 4.f;
  h.temp = 18.f;
  h.sil = 6.f;
  h.cla = 4.f;
  return h;
}

void expect_empty_hydrograph(const hydrograph_module::HYDROGRAPH& h, const char* what) {
  EXPECT_EQ(h.flo, 0.f) << what;
  EXPECT_EQ(h.sed, 0.f) << what;
  EXPECT_EQ(h.orgn, 0.f) << what;
  EXPECT_EQ(h.no3, 0.f) << what;
  EXPECT_EQ(h.solp, 0.f) << what;
  EXPECT_EQ(h.dox, 0.f) << what;
  EXPECT_EQ(h.temp, 0.f) << what;
  EXPECT_EQ(h.sil, 0.f) << what;
  EXPECT_EQ(h.cla, 0.f) << what;
}

}  // namespace

// Channel 1's storm day leaves every field of the record set; channel 2's day then begins.
TEST(ChannelDayRecord, ADayBeginsWithNothingOfTheChannelBefore) {
  vk_channel_module::CHANNEL_DAY day;
  day.ich = 1;
  day.ich2 = 1;
  day.jrch = 1;
  day.iwst_ch = 3;
  day.inut = 2;
  day.peakrate = 50.f;
  day.rchdep = 1.2f;
  day.rcharea = 14.f;
  day.hyd_rad = 0.8f;
  day.rttime = 6.f;
  day.wtemp = 21.f;
  day.sfc_area = 20.f;
  day.ebank_m = 0.01f;
  day.ebank_t = 3.f;
  day.ebtm_m = 0.02f;
  day.ebtm_t = 4.f;
  day.fp_dep_t = 2.f;
  day.sed_reduc_t = 9.f;
  day.ht_in = stale_hydrograph();
  day.ht_out = stale_hydrograph();
  day.ht_in_conc = stale_hydrograph();
  day.rating.flo = 40.f;
  day.rating.dep = 1.1f;
  day.rating.vol = 3.e4f;
  day.rating.ttime = 6.f;
  day.cs_in_work.salt.allocate(1, 8, 2.f);
  day.step_ttime.allocate(1, 24, 1.f);

  vk_channel_module::channel_day_begin(day, 2, 5);
  EXPECT_EQ(day.ich, 2);
  EXPECT_EQ(day.ich2, 5);
  EXPECT_EQ(day.jrch, 0);
  EXPECT_EQ(day.iwst_ch, 0);
  EXPECT_EQ(day.inut, 0);
  for (const float v : {day.peakrate, day.rchdep, day.rcharea, day.hyd_rad, day.rttime, day.wtemp, day.sfc_area,
                        day.ebank_m, day.ebank_t, day.ebtm_m, day.ebtm_t, day.fp_dep_t, day.sed_reduc_t})
    EXPECT_EQ(v, 0.f);
  expect_empty_hydrograph(day.ht_in, "inflow");
  expect_empty_hydrograph(day.ht_out, "outflow");
  expect_empty_hydrograph(day.ht_in_conc, "inflow concentrations");
  EXPECT_EQ(day.rating.flo, 0.f);
  EXPECT_EQ(day.rating.dep, 0.f);
  EXPECT_EQ(day.rating.vol, 0.f);
  EXPECT_EQ(day.rating.ttime, 0.f);
  // The lists keep their sizes for the next channel's steps, which set what they use.
  EXPECT_EQ(day.cs_in_work.salt.ubound(), 8);
  EXPECT_EQ(day.step_ttime.ubound(), 24);
}

namespace {

namespace vkm = vk_channel_module;

TEST(ChannelDayRecord, BeginningItForAChannelKeepsNothingOfTheDayBefore) {
  reset_all_modules();
  vkm::vk_channel_records_ensure(2);
  vkm::CHANNEL_DAY a;
  vkm::channel_day_begin(a, 1, 0);
  a.ht_out.flo = 300.f;
  a.rchdep = a.rttime = a.wtemp = a.peakrate = a.sfc_area = a.ebank_t = a.fp_dep_t = 2.f;
  a.ht_in.no3 = a.ht_in_conc.dox = 4.f;
  a.step_dep.allocate(1, 24, 0.5f);
  a.pest_frac_sol.allocate(1, 3, 0.7f);

  // The record begun again, for channel 2 the next day.
  vkm::channel_day_begin(a, 2, 7);
  EXPECT_EQ(a.ich, 2);
  EXPECT_EQ(a.ich2, 7);
  for (float v : {a.rchdep, a.rttime, a.wtemp, a.peakrate, a.sfc_area, a.ebank_t, a.fp_dep_t, a.ht_out.flo,
                  a.ht_in.no3, a.ht_in_conc.dox})
    EXPECT_EQ(v, 0.f);
  EXPECT_EQ(a.step_dep.size(), 24);
  EXPECT_EQ(a.pest_frac_sol.size(), 3);
  reset_all_modules();
}

}  // namespace
