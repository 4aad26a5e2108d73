// Whole runs that hold the run's decision of what it computes to its readers: a table prints the
// same lines whether every other table prints beside it or none does, and a decision table that
// reads a day value acts the same whether or not any table reads that value too. Work skipped
// for want of a reader must be work that no reader takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "calibration/calibration_module.h"
#include "control/module_reset.h"
#include "control/run_needs_module.h"
#include "e2e/run_support.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"
#include "support/in_process_run.h"
#include "support/synthetic_watershed.h"
#include "support/test_folder.h"

namespace fs = std::filesystem;
using test_support::lines_of;

namespace {

// ---- print.prt and object.prt ----

// The words of a line.
std::vector<std::string> needs_words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// The print.prt of a project with each table row, and each of the switches carbon, crop_yld,
// mgtout, hydcon and fdcout, on when `on` says so and off otherwise. A table row that is on
// prints the periods `periods` says (daily, monthly, yearly, average-annual: every one unless
// told). The csv twins are on in every run, so that they are compared too; the print window and
// warm-up are kept.
std::string print_prt_with(const std::string& text, const std::function<bool(const std::string&)>& on,
                           const char* periods = "y y y y") {
  const auto lines = lines_of(text);
  std::string out;
  bool rows = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto w = needs_words(lines[i]);
    out += lines[i] + "\n";
    if (w.size() >= 3 && w[0] == "csvout" && w[1] == "carbon" && i + 1 < lines.size()) {
      const auto v = needs_words(lines[++i]);
      out += std::string("y ") + (on("carbon") ? "y " : "n ") + (v.size() > 2 ? v[2] : "n") + "\n";
    } else if (w.size() >= 4 && w[0] == "crop_yld" && w[1] == "mgtout" && i + 1 < lines.size()) {
      ++i;
      for (std::size_t k = 0; k < 4; ++k) out += on(w[k]) ? "y " : "n ";
      out += "\n";
    } else if (!w.empty() && w[0] == "objects") {
      rows = true;
    } else if (rows && w.size() == 5) {
      out.resize(out.size() - lines[i].size() - 1);
      out += w[0] + " " + (on(w[0]) ? periods : "n n n n") + "\n";
    }
  }
  return out;
}

constexpr const char* kObjectRows = "object.prt";

// The families of tables a project's print.prt names: every table row but the spare ones, the
// five output switches, and the per-object rows of object.prt.
std::vector<std::string> table_families(const std::string& print_prt) {
  std::vector<std::string> f = {"carbon", "crop_yld", "mgtout", "hydcon", "fdcout", kObjectRows};
  bool rows = false;
  for (const auto& line : lines_of(print_prt)) {
    const auto w = needs_words(line);
    if (!w.empty() && w[0] == "objects") rows = true;
    else if (rows && w.size() == 5 && w[0].rfind("spare", 0) != 0) f.push_back(w[0]);
  }
  return f;
}

// ---- runs ----

// What a run wrote: every file of its folder that the project did not hold, by name. The list of
// files written and the run's log with its clock lines are left out.
using RunFiles = std::map<std::string, std::string>;

struct TableRun {
  std::string family;  // the family on ("all" for every one, "none" for none)
  int status = -1;
  std::string console;
  RunFiles files;
};

// The files a run wrote into `dir` (those of its sub-folders by their path there), but the list
// of files written, the run's log with its clock lines and a console copy.
RunFiles written_files(const fs::path& dir, const std::set<std::string>& inputs) {
  RunFiles files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const std::string name = fs::relative(e.path(), dir).generic_string();
    if (inputs.count(name) || name == "files_out.out" || name == "simulation.out" || name == "console.txt") continue;
    files[name] = test_support::read_file(e.path());
  }
  return files;
}

// An object.prt with its title and heading but no row.
std::string object_prt_heading(const std::string& text) {
  const auto l = lines_of(text);
  return (l.size() > 0 ? l[0] : "") + "\n" + (l.size() > 1 ? l[1] : "") + "\n";
}

