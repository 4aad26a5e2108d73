// Flow outputs of the surface-water routing package on states set by hand: the reach-group flow
// file, the aquifer-reach flow file with the generated river file, the lateral and structure
// flow files and the Froude summary.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/swr_output_state.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "karstel/swr/swr_support.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace gb = karstel_grid_block;
using namespace gwfswrmodule;

namespace {

constexpr int kListFlows = 61, kOut = 62, kRiv = 63;

// Two level-pool reaches in groups of their own over a one-layer aquifer with heads of 4. Each
// reach's volume is 100 x stage; reach 1 takes 2 of lateral inflow and both 0.01 of rain on 100.
// Group stages: 5 at the start, then 5.5 and 6 (group 1) and 3, 3, 3 (group 2) after SWR steps
// of 1 in a groundwater step of 2 ending at 2.
void make_model(const std::vector<int>& print) {
  swr_test::make_state(2, 2);
  swr_test::build_groups();
  gb::NPER = 1;
  gb::NTSTEPS.allocate(1, 1, 1);
  gb::IBOUND.allocate(1, 2, 1, 1, 1, 1, 1);
  gb::HNEW.allocate(1, 2, 1, 1, 1, 1, 4.0);
  gb::HPREV.allocate(1, 2, 1, 1, 1, 1, 4.0f);
  gb::DELT = 2.0f;
  gb::TOTIM = 2.0f;
  SWR->NUMTIME = 2;
  SWR->NTMAX = 4;
  SWR->SWRSTEP.allocate(1, 4);
  SWR->RCHSTG.allocate(1, 2, 0, 4, 0.0);
  SWR->RCHGRPSTG.allocate(1, 2, 0, 4, 0.0);
  for (int j = 1; j <= 2; ++j) {
    SWR->SWRSTEP(j).SWRDT = 1.0f;
    SWR->SWRSTEP(j).IPRINTSTEP = print[static_cast<std::size_t>(j - 1)];
  }
  const double s1[3] = {5.0, 5.5, 6.0};
  for (int r = 1; r <= 2; ++r) {
    TREACH& reach = SWR->REACH(r);
    reach.LAYSTR = reach.LAYEND = 1;
    reach.ISWRBND = 1;
    reach.GBELEV = 0.0;
    reach.GTOPELEV = 10.0;
    reach.NGTAB = 2;
    reach.GELEV.allocate(1, 2);
    reach.GELEV(1) = 0.0;
    reach.GELEV(2) = 10.0;
    reach.GVOL.allocate(1, 2);
    reach.GVOL(1) = 0.0;
    reach.GVOL(2) = 1000.0;
    for (auto* c : {&reach.GXAREA, &reach.GWETPER, &reach.GTOPW, &reach.GSAREA}) c->allocate(1, 2, 100.0);
    reach.GSAREAMAX = 100.0;
    reach.RAIN = 0.01;
    reach.QAQTERMS.allocate(1, 1);
    for (int j = 0; j <= 2; ++j) {
      SWR->RCHSTG(r, j) = r == 1 ? s1[j] : 3.0;
      SWR->RCHGRPSTG(reach.IRG, j) = SWR->RCHSTG(r, j);
    }
  }
  SWR->REACH(1).QLATFLOW = 2.0;
}

class SwrFlowOutputs : public ::testing::Test {
 protected:
  void open(int unit, const char* name, bool binary = false) {
    plat::open_unit(unit, dir.file(name), plat::output_options(binary ? plat::Form::Binary : plat::Form::Formatted));
  }
  void start(const std::vector<int>& print) {
    make_model(print);
    gb::ILISTUNIT = kListFlows;
    open(kListFlows, "list.txt");
  }
  test_support::TestFolder dir;
};

TEST_F(SwrFlowOutputs, GroupFlowFileTextRecordsAtTheOutputTime) {
  start({0, 1});
  open(kOut, "grp.csv");
  SWR->ISWRPRGF = kOut;
  swr_group_flow_output(1, 1);
  // Group 1 at step 2: rain 1, lateral 2, storage change (550 - 600) / 1 = -50; group 2 holds.
  EXPECT_EQ(dir.get("grp.csv"),
            "TOTTIME,SWRDT,KPER,KSTP,KSWR,RCHGRP,STAGE,QPFLOW,QLATFLOW,QUZFLOW,RAIN,EVAP,QAQFLOW,QNFLOW,QEXTFLOW,"
            "QBCFLOW,QCRFLOW,DV,INF-OUT,VOLUME\n"
            " 0.200E+01, 0.100E+01,         1,         1,         2,         1, 0.60000000E+01, 0.00000000E+00,"
            " 0.20000000E+01, 0.00000000E+00, 0.10000000E+01, 0.00000000E+00, 0.00000000E+00, 0.00000000E+00,"
            " 0.00000000E+00, 0.00000000E+00, 0.00000000E+00,-0.50000000E+02,-0.47000000E+02, 0.60000000E+03,\n"
            " 0.200E+01, 0.100E+01,         1,         1,         2,         2, 0.30000000E+01, 0.00000000E+00,"
            " 0.00000000E+00, 0.00000000E+00, 0.10000000E+01, 0.00000000E+00, 0.00000000E+00, 0.00000000E+00,"
            " 0.00000000E+00, 0.00000000E+00, 0.00000000E+00, 0.00000000E+00, 0.10000000E+01, 0.30000000E+03,\n");
}

TEST_F(SwrFlowOutputs, GroupFlowsAveragedOverAnIntervalSpanningGroundwaterSteps) {
  // Output every 2 time units from time 1: the step after the first output time is averaged with
  // the first step of the next groundwater step.
  start({1, 0});
  open(kOut, "grp.bin", true);
  SWR->ISWRPRGF = -kOut;
  SWR->ISAVEAVG = 1;
  SWR->RTPRINT = 2.0f;
  swr_group_flow_output(1, 1);
  SWR->IOUTHEADERS = 1;
  // Next groundwater step: one SWR step to time 3 with group 1 at 7.
  gb::TOTIM = 3.0f;
  gb::DELT = 1.0f;
  SWR->NUMTIME = 1;
  SWR->SWRSTEP(1).IPRINTSTEP = 1;
  for (int j = 0; j <= 1; ++j) SWR->RCHGRPSTG(1, j) = SWR->RCHSTG(1, j) = j == 0 ? 6.0 : 7.0;
  swr_group_flow_output(1, 2);
  const std::string b = dir.get("grp.bin");
  // Header, then per output time a step record (28 bytes) and two group records of 14 reals.
  ASSERT_EQ(b.size(), 4u + 2u * (28u + 2u * 112u));
  double rec[14];
  std::memcpy(rec, b.data() + 4 + 28 + 224 + 28, sizeof rec);
  // Group 1 over steps of 1 at 6 (stage 6, DV -50) and at 7 (stage 7, DV -100), weights 1/2.
  EXPECT_DOUBLE_EQ(rec[0], 6.5);
  EXPECT_DOUBLE_EQ(rec[11], -75.0);
  EXPECT_DOUBLE_EQ(rec[13], 650.0);
  double t = 0.0;
  std::memcpy(&t, b.data() + 4 + 28 + 224, 8);
  EXPECT_EQ(t, 3.0);
}

TEST_F(SwrFlowOutputs, GroupFlowsUseEachStepsBoundaryPumpRate) {
  // Reach 1 (a group without connections) pumps out of the network at 2 in step 1 and 3 in step
  // 2; the control left in place is the last step's. Each output time reports its own step's rate.
  start({1, 1});
  TREACH& r = SWR->REACH(1);
  r.NSTRUCT = 1;
  r.NSTROPR = 1;
  r.STRUCT.allocate(1, 1);
  TSTRUCT& pump = r.STRUCT(1);
  pump.ISTRTYPE = 3;
  pump.STRSTEPVAL.allocate(1, 4, 0.0);
  pump.STRSTEPVAL(1) = 2.0;
  pump.STRSTEPVAL(2) = 3.0;
  pump.STRCTRL = {3.0, 3.0};
  SWR->RCHGRP(1).NGSTRUCT = 1;
  open(kOut, "grp.bin", true);
  SWR->ISWRPRGF = -kOut;
  swr_group_flow_output(1, 1);
  const std::string b = dir.get("grp.bin");
  ASSERT_EQ(b.size(), 4u + 2u * (28u + 2u * 112u));
  for (int out = 0; out < 2; ++out) {
    double rec[14];
    std::memcpy(rec, b.data() + 4 + out * (28 + 224) + 28, sizeof rec);
    EXPECT_DOUBLE_EQ(rec[9], out == 0 ? -2.0 : -3.0) << "output time " << out + 1;  // QBCFLOW
  }
}

TEST_F(SwrFlowOutputs, AquiferFileAndRiverFile) {
  start({0, 1});
  open(kOut, "qaq.csv");
  open(kRiv, "riv.txt");
  SWR->ISWRPQAQ = kOut;
  SWR->IURIVPKG = kRiv;
  SWR->REACH(2).KRCH = 0;  // its layers follow its geometry: any layer of the column may hold it
  for (int r = 1; r <= 2; ++r) {
    TREACH& reach = SWR->REACH(r);
    reach.IAQCONN = 1;
    reach.IGCNDOP = 0;
    reach.GCND = 10.0;
  }
  SWR->ISWRPSTG = 0;
  swr_stage_output(1, 1);
  swr_aquifer_flow_output(1, 1);
  const auto q = test_support::lines_of(dir.get("qaq.csv"));
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0],
            "TOTIME    ,SWRDT     ,KPER      ,KSTP      ,KSWR      ,REACH     ,LAYER     ,GBELEV    ,STAGE     ,"
            "DEPTH     ,HEAD      ,WETPERM   ,CONDUCT   ,HEADDIFF  ,QAQFLOW");
  // Reach 1 at 6 over a head of 4 loses 10 x 2 to the aquifer.
  EXPECT_EQ(q[1],
            " 0.200E+01, 0.100E+01,         1,         1,         2,         1,         1, 0.000E+00, 0.600E+01,"
            " 0.600E+01, 0.400E+01, 0.000E+00, 0.100E+02, 0.200E+01, 0.200E+02,");
  EXPECT_EQ(dir.get("riv.txt"),
            "#KARSTEL RIV PACKAGE CREATED BY ZID1\n"
            "         2         0\n"
            "         2         0          STRESS PERIOD     1 TIME STEP     1 ZID1 TIME STEP     2 TOTIM   2.00    \n"
            "         1         1         1     6.000    10.000     0.000          REACH 000001\n"
            "         1         1         2     3.000    10.000     0.000          REACH 000002\n");
}

}  // namespace

