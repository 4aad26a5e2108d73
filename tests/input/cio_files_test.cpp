// The one rule for the files that "file.cio" names: a file it names, that the run reads, must be
// in the project folder; "null" names none, and the standard names of a project without
// "file.cio" are only defaults.
#include <gtest/gtest.h>

#include <string>

#include "control/input_file_module.h"
#include "input/cio_files.h"
#include "input/input_support.h"
#include "support/stop_capture.h"

namespace {

namespace ifm = input_file_module;

class CioFiles : public input_test::ProjectDir {
 protected:
  // The land-use line of file.cio (class 19) read from line 21, naming its five files; the
  // other classes not given.
  void land_use_line(const char* cntable) {
    auto& n = ifm::input_file_names.landuse;
    n.landuse_lum = "landuse.lum";
    n.management_sch = "null";
    n.cntable_lum = cntable;
    n.cons_practice_lum = "null";
    n.ovn_table_lum = "null";
    put("landuse.lum", "title\nheader\n");
    ifm::file_cio_class_line[19] = 21;
  }
};

TEST_F(CioFiles, ANamedFileTheFolderLacksStopsNamingLineRoleAndName) {
  land_use_line("cntabl.lum");
  EXPECT_EQ(dbio::cio_line_naming(ifm::input_file_names.landuse.cntable_lum), 21);
  test_support::expect_stop_with(test_support::run_capturing_stop(dbio::require_cio_files_present),
                                 "file.cio line 21: the curve number table database \"cntabl.lum\" is missing; a file "
                                 "that file.cio names must be there (name it \"null\" for none)");
}

TEST_F(CioFiles, NullAPresentFileAndTheStandardNamesPass) {
  const struct {
    const char* what;
    const char* cntable;
    long line;  // of the land-use line; 0: no file.cio gave it
  } cases[] = {{"null", "null", 21}, {"present", "landuse.lum", 21},
               {"standard name without file.cio", "cntable.lum", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    land_use_line(c.cntable);
    ifm::file_cio_class_line[19] = c.line;
    test_support::expect_stop_with(test_support::run_capturing_stop(dbio::require_cio_files_present), nullptr);
    if (c.line == 0) {
      EXPECT_EQ(dbio::cio_line_naming(ifm::input_file_names.landuse.cntable_lum), 0);
    }
  }
  EXPECT_EQ(dbio::cio_line_naming(ifm::input_file_names.landuse.management_sch), 0);  // "null": named by none
}

// The connection files that the run makes itself, and the slots of inputs it does not read, may
// name a file the folder lacks.
TEST_F(CioFiles, FilesTheRunMakesOrDoesNotReadAreNotRequired) {
  auto& n = ifm::input_file_names;
  ifm::INPUT_FILE_NAMES off;
  for (auto& cls : dbio::cio_slots(off))
    for (const dbio::CioSlot& s : cls) s.name.assign("null");
  n = off;
  n.connect.gwflow_con = "gwflow.con";
  n.connect.karstel_con = "karstel.con";
  n.herd.animal_hrd = "animal.hrd";
  n.parameter_db.metals_mtl = "metals.mtl";
  for (std::size_t k = 0; k < ifm::file_cio_classes; ++k) ifm::file_cio_class_line[k] = static_cast<long>(k) + 2;
  test_support::expect_stop_with(test_support::run_capturing_stop(dbio::require_cio_files_present), nullptr);
  // Every class line of file.cio holds its slots; the five folder lines come last.
  const auto lines = dbio::cio_slots(n);
  ASSERT_EQ(lines.size(), 30u);
  std::size_t files = 0;
  for (std::size_t k = 0; k + dbio::cio_folder_lines < lines.size(); ++k) files += lines[k].size();
  EXPECT_EQ(files, 148u);
}

}  // namespace
