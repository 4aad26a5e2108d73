// The linkage set-up on the coupled example and on the KARSTEL example with transport: the log,
// the day clock, the KV4N switch, the HRU-cell links and the work grids; and the set-up checks
// of the watershed area and of the required link files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "control/object_counts_module.h"
#include "input/soil_db.h"
#include "karstel/boundary/gwf2res7.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_unit_table.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_link.h"
#include "linkage/qlnk_module.h"
#include "linkage/qlnk_setup_fixture.h"

namespace {

using qlnk_setup_fixture::LinkProject;
using test_support::has_exact_lines;
using test_support::stop_status;

const qlnk_module::QLNK_CONTROL& setup_q() { return qlnk_module::qlnk_control; }

TEST(QlnkSetup, CoupledExampleStartsKarstelAndReadsItsLinks) {
  LinkProject p;
  ASSERT_EQ(stop_status([] { qlnk_initialize(); }), -1) << p.get("karstel.lst");

  // The log of the set-up in its order; without "karstel_zt.nam" it ends with the KV4N check.
  const std::string log = p.get("qlnk_log");
  EXPECT_TRUE(has_exact_lines(log, {" number of KARSTEL objects: 6",
                                    "",
                                    " hyd_connect --> qlnk_initialize",
                                    " reading all qlnk connections...",
                                    "      reading karstel input files",
                                    "      completed reading karstel input files",
                                    "      qlnk.hrucells: begin reading",
                                    "      qlnk.hrucells: finished reading",
                                    "      qlnk.drngcells: begin reading",
                                    "      qlnk.drngcells: finished reading",
                                    "      opening groundwater balance output files",
                                    "      opening groundwater flux output files",
                                    "",
                                    " check if kv4n is active for nutrient transport"}))
      << log;
  EXPECT_EQ(log.substr(log.size() - 48), " check if kv4n is active for nutrient transport\n");
  EXPECT_EQ(karstel_day_clock::NDAYSPERCALL, 1);
  EXPECT_EQ(kv4n_module::kv4n_control.active, 0);

  const auto& q = setup_q();
  // One delay of 10 days for every HRU.
  for (int h = 1; h <= 4; ++h) {
    EXPECT_FLOAT_EQ(q.hru_delay_factor(h), std::exp(-1.0f / 10.000001f));
    EXPECT_EQ(q.hru_rech_lagged(h), 0.0f);
    EXPECT_EQ(q.hru_linked(h), 1);
  }
  EXPECT_EQ(q.gwsoil_switch, 0);
  // The links, HRU after HRU in one table: 30, 25, 23 and 16 cells.
  const int counts[] = {30, 25, 23, 16};
  int first = 1;
  for (int h = 1; h <= 4; ++h) {
    EXPECT_EQ(q.hru_cell_count(h), counts[h - 1]) << h;
    EXPECT_EQ(q.hru_cell_first(h), first) << h;
    first += counts[h - 1];
  }
  ASSERT_EQ(q.hru_cell_row.ubound(), 94);
  // Cell 30, a multiple of the 10 columns, is the last column of row 3.
  EXPECT_EQ(q.hru_cell_row(30), 3);
  EXPECT_EQ(q.hru_cell_col(30), 10);
  // HRU 3's last link is half of cell 78 (row 8, column 8), which HRU 4 shares.
  const int half = q.hru_cell_first(3) + q.hru_cell_count(3) - 1;
  EXPECT_EQ(q.hru_cell_row(half), 8);
  EXPECT_EQ(q.hru_cell_col(half), 8);
  EXPECT_FLOAT_EQ(q.hru_cell_hru_frac(half), 20000.0f / 900000.0f);
  EXPECT_FLOAT_EQ(q.hru_cell_area_frac(half), 0.5f);
  EXPECT_FLOAT_EQ(q.hru_cell_area_frac(1), 1.0f);
  EXPECT_FLOAT_EQ(q.hru_cell_hru_frac(1), 40000.0f / 1200000.0f);

  // Drains: rows 1 and 2 of the drain list, 5 m below the top of 10 m, in force.
  const auto& drn = karstel_boundary_lists::DRNLIST;
  EXPECT_EQ(q.drain_switch, 1);
  ASSERT_EQ(q.drain_count, 2);
  EXPECT_EQ(drn.NACT, 2);
  const float row1[] = {1.0f, 10.0f, 5.0f, 5.0f, 100.0f};
  for (int v = 1; v <= 5; ++v) EXPECT_EQ(drn.ROWS(v, 1), row1[v - 1]) << v;
  EXPECT_EQ(drn.ROWS(3, 2), 6.0f);
  EXPECT_EQ(q.drain_channel(1), 3);
  EXPECT_EQ(q.drain_flow(2), 0.0f);

  // No canal or reservoir links: their switches and counts stay 0 and the reservoir package
  // stays out of the run.
  EXPECT_EQ(q.canal_switch, 0);
  EXPECT_EQ(q.canal_cell_count, 0);
  EXPECT_EQ(q.resv_switch, 0);
  EXPECT_FALSE(res_in_use());

  // The work grids of the water exchanges exist and are zero; the transport arrays do not.
  ASSERT_EQ(q.hru_gwet_demand.ubound(), 4);
  EXPECT_EQ(q.gwsoil_grid.ubound(1), 10);
  EXPECT_EQ(q.gwsoil_grid.ubound(2), 10);
  for (float v : q.gwsoil_grid) EXPECT_EQ(v, 0.0f);
  for (float v : q.hru_gwet_demand) EXPECT_EQ(v, 0.0f);
  EXPECT_FALSE(q.cell_leach_load.allocated());
  EXPECT_FALSE(q.denit_grid.allocated());
  EXPECT_FALSE(q.hru_leach_load.allocated());
}

TEST(QlnkSetup, TransportNameFileSwitchesKv4nOnAndCreatesItsGrids) {
  // The KARSTEL example with its transport model under a project without HRUs.
  LinkProject p("tests/fixtures/karstel/model_lpf", [](LinkProject& f) {
    f.put("object.cnt",
          "object.cnt: transport\n"
          "name ls_area tot_area obj hru lte ru gwfl karstel aqu cha res rec exco dlr spr1 spr2 out lcha spr3 spr4 spr5\n"
          "p 100.0 100.0 2 0 0 0 0 2 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    f.put("qlnk.hrucells", "title\ntitle\n0\n1.0\nswitch\n0\nlinked\n0\nlinks\nlinks\n");
  });
  // A soil of 25 layers in the database: the groundwater-to-soil masses have room for them all.
  db_module::soildb.allocate(0, 1);
  db_module::soildb(1).nly = 25;
  ASSERT_EQ(stop_status([] { qlnk_initialize(); }), -1) << p.get("karstel.lst");
  const std::string log = p.get("qlnk_log");
  EXPECT_TRUE(has_exact_lines(log, {"",
                                    " check if kv4n is active for nutrient transport",
                                    "      karstel_zt.nam found: kv4n is assumed active",
                                    "      read kv4n input files",
                                    "      finished reading kv4n input files",
                                    "      open concentration and loading output files"}))
      << log;
  EXPECT_EQ(kv4n_module::kv4n_control.active, 1);

  const auto& q = setup_q();
  // Per-cell grids of the two species on the 15 x 10 grid; denitrification per layer.
  for (const auto* grid : {&q.cell_leach_load, &q.gwsoil_load_grid, &q.riv_load_grid, &q.well_load_grid,
                           &q.canal_load_grid, &q.drain_load_grid, &q.resv_load_grid}) {
    ASSERT_TRUE(grid->allocated());
    EXPECT_EQ(grid->extent(1), 15);
    EXPECT_EQ(grid->extent(2), 10);
    EXPECT_EQ(grid->extent(3), 2);
    for (float v : *grid) EXPECT_EQ(v, 0.0f);
  }
  EXPECT_EQ(q.denit_grid.extent(3), 2);
  // No HRUs: the per-HRU tables are empty.
  EXPECT_EQ(q.hru_delay_factor.size(), 0);
  EXPECT_EQ(q.hru_cell_count.size(), 0);
  EXPECT_EQ(q.hru_leach_load.size(), 0u);
  EXPECT_EQ(q.hru_gwsoil_layer_load.size(), 0u);
  EXPECT_EQ(q.hru_gwsoil_layer_load.extent(2), 25);
  EXPECT_EQ(q.hru_gwet_demand.size(), 0);
  // Without "qlnk.drngcells" the drain list is the model's own.
  EXPECT_EQ(q.drain_switch, 0);
  EXPECT_EQ(q.drain_count, 0);
  EXPECT_EQ(karstel_boundary_lists::DRNLIST.NACT, 0);
}

TEST(QlnkSetup, WatershedWithoutAreaStopsBeforeKarstelStarts) {
  for (const char* area : {"0.0", "-5.0"}) {
    LinkProject p("examples/coupled", [area](LinkProject& f) {
      ASSERT_TRUE(f.replace_first("object.cnt", "370.0      370.0", std::string("370.0      ") + area));
    });
    EXPECT_EQ(stop_status([] { qlnk_initialize(); }), 1);
    EXPECT_EQ(p.stop_message().rfind("object.cnt: the total watershed area is ", 0), 0u) << p.stop_message();
    EXPECT_NE(p.stop_message().find(" ha; the groundwater linkage needs an area above 0"), std::string::npos);
    EXPECT_FALSE(p.exists("karstel.lst"));
  }
}

TEST(QlnkSetup, MissingRequiredLinkFileStopsNamingIt) {
  for (const std::string name : {"qlnk.hrucells", "qlnk.chancells"}) {
    LinkProject p;
    std::filesystem::remove(p.path() / name);
    EXPECT_EQ(stop_status([] {
                qlnk_initialize();
                qlnk_chancells_read();
              }),
              1);
    EXPECT_EQ(p.stop_message(), name + ": the file cannot be found; a run with KARSTEL objects in object.cnt needs it");
  }
}

}  // namespace