namespace {

// Group 1 (reach 1) joined to group 2 (reach 2) by one connection; reach 1 holds a weir (type 6)
// to reach 2 and a gate (type 9) out of the model. The groups are inactive and the reaches out of
// the solution, so the writers file the connection and structure values as the solve left them.
void connect_inactive() {
  for (int g = 1; g <= 2; ++g) {
    TRCHGRP& grp = SWR->RCHGRP(g);
    grp.INACTIVE = true;
    grp.NGCONN = 1;
    grp.IGCONNRCH.allocate(1, 1, g);
    grp.IGCONN.allocate(1, 1, 3 - g);
    grp.CONNFLOW.allocate(1, 1);
    grp.CONNFLOW(1).VALUES = {g == 1 ? -4.0 : 4.0, 8.0, 0.5, g == 1 ? -0.5 : 0.5};
    SWR->REACH(g).ISWRBND = 0;
  }
  TREACH& r = SWR->REACH(1);
  r.NSTRUCT = 2;
  r.STRUCT.allocate(1, 2);
  r.STRUCT(1).ISTRTYPE = 6;
  r.STRUCT(1).ISTRCONN = 2;
  r.STRUCT(1).STRINV = 4.5;
  r.STRUCT(1).STRFLOW = 4.0;
  r.STRUCT(2).ISTRTYPE = 9;
  r.STRUCT(2).STRINV = 2.0;
  r.STRUCT(2).STROUT = {2.75, 2.0, 0.75};
  r.STRUCT(2).STRFLOW = 1.5;
}

TEST_F(SwrFlowOutputs, LateralFlowFileTextAndAveragedBinary) {
  start({0, 1});
  connect_inactive();
  open(kOut, "qm.csv");
  SWR->ISWRPQM = kOut;
  swr_lateral_flow_output(1, 1);
  EXPECT_EQ(dir.get("qm.csv"),
            "TOTIME         ,SWRDT          ,KPER      ,KSTP      ,KSWR      ,RCHGRP    ,REACHC    ,CONNREACH ,"
            "QLATFLOW       ,VLATFLOW        \n"
            "  0.2000000E+01,  0.1000000E+01,         1,         1,         2,         1,         1,         2,"
            " -0.4000000E+01, -0.5000000E+00\n"
            "  0.2000000E+01,  0.1000000E+01,         1,         1,         2,         2,         2,         1,"
            "  0.4000000E+01,  0.5000000E+00\n");
  // Binary, averaged at the end of each groundwater step: the group table, then the step record
  // and two values per connection; a constant flow averages to itself.
  start({0, 1});
  connect_inactive();
  open(kOut + 10, "qm.bin", true);
  SWR->ISWRPQM = -(kOut + 10);
  SWR->ISAVEAVG = 1;
  swr_lateral_flow_output(1, 1);
  const std::string b = dir.get("qm.bin");
  ASSERT_EQ(b.size(), 8u + 2u * (4u + 8u) + 28u + 2u * 16u);
  std::int32_t head[2];
  std::memcpy(head, b.data(), 8);
  EXPECT_EQ(head[0], 2);
  EXPECT_EQ(head[1], 2);
  double v[2];
  std::memcpy(v, b.data() + 8 + 24 + 28, 16);
  EXPECT_EQ(v[0], -4.0);
  EXPECT_EQ(v[1], -0.5);
}

TEST_F(SwrFlowOutputs, StructureFlowFile) {
  start({0, 1});
  connect_inactive();
  open(kOut, "str.csv");
  SWR->ISWRPSTR = kOut;
  swr_stage_output(1, 1);
  swr_structure_flow_output(1, 1);
  // The weir reports its crest and no opening; the gate its gate elevation and opening, and no
  // downstream reach.
  EXPECT_EQ(dir.get("str.csv"),
            "TOTIME    ,SWRDT     ,KPER      ,KSTP      ,KSWR      ,REACH     ,STRUCTURE ,USSTAGE   ,DSSTAGE   ,"
            "GATEELEV  ,OPENING   ,STRFLOW    \n"
            " 0.200E+01, 0.100E+01,         1,         1,         2,         1,         1, 0.600E+01, 0.300E+01,"
            " 0.450E+01, 0.000E+00, 0.400E+01,\n"
            " 0.200E+01, 0.100E+01,         1,         1,         2,         1,         2, 0.600E+01,-0.999E+03,"
            " 0.275E+01, 0.750E+00, 0.150E+01,\n");
}

TEST_F(SwrFlowOutputs, FroudeSummaryWithoutDiffusiveWaveGroups) {
  start({0, 1});
  SWR->IPRVELFRN = 1;
  swr_froude_summary(1, 1);
  const std::string d10(10, '-');
  EXPECT_EQ(dir.get("list.txt"),
            "\n\n                             FROUDE NUMBER SUMMARY\n"
            "               FOR STRESS PERIOD         1 TIME STEP         1\n"
            "   SWR STEP     MAX FR    FR RGRP  MAX DFRDX DFRDX RGRP  MAX DFRDT DFRDT RGRP\n"
            " " + d10 + " " + d10 + " " + d10 + " " + d10 + " " + d10 + " " + d10 + " " + d10 + "\n"
            "          1   0.00              0   0.00              0   0.00              0\n"
            "          2   0.00              0   0.00              0   0.00              0\n"
            "\n\n                  FROUDE NUMBER SUMMARY FOR ENTIRE SIMULATION\n"
            "                 MAX FR    FR RGRP  MAX DFRDX DFRDX RGRP  MAX DFRDT DFRDT RGRP\n"
            "             " + d10 + " " + d10 + " " + d10 + " " + d10 + " " + d10 + " " + d10 + "\n"
            "               0.00              0   0.00              0   0.00              0\n");
}

}  // namespace

