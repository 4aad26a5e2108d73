/*
 * Runs plov on a copied project folder, either as a child process under optional resource caps or
 * inside the test process, and supplies the edits to its inputs and the parsing of its printed
 * tables. Input edits must come before the run, since the program reads the folder when it starts.
 * A child run leaves its status, console text and peak memory in the ProjectRun and its tables in
 * the folder, while an in-process run also leaves the model's module state readable. Table text
 * goes through daily_table or table_rows into words, which are turned into numbers only when a
 * value is asked for.
 */
#include "e2e/run_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "control/module_reset.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "support/in_process_run.h"

namespace fs = std::filesystem;

namespace e2e {

void ProjectRun::remove_file(const std::string& name) const { fs::remove(dir() / name); }

int ProjectRun::run() {
  // The program and its folder are fixed paths: nothing from the project enters the command.
  // The console goes to a file beside the project folder, so that it is not one of its files.
  const fs::path console_file = dir().parent_path() / (dir().filename().string() + ".console");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // The child leaves through _exit on every failure, so it neither flushes stdio buffers copied
  // from the test process nor runs its exit handlers. A failed setup is seen by the caller as an
  // ordinary status: 126 for the console file or folder, 125 for a cap, 127 for a failed exec.
  if (pid == 0) {
    const int fd = ::open(console_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::chdir(dir().c_str()) != 0) ::_exit(126);
    // The caps are set after the fork, so they bind this child and the program it becomes, not the
    // test process.
    if (memory_limit_ > 0) {
      const rlimit cap{memory_limit_, memory_limit_};
      if (::setrlimit(RLIMIT_AS, &cap) != 0) ::_exit(125);
    }
    if (cpu_limit_ > 0) {
      const rlimit cap{cpu_limit_, cpu_limit_};
      if (::setrlimit(RLIMIT_CPU, &cap) != 0) ::_exit(125);
    }
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
    // Set after the console file is opened, which the cap must not reach.
    if (file_size_limit_ > 0) {
      const rlimit cap{file_size_limit_, file_size_limit_};
      if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) ::_exit(125);
    }
    char* const argv[] = {const_cast<char*>(PLOV_BINARY), nullptr};
    ::execv(PLOV_BINARY, argv);
    ::_exit(127);
  }
  int wstatus = 0;
  rusage usage{};
  // A signal arriving in the test process can interrupt the wait, so EINTR means wait again. wait4
  // rather than waitpid, because it also returns this one child's resource usage.
  while (::wait4(pid, &wstatus, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed");
  }
  peak_kb_ = usage.ru_maxrss;
  // A program that exits with 1 gives 1; one killed by signal 9 gives 128 + 9 = 137.
  status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  console_ = test_support::read_file(console_file);
  // The error_code overload does not throw, so a failed removal cannot hide the run's result.
  std::error_code ec;
  fs::remove(console_file, ec);
  return status_;
}

// GCC announces the address sanitizer by a macro and Clang by __has_feature. The feature test sits
// in a nested #if because a preprocessor without __has_feature could not parse it on the #elif
// line.
bool address_space_reserved() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

int count_lines_starting(const std::string& text, const std::string& prefix) {
  int n = 0;
  for (const auto& line : test_support::lines_of(text)) {
    // compare clamps to the line's length, so a line shorter than the prefix simply does not
    // match.
    if (line.compare(0, prefix.size(), prefix) == 0) ++n;
  }
  return n;
}

// The failure is non-fatal: the test goes on with the file as it was.
void ProjectRun::missing_text(const std::string& name, const std::string& text) {
  ADD_FAILURE() << name << ": no \"" << text << "\" to replace";
}

void start_hrus_from_the_salt_set(const ProjectRun& run) {
  run.write_file("soil_plant.ini", "soil_plant.ini: salt set of the HRUs\n"
                                   "name value nutrients pest path hmet salt\n"
                                   "sp_salt 0 null null null null soil_salt\n");
  run.write_file("soil_plant.ini_cs", "soil_plant.ini_cs: constituent sets of the HRUs\n"
                                      "name pest path salt hmet cs\n"
                                      "sp_salt null null soil_salt null null\n");
  // The match depends on the exact spacing of file.cio. A copy that already names soil_plant.ini
  // is left alone, since replace would otherwise report a missing text.
  if (run.file("file.cio").find("init            plant.ini       soil_plant.ini") == std::string::npos)
    run.replace("file.cio", "init            plant.ini       null", "init            plant.ini       soil_plant.ini");
  // Every HRU's soil and plant set (the seventh word of its line) becomes the salt set.
  std::string hru;
  const auto lines = test_support::lines_of(run.file("hru-data.hru"));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::istringstream f(lines[k]);
    std::vector<std::string> w;
    for (std::string s; f >> s;) w.push_back(s);
    // The title, the heading and lines too short to have a seventh word are copied unchanged.
    if (k < 2 || w.size() < 7) {
      hru += lines[k] + "\n";
      continue;
    }
    w[6] = "sp_salt";
    for (std::size_t i = 0; i < w.size(); ++i) hru += (i ? "  " : "") + w[i];
    hru += "\n";
  }
  run.write_file("hru-data.hru", hru);
}

