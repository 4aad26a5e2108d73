// Streamflow observations: the input echo, the flows between stream reaches and the aquifer by
// hand (head form, bed-bottom form, seepage limited by the inflow, a dry cell), the listing of
// affected reaches, the not-found stop and the final table.
#include <gtest/gtest.h>

#include <string>

#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/observations/obs2bas7.h"
#include "karstel/observations/obs_module.h"
#include "platform/units.h"

using boundary_test::Grid;
using test_support::has_exact_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;

namespace {

// One observation of four cells: segment 1 reaches 1 and 2, segment 2 reach 1 (given as 2.9,
// factor 0.5) and segment 2 reach 2.
const char* STREAM_OBS =
    "# stream observations\n1 4 1 0\n1.0\n1 4\nS1 1 1.0 5.0\n1 1 1.0\n1 2 1.0\n2.9 1 0.5\n2 2 1.0\n";

// Reach rows: layer, row, column, segment, reach; inflow, leakage, conductance, bed bottom,
// stage and bed top.
struct Reach {
  int L, R, C, seg, rch;
  float qin, leak, cond, bot, stage, top;
};

void set_reaches(std::initializer_list<Reach> reaches) {
  auto& st = karstel_boundary_lists::strnet;
  const int n = static_cast<int>(reaches.size());
  st.NSTRACT = n;
  st.REACHCELL.allocate(1, 5, 1, n, 0);
  st.REACHVAL.allocate(1, 11, 1, n, 0.0f);
  int i = 0;
  for (const auto& r : reaches) {
    ++i;
    st.REACHCELL(1, i) = r.L;
    st.REACHCELL(2, i) = r.R;
    st.REACHCELL(3, i) = r.C;
    st.REACHCELL(4, i) = r.seg;
    st.REACHCELL(5, i) = r.rch;
    st.REACHVAL(2, i) = r.stage;
    st.REACHVAL(3, i) = r.cond;
    st.REACHVAL(4, i) = r.bot;
    st.REACHVAL(5, i) = r.top;
    st.REACHVAL(10, i) = r.qin;
    st.REACHVAL(11, i) = r.leak;
  }
}

void read_observations(Grid& grid, const std::string& text) {
  grid.put("strob.txt", text);
  plat::open_unit(25, "strob.txt", plat::input_options());
  OBS2STR7READ(25, 18, 1);
}

}  // namespace

