// Constituent masses: the operators, and the masses that travel with the water through the
// command loop, routing units and delivery-ratio objects.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "constituents/dr_cs_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "objects/command_loop.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "objects/organic_mineral_mass_module.h"
#include "objects/ru_elements.h"
#include "objects/ru_module.h"
#include "project_support.h"

using namespace constituent_mass_module;
using namespace objects_module;
using objects_test::con_file;
using objects_test::con_line;
using objects_test::hyd_of;

namespace {

void set_counts(int pest, int path, int hmet, int salt, int cs) {
  auto& c = constituent_catalog;
  c.pest_list.num = pest;
  c.path_list.num = path;
  c.hmet_list.num = hmet;
  c.salt_list.num = salt;
  c.cs_list.num = cs;
  c.total = pest + path + hmet + salt + cs;
}

CONSTITUENT_MASS filled(float v) {
  CONSTITUENT_MASS m = cs_mass_zero_record();
  for (auto* l : {&m.pest, &m.path, &m.hmet, &m.salt, &m.cs})
    for (float& x : *l) x = v;
  return m;
}

}  // namespace

TEST(ConstituentMass, OperatorsFollowTheCounts) {
  objects_test::Project p;
  set_counts(0, 1, 2, 3, 1);
  const CONSTITUENT_MASS a = filled(2.0f), b = filled(5.0f);
  const CONSTITUENT_MASS s = cs_mass_add(a, b);
  EXPECT_TRUE(s.pest.allocated());
  EXPECT_EQ(s.pest.size(), 0);  // no pesticides: an empty list, nothing summed
  EXPECT_EQ(s.salt.size(), 3);
  EXPECT_FLOAT_EQ(s.salt(3), 7.0f);
  EXPECT_FLOAT_EQ(s.hmet(2), 7.0f);
  EXPECT_FALSE(s.salt_min.allocated());  // the other lists stay unallocated
  const CONSTITUENT_MASS z = cs_mass_mul(0.0f, a);
  EXPECT_EQ(z.cs.size(), 1);
  EXPECT_FLOAT_EQ(z.cs(1), 0.0f);
  CONSTITUENT_MASS r = filled(1.0f);
  cs_mass_add_scaled(r, 0.5f, b);
  EXPECT_FLOAT_EQ(r.path(1), 3.5f);
}

TEST(OrganicMass, Operators) {
  using namespace organic_mineral_mass_module;
  const ORGANIC_MASS a{10.0f, 4.0f, 1.0f, 0.2f}, b{2.0f, 1.0f, 0.5f, 0.1f};
  EXPECT_FLOAT_EQ(om_add(a, b).carbon, 5.0f);
  EXPECT_FLOAT_EQ(om_sub(a, b).nitrogen, 0.5f);
  EXPECT_FLOAT_EQ(om_mul(0.5f, a).mass, 5.0f);
  EXPECT_FLOAT_EQ(om_div(a, 4.0f).phosphorus, 0.05f);
  EXPECT_FLOAT_EQ(om_add2({1.0f, 2.0f}, {3.0f, 4.0f}).nh4, 6.0f);
  EXPECT_FLOAT_EQ(om_add_b({1, 2, 3, 4}, {1, 1, 1, 1}).sta, 5.0f);
}

TEST(ConstituentMass, MassesTravelWithTheWaterThroughLinksAndRoutingUnits) {
  // Two channels feed an outlet with fractions; a third channel is a routing-unit element with
  // 40 % of its outflow; every group of masses is carried.
  objects_test::Project p;
  set_counts(1, 1, 1, 2, 1);
  p.counts({.ru = 1, .cha = 3, .outlet = 1});
  p.put("rout_unit.con", con_file(con_line(1, "ru1", 100.0f)));
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "out 1 tot 1.0") + con_line(2, "c2", 1.0f, "out 1 tot 0.5") +
                                con_line(3, "c3", 1.0f)));
  p.put("outlet.con", con_file(con_line(1, "o1", 1.0f)));
  p.put("rout_unit.ele", "elements\nid name obtyp obtyp_no frac dr\n1 e1 cha 3 0.4 full\n");
  p.put("rout_unit.def", "definitions\nid name elem_tot elements\n1 d1 1 1\n");
  hyd_connect();
  ru_elem_delratio_calc();
  const auto& oc = object_counts_module::object_counts;
  for (int c = 0; c < 3; ++c) {
    spatial_object(oc.first_cha + c).hd(1) = hyd_of(100.0f);
    object_constituents(oc.first_cha + c).hd_cs(1) = filled(10.0f * (c + 1));
  }
  object_command_loop();
  const OBJECT_CONSTITUENTS& out = object_constituents(oc.first_outlet);
  for (const auto* l : {&out.hd_cs(1).pest, &out.hd_cs(1).path, &out.hd_cs(1).hmet, &out.hd_cs(1).cs}) {
    EXPECT_FLOAT_EQ((*l)(1), 10.0f + 0.5f * 20.0f);
  }
  EXPECT_FLOAT_EQ(out.hd_cs(1).salt(2), 20.0f);
  EXPECT_FLOAT_EQ(out.hin_d_cs(2).salt(1), 10.0f);
  // The routing unit passes 40 % of the channel's water and 40 % of its masses.
  const SPATIAL_OBJECT& u = spatial_object(oc.first_ru);
  EXPECT_FLOAT_EQ(u.hd(1).flo, 40.0f);
  const CONSTITUENT_MASS& um = object_constituents(oc.first_ru).hd_cs(1);
  EXPECT_FLOAT_EQ(um.salt(1), 0.4f * 30.0f);
  EXPECT_FLOAT_EQ(um.path(1), 0.4f * 30.0f);
  EXPECT_FLOAT_EQ(um.hmet(1), 0.4f * 30.0f);
}