std::vector<std::vector<std::string>> table_rows(const std::string& text, std::size_t skip) {
  std::vector<std::vector<std::string>> rows;
  const auto lines = test_support::lines_of(text);
  for (std::size_t k = skip; k < lines.size(); ++k) {
    std::istringstream f(lines[k]);
    std::vector<std::string> w;
    for (std::string s; f >> s;) w.push_back(s);
    if (!w.empty()) rows.push_back(w);
  }
  return rows;
}

std::size_t table_column(const std::string& text, const std::string& heading) {
  const auto lines = test_support::lines_of(text);
  std::istringstream f(lines.size() > 1 ? lines[1] : "");
  std::size_t k = 0;
  for (std::string s; f >> s; ++k)
    if (s == heading) return k;
  ADD_FAILURE() << "no column " << heading;
  return 0;
}

double table_number(const std::string& word) { return std::strtod(word.c_str(), nullptr); }

PrintedValue printed_value(const std::string& word) {
  PrintedValue x;
  x.v = std::strtod(word.c_str(), nullptr);
  const std::size_t e = word.find_first_of("Ee");
  const std::string mantissa = word.substr(0, e);
  // A zero mantissa with an exponent keeps half = 0. A plain "0.000" has no exponent, so it goes
  // on and gets 0.0005.
  if (e != std::string::npos && mantissa.find_first_not_of("+-0.") == std::string::npos) return x;
  const std::size_t dot = mantissa.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
  const int exponent = e == std::string::npos ? 0 : std::atoi(word.c_str() + e + 1);
  // For "0.2500E-03" there are 4 decimals and exponent -3, so half is 0.5 * 10^-7. A whole number
  // such as "12" gives 0.5.
  x.half = 0.5 * std::pow(10.0, exponent - decimals);
  return x;
}

std::size_t DailyTable::col(const std::string& heading) const {
  for (std::size_t k = 0; k < heads.size(); ++k)
    if (heads[k] == heading) return k;
  ADD_FAILURE() << "no column " << heading;
  return 0;
}

DailyTable daily_table(const std::string& text) {
  const auto words = [](const std::string& line) {
    std::istringstream f(line);
    std::vector<std::string> w;
    for (std::string s; f >> s;) w.push_back(s);
    return w;
  };
  DailyTable t;
  const auto lines = test_support::lines_of(text);
  std::size_t k = 0;
  for (; k < lines.size(); ++k) {
    const auto w = words(lines[k]);
    if (!w.empty() && w[0] == "jday") break;
  }
  // Without a "jday" line the second line serves as heading; a text of fewer than two lines yields
  // an empty table.
  if (k == lines.size()) k = 1;
  if (k < lines.size()) t.heads = words(lines[k]);
  for (++k; k < lines.size(); ++k) {
    auto w = words(lines[k]);
    // Drops unit lines and blanks: a row is kept only if its first word is digits throughout, so a
    // sign or decimal point there also excludes it.
    if (w.empty() || w[0].find_first_not_of("0123456789") != std::string::npos) continue;
    t.rows.push_back(std::move(w));
  }
  return t;
}

double oxygen_saturation(double t) {
  // The equation takes kelvin. At 20 deg C it gives about 9.1 mg/L.
  const double tk = t + 273.15;
  return std::exp(-139.3441 + 157570.1 / tk - 6.642308e7 / (tk * tk) + 1.2438e10 / (tk * tk * tk) -
                  8.621949e11 / (tk * tk * tk * tk));
}

void print_channel_days(const ProjectRun& run) {
  std::string prt = run.file("print.prt");
  const std::size_t row = prt.find("\nchannel_vk ");
  ASSERT_NE(row, std::string::npos) << "print.prt names no channel_vk row";
  // row is the newline before the name, so row + 11 is the blank after it. Starting there keeps
  // the "n" letters of "channel_vk" from being taken for the flag.
  const std::size_t daily = prt.find_first_of("ny", row + 11);
  ASSERT_NE(daily, std::string::npos);
  prt[daily] = 'y';
  run.write_file("print.prt", prt);
}

ChannelCarried channel_carried(const DailyTable& days, const std::string& channel) {
  ChannelCarried c;
  double dox = 0.0, sat = 0.0, no3 = 0.0, tp = 0.0;  // kg
  for (const auto& w : days.rows) {
    if (w[days.col("name")] != channel) continue;
    const double q = 86400.0 * days.at(w, "flo_out");
    // A nearly dry day is left out of both the volume and the loads, so the ratios below stay
    // consistent.
    if (q <= 1.0) continue;
    c.flow_m3 += q;
    dox += days.at(w, "dox_out");
    // mg/L is g/m3, so times m3 over 1000 gives kg, like the printed loads. An outflow of 0.5 m3/s
    // is 43200 m3 a day; at 9 mg/L that is 388.8 kg, and 388.8 * 1000 / 43200 gives back 9.
    sat += oxygen_saturation(days.at(w, "water_temp")) * q / 1000.0;
    no3 += days.at(w, "no3_out");
    tp += days.at(w, "sedp_out") + days.at(w, "solp_out");
  }
  // With no counted day the concentrations stay 0 instead of dividing by zero.
  if (c.flow_m3 > 0.0) {
    c.oxygen_mg_l = dox * 1000.0 / c.flow_m3;
    c.saturation_mg_l = sat * 1000.0 / c.flow_m3;
    c.nitrate_mg_l = no3 * 1000.0 / c.flow_m3;
    c.phosphorus_mg_l = tp * 1000.0 / c.flow_m3;
  }
  return c;
}