// Runs a copy of `project` with the tables that `on` and `object_rows` select.
void run_tables(const fs::path& project, const std::set<std::string>& inputs, TableRun& r,
                const std::function<bool(const std::string&)>& on, bool object_rows,
                const char* periods = "y y y y") {
  e2e::ProjectRun run(project.string());
  run.write_file("print.prt", print_prt_with(run.file("print.prt"), on, periods));
  if (!object_rows && run.has_file(kObjectRows)) run.write_file(kObjectRows, object_prt_heading(run.file(kObjectRows)));
  r.status = run.run();
  r.console = run.console();
  r.files = written_files(run.dir(), inputs);
}

// The same run, but in this process with a check that asks for every day record and sum: what
// the decision skips must be what none of the run's readers takes.
RunFiles every_record_formed(const fs::path& project, const std::set<std::string>& inputs,
                             const std::function<bool(const std::string&)>& on, bool object_rows,
                             const char* periods = "y y y y") {
  test_support::TestFolder f(project.string());
  f.put("print.prt", print_prt_with(f.get("print.prt"), on, periods));
  if (!object_rows && f.exists(kObjectRows)) f.put(kObjectRows, object_prt_heading(f.get(kObjectRows)));
  f.enter();
  reset_all_modules();
  run_needs_module::balance_checks.every_record = true;
  std::string console;
  EXPECT_EQ(test_support::run_plov_here(&console), 0) << console;
  // The check stands for every reader: every record and sum the project can form was formed.
  const auto& n = run_needs_module::run_needs;
  EXPECT_TRUE(n.hru_period_sums && n.hru_day_records && n.hru_tile_flow && n.hru_salt_day_record &&
              n.hru_cs_day_record && n.hru_salt_day_terms && n.hru_cs_day_terms && n.basin_salt_sums &&
              n.basin_cs_sums && n.ru_salt_records && n.ru_cs_records && n.soil_mineral_totals &&
              n.unprinted_table_sums);
  EXPECT_EQ(n.basin_sums, calibration_module::lsu_elem_count > 0);
  EXPECT_EQ(n.lsunit_sums, calibration_module::lsu_count > 0);
  f.leave();
  reset_all_modules();
  return written_files(f.path(), inputs);
}

// The first line at which two texts differ, for the message.
std::string first_difference(const std::string& a, const std::string& b) {
  const auto la = lines_of(a), lb = lines_of(b);
  for (std::size_t i = 0; i < std::max(la.size(), lb.size()); ++i) {
    const std::string x = i < la.size() ? la[i] : "(none)", y = i < lb.size() ? lb[i] : "(none)";
    if (x != y) return "line " + std::to_string(i + 1) + ":\n  this run:      " + x + "\n  compared run:  " + y;
  }
  return "same lines";
}

// A project of the table below, made ready in a folder: one simulated year, every year printed.
struct NeedsProject {
  const char* name;
  const char* folder;  // a folder of the repository; empty for the generated watershed
  // Changes made to the copy before the runs (besides the period).
  std::function<void(const test_support::TestFolder&)> change;
};

// The basic example's bottom HRU, tile-drained, gets a decision table of its own (run every day
// beside its schedule) that reads a day value.
void add_bottom_hru_table(const test_support::TestFolder& f, const std::string& name, const std::string& table) {
  std::string dtl = f.get("lum.dtl");
  if (!dtl.empty() && dtl.back() != '\n') dtl += "\n";
  f.put("lum.dtl", dtl + table);
  EXPECT_TRUE(f.replace_first("lum.dtl", "\n1\n", "\n2\n"));
  std::string sch = f.get("management.sch");
  if (!sch.empty() && sch.back() != '\n') sch += "\n";
  f.put("management.sch", sch + "tile_auto               0          1\n" + name + "\n");
  EXPECT_TRUE(f.replace_first("landuse.lum", "past_tile_lum  past  pasture  null", "past_tile_lum  past  pasture  tile_auto"));
}

