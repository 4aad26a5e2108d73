// Whole run of the basic example carrying the eight salt ions: the HRU soils start from the
// example's salt set, and the salt chemistry, deposition, transport and reservoir balance run
// every day without upsetting the run.
#include <gtest/gtest.h>

#include <string>

#include "e2e/run_support.h"

TEST(SaltRun, BasicExampleRunsWithSaltIons) {
  e2e::ProjectRun run("examples/basic");
  run.write_file("constituents.cs",
                 "constituents.cs: salt ions only\n0\n\n0\n\n0\n\n8\nso4 ca mg na k cl co3 hco3\n0\n\n");
  e2e::start_hrus_from_the_salt_set(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_TRUE(run.has_file("success.fin"));
}
