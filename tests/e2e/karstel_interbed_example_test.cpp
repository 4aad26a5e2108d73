// Whole runs of the KARSTEL example model (tests/fixtures/karstel/model_subsidence) with its interbeds described by
// the other two interbed packages in place of SUB: IBS (by heads) and SWT (by stresses), each for
// the lower layer under the example's well. Ten daily steps end normally, every budget the listing
// shows balances with the package's "INTERBED STORAGE" term, and the interbeds compact where the
// heads fall.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/subsidence/gwf2ibs7.h"
#include "karstel/subsidence/gwf2swt7.h"
#include "support/test_folder.h"
#include "support/karstel_run.h"

namespace {

// Runs the example with the name file's SUB line replaced; returns the listing.
std::string run_variant(test_support::TestFolder& run, const std::string& line, const std::string& file,
                        const std::string& text) {
  std::string nam = run.get("karstel.nam");
  const std::size_t p = nam.find("SUB   14  sub.txt");
  EXPECT_NE(p, std::string::npos);
  nam.replace(p, 17, line);
  run.put("karstel.nam", nam);
  run.put(file, text);
  EXPECT_EQ(test_support::run_karstel_days(10), -1)
      << run.get("karstel.lst");
  const std::string lst = run.get("karstel.lst");
  const std::vector<double> pct = test_support::percent_discrepancies(lst);
  EXPECT_EQ(pct.size(), 6u);
  for (double v : pct) EXPECT_LE(std::abs(v), 0.01);
  EXPECT_NE(lst.find("INTERBED STORAGE"), std::string::npos);
  return lst;
}

}  // namespace

TEST(KarstelInterbedExample, IbsInTheLowerLayer) {
  test_support::TestFolder run("tests/fixtures/karstel/model_subsidence", true);
  const std::string lst = run_variant(run, "IBS   14  ibs.txt", "ibs.txt",
                                      "         0         0\n"
                                      " 0 1\n"
                                      "CONSTANT 24.5\n"
                                      "CONSTANT 5.0E-5\n"
                                      "CONSTANT 1.0E-3\n"
                                      "CONSTANT 0.0\n");
  namespace ib = ibs_interbed_data;
  EXPECT_EQ(ib::NIBLAY, 1);
  EXPECT_EQ(ib::LAYIB(1), 2);
  EXPECT_GT(ib::COMPIB(14, 5, 1), ib::COMPIB(8, 5, 1));
  EXPECT_GT(ib::COMPIB(12, 5, 1), ib::COMPIB(12, 1, 1));
  // Without output-control records the subsidence is printed at the period's last step.
  EXPECT_NE(lst.find("      SUBSIDENCE IN LAYER   1 AT END OF TIME STEP  10 IN STRESS PERIOD    1"), std::string::npos);
}

TEST(KarstelInterbedExample, SwtInTheLowerLayer) {
  test_support::TestFolder run("tests/fixtures/karstel/model_subsidence", true);
  run_variant(run, "SWT   14  swt.txt", "swt.txt",
              "# one system of interbeds in the lower layer, its thickness following the saturated part\n"
              "0 1 1 1 0 0 0\n"
              "2\n"
              "0 0 0 0 0 0 0 0 0 0\n"
              "CONSTANT 0.0\n"
              "CONSTANT 1.7\n"
              "CONSTANT 2.0\n"
              "CONSTANT 3.0\n"
              "CONSTANT 0.01\n"
              "CONSTANT 0.1\n"
              "CONSTANT 0.6\n"
              "CONSTANT 0.0\n"
              "CONSTANT 0.0\n"
              "CONSTANT 0.0\n"
              "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
              "1 1 10 10 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
  namespace sw = swt_interbed_data;
  EXPECT_GT(sw::COMPSYS(14, 5, 1), sw::COMPSYS(8, 5, 1));
  EXPECT_GT(sw::COMPSYS(12, 5, 1), 0.0f);
  // The effective stress at the lower layer's bottom rose where the heads fell.
  EXPECT_GT(sw::EFFSTR(14, 5, 2), sw::EFFINIT(14, 5, 2));
  EXPECT_GE(sw::PCSTRS(14, 5, 2), sw::EFFSTR(14, 5, 2));
}