// In a wet soil an HRU's outflow is split by the latest day's tile flow of HRU 1 (the action's
// object number names both that HRU and the HRU's first link): at most 0.5 mm a day keeps to the
// channel link, the share above goes with the aquifer link. HRU 1 is tile-drained too, with the
// bottom HRU's land use.
void add_tile_control(const test_support::TestFolder& f) {
  EXPECT_TRUE(f.replace_first("hru-data.hru", "silt_loam_3ly  agrl_lum", "silt_loam_3ly  past_tile_lum"));
  add_bottom_hru_table(f, "tile_split", R"(in a wet soil the tile flow above 0.5 mm a day goes to the second link
tile_split                  1     1     1
var            obj      obj_num  lim_var   lim_op  lim_const  alt1
soil_water     hru            0  fc        *            0.5   >
act_typ        obj      obj_num  name      option     const  const2  fp    outcome
tile_control   hru            1  tile_cut  min_flo    0.5    1.0     null  y
)");
}

// After a day of more than 2 mm of tile flow the HRU's drains are raised to 600 mm.
void add_tile_flow_condition(const test_support::TestFolder& f) {
  add_bottom_hru_table(f, "drain_raise", R"(drains raised to 600 mm after a day of more than 2 mm of tile flow
drain_raise                 1     1     1
var            obj      obj_num  lim_var   lim_op  lim_const  alt1
tile_flo       hru            0  null      -            2.0   >
act_typ        obj      obj_num  name      option     const  const2  fp    outcome
drain_control  hru            0  drain_up  null       600.0  1.0     null  y
)");
}

// The basic example's head channel sends its water to the middle channel, or, once a day of the
// tile-drained bottom HRU has brought more than 0.5 mm of tile flow, keeps 0.02 m3/s for the
// middle channel and sends what it carries above that to the lower channel: a flow-control table
// that reads the HRU's tile flow.
void add_tile_flow_control(const test_support::TestFolder& f) {
  EXPECT_TRUE(
      f.replace_first("chandeg.con", "null  1  vkc  2  tot  1.0", "tile_bypass  2  vkc  2  tot  1.0  vkc  3  tot  0.0"));
  EXPECT_TRUE(f.replace_first("file.cio", "lum.dtl         res_rel.dtl     null            null",
                              "lum.dtl         res_rel.dtl     null            flo_con.dtl"));
  f.put("flo_con.dtl", R"(flo_con.dtl: flow control of the head channel by the bottom HRU's tile flow
1
name  conds  alts  acts
cha_head keeps 0.02 m3/s for cha_middle after a day of more than 0.5 mm of tile flow from hru_bottom
tile_bypass       1     1     1
var       obj  obj_num  lim_var  lim_op  lim_const  alt1
tile_flo  hru        4  null     -       0.5        >
act_typ       obj  obj_num  name      option   const  const2  fp    outcome
flow_control  cha        1  keep_min  min_cms  0.02   1.0     null  y
)");
}

// The basic example's pond releases its water over 2 days once a day of the tile-drained bottom
// HRU has brought more than 0.5 mm of tile flow, over 10 days otherwise: a release table that
// reads the HRU's tile flow.
void add_tile_flow_release(const test_support::TestFolder& f) {
  EXPECT_TRUE(f.replace_first("res_rel.dtl", R"(pond_rel       0     0     1
var        obj  obj_num  lim_var  lim_op  lim_const
act_typ    obj  obj_num  name     option  const  const2  fp
release    res        0  drawdown days     5.0    1.0     pvol
)",
                              R"(pond_rel       1     2     2
var        obj  obj_num  lim_var  lim_op  lim_const  alt1  alt2
tile_flo   hru        4  null     -       0.5        >     <
act_typ    obj  obj_num  name     option  const  const2  fp    outcome
release    res        0  fast     days    2.0    1.0     pvol  y     n
release    res        0  slow     days    10.0   1.0     pvol  n     y
)"));
}

