// The formulate step keeps each reach's depth and leakage solution and takes it again when a pass
// brings the reach bit-identical inputs. Whatever changed before the pass, the pass must leave
// exactly what solving every reach afresh leaves: every reach value, the flow-equation terms and
// the listing. A chain of five segments, one of each channel relation, over a 6 x 6 grid whose
// heads lie above, between and below the streambeds, is run to a steady repetition and then
// changed in one way per case.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "platform/units.h"

using karstel_test::RunFolder;
namespace gb = karstel_grid_block;
namespace sn = sfr_stream_network;
namespace ut = karstel_unit_table;

namespace {

// Five segments of four reaches: ICALC 1, 2, 3, 4 and 0, each flowing into the next.
std::string memo_network() {
  std::string sfr = "# one segment per channel relation\n20 5 0 0 86400.0 0.0001 0 0\n";
  for (int n = 0; n < 20; ++n)
    sfr += "1 " + std::to_string(n / 6 + 1) + " " + std::to_string(n % 6 + 1) + " " + std::to_string(n / 4 + 1) + " " +
           std::to_string(n % 4 + 1) + " " + std::to_string(10 + n % 3) + ".0\n";
  sfr += "5 1 1\n";
  sfr += "1 1 2 0 50000.0 10.0 0.002 0.001 0.035\n0.1 1.0 28.0 5.0\n0.1 1.0 27.9 5.0\n";
  sfr += "2 2 3 0 0.0 0.0 0.0 0.004 0.035 0.05\n0.05 1.0 27.8\n0.05 1.0 27.7\n"
         "0.0 1.0 2.0 3.0 5.0 6.0 7.0 8.0\n2.0 1.5 0.5 0.0 0.0 0.5 1.5 2.0\n";
  sfr += "3 3 4 0 0.0 -5.0 0.003 0.0 0.3 0.4 4.0 0.25\n0.08 1.0 27.6\n0.08 1.0 27.5\n";
  sfr += "4 4 5 0 4 0.0 0.0 0.0 0.0\n0.02 1.0 27.4\n0.02 1.0 27.3\n"
         "0.5 10.0 200.0 5000.0\n0.05 0.2 0.8 2.5\n1.0 3.0 6.0 15.0\n";
  sfr += "5 0 0 0 0.0 0.0 0.0 0.0\n0.04 1.0 27.2 5.0 0.3\n0.04 1.0 27.1 5.0 0.3\n";
  return sfr;
}

// Sets the network SFR up in the current folder and heads from 2 m below to 1.6 m above each bed
// top.
void set_up_memo_network(RunFolder& run, const std::string& sfr = memo_network()) {
  run.put("karstel.nam", "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nPCG 12 pcg.txt\nSFR 13 sfr.txt\n");
  run.put("pcg.txt", "100 50 1\n1.0E-7 1.0E-7 1.0 1 0 1 1.0\n");
  run.put("bas.txt", "# grid\nFREE\nCONSTANT 1\n-999.0\nCONSTANT 25.0\n");
  run.put("dis.txt", "1 6 6 1 4 2\n0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 30.0\nCONSTANT 0.0\n1.0 1 1.0 SS\n");
  run.put("sfr.txt", sfr);
  qlnk_karstel_setup();
  gb::DELT = gb::TOTIM = 1.0f;
  GWF2SFR7RP(ut::unit(ut::Slot::SFR), 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1);
  for (int l = 1; l <= sn::NSTRM; ++l)
    gb::HNEW(sn::REACHCELL(3, l), sn::REACHCELL(2, l), 1) = sn::REACHDATA(3, l) - 2.0 + 0.19 * (l % 20);
}

// Everything a formulate pass writes.
struct PassState {
  plat::Array2<float> reach, sum, rtwidth, rtwper;
  plat::Array1<double> lkav, uzrhs;
  plat::Array2<double> rtstage;
  plat::Array1<float> segqout, segqdiv;
  plat::Array3<double> rhs, hcof;

  static PassState take() {
    return {sn::REACHDATA, sn::RCHSUM, sn::RTWIDTH, sn::RTWPER, sn::RCHLKAV, sn::RCHUZRHS,
            sn::RTSTAGE, sn::SEGQOUT, sn::SEGQDIV, gb::RHSIDE, gb::HCOEF};
  }
  void put_back() const {
    sn::REACHDATA = reach;
    sn::RCHSUM = sum;
    sn::RTWIDTH = rtwidth;
    sn::RTWPER = rtwper;
    sn::RCHLKAV = lkav;
    sn::RCHUZRHS = uzrhs;
    sn::RTSTAGE = rtstage;
    sn::SEGQOUT = segqout;
    sn::SEGQDIV = segqdiv;
    gb::RHSIDE = rhs;
    gb::HCOEF = hcof;
  }
};

template <class A>
bool same_bits(const A& a, const A& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(*a.data())) == 0;
}

// Runs one pass and returns what it wrote, with the listing lines it added.
PassState one_pass(const RunFolder& run, int kiter, std::string& listing_added) {
  plat::flush_all_units();
  const std::size_t before = run.get("karstel.lst").size();
  GWF2SFR7FORM(kiter, 1, 1, 0, 0, 0, 0, 1);
  plat::flush_all_units();
  listing_added = run.get("karstel.lst").substr(before);
  return PassState::take();
}

}  // namespace

