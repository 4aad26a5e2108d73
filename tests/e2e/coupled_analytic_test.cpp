// Whole coupled run of plov against an analytical solution (tests/fixtures/linkage/analytic_strip):
// the watershed of the coupled example, its HRUs unlinked, over a confined strip of three
// 100 m x 100 m cells, 10 m thick, conductivity 1 m/day, with a fixed head H = 50 m in the first
// cell and the river cell of channel 1 in the last.
//
// The solution: between two cells the conductance is C = K b DELC / DELR = 10 m2/day; the
// riverbed's is Cr = width x length x bed conductivity / bed thickness = 5 x 100 x 0.01 / 1 =
// 5 m2/day, with the stage at the river bottom plus the channel depth, s = 40 + 2 = 42 m. The
// three conductances are in series, so the steady exchange is
//     G = (H - s) / (1/C + 1/C + 1/Cr) = 8 / 0.4 = 20 m3/day
// out of the aquifer into the channel, and the heads are 48 and 46 m. The aquifer starts at those
// heads, so every day is that steady day: the channel gains G, the fixed head gives G, and in the
// linkage's daily balance (mm over the 1,250 ha watershed) gwsw is -G and bndr +G, with no change
// of storage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"
#include "support/karstel_run.h"

namespace {

using test_support::lines_of;

constexpr double analytic_gain = 20.0;           // m3/day
constexpr double analytic_area_m2 = 1250.0e4;    // the watershed, m2
constexpr double analytic_gain_mm = analytic_gain / analytic_area_m2 * 1000.0;

std::vector<std::string> analytic_words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// The rate of a budget term in the OUT part of every volumetric budget of the listing.
std::vector<double> analytic_out_rates(const std::string& listing, const std::string& term) {
  std::vector<double> rates;
  // "OUT:" heads both columns of a budget: one budget per line that holds it.
  for (std::size_t p = listing.find("OUT:"); p != std::string::npos; p = listing.find("OUT:", listing.find('\n', p))) {
    const std::size_t total = listing.find("TOTAL OUT", p);
    const std::size_t at = listing.find(term + " =", p);
    if (at == std::string::npos || at > total) continue;
    const std::size_t rate = listing.find(term + " =", at + 1);  // the rate column follows on the line
    if (rate == std::string::npos || rate > listing.find('\n', at)) continue;
    rates.push_back(std::strtod(listing.c_str() + rate + term.size() + 2, nullptr));
  }
  return rates;
}

TEST(CoupledAnalytic, ChannelGainsWhatTheStripGivesThroughTheConductancesInSeries) {
  e2e::ProjectRun run("tests/fixtures/linkage/analytic_strip");
  ASSERT_EQ(run.run(), 0) << run.console();
  const int days = 5;

  // KARSTEL: the river takes G every step and the budgets balance.
  const std::string lst = run.file("karstel.lst");
  const std::vector<double> river = analytic_out_rates(lst, "RIVER LEAKAGE");
  ASSERT_EQ(river.size(), static_cast<std::size_t>(days)) << lst;
  for (double q : river) EXPECT_NEAR(q, analytic_gain, 1e-3);
  const std::vector<double> pct = test_support::percent_discrepancies(lst);
  ASSERT_EQ(pct.size(), 2u * days) << lst;
  for (double v : pct) EXPECT_LE(std::abs(v), 0.01) << lst;

  // The channel: its groundwater-exchange column (the 9th value from the end of a "channel_vk"
  // line) holds G on every day, for channel 1 only.
  int channel_days = 0;
  for (const std::string& line : lines_of(run.file("channel_vk_day.txt"))) {
    const std::vector<std::string> w = analytic_words(line);
    if (w.size() != 75 || w[0].find_first_not_of("0123456789") != std::string::npos) continue;
    const double gwsw = std::stod(w[w.size() - 9]);
    if (w[4] == "1") {
      ++channel_days;
      EXPECT_NEAR(gwsw, analytic_gain, 1e-3) << line;
    } else {
      EXPECT_EQ(gwsw, 0.0) << line;
    }
  }
  EXPECT_EQ(channel_days, days);

  // The linkage's daily balance: gwsw is the gain in mm over the watershed, leaving the aquifer;
  // the fixed head supplies it; storage does not change; the terms close.
  int balance_days = 0;
  for (const std::string& line : lines_of(run.file("qlnk_out_qk_balance_dy"))) {
    const std::vector<std::string> w = analytic_words(line);
    if (w.size() != 18 || w[0].find_first_not_of("0123456789") != std::string::npos) continue;
    ++balance_days;
    std::vector<double> v;
    for (const std::string& s : w) v.push_back(std::stod(s));
    EXPECT_NEAR(v[9], -analytic_gain_mm, 1e-7) << line;   // gwsw
    EXPECT_NEAR(v[11], analytic_gain_mm, 1e-7) << line;   // bndr
    EXPECT_EQ(v[5], 0.0) << line;                          // gwchange
    double sum = 0.0;
    for (std::size_t t = 6; t < 18; ++t) sum += v[t];
    EXPECT_NEAR(sum, v[5], 1e-8) << line;  // the linkage's balance error
  }
  EXPECT_EQ(balance_days, days);
}

}  // namespace