// A land-use change scheduled for every HRU of the basic example: an HRU whose latest day brought
// more than 2 mm of tile flow (the tile-drained bottom HRU) takes the pasture without drains.
void add_tile_flow_scenario(const test_support::TestFolder& f) {
  EXPECT_TRUE(f.replace_first("file.cio", "lum.dtl         res_rel.dtl     null            null",
                              "lum.dtl         res_rel.dtl     scen_lu.dtl     null"));
  f.put("scen_lu.dtl", R"(scen_lu.dtl: drained pasture without its drains after a day of more than 2 mm of tile flow
1
name  conds  alts  acts
the bottom HRU's drains are taken out once a day brings more than 2 mm of tile flow
drains_off  1  1  1
var       obj  obj_num  lim_var  lim_op  lim_const  alt1
tile_flo  hru        0  null     -       2.0        >
act_typ    obj  obj_num  name      option  const  const2  fp        outcome
lu_change  hru        0  no_tile   null    0.0    1.0     past_lum  y
)");
  f.put("scen_dtl.upd", R"(scen_dtl.upd: the land-use change run every day for every HRU
1
num  typ        name
1    lu_change  drains_off
)");
}

// One year of the project from its first day, every year printed.
void one_year(const test_support::TestFolder& f) {
  const auto w = needs_words(lines_of(f.get("time.sim")).at(2));
  f.put("time.sim", "time.sim: one year\nday_start yrc_start day_end yrc_end step\n1 " + w.at(1) + " 0 " + w.at(1) +
                        " " + w.at(4) + "\n");
  auto prt = lines_of(f.get("print.prt"));
  auto head = needs_words(prt.at(2));
  head.at(0) = "0";
  std::string line;
  for (const auto& s : head) line += s + " ";
  prt.at(2) = line;
  std::string out;
  for (const auto& l : prt) out += l + "\n";
  f.put("print.prt", out);
}

// The DORVA export (the sixth code of codes.bsn) on or off.
void set_dorva_export(const test_support::TestFolder& f, const char* code) {
  auto l = lines_of(f.get("codes.bsn"));
  auto w = needs_words(l.at(2));
  w.at(5) = code;
  std::string line;
  for (const auto& s : w) line += s + " ";
  l.at(2) = line;
  std::string out;
  for (const auto& s : l) out += s + "\n";
  f.put("codes.bsn", out);
}

// The basic example with the export on: the HRUs' average-annual water balance is written
// whatever the tables.
void add_dorva_export(const test_support::TestFolder& f) { set_dorva_export(f, "1"); }
// The soft calibration example without it: the calibration alone reads the HRUs' sums.
void without_dorva_export(const test_support::TestFolder& f) { set_dorva_export(f, "0"); }

// The gwflow example's stream observations keep their calibration to the one simulated year.
void one_calibration_year(const test_support::TestFolder& f) {
  EXPECT_TRUE(f.replace_first("gwflow.streamobs", "\n1\n3\nobserved", "\n1\n1\nobserved"));
}

// The basic example's paddy holds salt and constituents: the urea spread on the flooded paddy
// carries both, and the midslope HRU is an element of the routing unit as well, so that the
// wetland tables and the routing unit's balances read the paddy's terms and its seepage.
void add_paddy_salt_cs(const test_support::TestFolder& f) {
  f.put("salt_fertilizer.frt", "salt_fertilizer.frt: salt of the fertilizers, kg per kg\n"
                               "name so4 ca mg na k cl co3 hco3\n"
                               "elem_n 0 0 0 0 0 0 0 0\n"
                               "elem_p 0 0 0 0 0 0 0 0\n"
                               "urea 0.02 0.01 0.005 0.01 0.0 0.01 0.0 0.0\n");
  EXPECT_TRUE(f.replace_first("fertilizer.frt_cs", "urea    0.0  0.0  0.0", "urea    0.0001  0.00005  0.0002"));
  EXPECT_TRUE(f.replace_first("rout_unit.def", "ru_north  1  1", "ru_north  2  1  2"));
  std::string ele = f.get("rout_unit.ele");
  if (!ele.empty() && ele.back() != '\n') ele += "\n";
  f.put("rout_unit.ele", ele + "2  midslope  hru  3  1.0  full\n");
}

