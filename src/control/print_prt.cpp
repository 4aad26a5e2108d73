#include "control/print_prt.h"

#include <string>
#include <vector>

#include "control/basin_module.h"
#include "control/input_file_module.h"
#include "control/time_module.h"
#include "input/named_record.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "output/cs/cs_output_files.h"
#include "output/landscape/landscape_output_files.h"
#include "output/pesticide/hyd_constituent_outputs.h"
#include "output/pesticide/pest_output_files.h"
#include "output/routing/routing_output_files.h"
#include "output/salt/salt_output_files.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"

namespace basin_module {

PRINT_PERIOD_SWITCHES& print_row(BASIN_PRINT_CODES& pc, int n) {
  static constexpr PRINT_PERIOD_SWITCHES BASIN_PRINT_CODES::*rows[PRINT_ROW_COUNT] = {
      &BASIN_PRINT_CODES::basin_wb, &BASIN_PRINT_CODES::basin_nb, &BASIN_PRINT_CODES::basin_ls, &BASIN_PRINT_CODES::basin_pw, &BASIN_PRINT_CODES::basin_aqu, &BASIN_PRINT_CODES::basin_res, &BASIN_PRINT_CODES::basin_cha, &BASIN_PRINT_CODES::basin_vk_cha, &BASIN_PRINT_CODES::basin_psc, &BASIN_PRINT_CODES::spare_row10, &BASIN_PRINT_CODES::spare_row11, &BASIN_PRINT_CODES::spare_row12, &BASIN_PRINT_CODES::spare_row13, &BASIN_PRINT_CODES::spare_row14, &BASIN_PRINT_CODES::spare_row15, &BASIN_PRINT_CODES::spare_row16, &BASIN_PRINT_CODES::spare_row17, &BASIN_PRINT_CODES::water_allo, &BASIN_PRINT_CODES::lsunit_wb, &BASIN_PRINT_CODES::lsunit_nb, &BASIN_PRINT_CODES::lsunit_ls, &BASIN_PRINT_CODES::lsunit_pw, &BASIN_PRINT_CODES::hru_wb, &BASIN_PRINT_CODES::hru_nb, &BASIN_PRINT_CODES::hru_ls, &BASIN_PRINT_CODES::hru_pw, &BASIN_PRINT_CODES::hru_lte_wb, &BASIN_PRINT_CODES::spare_row28, &BASIN_PRINT_CODES::hru_lte_ls, &BASIN_PRINT_CODES::hru_lte_pw, &BASIN_PRINT_CODES::channel, &BASIN_PRINT_CODES::channel_vk, &BASIN_PRINT_CODES::aquifer, &BASIN_PRINT_CODES::reservoir, &BASIN_PRINT_CODES::recall, &BASIN_PRINT_CODES::hyd, &BASIN_PRINT_CODES::ru, &BASIN_PRINT_CODES::pest, &BASIN_PRINT_CODES::basin_salt, &BASIN_PRINT_CODES::hru_salt, &BASIN_PRINT_CODES::rout_unit_salt, &BASIN_PRINT_CODES::aquifer_salt, &BASIN_PRINT_CODES::channel_salt, &BASIN_PRINT_CODES::reservoir_salt, &BASIN_PRINT_CODES::wetland_salt, &BASIN_PRINT_CODES::basin_cs, &BASIN_PRINT_CODES::hru_cs, &BASIN_PRINT_CODES::rout_unit_cs, &BASIN_PRINT_CODES::aquifer_cs, &BASIN_PRINT_CODES::channel_cs, &BASIN_PRINT_CODES::reservoir_cs, &BASIN_PRINT_CODES::spare_row52};
  PLAT_CHECK_BOUND("print row", n, 1, PRINT_ROW_COUNT);
  return pc.*rows[n - 1];
}

}  // namespace basin_module

