// Records of numbers that fill their fields exactly: a decimal comma, read as two values, would
// shift every later field of the record; the line stops the read naming the file and the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/aquifer_db.h"
#include "input/aquifer_read.h"
#include "input/database_counts_module.h"
#include "input/input_support.h"
#include "input/soil_db.h"
#include "input/soil_read.h"
#include "input/table_reader.h"

namespace {

namespace db = db_module;

class RecordFill : public input_test::ProjectDir {};

TEST_F(RecordFill, AquiferRecordWithADecimalCommaStops) {
  struct Case {
    const char* record;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {"1 a1 null 0.05 10 3 0.5 0.01 0.5 50 1 0.05 0.02 0.05 0.05 30 3 5", ""},
      {"1 a1 null 0,05 10 3 0.5 0.01 0.5 50 1 0.05 0.02 0.05 0.05 30 3 5",
       "aquifer.aqu line 3: the record of aquifer a1 holds more than its 18 values; a decimal comma reads as two "
       "values (write 0.05, not 0,05)"},
      // A value after the last field, in a line without a decimal comma, is no field's and passes, as
      // in every table.
      {"1 a1 null 0.05 10 3 0.5 0.01 0.5 50 1 0.05 0.02 0.05 0.05 30 3 5 7", ""},
      // Commas that separate values are no decimal commas.
      {"1,a1,null,0.05,10,3,0.5,0.01,0.5,50,1,0.05,0.02,0.05,0.05,30,3,5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    put("aquifer.aqu", std::string("title\nheader\n") + c.record + "\n");
    if (input_test::reader_returns_or_stops_with([] { read_aquifer_aqu(); }, c.message)) {
      ASSERT_EQ(db::aqu_dat.ubound(), 1);
      EXPECT_FLOAT_EQ(db::aqu_dat(1).flo_init_mm, 0.05f);
      EXPECT_FLOAT_EQ(db::aqu_dat(1).revap_min, 5.f);
    }
  }
}

// Soils are named by the HRUs: a second soil of one name stops naming both lines, unless it
// repeats the first soil value for value (soil line and every layer), as a repeated record of
// every database passes.
TEST_F(RecordFill, SoilNameGivenTwiceStopsNamingBothLinesUnlessTheSoilIsRepeatedWhole) {
  const std::string layer = "300 1.3 0.2 10 2 10 60 30 0 0.1 0.2 0 0 7\n";
  const std::string deep = "900 1.4 0.18 5 1 20 50 30 0 0.1 0.2 0 0 7\n";
  const std::string s1 = "s1 2 B 1500 0.5 0.01 loam\n" + layer + deep;
  const std::string s2 = "s2 1 B 1500 0.5 0.01 loam\n" + layer;
  const std::string again = "soils.sol line 8: soil name \"s1\" is given again; line 3 holds it already, and records "
                            "are looked up by their names";
  struct Case {
    const char* what;
    std::string repeat;   // the third soil, named s1 again
    const char* message;  // empty: the file passes
  };
  const Case cases[] = {
      {"same values", s1, ""},
      {"same values written otherwise", "s1 2 B 1500.0 0.50 0.010 loam\n300.0 1.30 0.2 10 2 10 60 30 0 0.1 0.2 0 0 7\n" + deep, ""},
      {"another soil line", "s1 2 C 1500 0.5 0.01 loam\n" + layer + deep, again.c_str()},
      {"another deeper layer", "s1 2 B 1500 0.5 0.01 loam\n" + layer + "900 1.4 0.18 5 1 20 50 30 0 0.1 0.2 0 0 7.5\n",
       again.c_str()},
      {"one layer fewer", "s1 1 B 1500 0.5 0.01 loam\n" + layer, again.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("soils.sol", "title\nheader\n" + s1 + s2 + c.repeat);
    if (input_test::reader_returns_or_stops_with([] { soils_sol_read(); }, c.message)) {
      EXPECT_EQ(database_counts_module::database_counts.soil_count, 3);
      EXPECT_FLOAT_EQ(db_module::soildb(3).ly(2).z, 900.f);
    }
  }
}

}  // namespace

namespace {

// A file read as text lines up to the records its counts declare takes nothing after them.
TEST_F(RecordFill, TextLinesEndAtTheDeclaredCount) {
  put("hru.con", "title\nheader\n1 a\n\n2 b\n3 c\n4 d\n");
  std::vector<dbio::TextLine> lines;
  ASSERT_EQ(dbio::read_text_lines((dir_ / "hru.con").string(), 107, 2, lines, nullptr, 2), 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "2 b");
  EXPECT_EQ(lines[1].number, 5);
  ASSERT_EQ(dbio::read_text_lines((dir_ / "hru.con").string(), 107, 2, lines), 1);
  EXPECT_EQ(lines.size(), 4u);
}

}  // namespace

#include "input/chem_db_read.h"
#include "input/hru_hydrology_read.h"
#include "input/landuse_read.h"
#include "input/mgt_db_read.h"
#include "input/ops_read.h"
#include "input/reservoir_read.h"

namespace {

// Databases whose records the operations, land uses and objects look up by name: a second record
// of one name stops the read naming both lines, whichever file it is.
TEST_F(RecordFill, DatabaseNameGivenTwiceStopsNamingBothLines) {
  struct Case {
    const char* file;
    void (*read)();
    const char* record_a;  // named "a"
    const char* record_b;  // named "b"
    const char* what;
  };
  const Case cases[] = {
      {"fertilizer.frt", read_fertilizer_frt, "a 0.1 0.2 0.3 0.4 0.5", "b 0.5 0.4 0.3 0.2 0.1", "fertilizer"},
      {"tillage.til", tillage_til_read, "a 0.3 25 0 0 0", "b 0.5 100 0 0 0", "tillage"},
      {"harv.ops", harv_ops_read, "a grain 0 1 0", "b biomass 0 0.9 0", "harvest operation"},
      {"fire.ops", fire_ops_read, "a -5 0.5", "b -10 0.4", "fire operation"},
      {"cons_practice.lum", cons_practice_read, "a 1 0", "b 0.5 0", "conservation practice"},
      {"field.fld", field_read, "a 500 100 30", "b 400 200 60", "field"},
      {"topography.hyd", topography_hyd_read, "a 0.05 50 50 0 0", "b 0.1 30 30 0 0", "topography"},
      {"weir.res", read_weir_res, "a 1.5 1 10 2", "b 1.8 1 5 1", "weir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string a = c.record_a, b = c.record_b;
    const std::string b_named_a = "a" + b.substr(1);
    // Distinct names are read, and so is a record given again with every value the same (every
    // look-up finds the same values).
    put(c.file, "title\nheader\n" + a + "\n" + b + "\n" + a + "\n");
    EXPECT_TRUE(input_test::reader_returns_or_stops_with(c.read, ""));
    // The name of line 3 given again on line 5 on other values.
    put(c.file, "title\nheader\n" + a + "\n" + b + "\n" + b_named_a + "\n");
    EXPECT_FALSE(input_test::reader_returns_or_stops_with(
        c.read, std::string(c.file) + " line 5: " + c.what +
                    " name \"a\" is given again; line 3 holds it already, and records are looked up by their names"));
  }
}

}  // namespace

#include "constituents/cs_read.h"
#include "constituents/hru_ini_read.h"
#include "constituents/salt_read.h"
#include "input/dtl_read.h"
#include "input/mgt_sched_read.h"
#include "input/plant_db_read.h"
#include "input/wetland_read.h"

namespace {

// Files of records that span several lines, looked up by name as well: the decision tables, the
// management schedules and the plant communities.
TEST_F(RecordFill, NameGivenTwiceInFilesOfSeveralLinesARecordStops) {
  struct Case {
    const char* file;
    void (*read)();
    const char* text;
    const char* message;
  };
  const std::string table = "heading\nt1 0 0 0\nvar obj obj_num\nact_typ obj obj_num\n----\n";
  const std::string scen = "scen_lu.dtl\n2\nname conds alts acts\n" + table + table;
  const Case cases[] = {
      {"scen_lu.dtl", scen_lu_dtl_read, scen.c_str(),
       "scen_lu.dtl line 10: decision table name \"t1\" is given again; line 5 holds it already"},
      {"management.sch", read_management_sch, "title\nheader\ns1 0 0\ns2 0 0\ns1 0 0\n",
       "management.sch line 5: schedule name \"s1\" is given again; line 3 holds it already"},
      {"plant.ini", plant_ini_read, "title\nheader\nc1 1 1\nfrsd y 0 0 0 0 1 0\nc1 1 1\nfrsd y 0 0 0 0 1 0\n",
       "plant.ini line 5: plant community name \"c1\" is given again; line 3 holds it already"},
      {"wetland.wet", wet_read, "title\nheader\n1 w1 null null null null null\n2 w1 null null null null null\n",
       "wetland.wet line 4: wetland name \"w1\" is given again; line 3 holds it already"},
      // No pesticide in the constituent list: each set is its name line alone.
      {"pest_hru.ini", read_pest_hru_ini, "title\nheader\ns1\ns2\ns1\n",
       "pest_hru.ini line 5: initial set name \"s1\" is given again; line 3 holds it already"},
      // No constituent or salt ion listed: each set is its name alone.
      {"cs_irrigation", read_cs_irrigation, "title\nheader\nwell\nriver\nwell\n",
       "cs_irrigation line 5: irrigation constituent set name \"well\" is given again; line 3 holds it already"},
      {"salt_channel.ini", salt_channel_ini_read, "title\nheader\nc1\nc1\n",
       "salt_channel.ini line 4: salt concentration set name \"c1\" is given again; line 3 holds it already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    put(c.file, c.text);
    EXPECT_FALSE(input_test::reader_returns_or_stops_with(c.read, c.message));
  }
}

}  // namespace

namespace {

// Records of numbers without trailing text: a decimal comma reads as two values and the line
// holds more values than the record; a record whose file gives a trailing description
// (fertilizer.frt) keeps going.
TEST_F(RecordFill, DatabaseRecordWithADecimalCommaStops) {
  struct Case {
    const char* file;
    void (*read)();
    const char* record;
    const char* message;  // empty: accepted
  };
  const char* const comma = " values; a decimal comma reads as two values (write ";
  const Case cases[] = {
      {"tillage.til", tillage_til_read, "a 0.3 25 0 0 0", ""},
      {"tillage.til", tillage_til_read, "a 0,3 25 0 0 0",
       "tillage.til line 3: the record of tillage a holds more than its 6"},
      {"field.fld", field_read, "a 500 100 30,5", "field.fld line 3: the record of field a holds more than its 4"},
      {"weir.res", read_weir_res, "a 1,5 1 10 2", "weir.res line 3: the record of weir a holds more than its 5"},
      {"cntable.lum", cntable_read, "a 30 55,5 70 77",
       "cntable.lum line 3: the record of curve number table a holds more than its 5"},
      {"fertilizer.frt", read_fertilizer_frt, "a 0.1 0.2 0.3 0.4 0.5 elemental_nitrogen", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.record);
    put(c.file, std::string("title\nheader\n") + c.record + "\n");
    const std::string message = *c.message == '\0' ? std::string() : c.message + std::string(comma);
    EXPECT_EQ(input_test::reader_returns_or_stops_with(c.read, message), message.empty());
  }
}

}  // namespace