// A plant-growth calibration alone, of the pasture of every HRU toward a yield that the ungrazed,
// unharvested pasture never gives: the calibration raises the percolation of the undrained HRUs
// whose year of aeration stress passes 50 (the upland pasture's does) and runs again.
void add_plant_calibration(const test_support::TestFolder& f) {
  auto l = lines_of(f.get("file.cio"));
  std::string cio;
  for (auto& s : l) {
    if (s.rfind("chg ", 0) == 0) s = "chg  cal_parms.cal  calibration.cal  codes.sft  null  null  null  null  null  plant_gro.sft";
    cio += s + "\n";
  }
  f.put("file.cio", cio);
  f.put("codes.sft", "codes.sft: the plant-growth calibration alone\n"
                     "hyd  hyd_lte  plant  sed  spare5  ch_sed  spare7  spare8\n"
                     "n    n        y      n    n       n       n       n\n");
  f.put("plant_gro.sft", "plant_gro.sft: the pasture of every HRU\n1\nname  plant_tot  elem_tot\nall  1  0\n"
                         "plant  yield  obs2  obs3  obs4  obs5  obs6\npasture_grass  5.0  0  0  0  0  0\n");
}

const NeedsProject kNeedsProjects[] = {
    {"basic", "examples/basic", {}},
    {"basic_dorva", "examples/basic", add_dorva_export},
    {"basic_tile_control", "examples/basic", add_tile_control},
    {"basic_tile_flow", "examples/basic", add_tile_flow_condition},
    {"basic_paddy_salt_cs", "examples/basic", add_paddy_salt_cs},
    {"basic_plant_cal", "examples/basic", add_plant_calibration},
    {"coupled", "examples/coupled", {}},
    {"coupled_streams", "examples/coupled_streams", {}},
    {"coupled_units", "examples/coupled_units", {}},
    {"gwflow", "examples/gwflow", one_calibration_year},
    {"soft_cal", "examples/soft_cal", {}},
    {"soft_cal_no_dorva", "examples/soft_cal", without_dorva_export},
    {"watershed", "examples/watershed", {}},
    {"synthetic", "", {}},
};

class TableFamilies : public ::testing::TestWithParam<NeedsProject> {};