TEST(ConstituentMass, DeliveryRatioObjectScalesEachGroupByItsRatios) {
  objects_test::Project p;
  set_counts(2, 0, 0, 1, 1);
  p.counts({.cha = 1, .dr = 1});
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "dr 1 tot 1.0")));
  p.put("delratio.con", con_file(con_line(1, "d1", 1.0f)));
  p.put("delratio.del", "ratios\nname om pest path hmet salt\nr1 om1 p1 null null s1\n");
  p.put("dr_om.del", "om\nname ...\nom1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0\n");
  hyd_connect();
  // The pesticide and salt ratio tables, as their readers leave them.
  dr_cs_module::dr_pest.table.allocate(1, 1);
  dr_cs_module::dr_pest.table(1).allocate(1, 2);
  dr_cs_module::dr_pest.table(1)(1) = 0.0f;
  dr_cs_module::dr_pest.table(1)(2) = 1.5f;
  dr_cs_module::dr_pest.link.allocate(1, 1, 1);
  dr_cs_module::dr_salt.table.allocate(1, 1);
  dr_cs_module::dr_salt.table(1).allocate(1, 1, 0.25f);
  dr_cs_module::dr_salt.link.allocate(1, 1, 1);
  const auto& oc = object_counts_module::object_counts;
  spatial_object(oc.first_cha).hd(1) = hyd_of(100.0f);
  object_constituents(oc.first_cha).hd_cs(1) = filled(8.0f);
  object_command_loop();
  const CONSTITUENT_MASS& h = object_constituents(oc.first_dr).hd_cs(1);
  EXPECT_FLOAT_EQ(h.pest(1), 0.0f);   // ratio 0
  EXPECT_FLOAT_EQ(h.pest(2), 12.0f);  // ratios above 1 multiply
  EXPECT_FLOAT_EQ(h.salt(1), 2.0f);
  EXPECT_FLOAT_EQ(h.cs(1), 0.0f);     // other constituents are not set by the ratios
}

TEST(ConstituentMass, InflowMassesHoldOnlyTheDayAndStayZeroWithoutInflowLinks) {
  // Two channels feed an outlet; over two days the outlet's inflow masses are each day's
  // alone, and a channel without inflow links keeps zero inflow masses.
  objects_test::Project p;
  set_counts(1, 1, 0, 2, 1);
  p.counts({.cha = 2, .outlet = 1});
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "out 1 tot 1.0") + con_line(2, "c2", 1.0f, "out 1 tot 0.5")));
  p.put("outlet.con", con_file(con_line(1, "o1", 1.0f)));
  hyd_connect();
  const auto& oc = object_counts_module::object_counts;
  const struct {
    float c1, c2, expected;
  } days[] = {{4.0f, 8.0f, 8.0f}, {1.0f, 2.0f, 2.0f}};
  for (const auto& d : days) {
    spatial_object(oc.first_cha).hd(1) = hyd_of(100.0f);
    spatial_object(oc.first_cha + 1).hd(1) = hyd_of(100.0f);
    object_constituents(oc.first_cha).hd_cs(1) = filled(d.c1);
    object_constituents(oc.first_cha + 1).hd_cs(1) = filled(d.c2);
    object_command_loop();
    const CONSTITUENT_MASS& in = object_constituents(oc.first_outlet).hin_cs(1);
    for (const auto* l : {&in.pest, &in.path, &in.salt, &in.cs}) EXPECT_FLOAT_EQ((*l)(1), d.expected);
    for (int c = 0; c < 2; ++c) {
      const OBJECT_CONSTITUENTS& ch = object_constituents(oc.first_cha + c);
      for (const auto* m : {&ch.hin_cs(1), &ch.hin_sur_cs(1), &ch.hin_lat_cs(1), &ch.hin_til_cs(1), &ch.hin_aqu_cs(1)})
        for (const auto* l : {&m->pest, &m->path, &m->salt, &m->cs})
          for (const float v : *l) EXPECT_EQ(v, 0.0f);
    }
  }
}

