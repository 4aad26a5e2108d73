// The day record of an HRU and what it hands to the gwflow grid.
#include <gtest/gtest.h>

#include <initializer_list>

#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/hru_output_day.h"
#include "control/object_counts_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/plant_module.h"
#include "hru_support.h"

namespace {

// With the gwflow grid on, the water leaving the profile bottom becomes the HRU's recharge and
// the demand left unmet by evaporation and transpiration its groundwater ET demand.
TEST(HruOutputDay, PercolationAndUnmetDemandReachTheGwflowGrid) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  struct Case {
    int gwflow_on;
    float rech, et_left;
  };
  const Case cases[] = {{1, 3.5f, 1.75f}, {0, -1.0f, -1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gwflow_on);
    hru_test_setup(2, 10.0f, {{300.0f, 60.0f, 120.0f, 70.0f, 10.0f}});
    hru_module::hru_day_begin(day, 1, 0.0f);
    hru_output_allocate();
    basin_module::basin_codes.gwflow_on = c.gwflow_on;
    gwflow_module::hru_gw_rech.allocate(1, 2, -1.0f);
    gwflow_module::hru_gw_et.allocate(1, 2, -1.0f);
    day.ihru = 2;
    hru_module::perc(2) = 3.5f;
    day.pet = 5.0f;
    day.ecanopy = 0.5f;
    day.eplant = 2.0f;
    day.esoil = 0.75f;
    hru_output_day_fill(day);
    EXPECT_FLOAT_EQ(gwflow_module::hru_gw_rech(2), c.rech);
    EXPECT_FLOAT_EQ(gwflow_module::hru_gw_et(2), c.et_left);
    EXPECT_FLOAT_EQ(gwflow_module::hru_gw_rech(1), -1.0f);
  }
}

struct OutLink {
  const char* type;
  const char* hyd;
  float frac;
};

// Gives object iob the outflow links listed.
void give_links(int iob, std::initializer_list<OutLink> links) {
  auto& ob = objects_module::spatial_object(iob);
  const int n = static_cast<int>(links.size());
  ob.src_tot = n;
  ob.obtyp_out.allocate(1, n);
  ob.htyp_out.allocate(1, n);
  ob.frac_out.allocate(1, n);
  int k = 0;
  for (const auto& l : links) {
    ++k;
    ob.obtyp_out(k) = l.type;
    ob.htyp_out(k) = l.hyd;
    ob.frac_out(k) = l.frac;
  }
}

// The day's generated runoff (4 mm) and lateral flow (2 mm) are shared among channels,
// reservoirs and other landscape objects by the fractions of the outflow links: the HRU's own,
// or those of the first routing unit that lists it.
TEST(HruOutputDay, RunoffAndLateralFlowByDestination) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(2, 10.0f, {{300.0f, 60.0f, 120.0f, 70.0f, 10.0f}});
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_output_allocate();
  objects_module::spatial_object.allocate(1, 3);
  object_counts_module::object_counts.first_ru = 3;
  give_links(1, {{"cha", "sur", 0.5f}, {"res", "tot", 0.25f}, {"hlt", "lat", 0.1f}, {"aqu", "rhg", 0.15f}});
  give_links(2, {{"cha", "tot", 1.0f}});  // not used: the HRU belongs to routing unit 1
  auto& o2 = objects_module::spatial_object(2);
  o2.ru_member_tot = 1;
  o2.ru_numbers.allocate(1, 1);
  o2.ru_numbers(1) = 1;
  give_links(3, {{"ru", "tot", 0.6f}, {"cha", "lat", 0.4f}, {"res", "til", 1.0f}});
  struct Case {
    int j;
    float surq_cha, surq_res, surq_ls, latq_cha, latq_res, latq_ls;
  };
  const Case cases[] = {{1, 2.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.2f}, {2, 0.0f, 0.0f, 2.4f, 0.8f, 0.0f, 1.2f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.j);
    hru_module::hru(c.j).obj_no = c.j;
    day.ihru = c.j;
    hru_module::surq_gen(c.j) = 4.0f;
    hru_module::latq(c.j) = 2.0f;
    hru_output_day_fill(day);
    const auto& wb = landscape_output_module::hru_out(c.j).d.wb;
    EXPECT_FLOAT_EQ(wb.surq_cha, c.surq_cha);
    EXPECT_FLOAT_EQ(wb.surq_res, c.surq_res);
    EXPECT_FLOAT_EQ(wb.surq_ls, c.surq_ls);
    EXPECT_FLOAT_EQ(wb.latq_cha, c.latq_cha);
    EXPECT_FLOAT_EQ(wb.latq_res, c.latq_res);
    EXPECT_FLOAT_EQ(wb.latq_ls, c.latq_ls);
  }
}

