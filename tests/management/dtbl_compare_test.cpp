/*
 * Checks how decision-table conditions are compared and which ones are rejected when a table is
 * built. The comparison tests build a table, set its alt_hit flags by hand, run one comparison for
 * condition 1 and read the flags back. The release-condition test gets a bool directly instead.
 * The random-generator check stands apart and carries its state in a local seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "management/dtbl_compare.h"
#include "management_support.h"
#include "platform/numeric_routines.h"
#include "platform/stop.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/reservoir_release_conds.h"

namespace {

namespace dt = decision_table_module;
using mgt_test::Cond;

// Every entry against one value and threshold, with the outcome of each alternative.
TEST(DtblCompare, EntriesAgainstValueAndThreshold) {
  // With NaN the expected row keeps "<" and ">=" at "y" and clears only "=", so an ordering entry
  // falls only when its opposite is true.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float value, limit;
    const char* holds;  // for the entries - < > <= >= = /= <=(blank) / other
  } cases[] = {
      {1.0f, 1.0f, "ynnyyynyyy"},
      {0.5f, 1.0f, "yynynnyyyy"},
      {2.0f, 1.0f, "ynynynyny" "y"},
      {nan, 1.0f, "yyyyynyyyy"},
  };
  // "/" and "=>" are not operators and leave the flag alone: for 0.5 against 1.0, ">=" gives "n"
  // but "=>" stays "y".
  const std::vector<std::string> entries = {"-", "<", ">", "<=", ">=", "=", "/=", "<= ", "/", "=>"};
  for (const auto& c : cases) {
    dt::DECISION_TABLE t = mgt_test::make_table({{"x", "", 0, "", "", 0.0f, entries}});
    // The comparison only clears flags, so each must start at "y" or a holding entry would still
    // read "n".
    for (int k = 1; k <= t.num_alts; ++k) t.alt_hit(k) = "y";
    dtbl_alt_compare(t, 1, c.value, c.limit);
    std::string got;
    for (int k = 1; k <= t.num_alts; ++k) got += t.alt_hit(k).c[0];
    EXPECT_EQ(got, c.holds) << c.value << " against " << c.limit;
  }
}

TEST(DtblCompare, ClearedAlternativesAreNotTestedAgain) {
  dt::DECISION_TABLE t = mgt_test::make_table({{"x", "", 0, "", "", 0.0f, {"<", "/="}}});
  t.alt_hit(1) = "n";
  t.alt_hit(2) = "y";
  dtbl_compare_int(t, 1, 0, 1);  // "<" would hold, "/=" holds
  EXPECT_EQ(t.alt_hit(1), "n");
  EXPECT_EQ(t.alt_hit(2), "y");
  // Equal values make "/=" fail, so the flag that survived 0 against 1 is now cleared.
  dtbl_compare_int(t, 1, 1, 1);
  EXPECT_EQ(t.alt_hit(2), "n");
}

// The release-condition tables use the same operator test.
TEST(DtblCompare, ReleaseConditionsShareTheTest) {
  struct Case {
    const char* op;
    float value, limit;
    bool holds;
  } cases[] = {{"<", 1.f, 1.f, false}, {"<=", 1.f, 1.f, true}, {"-", 5.f, 1.f, true},
               {"=", std::nanf(""), 1.f, false}, {"/=", std::nanf(""), 1.f, true}, {">= ", 0.f, 1.f, false}};
  for (const auto& c : cases) EXPECT_EQ(dtbl_res_compare(c.op, c.value, c.limit), c.holds) << c.op;
}

// The published check of the multiplicative generator with multiplier 16807: from seed 1 the
// 10,000th seed is 1043618065.
TEST(DtblCompare, RandomGeneratorCheckValue) {
  int seed = 1;
  for (int i = 0; i < 10000; ++i) {
    const float u = rand_uniform(seed);
    ASSERT_GT(u, 0.0f);
    // The upper bound is inclusive because a ratio just below 1, such as 2147483646/2147483647,
    // rounds to 1.0f.
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_EQ(seed, 1043618065);
}

// A condition lacking the object, limit or action its variable needs is rejected when read.
TEST(DtblCompare, ConditionsLackingWhatTheyNeedAreRejected) {
  const std::vector<Cond> bad = {
      {"precip_cur", "res", 0, "", "", 1.0f, {"<"}},
      {"phu_base0", "", 0, "", "", 1.0f, {"<"}},
      {"soil_water", "hru", 0, "fc", "x", 1.0f, {"<"}},
      {"soil_water", "hru", 0, "fc", "/", 0.0f, {"<"}},
      {"vol", "res", 0, "storage", "*", 1.0f, {"<"}},
      {"vol", "res", 0, "pvol", "/", 1.0f, {"<"}},
      {"vol_wet", "hru", 0, "e-pv", "*", 1.0f, {"<"}},
      {"days_act", "hru", 0, "nothing", "", 10.0f, {">"}},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.var + " " + c.ob_type + " " + c.limit_var + " " + c.limit_op);
    EXPECT_THROW(mgt_test::make_table({c}), plat::StopRun);
  }
  // Near twins of the rejected rows: "vol_wet" may divide "pvol" although "vol" may not, and an
  // unknown variable name passes, so acceptance does not prove a name is known.
  const std::vector<Cond> good = {
      {"precip_cur", "hlt", 0, "", "", 1.0f, {"<"}},
      {"soil_water", "hru", 0, "junk", "-", 1.0f, {"<"}},
      {"vol", "res", 0, "e-pv", "", 0.5f, {"<"}},
      {"vol_wet", "hru", 0, "pvol", "/", 2.0f, {"<"}},
      {"no_such_variable", "", 0, "", "", 0.0f, {"<"}},
  };
  for (const auto& c : good) EXPECT_NO_THROW(mgt_test::make_table({c})) << c.var;
}

}  // namespace
