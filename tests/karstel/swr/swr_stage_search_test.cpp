// The shortcuts of the volume look-ups and of the stage that holds a group volume give exactly the
// plain results: the piece of a table kept between look-ups, the volumes along ascending stages,
// and the bisection that decides midpoints far from the stage without evaluating the volume, on
// every geometry type, on level and tilted pools and on groups too large to keep their pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_support.h"

using gwfswrmodule::SWR;
using gwfswrmodule::TRCHGRP;
using gwfswrmodule::TREACH;

namespace {

plat::Array2<double> search_points(std::initializer_list<std::initializer_list<double>> rows) {
  plat::Array2<double> p;
  p.allocate(1, static_cast<int>(rows.size()), 1, 5, 0.0);
  int k = 0;
  for (const auto& row : rows) {
    ++k;
    int c = 0;
    for (double v : row) p(k, ++c) = v;
  }
  return p;
}

std::uint64_t search_bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// The group volume and the bisection exactly as the stage search is specified, with every
// volume evaluated through the table look-up.
double search_plain_volume(const TRCHGRP& g, double stage) {
  double v = 0.0;
  for (int k = 1; k <= g.NRGREACH; ++k) {
    const TREACH& r = SWR->REACH(g.REACH(k));
    v += swr_reach_volume(r, stage + r.STGOFFSET);
  }
  return v;
}

double search_plain_stage(const TRCHGRP& g, double volume) {
  constexpr double eps = 2.220446049250313e-16;
  auto G = [&g](double s) { return search_plain_volume(g, s); };
  double lo = 1.0e9, hmax = -1.0e9, omax = -1.0e9;
  for (int k = 1; k <= g.NRGREACH; ++k) {
    const TREACH& r = SWR->REACH(g.REACH(k));
    omax = std::max(omax, r.STGOFFSET);
    for (int i = 1; i <= r.NGTAB; ++i) {
      lo = std::min(lo, r.GELEV(i));
      hmax = std::max(hmax, r.GELEV(i));
    }
  }
  double hi = hmax + omax;
  if (std::abs(volume - G(hi)) < eps) return hi;
  double D = volume - G(lo);
  if (std::abs(D) < eps || D < 0.0) return lo;
  for (int grow = 0; grow < 200 && volume - G(hi) > 0.0; ++grow) {
    const double span = std::max(1.0, hi - lo);
    const double before = G(hi);
    lo = hi;
    D = volume - before;
    hi = hi + span;
    if (G(hi) <= before) return lo;
  }
  double prev = 1.0e9;
  for (int k = 1;; ++k) {
    const double mid = hi + 0.5 * (lo - hi);
    const double d = volume - G(mid);
    if (std::abs(d) < eps || std::abs(mid - prev) < eps || k > 100) return mid;
    if (D * d > 0.0) {
      lo = mid;
      D = d;
    } else {
      hi = mid;
    }
    prev = mid;
  }
}

// Ten reaches on a 10 x 1 grid (top 12), one of each kind of table:
// 1 rectangle, 2 trapezoid, 3 irregular section, 4 given table with a flat stretch and a
// falling volume, 5 sheet, 6 rectangle whose bottom lies above the cell top, 7 given table
// whose elevations repeat, 8 given table of two points, 9 irregular section with a vertical bank,
// 10 a table whose elevations do not ascend (no reader builds one; the look-up still reads it).
void search_make_reaches() {
  swr_test::make_state(10, 10);
  SSWR_SET_REACH_GEOTAB(1, 1, 1, 1, 0.03, 2.0, 10.0, 0, 0, 0, 0, 0, search_points({{0.0}}));
  SSWR_SET_REACH_GEOTAB(2, 2, 1, 1, 0.03, 3.0, 9.5, 0.5, 0, 0, 0, 0, search_points({{0.0}}));
  SSWR_SET_REACH_GEOTAB(3, 3, 1, 3, 0.03, 0, 0, 0, 0, 0, 0, 0, search_points({{0, 10}, {10, 0}, {20, 10}}));
  SSWR_SET_REACH_GEOTAB(4, 4, 1, 5, 0.03, 0, 0, 0, 0, 0, 0, 0,
                        search_points({{1, 0}, {2, 40}, {3, 40}, {4, 35}, {6, 90}}));
  SSWR_SET_REACH_GEOTAB(5, 5, 1, 1, 0.03, 0, 0, 0, 0, 0, 0, 0.5, search_points({{0.0}}));
  SSWR_SET_REACH_GEOTAB(6, 1, 1, 1, 0.03, 1.5, 13.0, 0, 0, 0, 0, 0, search_points({{0.0}}));
  SSWR_SET_REACH_GEOTAB(7, 4, 1, 4, 0.03, 0, 0, 0, 0, 0, 0, 0, search_points({{5, 0}, {7, 30}, {7, 50}, {8, 80}}));
  SSWR_SET_REACH_GEOTAB(8, 4, 1, 2, 0.03, 0, 0, 0, 0, 0, 0, 0, search_points({{9, 0}, {11, 4000}}));
  SSWR_SET_REACH_GEOTAB(9, 3, 1, 4, 0.03, 0, 0, 0, 0, 0, 0, 0,
                        search_points({{0, 11}, {0, 8}, {6, 8.5}, {9, 12.5}}));
  SSWR_SET_REACH_GEOTAB(10, 4, 1, 3, 0.03, 0, 0, 0, 0, 0, 0, 0, search_points({{9, 0}, {10, 30}, {11, 60}}));
  TREACH& r = SWR->REACH(10);
  r.GELEV(2) = 12.0;
  r.GELEV(3) = 10.5;
}

// Stages that visit every piece of reach r's table: below, at and between its elevations, just
// off them by one unit in the last place, and above.
std::vector<double> search_stages(const TREACH& r) {
  std::vector<double> s = {-1.0e6, -std::numeric_limits<double>::infinity(), 1.0e6};
  for (int i = 1; i <= r.NGTAB; ++i) {
    const double e = r.GELEV(i);
    s.insert(s.end(), {e, std::nextafter(e, -1e300), std::nextafter(e, 1e300), e - 0.3, e + 0.3});
    if (i > 1) s.push_back(0.5 * (e + r.GELEV(i - 1)));
  }
  return s;
}

}  // namespace