// The links' receivers and hydrograph codes are fixed once the connections are read, but a
// decision table may change their fractions during the run: each day shares the day's flows by
// the fractions of that day. Runoff 4 mm and lateral flow 2 mm, as above.
TEST(HruOutputDay, EachDaySharesByThatDaysFractions) {
  hru_module::HRU_DAY hday;
  hru_module::hru_day_begin(hday, 1, 0.0f);
  hru_test_setup(1, 10.0f, {{300.0f, 60.0f, 120.0f, 70.0f, 10.0f}});
  hru_module::hru_day_begin(hday, 1, 0.0f);
  hru_output_allocate();
  objects_module::spatial_object.allocate(1, 1);
  give_links(1, {{"cha", "tot", 0.5f}, {"res", "sur", 0.5f}});
  hru_module::hru(1).obj_no = 1;
  hday.ihru = 1;
  hru_module::surq_gen(1) = 4.0f;
  hru_module::latq(1) = 2.0f;
  struct Day {
    float cha, res;                      // fractions of the day
    float surq_cha, surq_res, latq_cha;  // 4 x cha, 4 x res, 2 x cha
  };
  const Day days[] = {{0.5f, 0.5f, 2.0f, 2.0f, 1.0f}, {0.75f, 0.25f, 3.0f, 1.0f, 1.5f}, {0.0f, 1.0f, 0.0f, 4.0f, 0.0f}};
  for (const auto& d : days) {
    SCOPED_TRACE(d.cha);
    objects_module::spatial_object(1).frac_out(1) = d.cha;
    objects_module::spatial_object(1).frac_out(2) = d.res;
    hru_output_day_fill(hday);
    const auto& wb = landscape_output_module::hru_out(1).d.wb;
    EXPECT_FLOAT_EQ(wb.surq_cha, d.surq_cha);
    EXPECT_FLOAT_EQ(wb.surq_res, d.surq_res);
    EXPECT_FLOAT_EQ(wb.latq_cha, d.latq_cha);
    EXPECT_FLOAT_EQ(wb.latq_res, 0.0f);
  }
}

struct PlantDay {
  const char* gro;
  const char* dorm;
  float phu, strsw, strsn;
};

// The stress columns average 1 - factor over the plants that grew today (growing, not dormant,
// not past maturity); the others' factors are left from earlier days and count for nothing.
TEST(HruOutputDay, StressIsTheMeanOverThePlantsThatGrew) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  struct Case {
    const char* what;
    std::initializer_list<PlantDay> plants;
    float strsw, strsn;
  };
  const Case cases[] = {
      {"two growing plants and a dormant one",
       {{"y", "n", 0.5f, 0.6f, 0.8f}, {"y", "n", 0.9f, 1.0f, 0.4f}, {"y", "y", 0.3f, 0.1f, 0.1f}},
       0.2f, 0.4f},
      {"a mature plant and one not growing", {{"y", "n", 1.2f, 0.3f, 0.3f}, {"n", "n", 0.0f, 0.5f, 0.5f}}, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hru_test_setup(1, 10.0f, {{300.0f, 60.0f, 120.0f, 70.0f, 10.0f}});
    hru_module::hru_day_begin(day, 1, 0.0f);
    hru_output_allocate();
    plant_module::pcom.allocate(1, 1);
    auto& pc = plant_module::pcom(1);
    pc.npl = static_cast<int>(c.plants.size());
    pc.status.allocate(1, pc.npl);
    pc.stress.allocate(1, pc.npl);
    pc.growth.allocate(1, pc.npl);
    int k = 0;
    for (const auto& p : c.plants) {
      ++k;
      pc.status(k).gro = p.gro;
      pc.status(k).dorm = p.dorm;
      pc.status(k).phu_plant = p.phu;
      pc.stress(k).strsw = p.strsw;
      pc.stress(k).strsn = p.strsn;
    }
    hru_output_day_fill(day);
    const auto& pw = landscape_output_module::hru_out(1).d.pw;
    EXPECT_FLOAT_EQ(pw.strsw, c.strsw);
    EXPECT_FLOAT_EQ(pw.strsn, c.strsn);
    EXPECT_FLOAT_EQ(pw.strsa, 0.0f);
    EXPECT_FLOAT_EQ(pw.strss, 0.0f);
  }
}

// The losses record prints the soluble P that leaves the HRU with its surface runoff today (the
// HRU's array after the runoff lag and the urban loads), not what the soil gave up before them;
// the leached and tile P are the soil's own.
TEST(HruOutputDay, SurfaceRunoffSolublePIsWhatLeavesTheHru) {
  hru_module::HRU_DAY day;
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_test_setup(1, 10.0f, {{300.0f, 60.0f, 120.0f, 70.0f, 10.0f}});
  hru_module::hru_day_begin(day, 1, 0.0f);
  hru_output_allocate();
  nutrient_day_module::hls_day.allocate(1, 1);
  nutrient_day_module::hls_day(1) = {0.8f, 0.03f, 0.02f};  // the soil's runoff, leached and tile P
  day.ihru = 1;
  hru_module::surqsolp(1) = 0.5f;  // part of the soil's 0.8 kg/ha waits in the lag
  hru_output_day_fill(day);
  const auto& ls = landscape_output_module::hru_out(1).d.ls;
  EXPECT_FLOAT_EQ(ls.surqsolp, 0.5f);
  EXPECT_FLOAT_EQ(ls.lchlabp, 0.03f);
  EXPECT_FLOAT_EQ(ls.tilelabp, 0.02f);
}

}  // namespace
