// An aquifer's salt table balances: from one day line to the next the stored salt of every ion
// changes by recharge − discharge − seepage − irrigation + diversion as its columns report them,
// and over all ions by these plus the dissolution column, which holds the day's change by the
// minerals and the cation exchanger. A month line's fluxes carry the store from the end of the
// month before to the end of the month.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "constituents/salt_module.h"
#include "objects/objects_module.h"
#include "output/salt_test_support.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/water_body_daily.h"

namespace {

constexpr std::size_t kAquStoreLead = 40;  // 4i6, 2i8
constexpr std::size_t kAquStoreWidth = 18;  // e18.7

// Items of an aquifer line of 8 ions: gw, rchg, seep, irr, div, mass, conc by ion, then dssl.
double aqu_store_item(const std::vector<double>& v, int term, int ion) {
  return v[static_cast<std::size_t>(8 * term + ion - 1)];
}

// One aquifer of 100 ha holding 400 mm of water, full (2 m at a specific yield of 0.2), so that
// its material is what holds that water, with the given stored salt (kg) and gypsum (percent);
// baseflow recedes by 0.9 a day and a fifth of the recharge seeps deeper.
void aqu_store_aquifer(const float (&salt)[8], float gypsum) {
  namespace am = aquifer_module;
  namespace om = objects_module;
  const int ob = object_counts_module::object_counts.first_aqu;
  auto& o = om::spatial_object(ob);
  o.num = 1;
  o.area_ha = 100.0f;
  o.hd.allocate(1, 2);
  om::cs_on(ob) = 1;
  auto& oc = om::object_constituents(ob);
  oc.hin_cs.allocate(1, 1);
  oc.hin_cs(1).salt.allocate(1, 8, 0.0f);
  oc.hd_cs.allocate(1, 2);
  for (auto& m : oc.hd_cs) m.salt.allocate(1, 8, 0.0f);
  am::aqu_prm.allocate(1, 1);
  am::aqu_prm(1).dep_bot = 2.0f;
  am::aqu_prm(1).sp_yld = 0.2f;
  am::aqu_prm(1).flo_min = 10.0f;
  am::aqu_prm(1).deep_seep = 0.2f;
  am::aqu_fct.allocate(1, 1);
  am::aqu_fct(1).bf_recess = 0.9f;
  am::aqu_d.allocate(1, 1);
  am::aqu_d(1).stor = 400.0f;
  am::aqu_d(1).flo = 2.0f;
  auto& c = am::cs_aqu(1);
  c.salt_conc.allocate(1, 8, 0.0f);
  for (int i = 1; i <= 8; ++i) c.salt(i) = salt[i - 1];
  c.salt_min(3) = gypsum;
}

}  // namespace

TEST(SaltAquiferStore, DayToDayTheStoreChangesByWhatItsColumnsSay) {
  salt_test::SaltCounts k;
  k.hru = 1;
  k.aqu = 1;
  salt_test::SaltProject p(k);
  // 400 mm over 100 ha is 4e5 m3 of calcium water (ca, mg, na, k at 1265, 0.24, 4.09, 0.39 mg/L)
  // that the exchanger trades with, and a little gypsum to dissolve.
  const float salt[8] = {0.0f, 5.06e5f, 96.0f, 1636.0f, 156.0f, 0.0f, 0.0f, 0.0f};
  aqu_store_aquifer(salt, 0.02f);
  salt_test::set_row(basin_module::basin_print_codes.aquifer_salt, "yynn");
  basin_module::basin_print_codes.csv = "n";
  open_salt_outputs();
  const int ob = object_counts_module::object_counts.first_aqu;
  salt_test::SaltCalendar cal;
  cal.day_end = 59;
  cal.day = [&] {
    const int jd = time_module::sim_time.jday;
    auto& o = objects_module::spatial_object(ob);
    o.hin = hydrograph_module::hyd_zero;
    const float rchg_mm = static_cast<float>(jd % 5);  // some days without recharge
    o.hin.flo = 10.0f * rchg_mm * o.area_ha;
    auto& in = objects_module::object_constituents(ob).hin_cs(1).salt;
    for (int i = 1; i <= 8; ++i) in(i) = rchg_mm * (5.0f + static_cast<float>(i) + static_cast<float>(jd % 3));
    in(7) = 0.0f;
    aquifer_daily(ob);
  };
  salt_test::run_calendar(cal);

  const auto days = salt_test::data_lines(p.lines("aquifer_salt_day.txt"));
  ASSERT_EQ(days.size(), 59u);
  std::vector<double> prev(9, 0.0);
  for (int i = 1; i <= 8; ++i) prev[static_cast<std::size_t>(i)] = salt[i - 1];
  double dissolved = 0.0;
  int exchange_days = 0;
  std::vector<std::vector<double>> rows;
  for (std::size_t d = 0; d < days.size(); ++d) {
    const auto v = test_support::values_at(days[d], kAquStoreLead, kAquStoreWidth);
    ASSERT_EQ(v.size(), 57u) << days[d];
    rows.push_back(v);
    double change = 0.0, flows = 0.0;
    for (int i = 1; i <= 8; ++i) {
      const double mass = aqu_store_item(v, 5, i);
      const double net = aqu_store_item(v, 1, i) - aqu_store_item(v, 0, i) - aqu_store_item(v, 2, i) -
                         aqu_store_item(v, 3, i) + aqu_store_item(v, 4, i);
      change += mass - prev[static_cast<std::size_t>(i)];
      flows += net;
      // Ions that neither gypsum nor the exchanger hold move by their flows alone.
      if (i == 6 || i == 7 || i == 8) {
        EXPECT_NEAR(mass - prev[static_cast<std::size_t>(i)], net, 2e-6 * prev[static_cast<std::size_t>(i)] + 1e-3)
            << "day " << d + 1 << " ion " << i;
      }
      // Potassium is held by no mineral: a change beyond its flows is the exchanger's.
      if (i == 5 && std::fabs(mass - prev[5] - net) > 0.1) ++exchange_days;
      prev[static_cast<std::size_t>(i)] = mass;
    }
    const double dssl = v[56];
    double store = 0.0;
    for (int i = 1; i <= 8; ++i) store += prev[static_cast<std::size_t>(i)];
    EXPECT_NEAR(change, flows + dssl, 1e-6 * store) << "day " << d + 1;
    dissolved += dssl;
  }
  EXPECT_NE(dissolved, 0.0);
  EXPECT_GT(exchange_days, 0);
  // The month lines: February's fluxes carry the store from the end of January to its end.
  const auto months = salt_test::data_lines(p.lines("aquifer_salt_mon.txt"));
  ASSERT_EQ(months.size(), 2u);
  const auto feb = test_support::values_at(months[1], kAquStoreLead, kAquStoreWidth);
  ASSERT_EQ(feb.size(), 57u);
  double jan_end = 0.0, feb_end = 0.0, feb_flows = 0.0;
  for (int i = 1; i <= 8; ++i) {
    jan_end += aqu_store_item(rows[30], 5, i);
    feb_end += aqu_store_item(rows[58], 5, i);
    feb_flows += aqu_store_item(feb, 1, i) - aqu_store_item(feb, 0, i) - aqu_store_item(feb, 2, i) -
                 aqu_store_item(feb, 3, i) + aqu_store_item(feb, 4, i);
  }
  EXPECT_NEAR(feb_end - jan_end, feb_flows + feb[56], 1e-5 * feb_end);
}
