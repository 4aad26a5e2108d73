// The routing units' salt and other-constituent records: made, zero, by the decision of what the
// run needs for each family that a unit table or the units' balance check reads, and not otherwise.
#include <gtest/gtest.h>

#include "constituents/constituent_mass_module.h"
#include "control/basin_module.h"
#include "control/run_needs.h"
#include "control/run_needs_module.h"
#include "objects/ru_module.h"
#include "project_support.h"

namespace {

// One row of the table: the three switches that can ask for unit records, then salt and cs, the
// families expected to exist once the needs are decided. The balance check alone asks for both
// families.
struct UnitRecordsCase {
  const char* what;
  bool salt_table, cs_table, check;
  bool salt, cs;  // families made
};

class UnitRecords : public ::testing::TestWithParam<UnitRecordsCase> {};

// The switches and constituent counts must be in place before decide_run_needs, since the test
// makes no record itself and only inspects which arrays that call has allocated.
TEST_P(UnitRecords, AreMadeForTheFamiliesTheRunReads) {
  const auto& k = GetParam();
  objects_test::Project p;
  p.counts({.hru = 1, .ru = 2});
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.salt_list.num = 8;
  cat.cs_list.num = 3;
  cat.total = 11;
  auto& pc = basin_module::basin_print_codes;
  // One code per table is switched on, y for salt and m for the other constituents, yet the loops
  // below expect all four records of the family.
  pc.rout_unit_salt.y = k.salt_table ? "y" : "n";
  pc.rout_unit_cs.m = k.cs_table ? "y" : "n";
  run_needs_module::balance_checks.ru_constituents = k.check;
  decide_run_needs();
  namespace rm = ru_module;
  for (const auto* a : {&rm::ru_hru_salt_d, &rm::ru_hru_salt_m, &rm::ru_hru_salt_y, &rm::ru_hru_salt_a}) {
    ASSERT_EQ(a->allocated(), k.salt);
    // The bounds below mean something only for an allocated array, so a family that is not made
    // ends its checks here.
    if (!k.salt) continue;
    ASSERT_EQ(a->ubound(), 2);
    for (const auto& o : *a) {
      ASSERT_EQ(o.hd_cs.ubound(), 5);
      for (const auto& m : o.hd_cs) {
        ASSERT_EQ(m.salt.ubound(), 8);
        for (float v : m.salt) EXPECT_EQ(v, 0.0f);
      }
    }
  }
  for (const auto* b : {&rm::ru_salt_bal_d, &rm::ru_salt_bal_m, &rm::ru_salt_bal_y, &rm::ru_salt_bal_a}) {
    ASSERT_EQ(b->allocated(), k.salt);
    if (!k.salt) continue;
    ASSERT_EQ(b->ubound(), 2);
    // Unit 2 is the last of the two, so a set-up that sized only the first unit's record would
    // fail here.
    EXPECT_EQ((*b)(2).ubound(1), 20);
    EXPECT_EQ((*b)(2).ubound(2), 8);
  }
  for (const auto* a : {&rm::ru_hru_cs_d, &rm::ru_hru_cs_m, &rm::ru_hru_cs_y, &rm::ru_hru_cs_a}) {
    ASSERT_EQ(a->allocated(), k.cs);
    if (!k.cs) continue;
    ASSERT_EQ(a->ubound(), 2);
    for (const auto& o : *a)
      for (const auto& m : o.hd_cs) EXPECT_EQ(m.cs.ubound(), 3);
  }
  for (const auto* b : {&rm::ru_cs_bal_d, &rm::ru_cs_bal_m, &rm::ru_cs_bal_y, &rm::ru_cs_bal_a}) {
    ASSERT_EQ(b->allocated(), k.cs);
    if (!k.cs) continue;
    EXPECT_EQ((*b)(1).ubound(1), 21);
    // The second dimension counts the constituents of this family alone: 3, not the catalog's
    // total of 11.
    EXPECT_EQ((*b)(1).ubound(2), 3);
  }
}

// The rows try no reader and then each reader by itself. The lambda turns the what text into the
// test's name, so it must stay unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Readers, UnitRecords,
                         ::testing::Values(UnitRecordsCase{"no_reader", false, false, false, false, false},
                                           UnitRecordsCase{"salt_table", true, false, false, true, false},
                                           UnitRecordsCase{"cs_table", false, true, false, false, true},
                                           UnitRecordsCase{"balance_check", false, false, true, true, true}),
                         [](const auto& i) { return std::string(i.param.what); });

}  // namespace