// For every family of tables: its files hold the same bytes when it prints alone as when every
// family prints. A file that the family alone leaves as the run without any table leaves it
// (headings of a table that is off) is not the family's; every file that the run with every
// table writes otherwise than the run without any is some family's. Each family alone, and the
// runs with every table and without any, write the same bytes as the reference run that forms
// every day record and sum whatever the decision says, so a fault in any derived flag shows, and
// a reader that is not a table (the DORVA export, the calibration, the decision tables) is held
// too.
TEST_P(TableFamilies, PrintTheSameLinesAloneAsWithEveryOtherTable) {
  const NeedsProject& p = GetParam();
  test_support::TestFolder base(p.folder);
  if (p.folder[0] == '\0') {
    bench_support::SyntheticWatershedOptions o;
    o.hrus = 24;
    o.outputs = true;
    o.hrus_per_unit = 6;
    o.channels_per_reservoir = 2;
    bench_support::write_synthetic_watershed(base.path(), o, fs::path(PLOV_SOURCE_DIR) / "examples" / "basic");
  }
  if (p.change) p.change(base);
  one_year(base);
  std::set<std::string> inputs;
  for (const auto& e : fs::directory_iterator(base.path())) inputs.insert(e.path().filename().string());

  const auto families = table_families(base.get("print.prt"));
  std::vector<TableRun> runs(families.size() + 2);
  runs[0].family = "all";
  runs[1].family = "none";
  for (std::size_t i = 0; i < families.size(); ++i) runs[i + 2].family = families[i];
  // Every table printed at its average-annual period alone: the sums its one line needs are
  // formed without a line of any other period.
  TableRun average_annual_only;
  average_annual_only.family = "average-annual lines of every table";
  constexpr const char* kAverageAnnualOnly = "n n n y";
  const auto every_table = [](const std::string&) { return true; };
  // Two runs at a time.
  auto work = [&](std::size_t first) {
    if (first == 1) run_tables(base.path(), inputs, average_annual_only, every_table, true, kAverageAnnualOnly);
    for (std::size_t i = first; i < runs.size(); i += 2) {
      const std::string f = runs[i].family;
      if (f == "all") run_tables(base.path(), inputs, runs[i], every_table, true);
      else if (f == "none") run_tables(base.path(), inputs, runs[i], [](const std::string&) { return false; }, false);
      else run_tables(base.path(), inputs, runs[i], [f](const std::string& n) { return n == f; }, f == kObjectRows);
    }
  };
  std::thread second(work, 1);
  work(0);
  second.join();

  const RunFiles& all = runs[0].files;
  const RunFiles& none = runs[1].files;
  for (const auto& r : runs) ASSERT_EQ(r.status, 0) << p.name << " " << r.family << ":\n" << r.console;
  ASSERT_EQ(average_annual_only.status, 0) << p.name << " " << average_annual_only.family << ":\n"
                                           << average_annual_only.console;
  // The reference: every table on, with every record and sum formed whatever the decision says.
  const RunFiles reference = every_record_formed(base.path(), inputs, [](const std::string&) { return true; }, true);
  int compared = 0;
  for (std::size_t i = 2; i < runs.size(); ++i) {
    const TableRun& r = runs[i];
    for (const auto& [name, text] : r.files) {
      const auto off = none.find(name);
      if (off != none.end() && off->second == text) continue;
      const auto on = all.find(name);
      if (on == all.end()) {
        ADD_FAILURE() << p.name << ": " << name << " is written with " << r.family << " alone, not with every table";
        continue;
      }
      ++compared;
      EXPECT_TRUE(text == on->second) << p.name << ": " << name << " with " << r.family << " alone differs from the run "
                                      << "with every table, " << first_difference(text, on->second);
      const auto ref = reference.find(name);
      EXPECT_TRUE(ref != reference.end() && text == ref->second)
          << p.name << ": " << name << " with " << r.family << " alone differs from the run that forms every record, "
          << (ref == reference.end() ? std::string("which does not write it") : first_difference(text, ref->second));
    }
  }
  EXPECT_GT(compared, 0) << p.name;

  // Every file the tables change is written as with every table by some family alone.
  for (const auto& [name, text] : all) {
    const auto off = none.find(name);
    if (off != none.end() && off->second == text) continue;
    bool alone = false;
    for (std::size_t i = 2; i < runs.size() && !alone; ++i) {
      const auto it = runs[i].files.find(name);
      alone = it != runs[i].files.end() && it->second == text;
    }
    EXPECT_TRUE(alone) << p.name << ": no family alone writes " << name << " as the run with every table does";
  }

  // Every table on, and every table off: the same bytes when every day record and sum is formed.
  struct Formed {
    const TableRun& run;
    bool on;
  };
  for (const Formed& c : {Formed{runs[0], true}, Formed{runs[1], false}}) {
    const RunFiles every =
        c.on ? reference : every_record_formed(base.path(), inputs, [](const std::string&) { return false; }, false);
    for (const auto& [name, text] : every) {
      const auto it = c.run.files.find(name);
      if (it == c.run.files.end()) {
        ADD_FAILURE() << p.name << " " << c.run.family << ": " << name << " is written only when every record is formed";
        continue;
      }
      EXPECT_TRUE(text == it->second) << p.name << ": " << name << " with every record formed differs from the run with "
                                      << c.run.family << " tables, " << first_difference(it->second, text);
    }
    EXPECT_EQ(every.size(), c.run.files.size()) << p.name << " " << c.run.family;
  }

  // Every table at its average-annual period alone: the same bytes as when every record and sum
  // is formed, and the average-annual lines of the tables that print any are written.
  const RunFiles every_aa = every_record_formed(base.path(), inputs, every_table, true, kAverageAnnualOnly);
  int aa_changed = 0;
  for (const auto& [name, text] : every_aa) {
    const auto it = average_annual_only.files.find(name);
    if (it == average_annual_only.files.end()) {
      ADD_FAILURE() << p.name << " " << average_annual_only.family << ": " << name
                    << " is written only when every record is formed";
      continue;
    }
    const auto off = none.find(name);
    if (off == none.end() || off->second != text) ++aa_changed;
    EXPECT_TRUE(text == it->second) << p.name << ": " << name << " with every record formed differs from the run with "
                                    << average_annual_only.family << ", " << first_difference(it->second, text);
  }
  EXPECT_EQ(every_aa.size(), average_annual_only.files.size()) << p.name << " " << average_annual_only.family;
  EXPECT_GT(aa_changed, 0) << p.name << ": no table writes an average-annual line";
}