TEST(StreamObservations, EchoFlowsAndTable) {
  Grid grid;
  grid.setup();
  const std::size_t m0 = grid.mark();
  read_observations(grid, STREAM_OBS);
  EXPECT_TRUE(has_exact_lines(
      grid.listing_since(m0),
      {"", " OBS2STR7 -- OBSERVATION PROCESS (STREAMFLOW OBSERVATIONS)", " VERSION 2, 08/05/2009",
       " INPUT READ FROM UNIT   25", " # stream observations", "",
       " NUMBER OF FLOW-OBSERVATION STREAM-CELL GROUPS.....:      1",
       "   NUMBER OF CELLS IN STREAM-CELL GROUPS...........:      4",
       "   NUMBER OF STREAM-CELL FLOWS.....................:      1",
       " STREAM OBSERVATIONS WILL NOT BE SAVED IN A FILE", "", " OBSERVED STREAM-CELL FLOW DATA",
       " -- TIME OFFSETS ARE MULTIPLIED BY:   1.0000    ", "",
       "   GROUP NUMBER:      1   BOUNDARY TYPE: STR   NUMBER OF CELLS IN GROUP:      4",
       "   NUMBER OF FLOW OBSERVATIONS:      1", "", "                                        OBSERVED",
       "                    REFER.             STREAMFLOW"}))
      << grid.listing_since(m0);
  EXPECT_TRUE(has_exact_lines(grid.listing_since(m0), {"", "     SEGMENT  REACH    FACTOR", "          1.    1.     1.00",
                                                       "          1.    2.     1.00", "          3.    1.     0.50",
                                                       "          2.    2.     1.00"}))
      << grid.listing_since(m0);

  // Reach 1,1: head 8 above its bottom 7: 4 x (9 - 8) = 4. Reach 1,2: leakage equal to its
  // inflow 3: limited, 3. Reach 2,1: head exactly at its bottom 6: 2 x (7 - 6) = 2, half of it.
  // Reach 2,2: its cell is no-flow: dry.
  set_reaches({{1, 1, 1, 1, 1, 10.f, 2.f, 4.f, 7.f, 9.f, 8.f},
               {1, 1, 3, 1, 2, 3.f, 3.f, 4.f, 7.f, 9.f, 8.f},
               {2, 2, 1, 2, 1, 5.f, 1.f, 2.f, 6.f, 7.f, 6.5f},
               {1, 2, 2, 2, 2, 5.f, 1.f, 2.f, 6.f, 7.f, 6.5f}});
  gb::HNEW.fill(8.0);
  gb::HNEW(1, 2, 2) = 6.0;
  const std::size_t m1 = grid.mark();
  OBS2BAS7SE(0, 1);
  OBS2STR7SE(1);
  EXPECT_FLOAT_EQ(obs_module::flowobs[obs_module::STR_OBS].SIM(1), 8.0f);
  EXPECT_TRUE(has_exact_lines(grid.listing_since(m1),
                              {"", "For the cells listed below, one of two conditions exist, as indicated by the",
                               " absence or presence of an asterisk (*). If the observation is being used for",
                               " parameter estimation, these conditions can diminish the impact of the",
                               " observation for some parameters.",
                               "  No *: Aquifer head at the stream cell is below the bottom of the streambed.",
                               "  *   : Seepage to the aquifer is limited by available streamflow.", "",
                               " OBS#      1, ID S1          , TIME STEP     1", "   SEGMENT REACH", " *    1      2",
                               "      2      1", "      2 OF THE      4 CELLS USED TO SIMULATE THE GAIN OR LOSS ARE",
                               "                      AFFECTED."}))
      << grid.listing_since(m1);

  const std::size_t m2 = grid.mark();
  OBS2STR7OUTPUT(1);
  EXPECT_TRUE(has_exact_lines(grid.listing_since(m2),
                              {" ", " STREAMFLOW OBSERVATIONS", " OBSERVATION       OBSERVED           SIMULATED",
                               "   NAME              VALUE              VALUE             DIFFERENCE",
                               " " + std::string(68, '-'),
                               " S1              5.0000000000        8.0000000000       -3.0000000000    "}))
      << grid.listing_since(m2);
}

// A reach without inflow takes its bed top as the stage; with no leakage either, its seepage is
// limited: the flow is the inflow.
TEST(StreamObservations, ReachWithoutInflowIsLimited) {
  Grid grid;
  grid.setup();
  read_observations(grid, "1 1 1 0\n1.0\n1 1\nS1 1 1.0 0.0\n1 1 1.0\n");
  set_reaches({{1, 1, 1, 1, 1, 0.f, 0.f, 4.f, 7.f, 9.f, 8.f}});
  gb::HNEW.fill(5.0);
  OBS2BAS7SE(0, 1);
  OBS2STR7SE(1);
  EXPECT_FLOAT_EQ(obs_module::flowobs[obs_module::STR_OBS].SIM(1), 0.0f);
  EXPECT_TRUE(has_exact_lines(grid.listing(), {" *    1      1"}));
}

TEST(StreamObservations, ReachMissingFromTheListStops) {
  Grid grid;
  grid.setup();
  read_observations(grid, "1 1 1 0\n1.0\n1 1\nS1 1 1.0 0.0\n3 1 1.0\n");
  set_reaches({{1, 1, 1, 1, 1, 1.f, 0.f, 4.f, 7.f, 9.f, 8.f}});
  OBS2BAS7SE(0, 1);
  EXPECT_EQ(stop_status([] { OBS2STR7SE(1); }), 1);
  EXPECT_TRUE(has_exact_lines(grid.listing(), {" CELL      1 OF STREAM OBSERVATION CELL GROUP    1",
                                               " NOT FOUND IN CELLS LISTED FOR STREAM PACKAGE", " OBSERVATION NAME:S1          ",
                                               " STREAM SEGMENT AND REACH:       3       1",
                                               "  -- STOP EXECUTION (OBS2STR7SE)"}))
      << grid.listing();
}
