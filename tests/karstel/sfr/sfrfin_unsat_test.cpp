// The unsaturated zone beneath streams in whole runs: the residual water content under every flow
// package, the seepage a Manning reach's zone takes when its conductivity limits it, the start of
// the columns when a transient period follows a steady one, the seepage cut when a column runs out
// of wave slots, and the zone's columns of the stream listing.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "platform/units.h"
#include "support/karstel_run.h"

namespace {

namespace sfrfin_sn = sfr_stream_network;

// The item-1 line of the sfr_unsat fixture with its wave counts (trailing waves, sets) replaced.
std::string sfrfin_item1(int ntrail, int nsets) {
  return "1 1 0 0 1.0 0.0001 -1 0 3 " + std::to_string(ntrail) + " 1 " + std::to_string(nsets) + "\n";
}

// Replaces the first `from` in a file of the run folder by `to`.
void sfrfin_replace(karstel_test::RunFolder& run, const std::string& name, const std::string& from,
                    const std::string& to) {
  std::string text = run.get(name);
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << name << ": " << from;
  run.put(name, text.replace(at, from.size(), to));
}

// Rate of a term of the KARSTEL budget table in the last step (in less out).
float sfrfin_budget_rate(const char* name) {
  namespace bt = karstel_budget_table;
  for (int n = 1; n < bt::NBUDNEXT; ++n)
    if (std::string(bt::BUDNAM(n).view()) == name) return bt::BUDVAL(3, n) - bt::BUDVAL(4, n);
  return -1.0e30f;
}

// The last two numbers of the last line of the stream listing for the fixture's reach (layer 1,
// row 1, column 11, segment 1, reach 1): flow to the water table and change of unsaturated
// storage.
bool sfrfin_zone_columns(const std::string& lst, double& to_table, double& storage) {
  const std::string key = "   1    1   11     1     1 ";
  const auto at = lst.rfind(key);
  if (at == std::string::npos) return false;
  std::istringstream in(lst.substr(at, lst.find('\n', at) - at));
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  if (v.size() < 2) return false;
  to_table = v[v.size() - 2];
  storage = v.back();
  return true;
}

}  // namespace

// The residual water content of a reach is its saturated content (0.3) less the specific yield of
// its cell, whichever flow package holds that: the layer-property and upstream-weighting
// packages' specific yield, the block-centred package's secondary storage of a layer of type 3,
// or its primary storage of a layer of type 0.
TEST(SfrfinUnsat, ResidualContentUnderEveryFlowPackage) {
  struct Case {
    const char* ftype;
    const char* file;
    double residual;
  };
  const Case cases[] = {
      {"LPF", "0 -1.0E30 0\n1\n0\n1.0\n0\n0\nCONSTANT 1.0\nCONSTANT 0.5\nCONSTANT 1.0E-4\nCONSTANT 0.25\n", 0.05},
      {"UPW", "0 -1.0E30 0 0\n1\n0\n1.0\n0\n0\nCONSTANT 1.0\nCONSTANT 0.5\nCONSTANT 1.0E-4\nCONSTANT 0.2\n", 0.1},
      {"BCF6", "0 -1.0E30 0 1.0 1 0\n3\nCONSTANT 1.0\nCONSTANT 1.0E-4\nCONSTANT 1.0\nCONSTANT 0.15\nCONSTANT 10.0\n",
       0.15},
      {"BCF6", "0 -1.0E30 0 1.0 1 0\n0\nCONSTANT 1.0\nCONSTANT 0.002\nCONSTANT 10.0\n", 0.298},
  };
  for (const Case& c : cases) {
    karstel_test::RunFolder run("sfr_unsat");
    sfrfin_replace(run, "karstel.nam", "LPF   11  lpf.txt", std::string(c.ftype) + "   11  flow.txt");
    run.put("flow.txt", c.file);
    if (std::string(c.ftype) == "UPW") {
      // The upstream-weighting package goes with the Newton solver.
      sfrfin_replace(run, "karstel.nam", "PCG   12  pcg.txt", "ZKR   12  zkr.txt");
      run.put("zkr.txt", "1.0E-7 1.0E-4 100 1.0E-5 1 0 0 SIMPLE\n");
    }
    try {
      qlnk_karstel_setup();
    } catch (...) {
      plat::flush_all_units();
      const std::string lst = run.get("karstel.lst");
      FAIL() << c.ftype << " " << c.file << "\n" << lst.substr(lst.size() > 1500 ? lst.size() - 1500 : 0);
    }
    ASSERT_EQ(sfrfin_sn::IUNSATZ, 1) << c.ftype;
    EXPECT_NEAR(sfrfin_sn::UZTHRES(1), c.residual, 1.0e-6) << c.ftype << " " << c.file;
  }
}

