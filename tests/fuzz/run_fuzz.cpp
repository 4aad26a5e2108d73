// Fuzz target of whole runs: an example project with one of its input files replaced by the fuzz
// input. The project is the folder of examples/ named by PLOV_FUZZ_PROJECT (read once at start;
// "basic" when unset). Byte 0 picks the file (its rank among the project's file names in byte
// order), the rest is the file's new text. Each run works in a fresh copy of the project, in
// process, from the modules' starting values; the run ends by a stop, which is caught (a run
// stopped on bad input is a normal outcome); a run that completes must have written finite
// numbers only.
//
// A watershed project (one with "object.cnt") runs through the program's entry; its private copy
// keeps only the first 31 days of "time.sim" ("print.prt" prints them, and a gwflow flow
// calibration period shrinks to fit them), so that a run takes
// seconds under the sanitizers (a year of the coupled example takes about a minute). A KARSTEL
// model alone (a "karstel.nam" and no "object.cnt") runs its set-up and then one daily step
// after the other until its last period ends, at most ten days, and its final outputs.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "control/module_reset.h"
#include "control/plov_main.h"
#include "fuzz/fuzz_common.h"
#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_endrun.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/fp_mode.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKarstelDays = 10;     // daily steps of a KARSTEL model alone, at most
constexpr long kWatershedDays = 31;  // simulated days of a watershed project, at most

struct Setting {
  fs::path home;                    // the process's private folder
  std::vector<std::string> files;   // the project's file names in byte order
  bool karstel_alone = false;       // a KARSTEL model without a watershed
};

Setting& setting() {
  static Setting s;
  return s;
}

[[noreturn]] void refuse(const std::string& why) {
  std::fprintf(stderr, "run_fuzz: %s\n", why.c_str());
  std::exit(2);
}

// The project's folder name from PLOV_FUZZ_PROJECT: one plain folder name under examples/, or
// under tests/fixtures/karstel/ for the KARSTEL models that run alone.
std::string project_name() {
  const char* v = std::getenv("PLOV_FUZZ_PROJECT");
  const std::string name = v && *v ? v : "basic";
  if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
    refuse("PLOV_FUZZ_PROJECT must name a folder of examples/ or tests/fixtures/karstel/, not a path: " + name);
  return name;
}

std::vector<std::string> read_lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

void write_lines(const fs::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file, std::ios::trunc);
  for (const auto& l : lines) out << l << '\n';
}

// Keeps only the first month of "time.sim" (its third line: start day, start year, end day, end
// year, steps per day): the run ends 30 days after its start day, within the start year. True
// when the run was cut; a file of another shape is left as it is.
bool keep_first_month(const fs::path& file) {
  std::vector<std::string> lines = read_lines(file);
  if (lines.size() < 3) return false;
  std::istringstream row(lines[2]);
  long day_start = 0, year_start = 0, day_end = 0, year_end = 0, steps = 0;
  if (!(row >> day_start >> year_start >> day_end >> year_end >> steps)) return false;
  const long first = std::max(day_start, 1L);
  const long last = std::min(first + kWatershedDays - 1, 365L);
  if (year_end == year_start && day_end != 0 && day_end <= last) return false;
  std::ostringstream cut;
  cut << "        " << day_start << "       " << year_start << "        " << last << "      " << year_start
      << "         " << steps;
  lines[2] = cut.str();
  write_lines(file, lines);
  return true;
}

// The years "print.prt" skips before printing (first value of its third line) set to 0, so that
// the month left is printed.
void print_from_first_year(const fs::path& file) {
  std::vector<std::string> lines = read_lines(file);
  if (lines.size() < 3) return;
  std::istringstream row(lines[2]);
  long skip = 0;
  if (!(row >> skip) || skip == 0) return;
  std::string rest;
  std::getline(row, rest);
  lines[2] = "     0" + rest;
  write_lines(file, lines);
}

// A gwflow stream-observation file that separates a calibration period (sixth line 1, the
// period's years on the seventh) gets a period of 0 years, which a run of one month can hold.
void calibration_within_the_month(const fs::path& file) {
  std::vector<std::string> lines = read_lines(file);
  if (lines.size() < 7) return;
  std::istringstream flag(lines[5]);
  int separate = 0;
  if (!(flag >> separate) || separate != 1) return;
  lines[6] = "0";
  write_lines(file, lines);
}