INSTANTIATE_TEST_SUITE_P(Projects, TableFamilies, ::testing::ValuesIn(kNeedsProjects),
                         [](const ::testing::TestParamInfo<NeedsProject>& i) { return std::string(i.param.name); });

// ---- decision tables with every table off ----

// What the objects hold at the end of a run in this process: every object's hydrographs and
// outflow shares and every HRU's soil water, as bytes.
std::string objects_state() {
  std::string s;
  auto add = [&s](const void* p, std::size_t n) { s.append(static_cast<const char*>(p), n); };
  const auto& so = objects_module::spatial_object;
  for (int i = so.lbound(); i <= so.ubound(); ++i) {
    const auto& o = so(i);
    for (int k = o.hd.lbound(); k <= o.hd.ubound(); ++k) add(&o.hd(k), sizeof(o.hd(k)));
    for (int k = o.frac_out.lbound(); k <= o.frac_out.ubound(); ++k) add(&o.frac_out(k), sizeof(float));
  }
  const auto& soil = soil_module::soil;
  for (int j = soil.lbound(); j <= soil.ubound(); ++j) add(&soil(j).sw, sizeof(float));
  return s;
}

// The state after the first year of a project run in this process with every table on or every
// table off.
std::string state_with_tables(const std::string& project, bool on,
                              const std::function<void(const test_support::TestFolder&)>& change) {
  test_support::TestFolder f(project);
  if (change) change(f);
  one_year(f);
  f.put("print.prt", print_prt_with(f.get("print.prt"), [on](const std::string&) { return on; }));
  if (!on && f.exists(kObjectRows)) f.put(kObjectRows, object_prt_heading(f.get(kObjectRows)));
  f.enter();
  reset_all_modules();
  std::string console;
  EXPECT_EQ(test_support::run_plov_here(&console), 0) << console;
  return objects_state();
}

// The decision tables that read a day value: the tile flow and soil water of the HRUs (the basic
// example's tile-drained HRUs with their tile split or drain control, and a flow-control table of
// its head channel, a release table of its pond and a scheduled land-use change, each on the
// bottom HRU's tile flow), the channel flow (the watershed example's flow
// control) and the soil water (both examples' irrigation). With every table off they act as with
// every table on: the objects end the year with the same flows, shares and soil water.
TEST(DecisionTablesWithTablesOff, ActAsWithEveryTableOn) {
  struct Case {
    const char* project;
    std::function<void(const test_support::TestFolder&)> change;
  };
  const Case cases[] = {{"examples/basic", add_tile_control},
                       {"examples/basic", add_tile_flow_condition},
                       {"examples/basic", add_tile_flow_control},
                       {"examples/basic", add_tile_flow_release},
                       {"examples/basic", add_tile_flow_scenario},
                       {"examples/watershed", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.project);
    const std::string on = state_with_tables(c.project, true, c.change);
    const std::string off = state_with_tables(c.project, false, c.change);
    ASSERT_FALSE(on.empty());
    EXPECT_TRUE(on == off);
  }
}

}  // namespace
