// The soil of a chandeg reach's banks and bed, formed once at set-up from the soil of the HRUs it
// drains, upstream reaches first.
#include <gtest/gtest.h>

#include <vector>

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "water_bodies/channel_bed_settling.h"
#include "water_bodies/vk_channel_module.h"

namespace {

// Two HRUs whose surface layers are 10 mm of soil at 1.5 t/m3 (150 t/ha): HRU 1 of 100 ha holds
// 60 kg/ha of stable humus P, 15 of manure P, 30 of active and 15 of stable mineral P (120 kg/ha:
// 0.8 kg per t) and 150 + 75 kg/ha of active and stable humus N (1.5 kg per t); HRU 2 of 300 ha
// holds 60 kg/ha of humus P (0.4 kg per t) and 75 kg/ha of active humus N (0.5 kg per t).
void bank_soil_hrus() {
  namespace om = organic_mineral_mass_module;
  hru_module::hru.allocate(0, 2);
  om::soil1.allocate(1, 2);
  soil_module::soil.allocate(0, 2);
  const float area[] = {100.f, 300.f};
  for (int j = 1; j <= 2; ++j) {
    hru_module::hru(j).area_ha = area[j - 1];
    auto& s = om::soil1(j);
    s.nly = 1;
    s.mp.allocate(1, 1);
    s.hsta.allocate(1, 1);
    s.hact.allocate(1, 1);
    s.man.allocate(1, 1);
    soil_module::soil(j).phys.allocate(1, 1);
    soil_module::soil(j).phys(1).bd = 1.5f;
    soil_module::soil(j).phys(1).z = 10.f;
  }
  auto& s1 = om::soil1(1);
  s1.hsta(1).phosphorus = 60.f;
  s1.man(1).phosphorus = 15.f;
  s1.mp(1).act = 30.f;
  s1.mp(1).sta = 15.f;
  s1.hact(1).nitrogen = 150.f;
  s1.hsta(1).nitrogen = 75.f;
  auto& s2 = om::soil1(2);
  s2.hsta(1).phosphorus = 60.f;
  s2.hact(1).nitrogen = 75.f;
}

// Objects 1 and 2 are the HRUs, objects 3.. the reaches 1.. in order; `sources[r]` lists the
// objects that feed reach r + 1.
void bank_soil_network(const std::vector<std::vector<int>>& sources) {
  using namespace objects_module;
  const int n = static_cast<int>(sources.size());
  object_counts_module::object_counts.chandeg = n;
  vk_channel_module::vk_channel_records_ensure(n);
  spatial_object.allocate(1, 2 + n);
  for (int j = 1; j <= 2; ++j) {
    spatial_object(j).itype = OBJ_HRU;
    spatial_object(j).num = j;
  }
  for (int r = 1; r <= n; ++r) {
    SPATIAL_OBJECT& ob = spatial_object(2 + r);
    ob.itype = OBJ_CHANDEG;
    ob.num = r;
    const auto& in = sources[static_cast<std::size_t>(r - 1)];
    ob.in_tot = static_cast<int>(in.size());
    ob.obj_in.allocate(1, ob.in_tot);
    for (int k = 1; k <= ob.in_tot; ++k) ob.obj_in(k) = in[static_cast<std::size_t>(k - 1)];
    vk_channel_module::vk_ch(r).obj_no = 2 + r;
  }
}

}  // namespace

// Reach 1 is fed only by reach 2, which drains HRU 1; reach 3 drains both HRUs, weighted by their
// areas: (100 x 0.8 + 300 x 0.4) / 400 = 0.5 kg of P and (100 x 1.5 + 300 x 0.5) / 400 = 0.75 kg
// of N a tonne; reach 4 is fed by reaches 1 and 3, the mean of theirs, 0.65 and 1.125; reaches 5
// and 6 feed each other and drain no HRU: none. Reach 1, listed first, takes reach 2's soil
// although reach 2 has never eroded, and every reach holds its soil before its first day.
TEST(ChannelBankSoil, FormedAtSetUpUpstreamReachesFirst) {
  reset_all_modules();
  bank_soil_hrus();
  bank_soil_network({{4}, {1}, {1, 2}, {3, 5}, {8}, {7}});
  channel_bank_soil_setup();
  struct Expect {
    int reach;
    float p, orgn;  // kg per t, by hand
  };
  const Expect expected[] = {{1, 0.8f, 1.5f}, {2, 0.8f, 1.5f}, {3, 0.5f, 0.75f},
                             {4, 0.65f, 1.125f}, {5, 0.f, 0.f},  {6, 0.f, 0.f}};
  for (const Expect& e : expected) {
    const auto& ch = vk_channel_module::vk_ch(e.reach);
    EXPECT_NEAR(ch.bank_p, e.p, 1e-6f) << e.reach;
    EXPECT_NEAR(ch.bank_orgn, e.orgn, 1e-6f) << e.reach;
  }
  reset_all_modules();
}

// The surface layer's soil as bank material: its P (humus, manure, mineral) and the organic N of
// the run's carbon model over the layer's soil mass, 10 x bd x z t/ha, with no enrichment.
TEST(ChannelBankSoil, SurfaceSoilContentPerTonOfSoil) {
  namespace om = organic_mineral_mass_module;
  struct Case {
    int carbon;
    float p_expected, n_expected;  // kg per t
  };
  // Layer 1 at bd 1.3 t/m3 and 100 mm holds 1300 t/ha. P: 100 humus + 20 manure + 30 active +
  // 150 stable mineral = 300 kg/ha, 0.2308 kg/t under every carbon model. N: code 0 active 200 +
  // stable 1100 = 1300 kg/ha, 1 kg/t; code 1 the organic pool's 2600 kg/ha, 2 kg/t; code 2 slow
  // 390 + passive 650 + microbes 260 = 1300 kg/ha, 1 kg/t.
  const Case cases[] = {{0, 300.f / 1300.f, 1.f}, {1, 300.f / 1300.f, 2.f}, {2, 300.f / 1300.f, 1.f}};
  for (const auto& c : cases) {
    reset_all_modules();
    om::soil1.allocate(1, 1);
    soil_module::soil.allocate(0, 1);
    soil_module::soil(1).phys.allocate(1, 1);
    auto& l = soil_module::soil(1).phys(1);
    l.bd = 1.3f;
    l.z = 100.f;
    auto& s = om::soil1(1);
    s.nly = 1;
    for (auto* pool : {&s.hsta, &s.man, &s.hact, &s.tot, &s.hs, &s.hp, &s.microb}) pool->allocate(1, 1);
    s.mp.allocate(1, 1);
    basin_module::basin_codes.carbon_model = c.carbon;
    s.hsta(1).phosphorus = 100.f;
    s.man(1).phosphorus = 20.f;
    s.mp(1).act = 30.f;
    s.mp(1).sta = 150.f;
    s.hact(1).nitrogen = 200.f;
    s.hsta(1).nitrogen = 1100.f;
    s.tot(1).nitrogen = 2600.f;
    s.hs(1).nitrogen = 390.f;
    s.hp(1).nitrogen = 650.f;
    s.microb(1).nitrogen = 260.f;
    float p = -1.f, n = -1.f;
    hru_surface_soil_content(1, p, n);
    EXPECT_NEAR(p, c.p_expected, 1e-6f) << c.carbon;
    EXPECT_NEAR(n, c.n_expected, 1e-6f) << c.carbon;
    // An HRU without soil gives none.
    hru_surface_soil_content(7, p, n);
    EXPECT_EQ(p, 0.f);
    EXPECT_EQ(n, 0.f);
  }
  basin_module::basin_codes.carbon_model = 0;
}
