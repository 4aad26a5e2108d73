// Readers of the basin method codes and the basin parameters.
#include <gtest/gtest.h>

#include <string>

#include "control/input_file_module.h"
#include "control/project_dir.h"
#include "input/basin_module.h"
#include "input/basin_read.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/stop_capture.h"
#include "support/test_folder.h"

namespace {

using basin_module::basin_codes;
using basin_module::basin_parameters;

TEST(CodesBsnRead, RecordInFileOrder) {
  struct Case {
    const char* what;
    const char* record;
    int pet, dorva, shape, runoff, routing, gwflow, karstel;
    const char* spare22;
  };
  const Case cases[] = {
      {"one line", "pet.cli null 1 0 0 1 0 0 0 0 0 0 0 2 0 0 0 1 1 0 1 b 0 2 1 0", 1, 1, 0, 1, 2, 1, 0, "b"},
      {"two lines", "pet.cli null 1 0 0 1 0 0 0 0 0 0 0 2 0 0\n0 1 1 0 1 b 0 2 1 0", 1, 1, 0, 1, 2, 1, 0, "b"},
      // Twenty values: items 21 to 26 keep their defaults; item 16 given as 0.
      {"short record", "pet.cli null 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", 2, 0, 0, 0, 0, 0, 0, "a"},
  };
  for (const auto& c : cases) {
    control_test::ProjectDir dir;
    dir.put("codes.bsn", std::string("title\nheader\n") + c.record + "\n");
    codes_bsn_read();
    EXPECT_EQ(basin_codes.pet_method, c.pet) << c.what;
    EXPECT_EQ(basin_codes.dorva_export, c.dorva) << c.what;
    EXPECT_EQ(basin_codes.unit_hyd_shape, c.shape) << c.what;
    EXPECT_EQ(basin_codes.subdaily_runoff, c.runoff) << c.what;
    EXPECT_EQ(basin_codes.channel_routing, c.routing) << c.what;
    EXPECT_EQ(basin_codes.gwflow_on, c.gwflow) << c.what;
    EXPECT_EQ(basin_codes.karstel_coupling, c.karstel) << c.what;
    EXPECT_EQ(basin_codes.spare_22, c.spare22) << c.what;
  }
}

// A code that does not read would switch the codes after it to their defaults (gwflow off):
// the run stops naming the file, the line and the field.
TEST(CodesBsnRead, UnreadableCodeStopsNamingTheField) {
  control_test::ProjectDir dir;
  dir.put("codes.bsn", "title\nheader\npet.cli null 3 0 0 x 0 0 0 0 0 0 0 2 0 0 0 1 1 0 1 b 0 2 1 0\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(test_support::stop_status([] { codes_bsn_read(); }), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("file \"codes.bsn\", line 3: cannot read \"x\" as an integer (field 6)"), std::string::npos)
      << out;
}

TEST(CodesBsnRead, MissingFileKeepsDefaultsAndIsNotCreated) {
  control_test::ProjectDir dir;
  codes_bsn_read();
  EXPECT_EQ(basin_codes.pet_series_file.view(), "         pet.cli");
  EXPECT_EQ(basin_codes.unit_hyd_shape, 1);
  EXPECT_EQ(basin_codes.carbon_model, 0);
  EXPECT_FALSE(dir.exists("codes.bsn"));
}

TEST(ParametersBsnRead, ValuesInFileOrder) {
  control_test::ProjectDir dir;
  std::string values;
  for (int i = 1; i <= 42; ++i) values += std::to_string(i) + ".5 ";
  values += "\n7 9\n";
  dir.put("parameters.bsn", "title\nheader\n" + values);
  parameters_bsn_read();
  EXPECT_FLOAT_EQ(basin_parameters.evlai, 1.5f);
  EXPECT_FLOAT_EQ(basin_parameters.prf, 5.5f);
  EXPECT_FLOAT_EQ(basin_parameters.evrch, 21.5f);
  EXPECT_FLOAT_EQ(basin_parameters.dorm_hr, 28.5f);
  EXPECT_FLOAT_EQ(basin_parameters.co2_ppm, 42.5f);
  EXPECT_EQ(basin_parameters.subday_days, 7);
  EXPECT_EQ(basin_parameters.rand_cycle_factor, 9);
}

