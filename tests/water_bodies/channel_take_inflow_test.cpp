// The day's inflow of a reach: its size classes hold at most its sediment.
#include <gtest/gtest.h>

#include <algorithm>

#include "objects/objects_module.h"
#include "water_bodies/channel_day_shared.h"
#include "water_bodies/vk_channel_module.h"

namespace {

struct TakenClasses {
  const char* what;
  float sed, san, sil, cla, sag, lag, grv;  // the linked inflow, t
  float return_sed, return_sil;             // water-allocation return water, t (0: none)
  float keep;                               // expected share of each class kept
};

}  // namespace

// Classes that hold more than the inflow's sediment arrive scaled down to it, each by the same
// share sed / classes; classes within it arrive as they are. 1 t of sediment with 1.5 t of
// classes keeps 2/3 of each; 0.6 t of the return water's silt beside no sediment of its own joins
// an inflow of 1 t with 0.4 t of classes: 1 t beside 1.0 t of classes, kept whole; with 1.2 t of
// return silt 1 t of sediment beside 1.6 t keeps 5/8.
TEST(ChannelTakeInflow, ClassesArriveWithinTheirSediment) {
  const TakenClasses cases[] = {
      {"classes above sediment", 1.f, 0.2f, 0.5f, 0.6f, 0.1f, 0.1f, 0.f, 0.f, 0.f, 2.f / 3.f},
      {"classes below sediment", 2.f, 0.2f, 0.5f, 0.6f, 0.1f, 0.1f, 0.05f, 0.f, 0.f, 1.f},
      {"classes equal to sediment", 1.5f, 0.2f, 0.5f, 0.6f, 0.1f, 0.1f, 0.f, 0.f, 0.f, 1.f},
      {"classes beside no sediment", 0.f, 0.1f, 0.2f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f},
      {"classes beside a negative sediment", -0.1f, 0.1f, 0.2f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f},
      {"return water within", 1.f, 0.f, 0.2f, 0.2f, 0.f, 0.f, 0.f, 0.f, 0.6f, 1.f},
      {"return water beyond", 1.f, 0.f, 0.2f, 0.2f, 0.f, 0.f, 0.f, 0.f, 1.2f, 5.f / 8.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vk_channel_module::CHANNEL_DAY day;
    objects_module::SPATIAL_OBJECT ob;
    ob.hin.flo = 1000.f;
    ob.hin.sed = c.sed;
    ob.hin.san = c.san;
    ob.hin.sil = c.sil;
    ob.hin.cla = c.cla;
    ob.hin.sag = c.sag;
    ob.hin.lag = c.lag;
    ob.hin.grv = c.grv;
    if (c.return_sil > 0.f) {
      ob.wallo_rtn_in.flo = 100.f;
      ob.wallo_rtn_in.sed = c.return_sed;
      ob.wallo_rtn_in.sil = c.return_sil;
    }
    channel_take_inflow(day, 1, ob, false);
    const auto& in = day.ht_in;
    EXPECT_FLOAT_EQ(in.sed, c.sed + c.return_sed);
    EXPECT_NEAR(in.san, c.keep * c.san, 1e-6f);
    EXPECT_NEAR(in.sil, c.keep * (c.sil + c.return_sil), 1e-6f);
    EXPECT_NEAR(in.cla, c.keep * c.cla, 1e-6f);
    EXPECT_NEAR(in.sag, c.keep * c.sag, 1e-6f);
    EXPECT_NEAR(in.lag, c.keep * c.lag, 1e-6f);
    EXPECT_NEAR(in.grv, c.keep * c.grv, 1e-6f);
    EXPECT_LE(in.san + in.sil + in.cla + in.sag + in.lag + in.grv, std::max(0.f, in.sed) * (1.f + 1e-6f) + 1e-7f);
  }
}
