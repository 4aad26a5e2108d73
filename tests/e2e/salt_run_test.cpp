// Whole run of the basic example carrying the eight salt ions: the HRU soils start from the
// example's salt set, and the salt chemistry, deposition, transport and reservoir balance run
// every day without upsetting the run.
#include <gtest/gtest.h>

#include <string>

#include "e2e/run_support.h"

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
    text.replace(p, from.size(), to);
  return text;
}

}  // namespace

TEST(SaltRun, BasicExampleRunsWithSaltIons) {
  e2e::ProjectRun run("examples/basic");
  run.write_file("constituents.cs",
                 "constituents.cs: salt ions only\n0\n\n0\n\n0\n\n8\nso4 ca mg na k cl co3 hco3\n0\n\n");
  run.write_file("soil_plant.ini", "soil_plant.ini: salt set of the HRUs\n"
                                   "name value nutrients pest path hmet salt\n"
                                   "sp_salt 0 null null null null soil_salt\n");
  // The constituent sets of that record: its salt set is the one the HRUs start from.
  run.write_file("soil_plant.ini_cs", "soil_plant.ini_cs: constituent sets of the HRUs\n"
                                      "name pest path salt hmet cs\n"
                                      "sp_salt null null soil_salt null null\n");
  run.write_file("file.cio", replaced(run.file("file.cio"), "init            plant.ini       null",
                                      "init            plant.ini       soil_plant.ini"));
  run.write_file("hru-data.hru", replaced(run.file("hru-data.hru"), "_lum  null", "_lum  sp_salt"));
  ASSERT_EQ(run.run(), 0) << run.console();
  EXPECT_TRUE(run.has_file("success.fin"));
}
