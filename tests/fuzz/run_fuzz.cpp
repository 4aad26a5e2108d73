// Fuzz target of whole runs: the example project (examples/basic) with one of its input files
// replaced by the fuzz input. Byte 0 picks the file (its rank among the project's file names in
// order), the rest is the file's new text. Each run works in a fresh copy of the project, in
// process, from the modules' starting values; the run ends by a stop, which is caught (a run
// stopped on bad input is a normal outcome).
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "control/module_reset.h"
#include "control/plov_main.h"
#include "fuzz/fuzz_common.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace {

namespace fs = std::filesystem;

fs::path& home() {
  static fs::path p;
  return p;
}

std::vector<std::string>& project_files() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::silence_console();
  home() = fuzz_support::enter_private_folder("run");
  fs::copy(fs::path(PLOV_SOURCE_DIR) / "examples/basic", home() / "project", fs::copy_options::recursive);
  for (const auto& e : fs::directory_iterator(home() / "project"))
    if (e.is_regular_file()) project_files().push_back(e.path().filename().string());
  std::sort(project_files().begin(), project_files().end());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto& names = project_files();
  const std::string& name = names[data[0] % names.size()];
  const fs::path work = home() / "work";
  fs::remove_all(work);
  fs::copy(home() / "project", work, fs::copy_options::recursive);
  fuzz_support::write_file(work / name, fuzz_support::as_text(data + 1, size - 1));

  fs::current_path(work);
  reset_all_modules();
  try {
    plov_main();
  } catch (const plat::StopRun&) {
    plat::flush_all_units();
  }
  reset_all_modules();
  fs::current_path(home());
  return 0;
}