TEST(SwrStageSearch, KeptPiecesGiveTheLookedUpVolume) {
  search_make_reaches();
  for (int R = 1; R <= 10; ++R) {
    const TREACH& r = SWR->REACH(R);
    const bool ascending = swr_table_ascending(r);
    std::vector<double> stages = search_stages(r);
    // Scattered, then rising, then falling: the piece kept from the stage before never changes
    // the value.
    for (int pass = 0; pass < 3; ++pass) {
      if (pass == 1) std::sort(stages.begin(), stages.end());
      if (pass == 2) std::reverse(stages.begin(), stages.end());
      ReachVolumePiece p;
      for (double x : stages)
        EXPECT_EQ(search_bits(swr_piece_volume(r, x, ascending, p)), search_bits(swr_reach_volume(r, x)))
            << "reach " << R << " stage " << x << " pass " << pass;
    }
    // The volumes along rising stages, with an offset, added to what the sums hold.
    std::sort(stages.begin(), stages.end());
    plat::Array1<double> at, sums;
    at.allocate(1, static_cast<int>(stages.size()));
    sums.allocate(1, at.ubound(), 1.25);
    for (int j = 1; j <= at.ubound(); ++j) at(j) = stages[static_cast<std::size_t>(j - 1)];
    swr_add_reach_volumes(r, at, 0.7, sums);
    for (int j = 1; j <= at.ubound(); ++j)
      EXPECT_EQ(search_bits(sums(j)), search_bits(1.25 + swr_reach_volume(r, at(j) + 0.7))) << R << " " << at(j);
  }
  EXPECT_TRUE(swr_table_ascending(SWR->REACH(7)));  // repeated elevations still ascend
  EXPECT_FALSE(swr_table_ascending(SWR->REACH(10)));
}

