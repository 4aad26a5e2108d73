// The salt-fertilizer file: a file that ends within its title and header is no file of fractions,
// while a file with a header owes one line per fertilizer of the database.
#include <gtest/gtest.h>

#include "constituents/salt_read.h"
#include "constituents/salt_support.h"
#include "input/database_counts_module.h"
#include "support/test_folder.h"

TEST(Cs2SaltInputs, FertilizerFileEndingWithinItsHeading) {
  struct Case {
    const char* what;
    const char* text;
    int status;   // stop status: -1 the run goes on, 1 stopped
    int fert_on;  // salt fertilizer switch after reading
  };
  const Case cases[] = {
      {"empty file", "", -1, 0},
      {"title only", "salt fertilizer fractions\n", -1, 0},
      {"title and header, no fertilizer lines", "salt fertilizer fractions\nname so4 ca mg na k cl co3 hco3\n", 1, 1},
      {"every fertilizer", "t\nh\nurea 0 0 0 0 0 0 0 0\ngypsum 0.5 0.2 0 0 0 0 0 0.01\n", -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TestFolder dir({}, true);
    salt_test::salt_list();
    database_counts_module::database_counts.fertilizer_count = 2;
    dir.put("salt_fertilizer.frt", c.text);
    EXPECT_EQ(test_support::stop_status([] { salt_fert_read(); }), c.status);
    EXPECT_EQ(salt_module::salt_fert_on, c.fert_on);
  }
  reset_all_modules();
}

// The salt chemistry and every salt table take the ions by position: a constituents file that
// names them in another order stops the set-up instead of mixing them up.
TEST(Cs2SaltInputs, SaltIonsMustStandInTheirOwnPlaces) {
  struct Case {
    const char* what;
    const char* names[8];
    int status;  // stop status: -1 the run goes on
  };
  const Case cases[] = {
      {"in order", {"so4", "ca", "mg", "na", "k", "cl", "co3", "hco3"}, -1},
      {"in order, upper case", {"SO4", "Ca", "MG", "Na", "K", "Cl", "CO3", "HCO3"}, -1},
      {"calcium and sulfate swapped", {"ca", "so4", "mg", "na", "k", "cl", "co3", "hco3"}, 1},
      {"another ion in the last place", {"so4", "ca", "mg", "na", "k", "cl", "co3", "no3"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    salt_test::salt_list();
    auto& names = constituent_mass_module::constituent_catalog.salt_list.names;
    for (int i = 1; i <= 8; ++i) names(i) = c.names[i - 1];
    EXPECT_EQ(test_support::stop_status([] { salt_list_check(); }), c.status);
  }
  reset_all_modules();
}
