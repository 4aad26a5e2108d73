// The HRU hydrology, topography and field records.
#include <gtest/gtest.h>

#include <string>

#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/hru_hydrology_module.h"
#include "input/hru_hydrology_read.h"
#include "input/input_support.h"
#include "input/table_reader.h"

namespace {

using database_counts_module::database_counts;
namespace hh = hru_hydrology_module;

class HruHydrology : public input_test::ProjectDir {};

TEST_F(HruHydrology, HydrologyRecordsFieldByField) {
  copy_fixture("hydrology.hyd");
  hydrology_hyd_read();
  ASSERT_EQ(database_counts.hydrology_count, 3);  // the blank line is not a record
  ASSERT_EQ(hh::hyd_db.ubound(), 3);
  const auto& h = hh::hyd_db(1);
  EXPECT_EQ(h.name, "hyd_loam");
  const float expected[] = {3.5f, 0.1f, 2.0f, 0.95f, 0.9f, 1.5f, 1.8f, 0.7f, 0.2f, 0.6f, 0.01f, 0.02f, 1.1f, 0.25f};
  const float got[] = {h.lat_ttime, h.lat_sed, h.canmx,    h.esco,     h.epco,     h.erorgn, h.erorgp,
                       h.cn3_swf,   h.biomix,  h.perco,    h.lat_orgn, h.lat_orgp, h.petco,  h.latq_co};
  for (int k = 0; k < 14; ++k) EXPECT_FLOAT_EQ(got[k], expected[k]) << "value " << k + 1;
  EXPECT_EQ(hh::hyd_db(2).name, "hyd_sand");
  EXPECT_FLOAT_EQ(hh::hyd_db(2).latq_co, 0.4f);
  // Each record is found by its name.
  EXPECT_EQ(dbio::find_name(hh::hyd_db, database_counts.hydrology_count, "hyd_loam"), 1);
  EXPECT_EQ(dbio::find_name(hh::hyd_db, database_counts.hydrology_count, "hyd_wet"), 3);
  EXPECT_EQ(diagnostic_lines(), 0);
}

TEST_F(HruHydrology, TopographyAndFieldRecords) {
  copy_fixture("topography.hyd");
  copy_fixture("field.fld");
  topography_hyd_read();
  field_read();
  ASSERT_EQ(database_counts.topography_count, 2);
  const auto& t = hh::topo_db(2);
  EXPECT_EQ(t.name, "topo_steep");
  EXPECT_FLOAT_EQ(t.slope, 0.15f);
  EXPECT_FLOAT_EQ(t.slope_len, 30.f);
  EXPECT_FLOAT_EQ(t.lat_len, 25.f);
  EXPECT_FLOAT_EQ(t.dis_stream, 60.f);
  EXPECT_FLOAT_EQ(t.runon_co, 1.2f);
  ASSERT_EQ(database_counts.field_count, 2);
  const auto& f = hh::field_db(1);
  EXPECT_EQ(f.name, "field_a");
  EXPECT_FLOAT_EQ(f.field_len, 400.f);
  EXPECT_FLOAT_EQ(f.field_wid, 200.f);
  EXPECT_FLOAT_EQ(f.field_ang, 45.f);
  EXPECT_EQ(hh::topo_db(0).name, "default");  // element 0 keeps the defaults
  EXPECT_FLOAT_EQ(hh::topo_db(0).slope, 0.02f);
}

// Missing, "null", title only or no records: the default entry 0 alone, count 0.
TEST_F(HruHydrology, AbsentOrEmptyFilesLeaveTheDefaultEntry) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
    bool null_name;
  };
  for (const Case c : {Case{"missing", nullptr, false}, Case{"null", "t\nh\nhyd 1 1 1\n", true},
                       Case{"title only", "title line\n", false}, Case{"no records", "title\nheader\n", false}}) {
    SCOPED_TRACE(c.what);
    input_file_module::reset_input_file_module();
    auto& n = input_file_module::input_file_names.hru_hydrology;
    std::filesystem::remove(dir_ / "hydrology.hyd");
    std::filesystem::remove(dir_ / "field.fld");
    if (c.text) {
      put("hydrology.hyd", c.text);
      put("field.fld", c.text);
    }
    if (c.null_name) {
      n.hydrology_hyd = "null";
      n.field_fld = "null";
    }
    hydrology_hyd_read();
    field_read();
    EXPECT_EQ(database_counts.hydrology_count, 0);
    ASSERT_EQ(hh::hyd_db.lbound(), 0);
    ASSERT_EQ(hh::hyd_db.ubound(), 0);
    EXPECT_FLOAT_EQ(hh::hyd_db(0).petco, 1.0f);
    EXPECT_FLOAT_EQ(hh::hyd_db(0).latq_co, 0.3f);
    EXPECT_FLOAT_EQ(hh::hyd_db(0).perco, 0.f);
    ASSERT_EQ(hh::field_db.ubound(), 0);
    EXPECT_FLOAT_EQ(hh::field_db(0).field_len, 500.f);
    EXPECT_FLOAT_EQ(hh::field_db(0).field_wid, 100.f);
    EXPECT_FLOAT_EQ(hh::field_db(0).field_ang, 30.f);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "hydrology.hyd") && c.text == nullptr);  // nothing created
  }
}

// Lines are counted, records read free format: a record over two lines leaves the last entry
// at its defaults, and a blank first line costs the first record.
TEST_F(HruHydrology, LineCountAndFreeFormatRecords) {
  put("topography.hyd", "t\nh\ntopo_a 0.01 100.0 80.0 150.0 0.9\n\ntopo_b 0.03 40 40 50 1\n");
  topography_hyd_read();
  ASSERT_EQ(database_counts.topography_count, 2);
  EXPECT_EQ(hh::topo_db(1).name, "topo_a");
  EXPECT_FLOAT_EQ(hh::topo_db(1).runon_co, 0.9f);
  EXPECT_EQ(hh::topo_db(2).name, "topo_b");
  // A record is read from its own line: one short of its values stops there, naming the value.
  put("topography.hyd", "t\nh\ntopo_a 0.01 100.0\n 80.0 150.0 0.9\ntopo_b 0.03 40 40 50 1\n");
  input_test::reader_returns_or_stops_with(
      [] { topography_hyd_read(); }, "topography.hyd line 3: the line holds 3 values of its record; value 4 is missing");

  put("field.fld", "\nheader\nfield_a 1 2 3\nfield_b 4 5 6\n");
  field_read();
  ASSERT_EQ(database_counts.field_count, 1);
  EXPECT_EQ(hh::field_db(1).name, "field_b");
}

// A value that does not read would leave the record on defaults from there on: the run stops
// naming the file, the line and the field.
TEST_F(HruHydrology, UnreadableValueStopsNamingItsField) {
  put("hydrology.hyd", "t\nh\nhyd_x 1.0 0.5 bad 0.9\nhyd_y 2.0\n");
  input_test::reader_returns_or_stops_with(
      [] { hydrology_hyd_read(); }, "file \"hydrology.hyd\", line 3: cannot read \"bad\" as a real number (field 4)");
}

}  // namespace