namespace {

// The stage for volumes below, at, between and above the group's table volumes, and volumes
// that the group cannot hold.
void search_expect_plain_stages(const TRCHGRP& g, const char* what) {
  std::vector<double> volumes = {0.0, -5.0, 1.0e-300, 1.0e12, 3.0};
  for (int j = 1; j <= g.VOLUMETAB.ubound(); ++j) {
    const double v = g.VOLUMETAB(j);
    volumes.insert(volumes.end(), {v, v * (1 + 1e-12), v * 0.999 + 0.25, std::nextafter(v, 1e300)});
    if (j > 1) volumes.push_back(0.5 * (v + g.VOLUMETAB(j - 1)));
  }
  for (int k = 1; k <= 30; ++k) volumes.push_back(k * 97.31);
  for (double v : volumes)
    EXPECT_EQ(search_bits(SSWR_RCHGRP_STAGEBOUNDS(g, v)), search_bits(search_plain_stage(g, v)))
        << what << " volume " << v;
}

}  // namespace

TEST(SwrStageSearch, EachGeometryOnItsOwn) {
  search_make_reaches();
  swr_test::build_groups();
  for (int m = 1; m <= SWR->NRCHGRP; ++m) SWR->RCHGRP(m).IGEOCHG = 1;
  SSWR_SET_RCHGRP_STAGETAB();
  for (int m = 1; m <= SWR->NRCHGRP; ++m) search_expect_plain_stages(SWR->RCHGRP(m), "single reach");
}

TEST(SwrStageSearch, LevelAndTiltedPoolsAndLargeGroups) {
  struct Layout {
    const char* what;
    int groups;          // reaches 1..10 go round-robin into this many groups
    bool tilted;         // tilted pools with offsets from the reaches' stages
  };
  for (const Layout& L : {Layout{"level pool of ten", 1, false}, Layout{"tilted pool of ten", 1, true},
                          Layout{"level pools of three", 3, false}, Layout{"tilted pools of two or three", 4, true}}) {
    search_make_reaches();
    for (int R = 1; R <= 10; ++R) {
      TREACH& r = SWR->REACH(R);
      r.IRGNUM = (R - 1) % L.groups + 1;
      if (L.tilted) {
        r.IROUTETYPE = 2;
        r.CROUTE = "TP";
      }
      r.STAGE = r.GBELEV + 0.37 * R;
    }
    swr_test::build_groups();
    if (L.tilted) {
      plat::Array1<int> none;
      plat::Array1<double> nostg;
      none.allocate(1, 1, 0);
      nostg.allocate(1, 1, 0.0);
      SSWR_CALC_STGOFFSET(none, nostg, 0);
    }
    for (int m = 1; m <= SWR->NRCHGRP; ++m) SWR->RCHGRP(m).IGEOCHG = 1;
    SSWR_SET_RCHGRP_STAGETAB();
    for (int m = 1; m <= SWR->NRCHGRP; ++m) {
      const TRCHGRP& g = SWR->RCHGRP(m);
      // The merged table is the sorted distinct elevations, with the summed volumes.
      for (int j = 1; j <= g.STAGETAB.ubound(); ++j) {
        if (j > 1) {
          EXPECT_LT(g.STAGETAB(j - 1), g.STAGETAB(j)) << L.what;
        }
        EXPECT_EQ(search_bits(g.VOLUMETAB(j)), search_bits(search_plain_volume(g, g.STAGETAB(j)))) << L.what;
      }
      search_expect_plain_stages(g, L.what);
    }
  }
}
