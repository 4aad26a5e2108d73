// Soluble phosphorus of an HRU whose wetland pond covers the soil: the HRU's runoff is the pond's
// release, whose soluble P the wetland step books from the pond water; it takes none from the
// soil, while percolation and tile flow still move it.
#include <gtest/gtest.h>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/soil_n_p_cycles.h"
#include "plant_test_support.h"

TEST(Mirror2SolpPond, APondsReleaseTakesNoSolublePhosphorusFromTheSoil) {
  struct Case {
    const char* what;
    bool ponded;
    int drain;
    float tile;                           // mm
    float surq, tilep, down, left;        // kg P/ha
  };
  // Layer 1: 10 mm deep, 1.3 Mg/m3, 20 mm of water, 10 kg/ha of labile P, 3 mm of percolation;
  // phoskd 175 and pperco 10, so the runoff divisor is 175 x 1.3 x 10 + 1 = 2276 and the water
  // divisor 0.01 x 20 + 0.1 x 10 x 1.3 = 1.5 (3 mm / 1.5 = 2). 5 mm of runoff or pond release.
  // Open soil: runoff takes 5 x 10 / 2276; percolation 0.001 x (10 - that) x (1 - e^-2).
  // Ponded: no runoff term; percolation 0.001 x 10 x (1 - e^-2).
  // Ponded with 3 mm of tile flow from layer 1: the tile takes 0.001 x (what is left) x (1 - e^-2).
  const Case cases[] = {
      {"open soil", false, 0, 0.f, 0.0219684f, 0.f, 0.0086277f, 9.9694040f},
      {"ponded", true, 0, 0.f, 0.f, 0.f, 0.0086466f, 9.9913534f},
      {"ponded, drained top layer", true, 1, 3.f, 0.f, 0.0086392f, 0.0086466f, 9.9827142f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plant_test::make_hrus(1, {300.f, 1000.f}, 0);
    auto& sol = soil_module::soil(1);
    auto& s = organic_mineral_mass_module::soil1(1);
    ASSERT_GE(sol.nly, 2);
    ASSERT_EQ(s.nly, sol.nly);
    basin_module::basin_parameters.phoskd = 175.f;
    basin_module::basin_parameters.pperco = 10.f;
    for (int ly = 1; ly <= sol.nly; ++ly) {
      sol.phys(ly).bd = 1.3f;
      sol.ly(ly).prk = ly == 1 ? 3.f : 0.f;  // deeper layers pass nothing on
      s.mp(ly).lab = ly == 1 ? 10.f : 0.f;
    }
    sol.phys(1).z = 10.f;
    sol.phys(1).st = 20.f;
    auto& h = hru_module::hru(1);
    h.db.surf_stor = c.ponded ? 1 : 0;
    h.drain_layer = c.drain;
    hru_module::surq_gen(1) = 5.f;  // the day's runoff, or the pond's release, mm
    hru_solp_move(1, c.tile, 0.f);
    const auto& ls = nutrient_day_module::hls_day(1);
    EXPECT_NEAR(ls.surqsolp, c.surq, 1e-7f);
    EXPECT_NEAR(hru_module::surqsolp(1), c.surq, 1e-7f);
    EXPECT_NEAR(ls.tilelabp, c.tilep, 1e-7f);
    EXPECT_FLOAT_EQ(ls.lchlabp, 0.f);
    EXPECT_NEAR(s.mp(2).lab, c.down, 1e-7f);
    EXPECT_NEAR(s.mp(1).lab, c.left, 1e-5f);
    // What left the soil and what it holds make up the 10 kg/ha.
    float held = 0.f;
    for (int ly = 1; ly <= s.nly; ++ly) held += s.mp(ly).lab;
    EXPECT_NEAR(held + ls.surqsolp + ls.tilelabp + ls.lchlabp, 10.f, 1e-5f);
  }
}