TEST(ConstituentMass, OnlyHrusWithInflowLinksKeepInflowRecords) {
  // HRU 1 receives half of HRU 2's outflow and a quarter of a channel's; HRU 2 receives
  // nothing and keeps no inflow records, while HRU 1's surface inflow carries the masses.
  objects_test::Project p;
  set_counts(1, 1, 0, 2, 1);
  p.counts({.hru = 2, .cha = 1});
  p.put("hru.con", con_file(con_line(1, "h1", 100.0f) + con_line(2, "h2", 50.0f, "hru 1 tot 0.5")));
  p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "hru 1 tot 0.25")));
  hyd_connect();
  const auto& oc = object_counts_module::object_counts;
  for (int k = 1; k <= 5; ++k) {
    spatial_object(oc.first_hru + 1).hd(k) = hyd_of(100.0f);
    object_constituents(oc.first_hru + 1).hd_cs(k) = filled(4.0f * k);
  }
  spatial_object(oc.first_cha).hd(1) = hyd_of(100.0f);
  object_constituents(oc.first_cha).hd_cs(1) = filled(8.0f);
  object_command_loop();
  const OBJECT_CONSTITUENTS& h2 = object_constituents(oc.first_hru + 1);
  for (const auto* l : {&h2.hin_cs, &h2.hin_sur_cs, &h2.hin_lat_cs, &h2.hin_til_cs, &h2.hin_aqu_cs})
    EXPECT_FALSE(l->allocated());
  // HRU 2's total splits into its surface (hydrograph 3), lateral (4) and tile (5) parts.
  const OBJECT_CONSTITUENTS& h1 = object_constituents(oc.first_hru);
  for (const auto* l : {&h1.hin_sur_cs(1).pest, &h1.hin_sur_cs(1).salt, &h1.hin_sur_cs(1).cs})
    EXPECT_FLOAT_EQ((*l)(1), 0.5f * 12.0f + 0.25f * 8.0f);
  EXPECT_FLOAT_EQ(h1.hin_lat_cs(1).path(1), 0.5f * 16.0f);
  EXPECT_FLOAT_EQ(h1.hin_til_cs(1).salt(2), 0.5f * 20.0f);
}

TEST(ConstituentMass, LinksKeepPeriodSumsOnlyWhileAHydrographTableIsPrinted) {
  // A channel sends its flow to another; the links' period sums serve only the hydrograph
  // tables. Flow records carry the five flow lists and no store lists.
  struct Case {
    const char* name;
    char month, aa;
    bool kept;
  };
  for (const Case& c : {Case{"every period off", 'n', 'n', false}, Case{"monthly on", 'y', 'n', true},
                        Case{"average-annual on", 'n', 'y', true}}) {
    SCOPED_TRACE(c.name);
    objects_test::Project p;
    set_counts(1, 0, 0, 2, 3);
    auto& sw = basin_module::basin_print_codes.hyd;
    sw.m = std::string(1, c.month);
    sw.a = std::string(1, c.aa);
    p.counts({.cha = 2});
    p.put("channel.con", con_file(con_line(1, "c1", 1.0f, "cha 2 tot 1.0") + con_line(2, "c2", 1.0f)));
    hyd_connect();
    const auto& oc = object_counts_module::object_counts;
    const OBJECT_CONSTITUENTS& up = object_constituents(oc.first_cha);
    const OBJECT_CONSTITUENTS& down = object_constituents(oc.first_cha + 1);
    for (const auto* l : {&up.hout_m_cs, &up.hout_y_cs, &up.hout_a_cs, &down.hin_m_cs, &down.hin_y_cs, &down.hin_a_cs}) {
      EXPECT_EQ(l->allocated(), c.kept);
      EXPECT_EQ(l->size(), c.kept ? 1 : 0);
    }
    if (c.kept) {
      EXPECT_EQ(up.hout_m_cs(1).salt.size(), 2);
      EXPECT_EQ(up.hout_a_cs(1).cs.size(), 3);
    }
    EXPECT_EQ(down.hin_d_cs.size(), 1);  // the day's inflow masses are always kept
    EXPECT_EQ(spatial_object(oc.first_cha).hout_m.size(), c.kept ? 1 : 0);  // and the flows' own sums
    const CONSTITUENT_MASS& flow = up.hd_cs(1);
    EXPECT_EQ(flow.pest.size(), 1);
    EXPECT_EQ(flow.salt.size(), 2);
    EXPECT_EQ(flow.cs.size(), 3);
    for (const auto* l : {&flow.salt_min, &flow.salt_conc, &flow.cs_conc, &flow.cs_sorb, &flow.cs_sorb_conc})
      EXPECT_FALSE(l->allocated());
  }
}
