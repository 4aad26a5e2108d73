// Pathogens of an HRU whose wetland pond covers the soil: the HRU's runoff is the pond's release,
// which never flowed over the soil and takes no pathogens from the top layer; percolation still
// moves them.
#include <gtest/gtest.h>

#include "constituents/pathogen_hru.h"
#include "constituents/pathogen_module.h"
#include "control/module_reset.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/pathogen_db.h"
#include "output/pesticide/pest_balance_module.h"
#include "pest_support.h"

TEST(Mirror2PathPond, APondsReleaseTakesNoPathogensFromTheSoil) {
  struct Case {
    const char* what;
    bool ponded;
    float enrich;                  // the day's enrichment ratio; none is computed for a ponded HRU
    float perc, surq, sed, left;   // pathogens per unit area
  };
  // Top layer: soil-mass factor 1.3, partition 1.3 / 1000 x 10000 = 13, dissolved fraction 0.5,
  // 100 pathogens; 2 mm of percolation takes 2 x 100 x 0.5 / 13 = 7.6923077, leaving 92.307692.
  // Open soil: 5 mm of runoff takes 5 x 92.307692 x 0.5 / 13 = 17.751479; of the 74.556213 left,
  // 20 t of sediment from 2 ha with enrichment 2 takes 2 x 74.556213 x 0.5 / 1.3 x 1e-4 x 20 / 2.
  // Ponded: the same 5 mm are the pond's release and take nothing.
  const Case cases[] = {
      {"open soil", false, 2.f, 7.6923077f, 17.751479f, 0.0573509f, 74.498862f},
      {"ponded", true, 0.f, 7.6923077f, 0.f, 0.f, 92.307692f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pest_test::make_hru(2.f, 0, 1);
    auto& rec = db_module::pathogen_db(1);
    rec.part_frac = 0.5f;
    rec.perc_kd = 10000.f;
    hru_module::hru(1).db.surf_stor = c.ponded ? 1 : 0;
    hru_module::surq_gen(1) = 5.f;  // the day's runoff, or the pond's release, mm
    hru_module::sedyld(1) = 20.f;   // the day's sediment yield, or the release's sediment, t
    soil_module::soil(1).ly(1).prk = 2.f;
    auto& top = pathogen_module::hru_path(1).soil;
    top(1, 1) = 100.f;
    path_soil_percolate(1);
    path_hru_process(1, c.enrich);
    const auto& b = pest_balance_module::hru_path_d(1, 1);
    EXPECT_NEAR(b.perc, c.perc, 1e-4f);
    EXPECT_NEAR(b.surq, c.surq, 1e-4f);
    EXPECT_NEAR(b.sed, c.sed, 1e-6f);
    EXPECT_NEAR(top(1, 1), c.left, 1e-4f);
    // What left the layer and what it holds make up the 100 it had.
    EXPECT_NEAR(top(1, 1) + b.perc + b.surq + b.sed, 100.f, 1e-4f);
  }
  reset_all_modules();
}
