// Structure discharges of every kind at hand-computed values (submergence, culvert geometry,
// direction), the guards against dividing by zero or taking roots of negative heads, and the
// control values of operable structures.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_support.h"

using namespace gwfswrmodule;

namespace {

constexpr double G2 = 2.0 * 9.80665;

// Two reaches in two groups; reach 1 owns the structure, connected to reach 2 unless told not.
void two_reaches() {
  swr_test::make_state(2, 2);
  swr_test::build_groups();
  SWR->CONVLENGTH = SWR->CONVTIME = 1.0;
}

plat::Array1<double> stages(double s1, double s2) {
  plat::Array1<double> x(1, 2, 0.0);
  x(1) = s1;
  x(2) = s2;
  return x;
}

struct Case {
  std::string name;
  TSTRUCT st;
  double own, other, expected;
};

TSTRUCT make(int type, int conn = 2) {
  TSTRUCT s;
  s.ISTRTYPE = type;
  s.ISTRCONN = conn;
  return s;
}

}  // namespace

TEST(SwrStructureFlow, DischargeOfEveryKind) {
  two_reaches();
  std::vector<Case> cases;
  {
    TSTRUCT s = make(6);
    s.STRCD = 0.6;
    s.STRWID = 2.0;
    s.STRINV = 1.0;
    s.STRCD3 = 1.5;
    cases.push_back({"free weir", s, 2.0, 1.0, 0.6 * 2.0 * 1.0 * std::sqrt(G2)});
    cases.push_back({"weir drowned to its head", s, 2.0, 2.0, 0.0});
    // Tail water halfway up: factor (1 - 0.5)^1.5.
    cases.push_back({"submerged weir", s, 2.0, 1.5, 0.6 * 2.0 * std::sqrt(G2) * std::pow(0.5, 1.5)});
    cases.push_back({"weir flowing back", s, 1.0, 2.0, -0.6 * 2.0 * std::sqrt(G2)});
    s.ISTRDIR = 1;
    cases.push_back({"weir that only lets water out, flowing back", s, 1.0, 2.0, 0.0});
    s.ISTRDIR = -1;
    cases.push_back({"weir that only lets water in, flowing out", s, 2.0, 1.0, 0.0});
  }
  {
    TSTRUCT s = make(7);
    s.STRCD = 0.6;
    s.STRCD2 = 0.4;
    s.STRWID = 1.0;
    s.STRVAL = 0.9;
    cases.push_back({"gate at nine tenths of the head", s, 1.0, -1.0, 0.5 * 0.9 * std::sqrt(G2)});
    s.STRVAL = 0.5;
    cases.push_back({"gate well below the water", s, 1.0, -1.0, 0.4 * 0.5 * std::sqrt(G2)});
    s.STRVAL = 2.0;
    cases.push_back({"gate above the water is a weir", s, 1.0, -1.0, 0.6 * std::sqrt(G2)});
    s.STRVAL = 0.0;
    cases.push_back({"closed gate", s, 1.0, -1.0, 0.0});
  }
  {
    TSTRUCT s = make(5);
    s.STRCD = 0.8;
    s.STRCD2 = 0.5;
    s.STRWID = 2.0;  // circular, diameter 2
    cases.push_back({"circular culvert half full", s, 1.0, -5.0, 0.8 * std::numbers::pi / 2.0 * std::sqrt(G2)});
    cases.push_back({"circular culvert flowing back", s, -5.0, 1.0, -0.8 * std::numbers::pi / 2.0 * std::sqrt(G2)});
    s.ISTRDIR = 1;
    cases.push_back({"circular culvert flowing back, outflow only", s, -5.0, 1.0, 0.0});
    s.ISTRDIR = 0;
    s.STRWID2 = 1.0;  // rectangular 2 wide, 1 high; head 3 over the invert, outlet free
    cases.push_back({"rectangular culvert with a free outlet", s, 3.0, -5.0, 0.5 * 2.0 * std::sqrt(G2 * 2.5)});
    s.STRCD2 = 5.0;  // the head less the barrel fraction is negative
    cases.push_back({"culvert whose reduced head is negative", s, 3.0, -5.0, 0.0});
    s.STRWID = 0.0;
    s.STRWID2 = 0.0;
    cases.push_back({"culvert without a barrel", s, 3.0, -5.0, 0.0});
  }
  {
    TSTRUCT s = make(10);
    s.STRCD = 0.6;
    s.STRCD2 = 0.1;
    s.STRCD3 = 1.0;
    s.STRWID = 1.0;
    s.STRCTRL = {1.5, 0.0};
    // Tail water below the sill: no amplification, the factor stays 1.
    const double G = (0.6 + 0.1 * 0.75) * std::cbrt(1.5 * 1.5) * std::cbrt(2.0);
    cases.push_back({"critical-flow gate over a low tail water", s, 2.0, -1.0, std::sqrt(9.80665 * G * G * G)});
  }
  {
    TSTRUCT s = make(4);
    s.NSTRPTS = 2;
    s.STRELEV.allocate(1, 2, 0.0);
    s.STRQ.allocate(1, 2, 0.0);
    s.STRELEV(1) = 7.0;
    s.STRELEV(2) = 8.0;
    s.STRQ(1) = 5.0;
    s.STRQ(2) = 20.0;
    cases.push_back({"rating table", s, 7.5, 100.0, 12.5});
  }
  {
    TSTRUCT s = make(3);
    s.STRCTRL = {2.5, 2.5};
    cases.push_back({"pump", s, 0.0, 10.0, 2.5});
    cases.push_back({"no structure", make(0), 5.0, 0.0, 0.0});
    cases.push_back({"type without a rule", make(12), 5.0, 0.0, 0.0});
    cases.push_back({"inflow from a stream network that is not there", make(11, 0), 5.0, 0.0, 0.0});
  }
  for (const Case& c : cases) {
    const double q = swr_structure_flow(c.st, 1, stages(c.own, c.other));
    EXPECT_TRUE(std::isfinite(q)) << c.name;
    EXPECT_NEAR(q, c.expected, 1e-9 * std::max(1.0, std::abs(c.expected))) << c.name;
  }
}

