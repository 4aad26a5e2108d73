/*
 * Gives each reader test its own project folder and fresh module state, then lets it check what a
 * reader reported or how it stopped. SetUp opens the diagnostics file inside that folder, and the
 * diagnostics methods later read it back by name. The database set-up fills some tables by hand
 * and reads others from copied fixtures, so it relies on SetUp having run.
 */
#include "input/input_support.h"

#include "control/module_reset.h"
#include "input/chem_db_read.h"
#include "input/database_counts_module.h"
#include "input/mgt_db.h"
#include "input/ops_db.h"
#include "input/ops_read.h"
#include "input/plant_db.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace input_test {

void ProjectDir::SetUp() {
  folder_.emplace(std::string(), true);
  dir_ = folder_->path();
  reset_all_modules();
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  plat::wlist(plat::DIAGNOSTICS_UNIT, "DIAGNOSTICS.OUT FILE");
}

void ProjectDir::TearDown() {
  folder_.reset();
  reset_all_modules();
}

void ProjectDir::put(const std::string& name, const std::string& text) const { folder_->put(name, text); }

void ProjectDir::copy_fixture(const std::string& name) const {
  std::filesystem::copy_file(std::filesystem::path(PLOV_SOURCE_DIR) / "tests" / "fixtures" / "input" / name,
                             dir_ / name, std::filesystem::copy_options::overwrite_existing);
}

std::string ProjectDir::diagnostics() const {
  const std::string all = folder_->get("diagnostics.out");
  auto nl = all.find('\n');
  // Without a newline there is nothing after the title, so the result is empty; "T\nwarn\n" gives
  // "warn\n", which counts as one line.
  return nl == std::string::npos ? std::string() : all.substr(nl + 1);
}

int ProjectDir::diagnostic_lines() const {
  std::string d = diagnostics();
  int n = 0;
  for (char c : d) n += c == '\n';
  return n;
}

bool reader_returns_or_stops_with(const std::function<void()>& f, const std::string& message) {
  testing::internal::CaptureStdout();
  const int status = test_support::stop_status(f);
  const std::string out = testing::internal::GetCapturedStdout();
  // A status of -1 means f returned. When a message is expected the result is false even if both
  // checks pass, so false alone is no test failure.
  if (!message.empty()) {
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find(message), std::string::npos) << out;
    return false;
  }
  EXPECT_EQ(status, -1) << out;
  return status == -1;
}

void ProjectDir::schedule_databases() const {
  namespace db = db_module;
  auto& counts = database_counts_module::database_counts;
  // Bounds 0 to 3 make four entries; entry 0 stays unnamed and is left out of the count.
  db::plant_db.allocate(0, 3);
  db::plant_db(1).name = "corn";
  db::plant_db(2).name = "corn";  // the first of two equal names wins
  db::plant_db(3).name = "soyb";
  counts.plant_db_count = 3;
  db::tillage_db.allocate(0, 1);
  db::tillage_db(1).name = "fldcult";
  counts.tillage_count = 1;
  db::harvest_db.allocate(0, 1);
  db::harvest_db(1).name = "grain_harv";
  counts.harvest_count = 1;
  db::chem_app_db.allocate(0, 1);
  db::chem_app_db(1).name = "broadcast";
  counts.chem_app_count = 1;
  db::transplants.allocate(0, 0);
  // The copies must come before the three readers, which take their files from the project folder.
  for (const char* f : {"fertilizer.frt", "graze.ops", "irr.ops"}) copy_fixture(f);
  read_fertilizer_frt();
  read_graze_ops();
  irr_ops_read();
}

}  // namespace input_test