TEST(SfrSolutionMemo, KeptSolutionsLeaveWhatAFreshSolveLeaves) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"nothing changed", [] {}},
      {"one head moved by a micrometre", [] { gb::HNEW(sn::REACHCELL(3, 7), sn::REACHCELL(2, 7), 1) += 1.0e-6; }},
      {"eight-point section deepened", [] { sn::SEGXSECT(13, 2) = 0.0f; }},
      {"power-function exponent changed", [] { sn::SEGDATA(10, 3) = 0.45f; }},
      {"rating-table width changed", [] { sn::SEGTABLE(10, 4) = 3.5f; }},
      {"Manning roughness changed", [] { sn::SEGDATA(16, 1) = 0.03f; }},
      {"closure tolerance changed", [] { sn::DLEAK = 2.0e-4f; }},
      {"upstream inflow changed", [] { sn::SEGDATA(2, 1) = 40000.0f; }},
  };
  for (const Case& c : cases) {
    RunFolder run;
    set_up_memo_network(run);
    // Repeated passes with the same heads settle into the same solution pass after pass.
    for (int it = 1; it <= 12; ++it) GWF2SFR7FORM(it, 1, 1, 0, 0, 0, 0, 1);
    c.change();
    const PassState start = PassState::take();

    std::string kept_listing, fresh_listing;
    const PassState kept = one_pass(run, 13, kept_listing);
    start.put_back();
    sn::REACHMEMO.clear();
    const PassState fresh = one_pass(run, 13, fresh_listing);

    EXPECT_TRUE(same_bits(kept.reach, fresh.reach)) << c.what;
    EXPECT_TRUE(same_bits(kept.sum, fresh.sum)) << c.what;
    EXPECT_TRUE(same_bits(kept.rtwidth, fresh.rtwidth)) << c.what;
    EXPECT_TRUE(same_bits(kept.rtwper, fresh.rtwper)) << c.what;
    EXPECT_TRUE(same_bits(kept.lkav, fresh.lkav)) << c.what;
    EXPECT_TRUE(same_bits(kept.uzrhs, fresh.uzrhs)) << c.what;
    EXPECT_TRUE(same_bits(kept.rtstage, fresh.rtstage)) << c.what;
    EXPECT_TRUE(same_bits(kept.segqout, fresh.segqout)) << c.what;
    EXPECT_TRUE(same_bits(kept.rhs, fresh.rhs)) << c.what;
    EXPECT_TRUE(same_bits(kept.hcof, fresh.hcof)) << c.what;
    EXPECT_EQ(kept_listing, fresh_listing) << c.what;
  }
}

// The network's reaches do reach a repetition, so the first case above takes kept solutions: a
// pass with unchanged inputs leaves every reach value as the pass before left it.
TEST(SfrSolutionMemo, RepeatedHeadsRepeatThePass) {
  RunFolder run;
  set_up_memo_network(run);
  for (int it = 1; it <= 12; ++it) GWF2SFR7FORM(it, 1, 1, 0, 0, 0, 0, 1);
  const plat::Array2<float> before = sn::REACHDATA;
  GWF2SFR7FORM(13, 1, 1, 0, 0, 0, 0, 1);
  EXPECT_TRUE(same_bits(before, sn::REACHDATA));
  for (const auto& kept : sn::REACHMEMO) EXPECT_GE(kept.segment_version, 0);
  // Some reaches leak, some gain and some are fed only by the aquifer or run dry.
  int losing = 0, gaining = 0;
  for (int l = 1; l <= sn::NSTRM; ++l) {
    if (sn::REACHDATA(11, l) > 0.0f) ++losing;
    if (sn::REACHDATA(11, l) < 0.0f) ++gaining;
  }
  EXPECT_GT(losing, 0);
  EXPECT_GT(gaining, 0);
}

// A section whose lowest point is its left edge, where the secant search for the depth of a few
// cubic metres a day fails and says so. A solution that wrote a message is solved again in the
// next pass, so that every pass writes what a fresh solve writes.
TEST(SfrSolutionMemo, SolutionsThatWarnAreSolvedAgain) {
  const std::string sfr =
      "# one reach with a lopsided section\n1 1 0 0 86400.0 0.0001 0 0\n1 1 1 1 1 100.0\n1 0 0\n"
      "1 2 0 0 5.13019685 0.0 0.0 0.0 0.0341002867 0.0983105004\n0.001 1.0 27.8\n0.001 1.0 27.18\n"
      "0 0.0751558542 0.455612004 1.09204459 1.49253881 3.74143887 6.24466515 7.04712963\n"
      "0 2.7705493 2.94797254 2.60241747 2.31745553 0.32131952 2.96397352 1.33638346\n";
  RunFolder run;
  set_up_memo_network(run, sfr);
  for (int it = 1; it <= 12; ++it) GWF2SFR7FORM(it, 1, 1, 0, 0, 0, 0, 1);
  const PassState start = PassState::take();
  std::string kept_listing, fresh_listing;
  const PassState kept = one_pass(run, 13, kept_listing);
  start.put_back();
  sn::REACHMEMO.clear();
  const PassState fresh = one_pass(run, 13, fresh_listing);
  EXPECT_NE(kept_listing.find("SECANT METHOD FAILED TO FIND SOLUTION FOR STREAM SEGMENT     1 REACH     1"), std::string::npos)
      << kept_listing;
  EXPECT_EQ(kept_listing, fresh_listing);
  EXPECT_TRUE(same_bits(kept.reach, fresh.reach));
  EXPECT_TRUE(same_bits(kept.rhs, fresh.rhs));
}