namespace {

TEST_F(SwrFlowOutputs, AquiferAndStructureBinaryFilesAndFreeFormatRiverCells) {
  start({0, 1});
  connect_inactive();
  SWR->REACH(1).ISWRBND = 1;  // reach 1 back in the solution, its exchange 10 x (6 - 4)
  SWR->REACH(1).IAQCONN = 1;
  SWR->REACH(1).IGCNDOP = 0;
  SWR->REACH(1).GCND = 10.0;
  open(kOut, "qaq.bin", true);
  open(kOut + 5, "str.bin", true);
  open(kRiv, "riv.txt");
  SWR->ISWRPQAQ = -kOut;
  SWR->ISWRPSTR = -(kOut + 5);
  SWR->IURIVPKG = kRiv;
  SWR->IRIVPKGALL = 1;  // reach 2, out of the solution, is written with conductance 0
  gb::IFREEFMT = 1;
  swr_stage_output(1, 1);
  swr_aquifer_flow_output(1, 1);
  swr_structure_flow_output(1, 1);
  // Aquifer file: NREACHES, then the layer counts, the step record and per layer the layer and
  // eight reals.
  const std::string q = dir.get("qaq.bin");
  ASSERT_EQ(q.size(), 4u + 8u + 28u + 2u * (4u + 64u));
  double rec[8];
  std::memcpy(rec, q.data() + 40 + 4, 64);
  const double want[8] = {0.0, 6.0, 6.0, 4.0, 0.0, 10.0, 2.0, 20.0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(rec[i], want[i]) << i;
  // Structure file: NREACHES, then the structure counts, the step record and five reals per
  // structure.
  const std::string s = dir.get("str.bin");
  ASSERT_EQ(s.size(), 4u + 8u + 28u + 2u * 40u);
  double st[5];
  std::memcpy(st, s.data() + 40 + 40, 40);
  const double gate[5] = {6.0, -999.0, 2.75, 0.75, 1.5};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(st[i], gate[i]) << i;
  const auto riv = test_support::lines_of(dir.get("riv.txt"));
  ASSERT_EQ(riv.size(), 5u);
  EXPECT_EQ(riv[3], "         1         1         1    6.000000        10.00000        0.000000              REACH 000001");
  EXPECT_EQ(riv[4], "         1         1         2    3.000000        0.000000        0.000000              REACH 000002");
}

}  // namespace
