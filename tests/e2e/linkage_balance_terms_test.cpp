// The linkage's groundwater balance ("qlnk_out_qk_balance_yr") sums the exchanges of the linkage's
// packages, the well package, the multi-node wells of the second kind and the fixed heads; the
// terms of KARSTEL's other packages are only in the budget of "karstel.lst". Over the two years of
// the examples that run such packages, the columns' sum less "gwchange" is what those terms add to
// the aquifer, to the rounding of the printed columns, and the READMEs and the outputs guide say
// how large it is.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"
#include "support/test_folder.h"

namespace {

// A text with every run of whitespace folded to one blank.
std::string lbt_folded(const std::string& text) {
  std::istringstream r(text);
  std::string out;
  for (std::string w; r >> w;) out += (out.empty() ? "" : " ") + w;
  return out;
}

std::string lbt_text(const char* format, double a, double b = 0.0, double c = 0.0, double d = 0.0) {
  char buf[400];
  std::snprintf(buf, sizeof buf, format, a, b, c, d);
  return buf;
}

void lbt_says(const std::string& file, const std::string& words) {
  std::printf("%s: %s\n", file.c_str(), words.c_str());
  const std::string text = lbt_folded(test_support::read_file(std::filesystem::path(PLOV_SOURCE_DIR) / file));
  EXPECT_NE(text.find(words), std::string::npos) << file << " does not say: " << words;
}

// The cumulative volumes (m3) of the run's last budget of the whole model in "karstel.lst", in and
// out by the budget's names.
struct LbtBudget {
  std::map<std::string, double> in, out;
  double net(const std::string& name) const {
    const auto i = in.find(name), o = out.find(name);
    EXPECT_TRUE(i != in.end() && o != out.end()) << "karstel.lst's budget names no " << name;
    return (i == in.end() ? 0.0 : i->second) - (o == out.end() ? 0.0 : o->second);
  }
};

LbtBudget lbt_last_budget(const std::string& listing) {
  const auto lines = test_support::lines_of(listing);
  std::size_t at = lines.size();
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k].find("VOLUMETRIC BUDGET FOR ENTIRE MODEL") != std::string::npos) at = k;
  LbtBudget b;
  if (at == lines.size()) {
    ADD_FAILURE() << "karstel.lst holds no budget";
    return b;
  }
  // "   NAME =   cumulative   NAME =   rate": the first pair is the cumulative volume.
  const std::regex entry("^\\s*([A-Z0-9. ]*[A-Z0-9.])\\s*=\\s*(\\S+)");
  std::map<std::string, double>* side = nullptr;
  for (std::size_t k = at + 1; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.find("IN:") != std::string::npos) side = &b.in;
    if (l.find("OUT:") != std::string::npos) side = &b.out;
    if (l.find("IN - OUT") != std::string::npos) break;
    std::smatch m;
    if (side == nullptr || !std::regex_search(l, m, entry)) continue;
    const std::string name = m[1];
    if (name.rfind("TOTAL", 0) == 0) continue;
    (*side)[name] = std::stod(m[2]);
  }
  return b;
}

// The sums over the years of the yearly balance's columns (mm), and the watershed area (m2).
struct LbtBalance {
  std::map<std::string, double> run;
  std::map<int, double> surplus;  // by year: the exchange columns' sum less gwchange
  double area_m2 = 0.0;
  double run_surplus() const {
    double s = 0.0;
    for (const auto& [year, x] : surplus) s += x;
    return s;
  }
};

const char* const kLbtExchanges[] = {"rech", "soil", "gwet", "gwsw", "swgw", "bndr",
                                     "wlag", "wlwl", "mnw2", "canl", "drng", "resv"};

LbtBalance lbt_balance(const e2e::ProjectRun& run) {
  LbtBalance b;
  const std::string text = run.file("qlnk_out_qk_balance_yr");
  std::smatch m;
  if (std::regex_search(text, m, std::regex("watershed area \\(m2\\):\\s*(\\S+)"))) b.area_m2 = std::stod(m[1]);
  EXPECT_GT(b.area_m2, 0.0);
  const e2e::DailyTable t = e2e::daily_table(text);
  EXPECT_EQ(t.rows.size(), 2u);
  for (const auto& w : t.rows) {
    double sum = 0.0;
    for (const char* c : kLbtExchanges) {
      b.run[c] += t.at(w, c);
      sum += t.at(w, c);
    }
    b.run["gwchange"] += t.at(w, "gwchange");
    b.surplus[static_cast<int>(t.at(w, "yr"))] = sum - t.at(w, "gwchange");
  }
  return b;
}

struct LbtRun {
  LbtBalance balance;
  LbtBudget budget;
  double mm(double m3) const { return m3 * 1000.0 / balance.area_m2; }
};

LbtRun lbt_run(const std::string& example, bool subdaily) {
  e2e::ProjectRun run("examples/" + example);
  if (subdaily) e2e::use_subdaily_channel_step(run);
  LbtRun r;
  if (run.run() != 0) {
    ADD_FAILURE() << example << ": " << run.console();
    return r;
  }
  r.balance = lbt_balance(run);
  r.budget = lbt_last_budget(run.file("karstel.lst"));
  return r;
}

// Half a unit of the printed columns' last digits (four significant digits) over 24 values,
// rounded up.
constexpr double kLbtRounding = 0.3;  // mm