// Makes folder `to` afresh as a copy of folder `from`. The fuzzer's timer signal can interrupt a
// file copy, which the library reports as an error instead of resuming: the copy is then made
// again from the start.
void fresh_copy(const fs::path& from, const fs::path& to) {
  while (true) {
    std::error_code ec;
    fs::remove_all(to, ec);
    if (!ec) fs::copy(from, to, fs::copy_options::recursive, ec);
    if (!ec) return;
    if (ec != std::errc::interrupted) throw fs::filesystem_error("cannot copy the project", from, to, ec);
  }
}

// Set-up and daily steps of a KARSTEL model alone, until its last period ends or the day limit,
// then the final outputs a coupled run writes at its end.
void run_karstel_alone() {
  qlnk_karstel_setup();
  for (int day = 1; day <= kKarstelDays; ++day) {
    if (karstel_day_clock::KPER > karstel_grid_block::NPER) break;
    qlnk_karstel_step();
  }
  karstel_final_outputs();
}

// A word of a table that prints a number that is not finite ("NaN", "-Infinity", "inf", also
// run together with a neighbouring field's digits), not a word such as "information".
bool non_finite_word(std::string_view word) {
  std::string s;
  for (char ch : word) s += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  bool found = false;
  for (const char* bad : {"infinity", "inf", "nan"})
    for (std::size_t at = s.find(bad); at != std::string::npos; at = s.find(bad)) {
      s.erase(at, std::strlen(bad));
      found = true;
    }
  return found && s.find_first_not_of("0123456789.+-e()") == std::string::npos;
}

// A run that completed ("success.fin" written) must not have written a number that is not finite
// to any text file of its own (the project's files, binary files and the two message logs, which
// quote the input lines they report on, are passed over): such a run aborts, so that the fuzzer
// keeps its input.
void check_completed_run_is_finite(const fs::path& work) {
  if (!fs::exists(work / "success.fin")) return;
  const Setting& s = setting();
  for (const auto& e : fs::directory_iterator(work)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || std::binary_search(s.files.begin(), s.files.end(), name)) continue;
    if (name == "diagnostics.out" || name == "simulation.out") continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find('\0') != std::string::npos) continue;
    for (std::size_t p = 0; p < text.size();) {
      const std::size_t q = std::min(text.find_first_of(" \t\r\n,;", p), text.size());
      if (q > p && non_finite_word(std::string_view(text).substr(p, q - p))) {
        std::fprintf(stderr, "run_fuzz: the run completed with \"%s\" in %s\n", text.substr(p, q - p).c_str(),
                     name.c_str());
        std::abort();
      }
      p = q + 1;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::silence_console();
  Setting& s = setting();
  fs::path source = fs::path(PLOV_SOURCE_DIR) / "examples" / project_name();
  if (!fs::is_directory(source)) source = fs::path(PLOV_SOURCE_DIR) / "tests" / "fixtures" / "karstel" / project_name();
  if (!fs::is_directory(source)) refuse("no project folder " + source.string());
  s.home = fuzz_support::enter_private_folder("run");
  const fs::path project = s.home / "project";
  fresh_copy(source, project);
  for (const auto& e : fs::directory_iterator(project))
    if (e.is_regular_file()) s.files.push_back(e.path().filename().string());
  std::sort(s.files.begin(), s.files.end());
  if (s.files.empty()) refuse("project folder " + source.string() + " holds no file");
  s.karstel_alone = !fs::exists(project / "object.cnt") && fs::exists(project / "karstel.nam");
  if (fs::exists(project / "time.sim") && keep_first_month(project / "time.sim")) {
    if (fs::exists(project / "print.prt")) print_from_first_year(project / "print.prt");
    if (fs::exists(project / "gwflow.streamobs")) calibration_within_the_month(project / "gwflow.streamobs");
  }
  return 0;
}

// Mutations that put values no input may hold (nan, inf, fractions outside 0..1) in place of
// the numbers of the text, besides libFuzzer's own.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size, unsigned int seed) {
  return fuzz_support::mutate_with_bad_numbers(data, size, max_size, seed, 1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const Setting& s = setting();
  const std::string& name = s.files[data[0] % s.files.size()];
  const fs::path work = s.home / "work";
  fresh_copy(s.home / "project", work);
  fuzz_support::write_file(work / name, fuzz_support::as_text(data + 1, size - 1));

  fs::current_path(work);
  reset_all_modules();
  const plat::FpMode fp_mode = plat::current_fp_mode();  // the run sets the program's mode
  try {
    if (s.karstel_alone)
      run_karstel_alone();
    else
      plov_main();
  } catch (const plat::StopRun&) {
  }
  plat::restore_fp_mode(fp_mode);
  plat::flush_all_units();
  reset_all_modules();
  check_completed_run_is_finite(work);
  fs::current_path(s.home);
  return 0;
}
