// The share of its dissolved masses that a reach's water keeps when part of it seeps into the bed
// and part evaporates: one well-mixed parcel losing water to the bed at rate S and to the air at
// rate E keeps M0 (V / V0)^(S / (S + E)).
#include <gtest/gtest.h>

#include <cmath>

#include "water_bodies/channel_processes.h"

// Worked by hand: 10 m3 of which 5 seep and none evaporates keep half the mass (the water's
// concentration does not change); 2 seep and 4 evaporate, 4 left: 0.4^(2/6) = 0.7368063; 1 seeps
// and 8 evaporate, 1 left: 0.1^(1/9) = 0.7742637; no seepage keeps all; seepage that leaves no
// water keeps nothing; water given as none keeps all.
TEST(ChannelKeptShare, SeepageCarriesTheWaterItLeavesAsEvaporationConcentratesIt) {
  struct Case {
    float water, seep, left, kept;
  };
  const Case cases[] = {
      {10.0f, 5.0f, 5.0f, 0.5f},       {10.0f, 2.0f, 4.0f, 0.7368063f}, {10.0f, 1.0f, 1.0f, 0.7742637f},
      {10.0f, 0.0f, 3.0f, 1.0f},       {10.0f, 2.0f, 0.0f, 0.0f},       {10.0f, 10.0f, 0.0f, 0.0f},
      {0.0f, 2.0f, 0.0f, 1.0f},        {10.0f, 1.0f, 20.0f, 1.0f},
  };
  for (const Case& c : cases) {
    const float kept = channel_dissolved_kept_share(c.water, c.seep, c.left);
    EXPECT_NEAR(kept, c.kept, 2e-7f) << c.water << " " << c.seep << " " << c.left;
    // The seepage carries the rest of the mass at the concentration of the water it leaves
    // from, which lies between the first water's and the last's.
    if (c.seep > 0.0f && c.left > 0.0f && c.left < c.water) {
      const float seep_conc = (1.0f - kept) / c.seep;  // of a mass of 1 in c.water
      EXPECT_GE(seep_conc, 1.0f / c.water * (1.0f - 1e-6f)) << c.seep;
      EXPECT_LE(seep_conc, kept / c.left * (1.0f + 1e-6f)) << c.seep;
    }
  }
}