// coupled_units: the multi-node well of the first kind, the interbeds' storage and the
// surface-water routing channel's leakage are the terms the table does not list; its "mnw2"
// column, the wells of the second kind, is 0.
TEST(LinkageBalanceTerms, CoupledUnitsMissesTheFirstKindWellTheInterbedsAndTheRoutedChannel) {
  const LbtRun d = lbt_run("coupled_units", false);
  ASSERT_GT(d.balance.area_m2, 0.0);
  EXPECT_EQ(d.balance.run.at("mnw2"), 0.0);
  const double well = -d.budget.net("MNW");
  const double interbeds = d.mm(d.budget.net("INST. IB STORAGE") + d.budget.net("DELAY IB STORAGE"));
  const double routed = d.mm(d.budget.net("SWR LEAKAGE"));
  EXPECT_GT(well, 0.0);
  EXPECT_GT(interbeds, 0.0);
  EXPECT_LT(routed, 0.0);
  // The columns' surplus is what the unlisted terms take from the aquifer.
  EXPECT_NEAR(d.balance.run_surplus(), d.mm(well) - interbeds - routed, kLbtRounding);
  lbt_says("examples/coupled_units/README.md",
           lbt_text("Its columns sum to %.1f mm more than \"gwchange\" over the two years on the daily channel step "
                    "(%.1f mm in 2023, %.1f mm in 2024)",
                    d.balance.run_surplus(), d.balance.surplus.at(2023), d.balance.surplus.at(2024)));
  lbt_says("examples/coupled_units/README.md",
           lbt_text("the multi-node well of the first kind pumps %.0f m3 (%.1f mm; the \"mnw2\" column holds the "
                    "multi-node wells of the second kind only), the interbeds give the aquifer %.1f mm from their "
                    "storage and the surface-water routing channel takes %.1f mm",
                    well, d.mm(well), interbeds, -routed));
  lbt_says("docs/outputs.md",
           lbt_text("the columns sum to %.1f mm more than `gwchange` in coupled_units", d.balance.run_surplus()));
  // The channel step moves none of those terms.
  const LbtRun s = lbt_run("coupled_units", true);
  EXPECT_NEAR(s.balance.run_surplus(), d.balance.run_surplus(), 0.5);
  lbt_says("examples/coupled_units/README.md", "and within 0.5 mm of it on the sub-daily step");
}

// coupled_streams: the unsaturated zone's recharge, the stream network's and the lake's seepage
// are the terms the table does not list, and its "rech" holds recharge that the budget's
// recharge does not.
TEST(LinkageBalanceTerms, CoupledStreamsMissesTheUnsaturatedZoneTheStreamsAndTheLake) {
  const LbtRun d = lbt_run("coupled_streams", false);
  ASSERT_GT(d.balance.area_m2, 0.0);
  const double uzf = d.mm(d.budget.net("UZF RECHARGE"));
  const double streams = d.mm(d.budget.net("STREAM LEAKAGE"));
  const double lake = d.mm(d.budget.net("LAKE  SEEPAGE"));
  const double recharge_over = d.balance.run.at("rech") - d.mm(d.budget.net("RECHARGE"));
  EXPECT_GT(uzf, 0.0);
  EXPECT_GT(recharge_over, 0.0);
  // The listed terms the budget holds as well: each column is its budget term.
  EXPECT_NEAR(d.balance.run.at("wlwl"), d.mm(d.budget.net("WELLS")), kLbtRounding);
  EXPECT_NEAR(d.balance.run.at("mnw2"), d.mm(d.budget.net("MNW2")), kLbtRounding);
  EXPECT_NEAR(d.balance.run.at("bndr"), d.mm(d.budget.net("CONSTANT HEAD")), kLbtRounding);
  EXPECT_NEAR(d.balance.run.at("gwsw") + d.balance.run.at("swgw"), d.mm(d.budget.net("RIVER LEAKAGE")), kLbtRounding);
  EXPECT_NEAR(d.balance.run.at("drng"), d.mm(d.budget.net("DRAINS")), kLbtRounding);
  EXPECT_NEAR(d.balance.run.at("gwet"), d.mm(d.budget.net("ET")), kLbtRounding);
  EXPECT_NEAR(d.balance.run_surplus(), recharge_over - uzf - streams - lake, kLbtRounding);
  lbt_says("examples/coupled_streams/README.md",
           lbt_text("Its columns sum to %.1f mm less than \"gwchange\" over the two years on the daily channel step "
                    "(%.1f mm in 2023, %.1f mm in 2024)",
                    -d.balance.run_surplus(), -d.balance.surplus.at(2023), -d.balance.surplus.at(2024)));
  lbt_says("examples/coupled_streams/README.md",
           lbt_text("the unsaturated zone's recharge, %.1f mm, the stream leakage, %.1f mm, and the lake's seepage, "
                    "%.1f mm net, and its recharge is %.1f mm less than the linkage's \"rech\"",
                    uzf, streams, lake, recharge_over));
  lbt_says("docs/outputs.md", lbt_text("and %.1f mm less in coupled_streams", -d.balance.run_surplus()));
  const LbtRun s = lbt_run("coupled_streams", true);
  EXPECT_NEAR(s.balance.run_surplus(), d.balance.run_surplus(), 0.5);
  lbt_says("examples/coupled_streams/README.md", "and within 0.5 mm of it on the sub-daily step");
}

// The examples without such packages: the columns' sum is "gwchange" to the printed rounding.
TEST(LinkageBalanceTerms, CoupledListsEveryTerm) {
  const LbtRun d = lbt_run("coupled", false);
  ASSERT_GT(d.balance.area_m2, 0.0);
  EXPECT_NEAR(d.balance.run_surplus(), 0.0, kLbtRounding);
}

}  // namespace
