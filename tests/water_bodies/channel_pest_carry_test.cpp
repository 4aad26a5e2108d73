// Pesticide masses of one channel's day never reach another channel or day through the work
// records that the channels share.
#include <gtest/gtest.h>

#include "channel_support.h"
#include "constituents/constituent_mass_module.h"
#include "control/object_counts_module.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "objects/objects_module.h"
#include "water_bodies/ch_pesticide_module.h"
#include "water_bodies/vk_channel_module.h"
#include "water_bodies/water_body_daily.h"

namespace {

namespace pest_carry_vk = vk_channel_module;

// One pesticide that sorbs and settles.
void pest_carry_one_pesticide() {
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.pest_list.num = 1;
  cat.pest_list.names.allocate(1, 1);
  cat.pest_list.names(1) = "atrazine";
  cat.pest_list.db_index.allocate(1, 1, 1);
  cat.total = 1;
  db_module::pestdb.allocate(0, 1);
  db_module::pestdb(1).koc = 100.0f;
  db_module::pestdb(1).aq_settle = 0.5f;
  db_module::pestdb(1).solub = 1000.0f;
  db_module::pestcp.allocate(0, 1);
  db_module::pestcp(1).aq = 0.9f;
  db_module::pestcp(1).ben = 0.99f;
}

// Runs channel object iob's day on the day record `day` with the given inflow water (m3) and
// pesticide (kg).
void pest_carry_day(vk_channel_module::CHANNEL_DAY& day, int iob, float flo, float pest) {
  auto& ob = objects_module::spatial_object(iob);
  ob.hin = {};
  ob.hin.flo = flo;
  ob.hin.sed = flo * 5.0e-5f;
  auto& in = objects_module::object_constituents(iob).hin_cs(1);
  constituent_mass_module::cs_mass_clear(in);
  in.pest(1) = pest;
  pest_carry_vk::ich = ob.num;
  vk_channel_control(iob, day);
}

float pest_carry_out(int iob) {
  const auto& out = objects_module::object_constituents(iob).hd_cs(1).pest;
  return out.in_bounds(1) ? out(1) : 0.0f;
}

}  // namespace

// Channel 1 takes 2 kg of pesticide with a flood; channel 2, run next, takes no water and no
// pesticide, and channel 1 runs dry the next day: neither passes on or books any inflow.
TEST(ChannelPestCarry, AChannelWithoutPesticideInflowPassesNoneOn) {
  channel_test::ChannelProject p(2);
  vk_channel_module::CHANNEL_DAY day;  // one record for both channels' days, as the day's pass holds it
  pest_carry_one_pesticide();
  p.put("chandeg.con", channel_test::con_file(channel_test::con_line(1, "wet", 500.f, "out 1 tot 1.0") +
                                              channel_test::con_line(2, "dry", 50.f, "out 1 tot 1.0")));
  p.put("outlet.con", channel_test::con_file(channel_test::con_line(1, "out", 0.f)));
  p.connect();
  channel_test::set_channel(1, 10.f, 1.f, 0.002f, 2.f, 0.04f);
  channel_test::set_channel(2, 2.f, 0.5f, 0.001f, 5.f, 0.05f);
  basin_module::basin_parameters.chan_stor_mult = 1.f;
  const int first = object_counts_module::object_counts.first_chandeg;
  const auto& books = ch_pesticide_module::ch_pest_d;

  pest_carry_day(day, first, 50000.f, 2.0f);
  ASSERT_GT(pest_carry_out(first), 0.0f);
  EXPECT_FLOAT_EQ(books(1).pest(1).tot_in, 2.0f);

  struct Case {
    const char* what;
    int iob, ch;
  };
  const Case cases[] = {{"the next channel", first + 1, 2}, {"the next day", first, 1}};
  for (const auto& c : cases) {
    pest_carry_day(day, c.iob, 0.0f, 0.0f);
    EXPECT_EQ(pest_carry_out(c.iob), 0.0f) << c.what;
    const auto& b = books(c.ch).pest(1);
    EXPECT_EQ(b.tot_in, 0.0f) << c.what;
    EXPECT_EQ(b.sol_out + b.sor_out, 0.0f) << c.what;
  }
}

// On a day whose water is too little for the channel's hydraulics and reactions (none, or a
// trickle), the pesticide that arrives leaves with the water that passes: nothing is lost,
// and the day's table books it in and out as dissolved.
TEST(ChannelPestCarry, PesticideOfADayWithoutReactionsPassesWithItsWater) {
  struct Case {
    const char* what;
    float flo;  // m3
  };
  const Case cases[] = {{"no water", 0.0f}, {"below the hydraulics", 1.0e-6f}, {"a trickle of 5 litres", 0.005f}};
  for (const auto& c : cases) {
    channel_test::ChannelProject p(1);
    vk_channel_module::CHANNEL_DAY day;
    pest_carry_one_pesticide();
    p.put("chandeg.con", channel_test::con_file(channel_test::con_line(1, "reach", 500.f, "out 1 tot 1.0")));
    p.put("outlet.con", channel_test::con_file(channel_test::con_line(1, "out", 0.f)));
    p.connect();
    channel_test::set_channel(1, 10.f, 1.f, 0.002f, 2.f, 0.04f);
    basin_module::basin_parameters.chan_stor_mult = 1.f;
    const int iob = object_counts_module::object_counts.first_chandeg;
    pest_carry_day(day, iob, c.flo, 0.3f);
    EXPECT_FLOAT_EQ(pest_carry_out(iob), 0.3f) << c.what;
    const auto& b = ch_pesticide_module::ch_pest_d(1).pest(1);
    EXPECT_FLOAT_EQ(b.tot_in, 0.3f) << c.what;
    EXPECT_FLOAT_EQ(b.sol_out, 0.3f) << c.what;
    EXPECT_EQ(b.sor_out, 0.0f) << c.what;
    EXPECT_EQ(b.water_stor + b.benthic, 0.0f) << c.what;
  }
}