namespace {

// The output family each row of switches holds, in file order; "" for the rows that no output
// consults (10 to 17, 28, 52), whose labels are free.
constexpr std::string_view kRowNames[basin_module::PRINT_ROW_COUNT] = {
    "basin_wb",     "basin_nb",     "basin_ls",       "basin_pw",       "basin_aqu",     "basin_res",
    "basin_cha",    "basin_vk_cha", "basin_psc",      "",               "",              "",
    "",             "",             "",               "",               "",              "water_allo",
    "lsunit_wb",    "lsunit_nb",    "lsunit_ls",      "lsunit_pw",      "hru_wb",        "hru_nb",
    "hru_ls",       "hru_pw",       "hru_lte_wb",     "",               "hru_lte_ls",    "hru_lte_pw",
    "channel",      "channel_vk",   "aquifer",        "reservoir",      "recall",        "hyd",
    "ru",           "pest",         "basin_salt",     "hru_salt",       "rout_unit_salt", "aquifer_salt",
    "channel_salt", "reservoir_salt", "wetland_salt", "basin_cs",       "hru_cs",        "rout_unit_cs",
    "aquifer_cs",   "channel_cs",   "reservoir_cs",   ""};

char lower_char(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower_text(std::string_view text) {
  std::string t(plat::rtrim(text));
  for (char& c : t) c = lower_char(c);
  return t;
}

// A code whose letters are its choices ("d", "m", "y", "a") is read without regard to case.
void lower_switch(plat::Chr<1>& c) { c.c[0] = lower_char(c.c[0]); }

// An on/off switch, read whole: its first letter in any letter case ("Y" and "yes" are on, where
// only a lower-case "y" is), and any word whose first letter is neither "y" nor "n" is off with a
// note counted on the console.
void take_switch(const dbio::InputFile& f, std::string_view user, std::string_view field, const std::string& word,
                 plat::Chr<1>& sw) {
  if (plat::rtrim(word).empty()) return;  // not given: the switch keeps its starting value
  sw = dbio::yes_no_or_other(f.place(), user, field, word, "n", "the switch off");
}

// A one-letter code of the options whose letters are its choices, read without regard to case:
// any other letter selects what the code's reader does with it (`other_form`, which the quiet
// choice "n" selects too), with a note counted on the console.
void take_code(const dbio::InputFile& f, std::string_view field, plat::Chr<1>& code, dbio::Choices choices,
               std::string_view other_form) {
  lower_switch(code);
  if (plat::rtrim(code.view()).empty() || dbio::is_choice(code.view(), choices)) return;
  dbio::note_result_change(dbio::where(f.place()) + "the options give " + std::string(field) + " \"" +
                           std::string(plat::rtrim(code.view())) + "\", which is none of " +
                           dbio::list_of_choices(choices) + ", so it selects " + std::string(other_form));
}

// Rows are read by position: a row deleted, added or misnamed above would shift every switch
// below it without a word. A row whose label is not the name its position holds (case aside)
// stops the run naming the line and the expected name; a free row may carry any label but the
// name of another row. The label is checked, not only read and passed over.
void check_row_label(const dbio::InputFile& f, int n, std::string_view label) {
  const std::string given = lower_text(label);
  const std::string_view expected = kRowNames[n - 1];
  const std::string tail =
      "; rows are read by their position, so a row deleted or added above shifts every row below it";
  if (!expected.empty()) {
    if (given == expected) return;
    dbio::stop_line(f, "row " + std::to_string(n) + " must be named \"" + std::string(expected) + "\", not \"" +
                           std::string(plat::rtrim(label)) + "\"" + tail);
  }
  for (int k = 1; k <= basin_module::PRINT_ROW_COUNT; ++k) {
    if (kRowNames[k - 1].empty() || given != kRowNames[k - 1]) continue;
    dbio::stop_line(f, "row " + std::to_string(n) + " is a spare row, but it is named \"" +
                           std::string(plat::rtrim(label)) + "\", the name of row " + std::to_string(k) + tail);
  }
}

// One read statement; false when it met the end of the file.
// An unreadable value stops the run naming the file, line and field, rather than leaving the
// line's remaining fields (window, options, switches) at their initial values without a word.
template <class Fill>
bool read_statement(dbio::InputFile& f, Fill fill) {
  plat::ListReader r(f.unit());
  fill(r);
  return dbio::read_ok(r, dbio::OnBad::stop);
}

// Reads the file; returns the rows of switches read whole (all PRINT_ROW_COUNT when the file holds
// every line), so that a file the end cuts short can be named.
int read_print_file(dbio::InputFile& f) {
  using namespace basin_module;
  auto& pc = basin_print_codes;
  if (!f.skip_line() || !f.skip_line()) return 0;
  if (!read_statement(f, [&](plat::ListReader& r) {
        r >> pc.warmup_years >> pc.start_day >> pc.start_year >> pc.end_day >> pc.end_year >> pc.interval;
      }))
    return 0;
  if (!f.skip_line()) return 0;
  // Average-annual years: the count, then (reading the line again) that many years. The list
  // holds only the years actually read, so a wrong count never sizes a table beyond the file.
  int count = 0;
  if (!read_statement(f, [&](plat::ListReader& r) { r >> count; })) return 0;
  pc.aa_year_count = count;
  if (count >= 1) {
    f.backspace();
    std::vector<int> years;
    plat::ListReader r(f.unit());
    r >> count;
    for (int i = 0; i < pc.aa_year_count && r.ok(); ++i) {
      int y = 0;
      r >> y;
      if (r.ok()) years.push_back(y);
    }
    const bool eof = !dbio::read_ok(r, dbio::OnBad::stop);
    pc.aa_year_count = static_cast<int>(years.size());
    pc.aa_years.allocate(1, pc.aa_year_count);
    for (int i = 1; i <= pc.aa_year_count; ++i) pc.aa_years(i) = years[static_cast<std::size_t>(i - 1)];
    if (eof) return 0;
  }
  if (!f.skip_line()) return 0;
  // The switches are read whole (a value the statement does not reach keeps its "n").
  std::string csv = pc.csv.str();
  const bool options_ended =
      !read_statement(f, [&](plat::ListReader& r) { r >> csv >> pc.carbon_status >> pc.spare_option; });
  take_switch(f, "the options", "csv", csv, pc.csv);
  static constexpr std::string_view carbon_codes[] = {"d", "m", "y", "a", "n"};
  take_code(f, "carbon_status", pc.carbon_status, carbon_codes, "no carbon status lines");
  // The third option is consulted by nothing: any letter is taken as given.
  lower_switch(pc.spare_option);
  if (options_ended || !f.skip_line()) return 0;
  std::string more[3] = {pc.mgt_out.str(), pc.hydcon.str(), pc.fdc.str()};
  const bool more_ended =
      !read_statement(f, [&](plat::ListReader& r) { r >> pc.crop_yield >> more[0] >> more[1] >> more[2]; });
  static constexpr std::string_view crop_yield_codes[] = {"y", "a", "b", "n"};
  take_code(f, "crop_yld", pc.crop_yield, crop_yield_codes, "neither crop-yield table");
  take_switch(f, "the options", "mgt_out", more[0], pc.mgt_out);
  take_switch(f, "the options", "hydcon", more[1], pc.hydcon);
  take_switch(f, "the options", "fdc", more[2], pc.fdc);
  if (more_ended || !f.skip_line()) return 0;
  // Rows are matched by position; each label is checked against the row its position holds.
  for (int n = 1; n <= PRINT_ROW_COUNT; ++n) {
    auto& row = print_row(pc, n);
    plat::Chr<16> label;
    std::string sw[4] = {row.d.str(), row.m.str(), row.y.str(), row.a.str()};
    const bool ended =
        !read_statement(f, [&](plat::ListReader& r) { r >> label >> sw[0] >> sw[1] >> sw[2] >> sw[3]; });
    if (!ended) check_row_label(f, n, label.view());
    const std::string user = "row " + std::to_string(n) + " (" + std::string(plat::rtrim(label.view())) + ")";
    static constexpr const char* periods[] = {"the daily switch", "the monthly switch", "the yearly switch",
                                              "the average-annual switch"};
    plat::Chr<1>* fields[] = {&row.d, &row.m, &row.y, &row.a};
    for (int k = 0; k < 4; ++k) take_switch(f, user, periods[k], sw[k], *fields[k]);
    if (ended) return n - 1;
  }
  return PRINT_ROW_COUNT;
}

}  // namespace

void print_prt_read() {
  using namespace basin_module;
  auto& pc = basin_print_codes;
  const auto& name = input_file_module::input_file_names.sim.print_prt;
  if (dbio::require_named_control_file(name.view(), input_file_module::file_cio_class_line[0], "print control")) {
    dbio::InputFile f(name.view(), plat::INPUT_UNIT);
    if (f.is_open()) {
      dbio::require_record_after_header(f, "print period");
      // A file cut short leaves the switches it does not give at "n"; it is named in
      // "diagnostics.out", as every input that the end of its file cuts short.
      if (const int rows = read_print_file(f); rows < PRINT_ROW_COUNT) {
        dbio::note_short_input(std::string(plat::rtrim(name.view())) + ": the file ends after " +
                               std::to_string(rows) + " of its " + std::to_string(PRINT_ROW_COUNT) +
                               " rows of switches; the switches it does not give are \"n\"");
      }
    }
  }
  const auto& t = time_module::sim_time;
  if (pc.start_day == 0) pc.start_day = 1;
  if (pc.end_day == 0) pc.end_day = 366;
  if (pc.start_year == 0) pc.start_year = t.yr_start;
  if (pc.end_year == 0) pc.end_year = t.yr_start + t.nbyr;
  if (pc.interval < 1) pc.interval = 1;
  pc.interval_counter = pc.interval;
}

void print_window_advance(int jday, int yr) {
  auto& pc = basin_module::basin_print_codes;
  if (pc.window_done == "y") return;
  if (pc.window_on == "n") {
    if (jday >= pc.start_day && yr >= pc.start_year) pc.window_on = "y";
    return;
  }
  if (jday > pc.end_day && yr == pc.end_year) {
    pc.window_on = "n";
    pc.window_done = "y";
  } else {
    pc.interval_counter += 1;
    if (pc.interval_counter > pc.interval) pc.interval_counter = 1;
  }
}

// Opens and heads every output table, in the order of the lines of "files_out.out".
void write_output_headers() {
  open_landscape_outputs();
  open_channel_outputs();
  open_aquifer_outputs();
  open_vk_channel_outputs();
  open_mgt_output();
  open_lu_change_output();
  open_yield_outputs();
  open_hyd_outputs();
  open_hyd_constituent_outputs();
  open_reservoir_outputs();
  open_wetland_outputs();
  open_carbon_text_outputs();
  open_water_allo_outputs();
  open_pest_outputs();
  open_hru_path_outputs();
  open_salt_outputs();
  open_cs_outputs();
  open_basin_routing_outputs();
}
