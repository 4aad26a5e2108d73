// Dissolved pesticide of an HRU whose wetland pond covers the soil: the HRU's runoff is the pond's
// release, which never flowed over the soil and takes no pesticide from it; tile flow, lateral
// flow and percolation still move it.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "control/module_reset.h"
#include "hru/hru_module.h"
#include "hru/pest_soil_water.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "management/mgt_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "pest_support.h"

TEST(MirrorPestPond, APondsReleaseTakesNoPesticideFromTheSoil) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  struct Case {
    const char* what;
    bool ponded;
    int drain;
    float tile;                                  // mm
    float surq, tileq, latq, down, left;         // kg/ha
  };
  // Layer 1: 30 mm upper-limit water and koc 0, so kd = 30 mm; 10 mm percolation, 2 mm lateral
  // flow, percop 0.5, 1 kg/ha of a freely soluble pesticide; 5 mm of runoff or pond release.
  // Open soil: w = 17 mm, conc = (1 - exp(-17/30)) / 17 = 0.0254463 per mm; runoff takes
  // 0.5 x conc x 5. Ponded: w = 12 mm, conc = (1 - exp(-12/30)) / 12 = 0.0274733, no runoff term.
  // Ponded with 3 mm of tile flow from layer 1: w = 15 mm, conc = 0.0262313, tile takes conc x 3.
  const Case cases[] = {
      {"open soil", false, 0, 0.f, 0.0636156f, 0.f, 0.0254463f, 0.2544625f, 0.6564756f},
      {"ponded", true, 0, 0.f, 0.f, 0.f, 0.0274733f, 0.2747333f, 0.6977934f},
      {"ponded, drained top layer", true, 1, 3.f, 0.f, 0.0786939f, 0.0262313f, 0.2623129f, 0.6327620f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pest_test::make_hru(2.f, 1, 0);
    db_module::pestdb(1).koc = 0.f;
    db_module::pestdb(1).solub = 1000.f;
    basin_module::basin_parameters.percop = 0.5f;
    auto& h = hru_module::hru(1);
    h.db.surf_stor = c.ponded ? 1 : 0;
    h.drain_layer = c.drain;
    hday.qtile_day = c.tile;
    hru_module::surq_gen(1) = 5.f;  // the day's runoff, or the pond's release, mm
    auto& sol = soil_module::soil(1);
    sol.ly(1).prk = 10.f;
    sol.ly(1).flat = 2.f;
    auto& pools = mgt_module::hru_pest(1);
    pools.soil(1, 1) = 1.f;
    pest_soil_water_move(hday);
    const auto& b = pest_balance_module::hru_pest_d(1, 1);
    EXPECT_NEAR(b.surq, c.surq, 1e-6f);
    EXPECT_NEAR(b.tileq, c.tileq, 1e-6f);
    EXPECT_NEAR(b.latq, c.latq, 1e-6f);
    EXPECT_NEAR(pools.soil(2, 1), c.down, 1e-6f);  // layer 2 passes no water on
    EXPECT_NEAR(pools.soil(1, 1), c.left, 1e-6f);
    EXPECT_FLOAT_EQ(b.perc, 0.f);
    // What left the soil and what it holds make up the 1 kg/ha.
    EXPECT_NEAR(pools.soil(1, 1) + pools.soil(2, 1) + b.surq + b.tileq + b.latq + b.perc, 1.f, 1e-6f);
  }
  reset_all_modules();
}