// A value that does not read would leave it and every value after it at its default: the run
// stops naming the file, the line and the field, whether a real, an integer or a value on the
// record's second line.
TEST(ParametersBsnRead, UnreadableValueStopsNamingTheField) {
  struct Case {
    const char* what;
    int field;      // 1..44, replaced by "x7q"
    bool two_lines; // the integers on a line of their own
    const char* message;
  };
  const Case cases[] = {
      {"second real", 2, false, "file \"parameters.bsn\", line 3: cannot read \"x7q\" as a real number (field 2)"},
      {"last real", 42, false, "file \"parameters.bsn\", line 3: cannot read \"x7q\" as a real number (field 42)"},
      {"first integer", 43, false, "file \"parameters.bsn\", line 3: cannot read \"x7q\" as an integer (field 43)"},
      {"integer on the next line", 44, true,
       "file \"parameters.bsn\", line 4: cannot read \"x7q\" as an integer (field 44)"},
  };
  for (const auto& c : cases) {
    control_test::ProjectDir dir;
    std::string values;
    for (int i = 1; i <= 44; ++i) {
      if (c.two_lines && i == 43) values += "\n";
      values += i == c.field ? std::string("x7q") : std::to_string(i);
      values += " ";
    }
    dir.put("parameters.bsn", "title\nheader\n" + values + "\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([] { parameters_bsn_read(); }), 1) << c.what;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
  }
}

// A basin file that is there but holds no record would give every default without a word.
TEST(BasinFilesRead, FileThatIsThereButHoldsNoRecordStops) {
  for (const char* text : {"", "title\n", "title\nheader\n"}) {
    SCOPED_TRACE(text);
    {
      control_test::ProjectDir dir;
      dir.put("codes.bsn", text);
      testing::internal::CaptureStdout();
      EXPECT_EQ(test_support::stop_status([] { codes_bsn_read(); }), 1);
      EXPECT_NE(testing::internal::GetCapturedStdout().find("codes.bsn line 3: the file ends before its record of "
                                                            "method codes"),
                std::string::npos);
    }
    control_test::ProjectDir dir;
    input_file_module::input_file_names.basin.parameters_bsn = "parameters.bsn";
    dir.put("parameters.bsn", text);
    testing::internal::CaptureStdout();
    EXPECT_EQ(test_support::stop_status([] { parameters_bsn_read(); }), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("parameters.bsn line 3: the file ends before its record of "
                                                          "basin parameters"),
              std::string::npos);
  }
}

TEST(ParametersBsnRead, MissingShortOrNullFileLeavesInitialValues) {
  struct Case {
    const char* what;
    const char* slot;
    const char* text;  // nullptr: no file
  };
  const Case cases[] = {
      {"no file", "parameters.bsn", nullptr},
      {"other name, no file", "my.bsn", nullptr},
      {"null name", "null", "title\nheader\n9 9 9\n"},
  };
  for (const auto& c : cases) {
    control_test::ProjectDir dir;
    input_file_module::input_file_names.basin.parameters_bsn = c.slot;
    if (c.text) dir.put(c.slot, c.text);
    parameters_bsn_read();
    EXPECT_FLOAT_EQ(basin_parameters.evlai, 3.0f) << c.what;
    EXPECT_FLOAT_EQ(basin_parameters.prf, 484.0f) << c.what;
    EXPECT_FLOAT_EQ(basin_parameters.cmn, 0.003f) << c.what;
    EXPECT_FLOAT_EQ(basin_parameters.co2_ppm, 400.0f) << c.what;
    EXPECT_EQ(basin_parameters.rand_cycle_factor, 5) << c.what;
    EXPECT_EQ(dir.exists(c.slot), c.text != nullptr) << c.what;
  }
  // A record of 42 reals leaves both integers at their initial values.
  control_test::ProjectDir dir;
  std::string values;
  for (int i = 1; i <= 42; ++i) values += "1 ";
  dir.put("parameters.bsn", "title\nheader\n" + values + "\n");
  parameters_bsn_read();
  EXPECT_FLOAT_EQ(basin_parameters.co2_ppm, 1.0f);
  EXPECT_EQ(basin_parameters.subday_days, 0);
  EXPECT_EQ(basin_parameters.rand_cycle_factor, 5);
}

// A basin file that file.cio names and that is missing stops as an empty one does: its values
// would all take their defaults (in gwflow, missing codes switch the groundwater model off).
// "null" asks for the defaults of parameters.bsn; codes.bsn is read under its standard name
// whatever file.cio names, so a renamed codes.bsn that is there stops naming both names. A run
// without file.cio notes the missing standard file in diagnostics.out and goes on. Line 3 of
// file.cio is the basin line.
TEST(BasinFilesRead, MissingFileThatFileCioNamesStops) {
  struct Case {
    const char* what;
    long cio_line;        // 0: no file.cio
    const char* codes;    // the codes entry of file.cio
    const char* params;   // the parameters entry
    const char* present;  // a file put in the folder, or nullptr
    const char* message;  // nullptr: no stop
  };
  const Case cases[] = {
      {"codes named, missing", 3, "codes.bsn", "null", nullptr,
       "file.cio line 3: the basin codes file \"codes.bsn\" is missing; a file that file.cio names must be there "
       "(a \"codes.bsn\" in the folder is read whatever file.cio names; without one, \"null\" in its place runs on "
       "the default codes)"},
      // Named otherwise and there: a renamed codes.bsn, which would not be read.
      {"codes renamed", 3, "alt_codes.bsn", "null", "alt_codes.bsn",
       "file.cio line 3: the basin codes are read from \"codes.bsn\", which is not in the folder; file.cio names "
       "\"alt_codes.bsn\" in its place, which is there, but the basin codes file must be named \"codes.bsn\" "
       "(rename \"alt_codes.bsn\" to \"codes.bsn\")"},
      // Named otherwise and missing as well: the default codes with a note, as without file.cio.
      {"codes named otherwise, missing", 3, "alt_codes.bsn", "null", nullptr, nullptr},
      {"parameters named, missing", 3, "null", "my.bsn", nullptr,
       "file.cio line 3: the basin parameters file \"my.bsn\" is missing"},
      {"both null", 3, "null", "null", nullptr, nullptr},
      {"no file.cio", 0, "codes.bsn", "parameters.bsn", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    control_test::ProjectDir dir;
    plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
    input_file_module::file_cio_class_line[1] = c.cio_line;
    input_file_module::input_file_names.basin.codes_bsn = c.codes;
    input_file_module::input_file_names.basin.parameters_bsn = c.params;
    if (c.present != nullptr) dir.put(c.present, "codes\n");
    const auto out = test_support::run_capturing_stop([] {
      codes_bsn_presence_check();
      parameters_bsn_read();
    });
    test_support::expect_stop_with(out, c.message);
    if (c.message != nullptr) continue;
    plat::close_all_units();
    const std::string d = dir.exists("diagnostics.out") ? dir.get("diagnostics.out") : std::string();
    const bool noted = c.cio_line == 0;
    EXPECT_EQ(d.find("codes.bsn not found: the defaults of the basin codes are used") != std::string::npos,
              noted || std::string(c.codes) != "codes.bsn")
        << d;
    EXPECT_EQ(d.find("parameters.bsn not found: the defaults of the basin parameters are used") != std::string::npos,
              noted)
        << d;
  }
}

}  // namespace