TEST(SwrStructureFlow, BoundaryStructuresSeeTheirInvert) {
  two_reaches();
  TSTRUCT s = make(6, 0);
  s.STRCD = 0.5;
  s.STRWID = 1.0;
  s.STRINV = 3.0;
  EXPECT_NEAR(swr_structure_flow(s, 1, stages(4.0, 0.0)), 0.5 * std::sqrt(G2), 1e-12);
  // Culverts discharge against their far invert.
  TSTRUCT c = make(5, 0);
  c.STRCD = 1.0;
  c.STRWID = 2.0;
  c.STRINV = 0.0;
  c.STRINV2 = -10.0;
  EXPECT_NEAR(swr_structure_flow(c, 1, stages(1.0, 0.0)), std::numbers::pi / 2.0 * std::sqrt(G2), 1e-12);
}

TEST(SwrStructureFlow, DrainToCriticalStageTakesTheVolumeAboveIt) {
  two_reaches();
  TREACH& r = SWR->REACH(1);
  r.NGTAB = 2;
  for (auto* a : {&r.GELEV, &r.GVOL}) a->allocate(1, 2, 0.0);
  r.GELEV(1) = 0.0;
  r.GELEV(2) = 10.0;
  r.GVOL(2) = 1000.0;  // 100 per unit of stage
  SWR->DSWRDT = 2.0;
  TSTRUCT s = make(1, 0);
  s.STRCRIT = 4.0;
  s.STRMAX = 1000.0;
  EXPECT_DOUBLE_EQ(swr_structure_flow(s, 1, stages(5.0, 0.0)), 50.0);
  s.STRMAX = 10.0;
  EXPECT_DOUBLE_EQ(swr_structure_flow(s, 1, stages(5.0, 0.0)), 10.0);
  EXPECT_DOUBLE_EQ(swr_structure_flow(s, 1, stages(4.0, 0.0)), 0.0);
}

namespace {

// Reach 1 holds an operable pump whose own stage is the operating variable.
TSTRUCT& pump_state() {
  two_reaches();
  TREACH& r = SWR->REACH(1);
  r.ISWRBND = 1;
  r.NSTRUCT = 1;
  r.NSTROPR = 1;
  r.STRUCT.allocate(1, 1);
  SWR->RCHGRP(1).NGSTRUCT = 1;
  TSTRUCT& s = r.STRUCT(1);
  s = make(3, 0);
  s.CSTROTYP = 1;
  s.ISTRORCH = 1;
  s.LOPR = 1;
  s.STRCRIT = 5.0;
  s.STRCRITC = 1.0;
  s.STRRT = 0.1;
  s.STRMAX = 0.25;
  SWR->SWRDT = 1.0f;
  return s;
}

}  // namespace

TEST(SwrStructureControl, PumpRateMovesAtItsRateWithinItsLimits) {
  struct Row {
    double stage, start, expected;
  };
  // Below the critical stage the rate rises (to at most STRMAX), above critical + offset it
  // falls (to no less than 0), in between it holds.
  for (const Row& row : std::vector<Row>{{4.5, 0.0, 0.1}, {4.5, 0.2, 0.25}, {6.2, 0.2, 0.1}, {6.2, 0.05, 0.0},
                                         {5.5, 0.2, 0.2}}) {
    TSTRUCT& s = pump_state();
    s.STRCTRL0 = {row.start, row.start};
    SWR->ISWRDT = 1;
    SWR_CALC_STRVALS(stages(row.stage, 0.0));
    EXPECT_NEAR(s.STRCTRL[0], row.expected, 1e-12) << row.stage << " " << row.start;
  }
}

