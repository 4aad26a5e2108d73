// The one rule for the files that "file.cio" names: a file it names, that the run reads, must be
// in the project folder; "null" names none, and the standard names of a project without
// "file.cio" are only defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/basin_module.h"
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

// A file that the run's options never read is noted when it is missing, not a stop; the places
// of time.sim, object.cnt and codes.bsn choose nothing (those files are read under their standard
// names before file.cio), and a name there other than the file read is noted.
TEST_F(CioFiles, FilesTheOptionsLeaveUnreadAndTheStandardNamePlacesAreNoted) {
  auto& n = ifm::input_file_names;
  struct Case {
    const char* what;
    plat::CharRef slot;
    const char* name;
    int pet_method, hrus, hru_ltes;
    const char* stop;  // the stop, or nullptr
    const char* note;  // the note in "diagnostics.out", or nullptr for none
  };
  ifm::INPUT_FILE_NAMES off;
  const Case cases[] = {
      {"PET list while codes.bsn computes PET", n.climate.pet_cli.ref(), "pet.cli", 0, 0, 0, nullptr,
       "file.cio line 4: the PET series list \"pet.cli\" is missing; it is not read, as codes.bsn's pet_method 0 "
       "computes PET"},
      {"PET list while codes.bsn takes the station PET", n.climate.pet_cli.ref(), "pet.cli", 3, 0, 0,
       "file.cio line 4: the PET series list \"pet.cli\" is missing; a file that file.cio names must be there",
       nullptr},
      {"HRU connection file, no HRUs counted", n.connect.hru_con.ref(), "hru.con", 0, 0, 0, nullptr,
       "file.cio line 5: the HRU connection file \"hru.con\" is missing; it is not read, as object.cnt counts no hru "
       "objects"},
      {"HRU connection file, HRUs counted", n.connect.hru_con.ref(), "hru.con", 0, 2, 0,
       "file.cio line 5: the HRU connection file \"hru.con\" is missing", nullptr},
      {"hru_lte database, no hru_lte counted", n.hru.hru_lte_hru.ref(), "hru-lte.hru", 0, 0, 0, nullptr,
       "file.cio line 9: the hru_lte database \"hru-lte.hru\" is missing; it is not read, as object.cnt counts no "
       "hru_lte objects"},
      {"hru_lte database, hru_lte counted", n.hru.hru_lte_hru.ref(), "hru-lte.hru", 0, 0, 1,
       "file.cio line 9: the hru_lte database \"hru-lte.hru\" is missing", nullptr},
      {"object.cnt named otherwise", n.sim.object_cnt.ref(), "alt_object.cnt", 0, 0, 0, nullptr,
       "file.cio line 2: the object count file is named \"alt_object.cnt\", but \"object.cnt\" is read, under its "
       "standard name, before file.cio; the name given there is not used"},
      {"codes.bsn switched off", n.basin.codes_bsn.ref(), "null", 0, 0, 0, nullptr,
       "file.cio line 3: the basin codes file is named \"null\", but \"codes.bsn\" is read"},
      {"time.sim under its own name", n.sim.time_sim.ref(), "time.sim", 0, 0, 0, nullptr, nullptr},
      // Without a file of the standard name nothing is read: "null" there says so already.
      {"codes.bsn switched off and absent", n.basin.codes_bsn.ref(), "null", 0, 0, 0, nullptr, nullptr},
      {"codes.bsn named otherwise and absent", n.basin.codes_bsn.ref(), "alt_codes.bsn", 0, 0, 0, nullptr,
       "file.cio line 3: the basin codes file is named \"alt_codes.bsn\", but it is read only under its standard "
       "name \"codes.bsn\", before file.cio, and the folder holds no \"codes.bsn\""},
  };
  // The files read under their standard names are there, but for the cases that say "absent".
  put("object.cnt", "object.cnt\n");
  for (const Case& c : cases) {
    if (std::string(c.what).find("absent") == std::string::npos) {
      put("codes.bsn", "codes.bsn\n");
    } else {
      std::filesystem::remove(dir_ / "codes.bsn");
    }
    SCOPED_TRACE(c.what);
    for (auto& cls : dbio::cio_slots(off))
      for (const dbio::CioSlot& s : cls) s.name.assign("null");
    n = off;
    // The three places read under their standard names keep them, as a file.cio that names them.
    n.sim.time_sim = "time.sim";
    n.sim.object_cnt = "object.cnt";
    n.basin.codes_bsn = "codes.bsn";
    c.slot.assign(c.name);
    for (std::size_t k = 0; k < ifm::file_cio_classes; ++k) ifm::file_cio_class_line[k] = static_cast<long>(k) + 2;
    basin_module::basin_codes.pet_method = c.pet_method;
    object_counts_module::object_counts.hru = c.hrus;
    object_counts_module::object_counts.hru_lte = c.hru_ltes;
    const auto out = test_support::run_capturing_stop(dbio::require_cio_files_present);
    test_support::expect_stop_with(out, c.stop);
    if (c.stop != nullptr) continue;
    const std::string diag = diagnostics();
    if (c.note != nullptr) {
      EXPECT_NE(diag.find(c.note), std::string::npos) << diag;
    }
    if (c.note == nullptr) {
      EXPECT_EQ(diag.find("time control file"), std::string::npos) << diag;
    }
  }
  basin_module::basin_codes = {};
  object_counts_module::object_counts = {};
}
