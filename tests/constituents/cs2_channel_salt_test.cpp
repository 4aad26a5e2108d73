// A channel's water starts with the salt of the "salt_channel.ini" record that the salt set of its
// "initial.cha_cs" record names.
#include <gtest/gtest.h>

#include "constituents/salt_read.h"
#include "constituents/salt_support.h"
#include "constituents/water_body_ini_module.h"
#include "support/stop_capture.h"

TEST(Cs2ChannelSalt, ChannelWaterStartsFromItsNamedSaltSet) {
  struct Case {
    const char* what;
    int init_set;      // "initial.cha_cs" record of the channel's initial record
    const char* name;  // its salt set
    float na_conc;     // mg/L of na after the set-up (9 when nothing is taken)
  };
  const Case cases[] = {
      {"the second record by name", 1, "brackish", 80.f},
      {"null", 1, "null", 9.f},
      {"no salt set named", 1, "", 9.f},
      {"the default record 0", 0, "brackish", 9.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    salt_test::salt_list();
    using namespace salt_module;
    salt_channel_init_count = 2;
    salt_channel_init_db.allocate(1, 2);
    const char* names[2] = {"fresh", "brackish"};
    for (int k = 1; k <= 2; ++k) {
      salt_channel_init_db(k).name = names[k - 1];
      salt_channel_init_db(k).conc.allocate(1, 8, 0.f);
      for (int i = 1; i <= 8; ++i) salt_channel_init_db(k).conc(i) = 10.f * k * i;
    }
    auto& sets = water_body_ini_module::channel_cs_sets;
    sets.allocate(0, 1);
    sets(0).salt_set = c.name;
    sets(1).salt_set = c.name;
    plat::Array1<float> salt(1, 8, 9.f * 2.5f), conc(1, 8, 9.f);
    salt_channel_initial(c.init_set, 2500.f, salt, conc);
    EXPECT_FLOAT_EQ(conc(4), c.na_conc);
    // 2500 m3 of water at that concentration: conc x 2.5 kg.
    EXPECT_FLOAT_EQ(salt(4), c.na_conc * 2.5f);
  }
  // A name that no record has would start the channel without its salt: it stops at the line of
  // the channel's "initial.cha_cs" record.
  auto& sets = water_body_ini_module::channel_cs_sets;
  sets(1).name = "ini1";
  sets(1).salt_set = "sea";
  sets(1).line = 3;
  plat::Array1<float> salt(1, 8, 0.f), conc(1, 8, 0.f);
  test_support::expect_stop_with(
      test_support::run_capturing_stop([&] { salt_channel_initial(1, 2500.f, salt, conc); }),
      "initial.cha_cs line 3: channel constituent record ini1 names salt water set \"sea\", but the salt water set "
      "database \"salt_channel.ini\" does not hold it");
  reset_all_modules();
}