TEST(SwrStructureControl, RepeatedAttemptsStartFromTheLastAcceptedStep) {
  TSTRUCT& s = pump_state();
  s.STRCTRL0 = {0.0, 0.0};
  s.STRCTRLPREV = {0.1, 0.1};  // accepted at the end of step 1
  SWR->ISWRDT = 2;
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SWR_CALC_STRVALS(stages(4.5, 0.0));
    EXPECT_NEAR(s.STRCTRL[0], 0.2, 1e-12) << attempt;  // never 0.3 or 0.4
  }
  SWR->ISWRDT = 1;
  SWR_CALC_STRVALS(stages(4.5, 0.0));
  EXPECT_NEAR(s.STRCTRL[0], 0.1, 1e-12);  // the first step starts from the step's start value
}

TEST(SwrStructureControl, GateAndCrestStayWithinTheirRange) {
  TSTRUCT& s = pump_state();
  s.ISTRTYPE = 9;
  s.STRINV = 1.0;
  s.STRMAX = 2.0;
  s.STRRT = 0.5;
  s.STRCTRL0 = {3.0, 1.0};  // already fully open
  SWR->ISWRDT = 1;
  SWR_CALC_STRVALS(stages(4.5, 0.0));  // opening condition
  EXPECT_DOUBLE_EQ(s.STRCTRL[0], 3.0);
  EXPECT_DOUBLE_EQ(s.STRCTRL[1], 1.0);
  EXPECT_DOUBLE_EQ(s.STROUT[2], 2.0);
  s.ISTRTYPE = 8;
  s.STRCTRL0 = {0.0, 1.2};
  SWR_CALC_STRVALS(stages(4.5, 0.0));  // opening lowers the crest, not below the invert
  EXPECT_DOUBLE_EQ(s.STRCTRL[1], 1.0);
  EXPECT_DOUBLE_EQ(s.STRCTRL[0], 104.5);  // 100 above the higher of stage and crest
  s.STRCTRL0 = {0.0, 2.8};
  SWR_CALC_STRVALS(stages(6.5, 0.0));  // closing raises it, not above invert + maximum
  EXPECT_DOUBLE_EQ(s.STRCTRL[1], 3.0);
}

namespace {

// Three cell reaches in a row of cells 100 wide, each a rectangular section 5 wide with its
// bottom at 0 and roughness 0.03.
void cell_row() {
  swr_test::make_state(3, 3);
  swr_test::build_groups();
  SWR->CONVLENGTH = SWR->CONVTIME = 1.0;
  for (int n = 1; n <= 3; ++n) {
    TREACH& r = SWR->REACH(n);
    r.IGEOTYPE = 5;
    r.IROUTETYPE = 3;
    r.GMANNING = 0.03;
    r.NGTAB = 2;
    for (auto* a : {&r.GELEV, &r.GXAREA, &r.GVOL, &r.GWETPER, &r.GTOPW, &r.GSAREA}) a->allocate(1, 2, 0.0);
    r.GELEV(2) = 10.0;
    r.GXAREA(2) = 50.0;
    r.GWETPER(1) = 5.0;
    r.GWETPER(2) = 25.0;
  }
}

}  // namespace

TEST(SwrStructureFlow, CellOutletLeavesThroughItsOwnCellFace) {
  // A diffusive-wave outlet (type 2) of a cell reach without a connected reach: stage 2 in the
  // reach, 1 (the invert) at the face of its cell, 50 from the centre. Section: A = 10, P = 9.
  const double A = 10.0, P = 9.0;
  const double q = (1.0 / 0.03) * P * std::pow(A / P, 5.0 / 3.0) * std::sqrt(1.0 / 50.0);
  struct Row {
    const char* name;
    int reach, dir;
  };
  for (const Row& row : {Row{"middle cell toward the next column", 2, 2}, Row{"middle cell toward the previous", 2, 1},
                         Row{"last cell toward the edge of the grid", 3, 2}}) {
    cell_row();
    TSTRUCT s = make(2, 0);
    s.ISTRDIR = row.dir;
    s.STRINV = 1.0;
    plat::Array1<double> x(1, 3, 2.0);
    EXPECT_NEAR(swr_structure_flow(s, row.reach, x), q, 1e-9 * q) << row.name;
  }
}
