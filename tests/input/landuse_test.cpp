// Land uses with the tables they name, and the structural practices.
#include <gtest/gtest.h>

#include <string>

#include "control/input_file_module.h"
#include "input/chem_db_read.h"
#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/landuse_db.h"
#include "input/landuse_read.h"
#include "input/mgt_sched_read.h"
#include "input/plant_db.h"
#include "input/structural_db.h"
#include "input/structural_read.h"
#include "support/test_folder.h"

namespace {

using database_counts_module::database_counts;
namespace db = db_module;

class Landuse : public input_test::ProjectDir {
 protected:
  // The plant communities that "plant.ini" would give.
  static void communities(std::initializer_list<const char*> names) {
    db::plant_communities.allocate(0, static_cast<int>(names.size()));
    int i = 0;
    for (const char* n : names) db::plant_communities(++i).name = n;
    database_counts.plant_community_count = i;
  }
  static void read_structures() {
    tiledrain_read();
    read_septic_str();
    grassww_read();
    filterstrip_read();
    bmpuser_read();
  }
  // The fixture's land uses and every table their names point into, read as the set-up reads them.
  void read_tables_land_uses_name() {
    for (const char* f : {"landuse.lum", "cntable.lum", "cons_practice.lum", "ovn_table.lum", "management.sch",
                          "tiledrain.str", "septic.str", "grassedww.str", "filterstrip.str", "bmpuser.str"})
      copy_fixture(f);
    communities({"soyb_com", "corn_com"});
    schedule_databases();
    read_management_sch();
    read_structures();
    cntable_read();
    cons_practice_read();
    ovn_table_read();
  }
};

TEST_F(Landuse, SmallTablesFieldByField) {
  for (const char* f : {"cntable.lum", "cons_practice.lum", "ovn_table.lum"}) copy_fixture(f);
  cntable_read();
  cons_practice_read();
  ovn_table_read();
  ASSERT_EQ(database_counts.cntable_count, 2);
  EXPECT_EQ(db::cn_table_db(2).name, "wood_f");
  const float cn[] = {36.f, 60.f, 73.f, 79.f};
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(db::cn_table_db(2).cn[k], cn[k]);
  ASSERT_EQ(database_counts.cons_practice_count, 2);
  EXPECT_EQ(db::cons_prac_db(2).name, "cross_slope");
  EXPECT_FLOAT_EQ(db::cons_prac_db(2).usle_p, 0.75f);
  EXPECT_FLOAT_EQ(db::cons_prac_db(2).cons_b, 50.f);
  ASSERT_EQ(database_counts.ovn_table_count, 2);
  EXPECT_EQ(db::ovn_table_db(1).name, "convtill_nores");
  EXPECT_FLOAT_EQ(db::ovn_table_db(1).ovn, 0.09f);
  EXPECT_FLOAT_EQ(db::ovn_table_db(1).ovn_b, 0.06f);
  EXPECT_FLOAT_EQ(db::ovn_table_db(1).ovn_c, 0.12f);
}

TEST_F(Landuse, MissingFilesLeaveTheirDefaultEntries) {
  read_structures();
  cntable_read();
  cons_practice_read();
  ovn_table_read();
  landuse_lum_read();
  EXPECT_EQ(database_counts.landuse_count, 0);
  ASSERT_EQ(db::lum.ubound(), 0);
  ASSERT_EQ(db::lum_links.ubound(), 0);
  EXPECT_TRUE(db::lum(0).name.blank());
  EXPECT_EQ(db::lum_links(0).plant_cov, 0);
  const float cn[] = {30.f, 55.f, 70.f, 77.f};
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(db::cn_table_db(0).cn[k], cn[k]);
  EXPECT_FLOAT_EQ(db::cons_prac_db(0).usle_p, 1.f);
  EXPECT_FLOAT_EQ(db::cons_prac_db(0).cons_b, 1.f);
  EXPECT_FLOAT_EQ(db::ovn_table_db(0).ovn, 0.5f);
  EXPECT_FLOAT_EQ(db::ovn_table_db(0).ovn_c, 0.5f);
  EXPECT_EQ(db::tile_db(0).name, "null");
  EXPECT_FLOAT_EQ(db::tile_db(0).tile_dep, 0.f);
  EXPECT_EQ(database_counts.tiledrain_count, 0);
  EXPECT_EQ(db::grwaterway_db.ubound(), 0);
  EXPECT_EQ(db::filtstrip_db.ubound(), 0);
  EXPECT_EQ(db::bmpuser_db.ubound(), 0);
  EXPECT_EQ(diagnostic_lines(), 0);
}

TEST_F(Landuse, NamesLinkToTheirRecords) {
  read_tables_land_uses_name();
  // The fixture's third land use names nothing that exists (the next test).
  std::string text = test_support::read_file(dir_ / "landuse.lum");
  text.erase(text.find("lost_lum"));
  put("landuse.lum", text);
  const int before = diagnostic_lines();  // the grassed waterway with "1.0" as its switch
  landuse_lum_read();

  ASSERT_EQ(database_counts.landuse_count, 2);
  const auto& corn = db::lum(1);
  EXPECT_EQ(corn.name, "corn_lum");
  EXPECT_EQ(corn.lum_group, "ag");
  EXPECT_EQ(corn.urban, "null");
  EXPECT_EQ(corn.ovn_table, "convtill_nores");
  EXPECT_EQ(corn.bmpuser, "bmp_pond");
  const auto& k = db::lum_links(1);
  EXPECT_EQ(k.plant_cov, 2);
  EXPECT_EQ(k.mgt_ops, 1);
  EXPECT_EQ(k.cn_lu, 1);
  EXPECT_EQ(k.cons_prac, 2);
  EXPECT_EQ(k.tiledrain, 1);
  EXPECT_EQ(k.septic, 1);
  EXPECT_EQ(k.fstrip, 1);
  EXPECT_EQ(k.grassww, 1);
  EXPECT_EQ(k.bmpuser, 1);

  // "null" everywhere but the tables: no warning, zero links.
  const auto& f = db::lum_links(2);
  EXPECT_EQ(f.plant_cov + f.mgt_ops + f.tiledrain + f.septic + f.fstrip + f.grassww + f.bmpuser, 0);
  EXPECT_EQ(f.cn_lu, 2);
  EXPECT_EQ(f.cons_prac, 1);
  EXPECT_EQ(diagnostic_lines(), before) << diagnostics();
}

// A name that a table holding records lacks would run the land use without what it names (or
// on its defaults): the read stops at the land use's line naming the name and the file. Each
// name of the fixture's first land use misspelt in turn.
TEST_F(Landuse, ANameItsTableLacksStopsNamingLineNameAndFile) {
  struct Miss {
    const char* from;
    const char* to;
    const char* names;  // what the message says the land use names, and of which database
  };
  const Miss misses[] = {
      {" corn_com ", " corn_cmo ", "plant community \"corn_cmo\", but the plant community database \"plant.ini\""},
      {" corn_rot ", " corn_rto ", "management schedule \"corn_rto\", but the management schedule database "
                                   "\"management.sch\""},
      {" rc_strow_g ", " rc_strow ", "curve number table \"rc_strow\", but the curve number table database "
                                     "\"cntable.lum\""},
      {" cross_slope ", " cross_slop ", "conservation practice \"cross_slop\", but the conservation practice "
                                        "database \"cons_practice.lum\""},
      {" convtill_nores ", " convtill_nore ", "overland roughness table \"convtill_nore\", but the overland "
                                              "roughness table database \"ovn_table.lum\""},
      {" tile_1000 ", " tile_100 ", "tile drain \"tile_100\", but the tile drain database \"tiledrain.str\""},
      {" gen_septic ", " gen_septik ", "septic system \"gen_septik\", but the septic system database "
                                       "\"septic.str\""},
      {" fs_wide ", " fs_wid ", "filter strip \"fs_wid\", but the filter strip database \"filterstrip.str\""},
      {" grww_std ", " grww_sdt ", "grassed waterway \"grww_sdt\", but the grassed waterway database "
                                   "\"grassedww.str\""},
      {" bmp_pond\n", " bmp_pnd\n", "user practice \"bmp_pnd\", but the user practice database \"bmpuser.str\""},
  };
  read_tables_land_uses_name();
  std::string text = test_support::read_file(dir_ / "landuse.lum");
  text.erase(text.find("lost_lum"));
  for (const Miss& m : misses) {
    SCOPED_TRACE(m.to);
    std::string t = text;
    const std::size_t at = t.find(m.from);
    ASSERT_NE(at, std::string::npos);
    t.replace(at, std::string(m.from).size(), m.to);
    put("landuse.lum", t);
    EXPECT_FALSE(input_test::reader_returns_or_stops_with(
        [] { landuse_lum_read(); },
        std::string("landuse.lum line 3: land use corn_lum names ") + m.names + " does not hold it"));
  }
}

// A name that is not "null" is reported, and the run goes on, when its database is missing (the
// set-up's database check stops where file.cio names the database); a septic name longer than
// the 13 characters of the septic structures never matches, and the septic database holds
// records: it stops.
TEST_F(Landuse, MissingDatabaseIsReportedAndLongSepticNameStops) {
  // A septic record holds 28 values.
  put("septic.str", "t\nh\nseptic_system_x 1 1990 1 1 1 1 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
  put("landuse.lum", "t\nh\nlu_a grp plant_x null null null null null null null null null null null\n"
                     "lu_b grp null null null null null null null null septic_system null null null\n");
  read_septic_str();
  landuse_lum_read();
  EXPECT_EQ(db::lum_links(1).plant_cov, 0);
  EXPECT_EQ(db::lum_links(2).septic, 1);
  const std::string d = diagnostics();
  EXPECT_EQ(diagnostic_lines(), 1) << d;
  EXPECT_NE(d.find("plant_x" + std::string(33, ' ') + " not found in plant.ini"), std::string::npos) << d;

  put("landuse.lum", "t\nh\nlu_a grp null null null null null null null null septic_system_x null null null\n");
  EXPECT_FALSE(input_test::reader_returns_or_stops_with(
      [] { landuse_lum_read(); },
      "landuse.lum line 3: land use lu_a names septic system \"septic_system_x\", but the septic system database "
      "\"septic.str\" does not hold it"));
}

TEST_F(Landuse, StructuralPracticesFieldByField) {
  for (const char* f : {"tiledrain.str", "grassedww.str", "filterstrip.str", "bmpuser.str"}) copy_fixture(f);
  tiledrain_read();
  grassww_read();
  filterstrip_read();
  bmpuser_read();

  ASSERT_EQ(database_counts.tiledrain_count, 2);
  const auto& t = db::tile_db(1);
  EXPECT_EQ(t.name, "tile_1000");
  const float tv[] = {t.tile_dep,  t.tile_dtime, t.tile_lag,  t.tile_rad,
                      t.tile_dist, t.tile_drain, t.tile_pump, t.tile_latk};
  const float te[] = {1000.f, 48.f, 96.f, 100.f, 30000.f, 10.f, 1.f, 2.f};
  for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(tv[k], te[k]) << "value " << k + 1;

  ASSERT_EQ(database_counts.grassww_count, 2);
  const auto& g = db::grwaterway_db(1);
  EXPECT_EQ(g.grww_on, 1);
  const float gv[] = {g.grww_n, g.grww_sed_co, g.grww_depth, g.grww_width, g.grww_len, g.grww_slope};
  const float ge[] = {0.35f, 0.005f, 0.5f, 10.f, 0.8f, 0.02f};
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(gv[k], ge[k]) << "value " << k + 1;
  const auto& z = db::grwaterway_db(2);
  EXPECT_EQ(z.name, "grww_flat");
  EXPECT_EQ(z.grww_on, 1);
  EXPECT_FLOAT_EQ(z.grww_width, 64.f);
  // An integer switch written as 1.0 does not read: the run stops naming the file, the line and
  // the field, rather than run the waterway on zeros.
  put("grassedww.str", "t\nh\ngrww_flat  1.0  0.3  0.004  0.0  64.0  0.0  0.0\n");
  input_test::reader_returns_or_stops_with(
      [] { grassww_read(); }, "file \"grassedww.str\", line 3: cannot read \"1.0\" as an integer (field 2)");

  ASSERT_EQ(database_counts.filterstrip_count, 2);
  const auto& s = db::filtstrip_db(2);  // stored as read; limits are applied by the practice step
  EXPECT_EQ(s.fs_on, 1);
  EXPECT_FLOAT_EQ(s.fs_area_ratio, 500.f);
  EXPECT_FLOAT_EQ(s.fs_conc_frac, 0.99f);
  EXPECT_FLOAT_EQ(s.fs_chan_frac, 0.f);

  ASSERT_EQ(database_counts.bmpuser_count, 1);
  const auto& b = db::bmpuser_db(1);
  EXPECT_EQ(b.bmp_flag, 1);
  const float bv[] = {b.bmp_sed_red, b.bmp_pp_red, b.bmp_solp_red, b.bmp_orgn_red, b.bmp_no3_red, b.bmp_red6};
  const float be[] = {0.75f, 0.6f, 0.3f, 0.5f, 0.2f, 0.9f};
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(bv[k], be[k]) << "value " << k + 1;
}

}  // namespace
