/*
 * Checks how cha_salt_cs_init turns aquifer-to-channel links into a table per aquifer sorted by
 * rising area, writes the link back into each channel and creates constituent records only when
 * needed. Everything passes through module globals: the fixture fills objects, lengths and links,
 * then a test adjusts them, calls the function and reads the results.
 */
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "control/object_counts_module.h"
#include "input/aqu_cha_order.h"
#include "input/channel_db.h"
#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "objects/aqu_cha_module.h"
#include "objects/objects_module.h"
#include "support/object_tables.h"
#include "water_bodies/vk_channel_module.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

// Aquifer 1 feeds chandeg channels 1, 2 and 3 of areas 50, 10 and 30 ha and lengths 2, 1 and
// 3 km; aquifer 2 feeds none.
class AquChaOrder : public input_test::ProjectDir {
 protected:
  void SetUp() override {
    ProjectDir::SetUp();
    test_support::set_object_tables({.aqu = 2, .chandeg = 3});
    const float area[] = {50.f, 10.f, 30.f};
    db::hyd_sed.allocate(0, 3);
    const float len[] = {2.f, 1.f, 3.f};
    for (int c = 1; c <= 3; ++c) {
      channel(c).area_ha = area[c - 1];
      // The length is kept in the hyd_sed record that props points to, not on the object.
      channel(c).props = c;
      db::hyd_sed(c).chl = len[c - 1];
    }
    database_counts.hyd_sed_lte_count = 3;
    vk_channel_module::vk_ch.allocate(0, 3);
    auto& aq = aqu_cha_module::aq_ch;
    aq.allocate(1, 2);
    aq(1).chan_tot = 3;
    aq(1).chan_list.allocate(1, 3);
    for (int c = 1; c <= 3; ++c) aq(1).chan_list(c) = c;
    database_counts.aqu_cha_link_count = 1;
  }
  // The object record of chandeg channel c.
  static objects_module::SPATIAL_OBJECT& channel(int c) {
    // Channel numbers start at 1, so channel 1 is the object at first_chandeg itself.
    return objects_module::spatial_object(object_counts_module::object_counts.first_chandeg + c - 1);
  }
};

TEST_F(AquChaOrder, ChannelsOrderedByAreaWithLengthsAfter) {
  cha_salt_cs_init();
  const auto& l = aqu_cha_module::aq_ch(1);
  EXPECT_FLOAT_EQ(l.chan_length_tot, 6.f);
  // Columns are area, length and the summed length of the rows below: for 10 ha that is 3 + 2 = 5
  // km, and the last row has 0.
  const float want[3][3] = {{10.f, 1.f, 5.f}, {30.f, 3.f, 2.f}, {50.f, 2.f, 0.f}};
  for (int j = 1; j <= 3; ++j) {
    EXPECT_FLOAT_EQ(l.chan_order(j).area, want[j - 1][0]) << j;
    EXPECT_FLOAT_EQ(l.chan_order(j).length, want[j - 1][1]) << j;
    EXPECT_FLOAT_EQ(l.chan_order(j).length_after, want[j - 1][2]) << j;
    EXPECT_FLOAT_EQ(l.chan_order(j).share, 0.f);
  }
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(vk_channel_module::vk_ch(c).aqu_link, 1);
    EXPECT_EQ(vk_channel_module::vk_ch(c).aqu_link_ch, c);  // link order, not area order
  }
  EXPECT_EQ(aqu_cha_module::aq_ch(2).chan_order.ubound(), 0);
  EXPECT_FLOAT_EQ(aqu_cha_module::aq_ch(2).chan_length_tot, 0.f);
  EXPECT_FALSE(aqu_cha_module::aqu_cha_cs.allocated());  // no constituents
}

TEST_F(AquChaOrder, EqualAreasKeepLinkOrder) {
  channel(1).area_ha = 10.f;  // channels 1 and 2 now share 10 ha
  cha_salt_cs_init();
  const auto& l = aqu_cha_module::aq_ch(1);
  // Lengths tell the tied channels apart: 2 km is channel 1, which must stay ahead of channel 2
  // with 1 km.
  EXPECT_FLOAT_EQ(l.chan_order(1).length, 2.f);
  EXPECT_FLOAT_EQ(l.chan_order(2).length, 1.f);
}

TEST_F(AquChaOrder, ConstituentRecordsOnlyWithLinks) {
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.salt_list.num = 2;
  cat.cs_list.num = 3;
  cat.total = 5;
  cha_salt_cs_init();
  const auto& cs = aqu_cha_module::aqu_cha_cs;
  // One record per aquifer, including aquifer 2, which has no channels.
  ASSERT_EQ(cs.ubound(), 2);
  EXPECT_EQ(cs(1).salt.ubound(), 2);
  EXPECT_EQ(cs(2).cs.ubound(), 3);
  EXPECT_FALSE(cs(1).pest.allocated());

  // Clear the first call's records, or allocated() could still be true because of them.
  aqu_cha_module::aqu_cha_cs.deallocate();
  database_counts.aqu_cha_link_count = 0;
  cha_salt_cs_init();
  EXPECT_FALSE(aqu_cha_module::aqu_cha_cs.allocated());
}

}  // namespace