// Reads the module state of this process, so it can follow run_years_in_process but says nothing
// about a ProjectRun, whose model lived in a child.
double hru_water_held_m3() {
  using namespace hru_module;
  double m3 = 0.0;
  for (int j = 1; j <= hru.ubound(); ++j) {
    double mm = soil_module::soil(j).sw + hru(j).sno_mm + canopy_store(j);
    mm += lag_store(1, j) + lat_lag_store(1, j) + lat_lag_store(3, j) + satex_lag_store(1, j);
    // 1 mm over 1 ha is 10 m3, so 50 mm on 2 ha is 1000 m3.
    m3 += 10.0 * hru(j).area_ha * mm;
  }
  return m3;
}

std::unique_ptr<test_support::TestFolder> run_years_in_process(
    const std::string& project, int first_year, int last_year,
    const std::function<void(const test_support::TestFolder&)>& change) {
  auto dir = std::make_unique<test_support::TestFolder>(project);
  if (change) change(*dir);
  // Written after the caller's change, so a time.sim put there by change is overwritten.
  dir->put("time.sim", "time.sim\nday_start yrc_start day_end yrc_end step\n1 " + std::to_string(first_year) +
                           " 0 " + std::to_string(last_year) + " 1\n");
  EXPECT_TRUE(dir->replace_first("print.prt", "\n     1              0", "\n     0              0"));
  dir->enter();
  // Module state outlives a run within one process; without the reset this run would start from
  // what an earlier one left.
  reset_all_modules();
  std::string console;
  EXPECT_EQ(test_support::run_plov_here(&console), 0) << console;
  return dir;
}

std::string with_token(const std::string& text, int line, int token, const std::string& value) {
  std::vector<std::string> lines = test_support::lines_of(text);
  // Both at() calls throw std::out_of_range for a line or token that does not exist; 0 wraps to a
  // huge index and throws too.
  std::istringstream in(lines.at(static_cast<std::size_t>(line - 1)));
  std::vector<std::string> tokens;
  for (std::string t; in >> t;) tokens.push_back(t);
  tokens.at(static_cast<std::size_t>(token - 1)) = value;
  std::string damaged;
  for (const auto& t : tokens) damaged += (damaged.empty() ? "" : " ") + t;
  lines[static_cast<std::size_t>(line - 1)] = damaged;
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

std::string subdaily_channel_codes(const std::string& codes_bsn) { return with_token(codes_bsn, 3, 24, "1"); }

void use_subdaily_channel_step(const ProjectRun& run) {
  run.write_file("codes.bsn", subdaily_channel_codes(run.file("codes.bsn")));
}

bool is_non_finite_word(const std::string& word) {
  std::string s;
  for (char ch : word) s += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  bool found = false;
  // "infinity" must come before "inf", or "inity" would remain and the word would be rejected.
  // "0.1E+02NaN" is reduced to "0.1e+02" and counts; "information" leaves "ormation" and does not.
  for (const char* bad : {"infinity", "inf", "nan"})
    for (std::size_t at = s.find(bad); at != std::string::npos; at = s.find(bad)) {
      s.erase(at, std::string(bad).size());
      found = true;
    }
  // A word without these names can still overflow a double: "1e999" reads as infinite and counts,
  // provided strtod consumes the whole word.
  if (!found) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && !std::isfinite(v);
  }
  return s.find_first_not_of("0123456789.+-e()") == std::string::npos;
}

std::vector<NonFiniteCount> non_finite_numbers(const ProjectRun& run, const std::set<std::string>& before) {
  std::vector<NonFiniteCount> out;
  for (const auto& e : fs::directory_iterator(run.dir())) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || before.count(name)) continue;
    const std::string text = run.file(name);
    if (text.find('\0') != std::string::npos) continue;
    NonFiniteCount f;
    f.file = name;
    std::size_t line = 1;
    for (std::size_t p = 0; p < text.size();) {
      // With no separator left, npos is clamped to the text's end, so the last word is still
      // checked and the loop then stops.
      const std::size_t q = std::min(text.find_first_of(" \t\r\n,;", p), text.size());
      if (q > p && is_non_finite_word(text.substr(p, q - p))) {
        if (f.count++ == 0) f.first = "line " + std::to_string(line) + ": \"" + text.substr(p, q - p) + "\"";
      }
      if (q < text.size() && text[q] == '\n') ++line;
      p = q + 1;
    }
    // Files with a count of 0 are listed too, so the caller can tell which files were examined.
    out.push_back(f);
  }
  return out;
}

}  // namespace e2e
